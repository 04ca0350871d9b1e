#include "emulator/commands/command_lisp_functions.h"

#include <deque>

#include "emulator/commands/command_runner.h"
#include "emulator/core/session.h"
#include "emulator/lisp/lisp_error.h"
#include "emulator/lisp/printer.h"

#include "emulator/picking/point_text.h"

namespace nbemu {

namespace {

using commands::Token;

// Every argument is checked before any command runs.
std::deque<Token> tokensOf(const std::vector<lisp::Value>& args) {
  std::deque<Token> tokens;
  for (const lisp::Value& v : args) {
    if (v.isNil()) continue;
    if (v.isString()) {
      tokens.push_back(Token::ofText(v.asString()));
    } else if (v.isNumber()) {
      tokens.push_back(Token::ofNumber(v.asNumber()));
    } else if (v.isEname()) {
      auto name = v.ename();
      tokens.push_back(Token::ofEntity(name[0], name[1]));
    } else if (auto p = pointOfLispList(v)) {
      tokens.push_back(Token::ofPoint(*p));
    } else {
      throw lisp::LispError("bad argument type: command: " + lisp::prin1(v));
    }
  }
  return tokens;
}

}  // namespace

void defineCommandLispFunctions(Session& session) {
  session.lisp().defineFunction("command",
                                [&session](lisp::Interpreter&, std::vector<lisp::Value>& args) {
                                  commands::runCommands(session, tokensOf(args));
                                  return lisp::nil();
                                });
}

}  // namespace nbemu
