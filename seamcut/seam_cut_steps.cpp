#include "seamcut/seam_cut_steps.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "frame/module_globals.h"
#include "frame/prompt_file.h"
#include "frame/read_open.h"
#include "host/ads.h"
#include "host/dbcurves.h"
#include "solid/cone_surface_reader.h"

namespace nb {

namespace {

constexpr double kPi = 3.141592653589793;

bool isString(const resbuf* node, const char* text) {
  return node->restype == RTSTR && node->resval.rstring &&
         std::strcmp(node->resval.rstring, text) == 0;
}

// The node after the list that opens at node (node itself when it opens
// none).
const resbuf* afterList(const resbuf* node) {
  if (!node || node->restype != RTLB) return node;
  int depth = 0;
  do {
    if (node->restype == RTLB) ++depth;
    if (node->restype == RTLE) --depth;
    node = node->rbnext;
  } while (node && depth > 0);
  return node;
}

// Whether the edge named by node is a line from start to end, either way;
// it is highlighted when it is. False (with the message) when it cannot be
// opened.
bool isSeamEdge(const resbuf* node, const AcGePoint3d& start, const AcGePoint3d& end, bool& seam) {
  seam = false;
  AcDbObjectId id;
  acdbGetObjectId(id, node->resval.rlname);
  ReadOpen edge(id, kCannotOpenForRead);
  if (!edge.isOpen()) return false;
  if (const AcDbLine* line = AcDbLine::cast(edge.get())) {
    const AcGePoint3d s = line->startPoint(), e = line->endPoint();
    seam = (s.isEqualTo(start) && e.isEqualTo(end)) || (s.isEqualTo(end) && e.isEqualTo(start));
    if (seam) edge->highlight(nullSubentPath());
  }
  return true;
}

}  // namespace

int readFaceAxis(const char* satPath, AcGePoint3d& a, AcGePoint3d& p) {
  resbuf* cones = readConeSurfaces(satPath);
  if (!cones) return kFaceAxisUnreadable;
  // ("cone_surface" (thirteen reals) ...): the first record's list opens
  // after the tag.
  const resbuf* record = cones->rbnext ? cones->rbnext->rbnext : nullptr;
  double values[6];
  int read = 0;
  if (record && record->restype == RTLB) {
    for (const resbuf* v = record->rbnext; v && v->restype == RTREAL && read < 6; v = v->rbnext)
      values[read++] = v->resval.rreal;
  }
  ads_relrb(cones);
  if (read < 6) {
    ads_alert(readPrompt(324));
    return kFaceAxisNoCone;
  }
  a.set(values[0], values[1], values[2]);
  p = a + AcGeVector3d(values[3], values[4], values[5]);
  return kFaceAxisRead;
}

bool nearestBoundaryPoint(AcDbObjectId faceId, const AcGePoint3d& q, AcGePoint3d& nearest) {
  ReadOpen face(faceId, kCannotOpenForRead);
  if (!face.isOpen()) return false;
  nearest = AcGePoint3d::kOrigin;
  bool found = false;
  for (int index = 1;; ++index) {
    OwnedEntity edge(face->subentPtr(AcDbFullSubentPath(AcDb::kEdgeSubentType, index)));
    if (!edge) break;
    const AcDbCurve* curve = AcDbCurve::cast(edge.get());
    AcGePoint3d point;
    if (!curve || curve->getClosestPointTo(q, point, false) != Acad::eOk) continue;
    if (!found || point.distanceTo(q) < nearest.distanceTo(q)) nearest = point;
    found = true;
  }
  return true;
}

bool chooseSeamLine(const AcDbObjectIdArray& lines, const AcGeVector3d& axis, AcDbObjectId& seamId,
                    AcGePoint3d& start, AcGePoint3d& end) {
  double best = 0;
  for (int i = 0; i < lines.length(); ++i) {
    ReadOpen entity(lines[i], kCannotOpenForRead);
    if (!entity.isOpen()) return false;
    const AcDbLine* line = AcDbLine::cast(entity.get());
    const AcGePoint3d s = line ? line->startPoint() : AcGePoint3d::kOrigin;
    const AcGePoint3d e = line ? line->endPoint() : AcGePoint3d::kOrigin;
    entity.close();
    // Folded, so that either sense of the axis gives the same choice.
    const double theta = (s - e).angleTo(axis);
    const double measure = std::min(theta, kPi - theta);
    if (i == 0 || measure < best) {
      best = measure;
      seamId = lines[i];
      start = s;
      end = e;
    }
  }
  return true;
}

bool findSeamFace(const resbuf* faceGroups, const AcGePoint3d& start, const AcGePoint3d& end,
                  int& index) {
  index = -1;
  int counter = -1;
  const resbuf* node = faceGroups ? faceGroups->rbnext : nullptr;
  while (node) {
    if (isString(node, "REGION")) {
      ++counter;
      node = node->rbnext;
    } else if (isString(node, "BODY")) {
      ++counter;
      // Past the description, to the face's edge names.
      node = afterList(node->rbnext);
      if (node && node->restype == RTLB) {
        for (node = node->rbnext; node && node->restype == RTENAME; node = node->rbnext) {
          bool seam = false;
          if (!isSeamEdge(node, start, end, seam)) return false;
          if (seam) index = counter;
        }
      }
    } else {
      node = node->rbnext;
    }
  }
  return true;
}

void eraseFaceGroupEntities(const resbuf* faceGroups) {
  resbuf* command = ads_buildlist(RTSTR, "_.erase", 0);
  resbuf* tail = command;
  for (const resbuf* node = faceGroups ? faceGroups->rbnext : nullptr; tail && node;
       node = node->rbnext) {
    if (node->restype != RTENAME) continue;
    resbuf* name = ads_newrb(RTENAME);
    if (!name) {
      ads_printf("\nARX: Out of memory.");
      ads_relrb(command);
      return;
    }
    name->resval.rlname[0] = node->resval.rlname[0];
    name->resval.rlname[1] = node->resval.rlname[1];
    tail = tail->rbnext = name;
  }
  if (tail) tail->rbnext = ads_buildlist(RTSTR, "", 0);
  if (!command || !tail || !tail->rbnext) {
    ads_printf("\nARX: Out of memory.");
    ads_relrb(command);
    return;
  }
  ads_cmd(command);  // its status is not examined
  ads_relrb(command);
}

}  // namespace nb
