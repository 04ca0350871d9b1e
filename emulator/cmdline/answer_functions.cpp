// (queue-answers ANSWER ...): answers for the prompts to come, in order, as a
// user would type them: strings ("n", "" for Enter, "<Esc>"), numbers, or
// points as lists of numbers.
#include <sstream>

#include "emulator/core/host_lisp_functions.h"
#include "emulator/core/session.h"
#include "emulator/lisp/printer.h"

namespace nbemu {

namespace {

std::string answerText(const lisp::Value& v) {
  if (v.isString()) return v.asString();
  if (v.isNumber()) return lisp::princ(v);
  if (auto items = v.listElements(); items && !items->empty()) {
    std::string text;
    for (const lisp::Value& item : *items) {
      if (!item.isNumber())
        throw lisp::LispError("bad argument type: queue-answers: " + lisp::prin1(v));
      if (!text.empty()) text += ',';
      text += lisp::princ(item);
    }
    return text;
  }
  throw lisp::LispError("bad argument type: queue-answers: " + lisp::prin1(v));
}

}  // namespace

void defineAnswerFunctions(Session& session) {
  session.lisp().defineFunction(
      "queue-answers", [&session](lisp::Interpreter&, std::vector<lisp::Value>& args) {
        for (const lisp::Value& a : args) session.input().queueLine(answerText(a));
        return lisp::makeInt(static_cast<std::int32_t>(session.input().pending()));
      });
}

}  // namespace nbemu
