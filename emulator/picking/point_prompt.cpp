#include "emulator/picking/point_prompt.h"

#include <optional>

#include "emulator/core/session.h"
#include "emulator/picking/point_text.h"
#include "host/adsdefs.h"

namespace nbemu {

PointAnswer askPoint(Session& session, const std::string& prompt) {
  for (;;) {
    Answer answer = session.input().ask(prompt);
    if (answer.escape) return {RTCAN, {}};
    if (answer.text.empty()) return {RTNONE, {}};
    if (std::optional<AcGePoint3d> point = parsePointText(answer.text)) return {RTNORM, *point};
    session.transcript().write("\nPoint or option keyword required.");
  }
}

}  // namespace nbemu
