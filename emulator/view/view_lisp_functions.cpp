#include "emulator/view/view_lisp_functions.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>

#include <memory>
#include <string>

#include "emulator/core/session.h"
#include "emulator/db/object_access.h"
#include "emulator/lisp/builtin_args.h"
#include "emulator/modeler/geometry.h"
#include "emulator/picking/point_text.h"
#include "emulator/picking/scene_walk.h"
#include "emulator/view/face_points.h"
#include "emulator/view/lit_line.h"
#include "emulator/view/shape_mesh.h"
#include "emulator/view/snapshot.h"
#include "emulator/view/view_scene.h"
#include "host/dbobject.h"

namespace nbemu {

namespace {

using lisp::Value;
using Args = std::vector<Value>;

Value pointValue(const std::string& text) {
  std::optional<AcGePoint3d> p = parsePointText(text);
  if (!p) return lisp::nil();
  return lisp::makeList({lisp::makeReal(p->x), lisp::makeReal(p->y), lisp::makeReal(p->z)});
}

// A leaf of model space for id, or the first leaf a reference holds.
bool leafOf(Session& session, AcDbObjectId id, SceneLeaf& found) {
  return findLeaf(session, {id}, found);
}

Value hostFaces(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  if (!args[0].isEname()) lisp::badArgType("lentityp", args[0]);
  const std::array<std::int32_t, 2> e = args[0].ename();
  const ads_name name = {e[0], e[1]};
  SceneLeaf leaf;
  if (!leafOf(session, session.database().idOf(name), leaf)) return lisp::nil();
  const Geometry* g = nbemu::geometryOf(*leaf.entity);
  if (!g || g->faceCount() == 0) return lisp::nil();
  std::vector<Value> faces;
  for (int i = 1; i <= g->faceCount(); ++i) {
    double area = 0;
    try {
      GProp_GProps props;
      BRepGProp::SurfaceProperties(g->face(i), props);
      area = props.Mass();
    } catch (const Standard_Failure&) {
    }
    std::optional<std::string> inside = facePointText(session, leaf, i);
    faces.push_back(
        lisp::makeList({lisp::makeInt(i), lisp::makeString(surfaceKind(g->face(i))),
                        lisp::makeReal(area), inside ? pointValue(*inside) : lisp::nil()}));
  }
  return lisp::makeList(faces);
}

Value hostSnapshot(Session& session, Args& args) {
  lisp::checkArgCount(args, 1, 1);
  const std::string& path = lisp::stringArg(args[0]);
  std::string error;
  if (!writeSnapshot(session, path, error)) {
    session.transcript().write("\n; " + error);
    return lisp::nil();
  }
  return args[0];
}

std::string ucsLine(const Ucs& ucs) {
  if (ucs.isWorld()) return "[ucs] world";
  return "[ucs] origin " + shortPointText(ucs.toWorld(AcGePoint3d(0, 0, 0))) + " x " +
         shortPointText(AcGePoint3d::kOrigin + ucs.toWorld(AcGeVector3d(1, 0, 0))) + " y " +
         shortPointText(AcGePoint3d::kOrigin + ucs.toWorld(AcGeVector3d(0, 1, 0)));
}

}  // namespace

void defineViewLispFunctions(Session& session) {
  lisp::Interpreter& lisp = session.lisp();
  lisp.defineFunction("host-faces", [&session](lisp::Interpreter&, Args& args) {
    return hostFaces(session, args);
  });
  lisp.defineFunction("host-snapshot", [&session](lisp::Interpreter&, Args& args) {
    return hostSnapshot(session, args);
  });

  // What is lit is told when it differs from what was told last, at the
  // next prompt and at the end of each call: a highlight set and cleared
  // within one call, with nothing asked between, is not worth a line.
  struct Narration {
    bool changed = false;
    std::string told = "[lit] nothing";
    std::string ucsBefore;
  };
  auto narration = std::make_shared<Narration>();
  session.display().addWatcher([narration](Display::Change change) {
    if (change == Display::Change::kHighlights) narration->changed = true;
  });
  // Before a prompt the line goes above it; after a call it stands on a
  // line of its own, so that what the caller prints next starts afresh.
  auto tell = [&session, narration](bool ownLine) {
    if (!narration->changed) return;
    narration->changed = false;
    std::string line = litLine(session);
    if (line == narration->told) return;
    narration->told = line;
    if (ownLine) {
      session.transcript().ensureNewline();
      session.transcript().write(line + "\n");
    } else {
      session.transcript().write("\n" + line);
    }
  };
  // A prompt printed beforehand and asked with none stands on the line
  // already: the note waits for the next prompt or the end of the call.
  session.input().setBeforeAsk([&session, tell](const std::string& prompt) {
    if (!prompt.empty() || session.transcript().atLineStart()) tell(false);
  });

  // The UCS a call found, to tell when it leaves another one current.
  session.applications().addBeforeCallHook(
      [&session, narration] { narration->ucsBefore = ucsLine(session.ucs()); });
  session.applications().addAfterCallCheck([&session, narration, tell] {
    tell(true);
    const std::string now = ucsLine(session.ucs());
    if (now != narration->ucsBefore) {
      session.transcript().ensureNewline();
      session.transcript().write(now + "\n");
    }
    return std::string();
  });
}

}  // namespace nbemu
