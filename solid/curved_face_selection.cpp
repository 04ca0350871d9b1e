#include "solid/curved_face_selection.h"

#include <cctype>
#include <cstdio>

#include "frame/pick_subentity.h"
#include "frame/prompt_file.h"
#include "host/ads.h"
#include "host/dbblocks.h"
#include "host/dbbrep.h"

namespace nb {

namespace {

// Room for a prompt of the prompt file with "\n" before it, and for any
// answer the host gives to a string prompt (132 characters).
constexpr int kTextSize = 256;

using PathArray = std::unique_ptr<AcDbFullSubentPath[]>;
using OwnedEntity = std::unique_ptr<AcDbEntity>;

bool isCurvedFace(const AcDbEntity* face) {
  return face && face->isKindOf(AcDbBody::desc());
}

// One pick, as far as it goes: the picked entity, its containers and the
// face paths at its marker.
struct FacePick {
  AcDbObjectId solidId;
#if !defined(NB_R13)
  AcDbObjectIdArray containers;
#endif
  int gsMarker = 0;
  PathArray paths;
  int pathCount = 0;

  // The entity the paths are asked of and highlighted on: the outermost
  // block reference, or the solid itself.
  AcDbObjectId outermostId() const {
#if defined(NB_R13)
    return solidId;
#else
    return containers.isEmpty() ? solidId : containers.last();
#endif
  }
};

int failWithNil() {
  ads_retnil();
  return kCurvedFaceFailed;
}

// The outermost entity and the solid, both opened for read; on failure the
// message is printed and nothing stays open.
bool openBoth(const FacePick& pick, AcDbEntity*& outermost, AcDbEntity*& solid,
              const char* solidMessage) {
  if (acdbOpenAcDbEntity(outermost, pick.outermostId(), AcDb::kForRead) != Acad::eOk) {
    ads_printf("\nARX: Can't open entity for Read.");
    return false;
  }
  if (acdbOpenAcDbEntity(solid, pick.solidId, AcDb::kForRead) != Acad::eOk) {
    ads_printf("%s", solidMessage);
    outermost->close();
    return false;
  }
  return true;
}

// The face paths at the pick's marker and how many of them are curved.
// count is -1 after a failure (message printed, value nil, nothing open).
int countCurvedFaces(FacePick& pick) {
  AcDbEntity* outermost = nullptr;
  AcDbEntity* solid = nullptr;
  if (!openBoth(pick, outermost, solid, "\nARX: Can't open entity for Read.")) return -1;

  // A pick that came back holds the paths of its earlier pass: they go.
  pick.paths.reset();
  pick.pathCount = 0;
  AcDbFullSubentPath* paths = nullptr;
#if defined(NB_R13)
  Acad::ErrorStatus es = outermost->getSubentPathsAtGsMarker(
      AcDb::kFaceSubentType, pick.gsMarker, AcGePoint3d::kOrigin, AcGeMatrix3d::kIdentity,
      pick.pathCount, paths);
#else
  Acad::ErrorStatus es = outermost->getSubentPathsAtGsMarker(
      AcDb::kFaceSubentType, pick.gsMarker, AcGePoint3d::kOrigin, AcGeMatrix3d::kIdentity,
      pick.pathCount, paths, pick.containers.length() - 1, pick.containers.asArrayPtr());
#endif
  pick.paths.reset(paths);
  if (es != Acad::eOk) {
    ads_printf("\nARX: Can't get subentity.");
    solid->close();
    outermost->close();
    pick.paths.reset();
    pick.pathCount = 0;
    return -1;
  }

  int curved = 0;
  for (int i = 0; i < pick.pathCount; ++i) {
    // Made only to be looked at: each is deleted at once.
    OwnedEntity face(solid->subentPtr(pick.paths[i]));
    if (!face) {
      ads_printf("\nARX: Can't get pointer to subentity.");
      solid->close();
      outermost->close();
      pick.paths.reset();
      pick.pathCount = 0;
      return -1;
    }
    if (isCurvedFace(face.get())) ++curved;
  }
  solid->close();
  outermost->close();
  return curved;
}

// The one curved face among the paths (the others are deleted).
OwnedEntity onlyCurvedFace(const AcDbEntity* solid, const FacePick& pick) {
  for (int i = 0; i < pick.pathCount; ++i) {
    OwnedEntity face(solid->subentPtr(pick.paths[i]));
    if (isCurvedFace(face.get())) return face;
  }
  return nullptr;
}

// Steps through the curved faces, each highlighted while the question is
// asked, until the answer does not begin with the key letter. False when
// the user cancelled (the face chosen so far is dropped).
bool stepThroughCurvedFaces(const AcDbEntity* outermost, const AcDbEntity* solid,
                            const FacePick& pick, OwnedEntity& chosen) {
  char answer[kTextSize];
  std::snprintf(answer, sizeof answer, "%s", readPrompt(272));
  const char key = answer[0];
  char question[kTextSize];
  std::snprintf(question, sizeof question, "\n%s", readPrompt(271));

  int index = 0;
  do {
    OwnedEntity face(solid->subentPtr(pick.paths[index]));
    if (isCurvedFace(face.get())) {
      chosen = std::move(face);  // the face shown before is dropped
      outermost->highlight(pick.paths[index]);
      int status = ads_getstring(0, question, answer);
      outermost->unhighlight(pick.paths[index]);
      if (status != RTNORM) return false;
    }
    index = (index + 1) % pick.pathCount;
    for (char* c = answer; *c; ++c)
      *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  } while (answer[0] == key);
  return true;
}

}  // namespace

int selectCurvedFace(CurvedFaceSelection& selection) {
  char prompt[kTextSize];
  std::snprintf(prompt, sizeof prompt, "\n%s", readPrompt(270));

  FacePick pick;
  int curved = 0;
  for (;;) {
    int code;
    ads_point pickPoint;
    do {
#if defined(NB_R13)
      code = pickSubentity(pick.solidId, prompt, pick.gsMarker, pickPoint);
#else
      code = pickSubentity(pick.solidId, prompt, pick.gsMarker, pickPoint, pick.containers);
#endif
    } while (code == kPickMissed);
    if (code == kPickCancelled) {
      ads_rett();
      return kCurvedFaceCancelled;
    }
    if (code != kPickDone) continue;  // the selection under the pick failed: pick again
    curved = countCurvedFaces(pick);
    if (curved < 0) return failWithNil();
    if (curved > 0) break;
  }

  AcDbEntity* outermost = nullptr;
  AcDbEntity* solid = nullptr;
  if (!openBoth(pick, outermost, solid, "\nARX: Can't open solid for Read.")) return failWithNil();

  selection.solidId = pick.solidId;
#if !defined(NB_R13)
  selection.containers = pick.containers;
  if (pick.containers.length() == 2) {
    selection.nested = true;
    if (const auto* reference = AcDbBlockReference::cast(outermost))
      selection.transform = reference->blockTransform();
  }
#endif

  OwnedEntity chosen;
  if (curved == 1) {
    chosen = onlyCurvedFace(solid, pick);
  } else if (!stepThroughCurvedFaces(outermost, solid, pick, chosen)) {
    solid->close();
    outermost->close();
    ads_printf("\nUser said quit.");
    ads_rett();
    return kCurvedFaceCancelled;
  }
  solid->close();
  outermost->close();
  if (!chosen) {
    // The host gave the face at the first pass but not now.
    ads_printf("\nARX: Can't get pointer to subentity.");
    return failWithNil();
  }
  ads_printf("\n");
  selection.face = std::move(chosen);
  return kCurvedFaceChosen;
}

}  // namespace nb
