// The answers of one running command. Each question takes the next answer
// given with the command (ads_command, ads_cmd, LISP command); when those
// have run out, it is asked on the command line (session.input().ask), as
// the host asks a command left waiting. Given answers are echoed after
// their prompts only while the CMDECHO system variable is on.
//
// A wrong given answer (a word where a point is asked, an unknown entity
// name) cancels the command: the prompt, the answer and the reason are
// printed and CommandCancelled is thrown with RTERROR. A wrong typed answer
// prints the reason and asks again. Esc cancels with RTCAN.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulator/commands/command_token.h"
#include "host/acdb.h"
#include "host/ge/acge.h"

namespace nbemu {
class Session;
}

namespace nbemu::commands {

// Ends a command that did not end normally; what happened is printed
// already. status: RTCAN (Esc) or RTERROR.
struct CommandCancelled {
  int status;
};

// What a number must be to be accepted.
enum class NumberRule { Any, NonZero, Positive };

class CommandInput {
 public:
  // echo: CMDECHO as the command starts. Nothing the command does before its
  // given answers have run out can change it, so it is read once.
  CommandInput(Session& session, std::string commandName, std::deque<Token>& given, bool echo);

  Session& session() { return session_; }
  // The command's name as the registry knows it ("BOX", "-INSERT").
  const std::string& commandName() const { return name_; }

  struct Reply {
    Token token;
    bool given = false;  // false: typed on the command line
  };
  // The next answer as it comes; Esc is returned, not thrown.
  Reply next(std::string_view prompt);

  // A point in the current UCS: a point, a list of numbers, or "x,y[,z]".
  AcGePoint3d point(std::string_view prompt);
  // As point, or nothing on Enter.
  std::optional<AcGePoint3d> pointOrEnter(std::string_view prompt);
  // A number; Enter gives defaultValue when there is one.
  double number(std::string_view prompt, NumberRule rule = NumberRule::Any,
                std::optional<double> defaultValue = std::nullopt);
  // A word (a name, a file name); never empty.
  std::string word(std::string_view prompt);
  // Objects of model space until Enter, in the order chosen, each once:
  // entity names, points that pick (the object of model space under the
  // point), "L" / "Last" (the last entity) and "All" (every entity of model
  // space), with or without "_".
  std::vector<AcDbObjectId> selectObjects(std::string_view prompt);

  // Cancels the command with message printed (RTERROR).
  [[noreturn]] void fail(const std::string& message);
  // Cancels the command as Esc does (RTCAN).
  [[noreturn]] void cancel();

 private:
  // A given answer that does not fit: prints prompt, answer and reason and
  // cancels; a typed one prints the reason and the question is asked again.
  void reject(std::string_view prompt, const Reply& reply, const std::string& reason);
  bool echoing() const;
  bool selectByKeyword(const std::string& text, const std::function<void(AcDbObjectId)>& choose);
  std::optional<AcGePoint3d> readPoint(std::string_view prompt, bool enterEnds);
  std::optional<AcDbObjectId> entityOfName(std::string_view prompt, const Reply& reply);

  Session& session_;
  std::string name_;
  std::deque<Token>& given_;
  bool echo_;
};

// A decimal number as typed (blanks around it allowed); nothing otherwise.
std::optional<double> parseNumberText(const std::string& text);

}  // namespace nbemu::commands
