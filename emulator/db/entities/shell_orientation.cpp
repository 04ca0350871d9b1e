// Whether the faces of a shell meet at every edge the way the kernel's shell
// check wants them to: of two faces on an edge, the second uses it the other
// way round from the first. The kernel's own check finds an edge's use by
// searching the face's edges for each of them, which grows with the square
// of a face's edges (a face with many holes); here each face's edges are
// read once, into one map. Only the plain case is answered: faces and edges
// all forward or reversed, at most two uses an edge. Anything else is left
// to the kernel.
#include <BRep_Tool.hxx>
#include <NCollection_DataMap.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS.hxx>

#include "emulator/db/entities/solid_shape.h"

namespace nbemu {

namespace {

bool isOriented(const TopoDS_Shape& shape) {
  return shape.Orientation() == TopAbs_FORWARD || shape.Orientation() == TopAbs_REVERSED;
}

// How the shell's faces use an edge: how often, the first face to use it
// and how, and whether a second face used it the same way.
struct EdgeMeeting {
  int uses = 0;
  int firstFace = 0;
  TopAbs_Orientation first = TopAbs_FORWARD;
  bool sameWay = false;
};

}  // namespace

bool facesMeetOriented(const TopoDS_Shell& shell) {
  // One pass over the faces' edges: an edge may have two uses, and when
  // they are in two faces the second must be the other way round.
  TopTools_MapOfShape faces;
  NCollection_DataMap<TopoDS_Shape, EdgeMeeting, TopTools_ShapeMapHasher> meetings;
  int index = 0;
  for (TopExp_Explorer f(shell, TopAbs_FACE); f.More(); f.Next()) {
    if (!isOriented(f.Current()) || !faces.Add(f.Current())) return false;
    ++index;
    for (TopExp_Explorer e(f.Current(), TopAbs_EDGE); e.More(); e.Next()) {
      if (!isOriented(e.Current())) return false;
      EdgeMeeting* meeting = meetings.ChangeSeek(e.Current());
      if (!meeting) meeting = meetings.Bound(e.Current(), EdgeMeeting());
      if (++meeting->uses == 1) {
        meeting->firstFace = index;
        meeting->first = e.Current().Orientation();
      } else if (meeting->uses == 2 && meeting->firstFace != index) {
        meeting->sameWay = e.Current().Orientation() == meeting->first;
      }
    }
  }
  for (NCollection_DataMap<TopoDS_Shape, EdgeMeeting, TopTools_ShapeMapHasher>::Iterator it(
           meetings);
       it.More(); it.Next()) {
    const EdgeMeeting& meeting = it.Value();
    if (meeting.uses < 2 || BRep_Tool::Degenerated(TopoDS::Edge(it.Key()))) continue;
    if (meeting.uses > 2 || meeting.sameWay) return false;
  }
  return true;
}

}  // namespace nbemu
