#include "emulator/commands/command_token.h"

#include "emulator/lisp/printer.h"
#include "emulator/lisp/value.h"
#include "emulator/picking/point_text.h"

namespace nbemu::commands {

Token Token::ofText(std::string text) {
  Token t;
  if (text.empty()) return t;
  t.kind = Kind::Text;
  t.text = std::move(text);
  return t;
}

Token Token::ofNumber(double value) {
  Token t;
  t.kind = Kind::Number;
  t.number = value;
  return t;
}

Token Token::ofPoint(const AcGePoint3d& point) {
  Token t;
  t.kind = Kind::Point;
  t.point = point;
  return t;
}

Token Token::ofEntity(std::int32_t handle, std::int32_t tag) {
  Token t;
  t.kind = Kind::Entity;
  t.name = {handle, tag};
  return t;
}

Token Token::escape() {
  Token t;
  t.kind = Kind::Escape;
  return t;
}

std::string echoText(const Token& token) {
  switch (token.kind) {
    case Token::Kind::Text:
      return token.text;
    case Token::Kind::Number:
      return lisp::formatReal(token.number);
    case Token::Kind::Point:
      return formatPointText(token.point);
    case Token::Kind::Entity:
      return lisp::prin1(lisp::makeEname(token.name[0], token.name[1]));
    case Token::Kind::Enter:
      return "";
    case Token::Kind::Escape:
      return "*Cancel*";
  }
  return "";
}

}  // namespace nbemu::commands
