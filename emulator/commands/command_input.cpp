#include "emulator/commands/command_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>

#include "emulator/core/session.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/scene_pick.h"
#include "host/adsdefs.h"

namespace nbemu::commands {

namespace {

const char* const kPointRequired = "\nPoint or option keyword required.";
const char* const kNumberRequired = "\nRequires numeric value.";
const char* const kInvalidSelection = "\n*Invalid selection*";

std::string ruleMessage(NumberRule rule) {
  return rule == NumberRule::Positive ? "\nValue must be positive and nonzero."
                                      : "\nValue must be nonzero.";
}

bool satisfies(double value, NumberRule rule) {
  switch (rule) {
    case NumberRule::Any:
      return true;
    case NumberRule::NonZero:
      return value != 0.0;
    case NumberRule::Positive:
      return value > 0.0;
  }
  return false;
}

}  // namespace

std::optional<double> parseNumberText(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  std::size_t last = text.find_last_not_of(" \t");
  std::string core = text.substr(first, last - first + 1);
  const char* begin = core.c_str();
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(begin, &end);
  if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  // strtod also reads "inf", "nan" and hexadecimal numbers: no typed number.
  if (core.find_first_not_of("+-.0123456789eE") != std::string::npos) return std::nullopt;
  return value;
}

CommandInput::CommandInput(Session& session, std::string commandName, std::deque<Token>& given,
                           bool echo)
    : session_(session), name_(std::move(commandName)), given_(given), echo_(echo) {}

CommandInput::Reply CommandInput::next(std::string_view prompt) {
  if (!given_.empty()) {
    Reply reply{std::move(given_.front()), true};
    given_.pop_front();
    // With command echo on the host shows each given answer after its prompt.
    if (echoing()) session_.transcript().write(std::string(prompt) + echoText(reply.token));
    return reply;
  }
  Answer answer = session_.input().ask(std::string(prompt));
  if (answer.escape) return Reply{Token::escape(), false};
  return Reply{Token::ofText(answer.text), false};
}

void CommandInput::reject(std::string_view prompt, const Reply& reply, const std::string& reason) {
  Transcript& out = session_.transcript();
  if (!reply.given) {
    out.write(reason);
    return;
  }
  out.write(echoing() ? reason : std::string(prompt) + echoText(reply.token) + reason);
  throw CommandCancelled{RTERROR};
}

bool CommandInput::echoing() const {
  return echo_;
}

void CommandInput::fail(const std::string& message) {
  session_.transcript().write(message);
  throw CommandCancelled{RTERROR};
}

void CommandInput::cancel() {
  throw CommandCancelled{RTCAN};
}

std::optional<AcGePoint3d> CommandInput::readPoint(std::string_view prompt, bool enterEnds) {
  for (;;) {
    Reply reply = next(prompt);
    switch (reply.token.kind) {
      case Token::Kind::Escape:
        cancel();
      case Token::Kind::Enter:
        if (enterEnds) return std::nullopt;
        break;
      case Token::Kind::Point:
        return reply.token.point;
      case Token::Kind::Text:
        if (auto p = parsePointText(reply.token.text)) return p;
        break;
      default:
        break;
    }
    reject(prompt, reply, kPointRequired);
  }
}

std::optional<AcGePoint3d> CommandInput::pointOrEnter(std::string_view prompt) {
  return readPoint(prompt, true);
}

AcGePoint3d CommandInput::point(std::string_view prompt) {
  return *readPoint(prompt, false);
}

double CommandInput::number(std::string_view prompt, NumberRule rule,
                            std::optional<double> defaultValue) {
  for (;;) {
    Reply reply = next(prompt);
    std::optional<double> value;
    switch (reply.token.kind) {
      case Token::Kind::Escape:
        cancel();
      case Token::Kind::Enter:
        value = defaultValue;
        break;
      case Token::Kind::Number:
        value = reply.token.number;
        break;
      case Token::Kind::Text:
        value = parseNumberText(reply.token.text);
        break;
      default:
        break;
    }
    if (!value || !std::isfinite(*value)) {
      reject(prompt, reply, kNumberRequired);
      continue;
    }
    if (!satisfies(*value, rule)) {
      reject(prompt, reply, ruleMessage(rule));
      continue;
    }
    return *value;
  }
}

std::string CommandInput::word(std::string_view prompt) {
  for (;;) {
    Reply reply = next(prompt);
    if (reply.token.kind == Token::Kind::Escape) cancel();
    if (reply.token.kind == Token::Kind::Text) return std::move(reply.token.text);
    reject(prompt, reply, "\nA name is required.");
  }
}

std::optional<AcDbObjectId> CommandInput::entityOfName(std::string_view prompt,
                                                       const Reply& reply) {
  Database& db = session_.database();
  ads_name name = {reply.token.name[0], reply.token.name[1]};
  AcDbObjectId id = db.idOf(name);
  const AcDbEntity* entity = id.isNull() ? nullptr : db.peekEntity(id);
  // The name is printed only for a rejected answer.
  const char* why = !entity                               ? " is no entity of this drawing."
                    : entity->isErased()                  ? " was erased."
                    : db.ownerOf(id) != db.modelSpaceId() ? " is not in model space."
                                                          : nullptr;
  if (!why) return id;
  reject(prompt, reply, kInvalidSelection + std::string(": ") + echoText(reply.token) + why);
  return std::nullopt;
}

bool CommandInput::selectByKeyword(const std::string& text,
                                   const std::function<void(AcDbObjectId)>& choose) {
  std::string key = text;
  if (!key.empty() && key[0] == '_') key.erase(0, 1);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  Database& db = session_.database();
  if (key == "L" || key == "LAST") {
    if (AcDbObjectId last = db.lastEntity(); !last.isNull()) choose(last);
    return true;
  }
  if (key == "ALL") {
    for (AcDbObjectId id : db.entitiesOf(*db.modelSpace())) choose(id);
    return true;
  }
  return false;
}

std::vector<AcDbObjectId> CommandInput::selectObjects(std::string_view prompt) {
  // In the order chosen, each once: a window over thousands of objects
  // must not compare each with all chosen before it.
  // A few are told apart without the set.
  constexpr std::size_t kFew = 8;
  std::vector<AcDbObjectId> chosen;
  std::set<AcDbObjectId> seen;
  auto choose = [&chosen, &seen](AcDbObjectId id) {
    if (seen.empty() && chosen.size() < kFew) {
      if (std::find(chosen.begin(), chosen.end(), id) == chosen.end()) chosen.push_back(id);
      return;
    }
    if (seen.empty()) seen.insert(chosen.begin(), chosen.end());
    if (seen.insert(id).second) chosen.push_back(id);
  };
  for (;;) {
    Reply reply = next(prompt);
    std::optional<AcGePoint3d> at;
    switch (reply.token.kind) {
      case Token::Kind::Escape:
        cancel();
      case Token::Kind::Enter:
        return chosen;
      case Token::Kind::Entity:
        if (auto id = entityOfName(prompt, reply)) choose(*id);
        continue;
      case Token::Kind::Point:
        at = reply.token.point;
        break;
      case Token::Kind::Text:
        if (selectByKeyword(reply.token.text, choose)) continue;
        at = parsePointText(reply.token.text);
        break;
      default:
        break;
    }
    if (!at) {
      reject(prompt, reply, kInvalidSelection);
      continue;
    }
    // A point picks the object of model space under it, as a pick does.
    auto hit = pickScene(session_, session_.ucs().toWorld(*at));
    if (hit)
      choose(hit->topLevel);
    else
      session_.transcript().write("\nNothing found at " + formatPointText(*at) + ".");
  }
}

}  // namespace nbemu::commands
