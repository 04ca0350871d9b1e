// Picking and selection sets: ads_nentselp, ads_entsel, ads_ssget,
// ads_ssnamex, ads_ssname, ads_sslength and ads_ssfree.
//
// A pick is a point (typed in the current UCS, or given) turned into the
// world and looked up with pickScene. A miss, and Enter at a pick prompt,
// answer RTERROR; Esc answers RTCAN.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "emulator/core/resbuf_nodes.h"
#include "emulator/core/session.h"
#include "emulator/picking/point_prompt.h"
#include "emulator/picking/scene_pick.h"
#include "emulator/picking/selection_query.h"
#include "emulator/picking/selection_sets.h"
#include "emulator/picking/user_input.h"
#include "host/ads.h"

using nbemu::ScenePick;
using nbemu::Session;

namespace {

constexpr const char* kSelectObjectPrompt = "\nSelect object: ";

struct Picked {
  int status = RTERROR;
  AcGePoint3d ucsPoint;
  std::optional<ScenePick> pick;
};

// One pick at a point in the current UCS.
Picked pickAt(Session& session, const AcGePoint3d& ucsPoint) {
  Picked picked;
  picked.ucsPoint = ucsPoint;
  picked.pick = nbemu::pickScene(session, session.ucs().toWorld(ucsPoint));
  picked.status = picked.pick ? RTNORM : RTERROR;
  return picked;
}

// Asks once under initget's rules; a null or empty prompt gives the
// standard one. A keyword typed answers RTKWORD.
Picked askAndPick(Session& session, const char* prompt) {
  nbemu::InputRequest request;
  request.kind = nbemu::InputKind::kPick;
  request.prompt = prompt && *prompt ? prompt : kSelectObjectPrompt;
  nbemu::InputReply reply = nbemu::askUserInput(session, request);
  if (reply.status == RTCAN || reply.status == RTKWORD) return {reply.status, {}, std::nullopt};
  if (reply.status != RTNORM) return {RTERROR, {}, std::nullopt};  // Enter: nothing
  return pickAt(session, reply.point);
}

void setName(Session& session, AcDbObjectId id, ads_name name) {
  ads_name out;
  session.database().nameOf(id, out);
  name[0] = out[0];
  name[1] = out[1];
}

void setPoint(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// New RTENAME nodes for ids, in order; null for none or when memory runs out.
resbuf* nameChain(Session& session, const std::vector<AcDbObjectId>& ids, bool& failed) {
  failed = false;
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (AcDbObjectId id : ids) {
    resbuf* node = nbemu::newNode(RTENAME);
    if (!node) {
      nbemu::freeChain(head);
      failed = true;
      return nullptr;
    }
    session.database().nameOf(id, node->resval.rlname);
    *tail = node;
    tail = &node->rbnext;
  }
  return head;
}

const nbemu::SelectionMember* memberAt(Session& session, const ads_name ss, std::int32_t i) {
  const auto* members = nbemu::selectionSetsOf(session).find(ss);
  if (!members || i < 0 || static_cast<std::size_t>(i) >= members->size()) return nullptr;
  return &(*members)[static_cast<std::size_t>(i)];
}

}  // namespace

int ads_nentselp(const char* prompt, ads_name entres, ads_point ptres, int pickflag,
                 ads_matrix xformres, resbuf** refstkres) {
  Session& session = Session::current();
  if (!entres || (pickflag != 0 && !ptres)) return RTERROR;
  Picked picked = pickflag == 0 ? askAndPick(session, prompt)
                                : pickAt(session, AcGePoint3d(ptres[0], ptres[1], ptres[2]));
  if (picked.status != RTNORM) return picked.status;
  const ScenePick& pick = *picked.pick;
  resbuf* refs = nullptr;
  if (refstkres) {
    bool failed = false;
    refs = nameChain(session, pick.containers, failed);
    if (failed) return RTERROR;
    *refstkres = refs;
  }
  setName(session, pick.innermost, entres);
  if (ptres) setPoint(picked.ucsPoint, ptres);
  if (xformres) {
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) xformres[row][col] = pick.toWorld.entry[row][col];
  }
  return RTNORM;
}

int ads_entsel(const char* prompt, ads_name entres, ads_point ptres) {
  Session& session = Session::current();
  if (!entres) return RTERROR;
  Picked picked = askAndPick(session, prompt);
  if (picked.status != RTNORM) return picked.status;
  setName(session, picked.pick->topLevel, entres);
  if (ptres) setPoint(picked.ucsPoint, ptres);
  return RTNORM;
}

int ads_ssget(const char* mode, const void* pt1, const void* pt2, const resbuf* filter,
              ads_name ss) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_ssget")) return RTERROR;
  if (!ss) return RTERROR;
  nbemu::SelectionQuery query;
  if (mode && !nbemu::readSelectionMode(mode, query)) return RTERROR;
  // A point with no mode, or with ":S": the object under it, unasked.
  if (pt1 && query.mode == nbemu::SelectionQuery::Mode::kInteractive)
    query.mode = nbemu::SelectionQuery::Mode::kPoint;
  const auto* p1 = static_cast<const ads_real*>(pt1);
  const auto* p2 = static_cast<const ads_real*>(pt2);
  if (query.needsTwoPoints() && (!p1 || !p2)) return RTERROR;
  if (p1) query.first = AcGePoint3d(p1[0], p1[1], p1[2]);
  if (p2) query.second = AcGePoint3d(p2[0], p2[1], p2[2]);
  if (filter) {
    std::string error;
    query.filter = nbemu::filterOfChain(filter, error);
    if (!query.filter) return RTERROR;
  }
  std::vector<nbemu::SelectionMember> members;
  const int status = nbemu::selectObjects(session, query, members);
  if (status != RTNORM) return status;
  nbemu::selectionSetsOf(session).add(std::move(members), ss);
  return RTNORM;
}

int ads_ssnamex(const ads_name ss, std::int32_t i, resbuf** details) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_ssnamex")) return RTERROR;
  if (!details) return RTERROR;
  const nbemu::SelectionMember* member = memberAt(session, ss, i);
  if (!member) return RTERROR;
  if (member->method != nbemu::SelectionMethod::kPick) {
    // (method <entity> 0): selected by no pick, so no marker.
    static constexpr short kShort[] = {RTLB, RTSHORT, RTENAME, RTSHORT, RTLE};
    resbuf* head = nullptr;
    resbuf** tail = &head;
    for (short type : kShort) {
      resbuf* node = nbemu::newNode(type);
      if (!node) {
        nbemu::freeChain(head);
        return RTERROR;
      }
      *tail = node;
      tail = &node->rbnext;
    }
    head->rbnext->resval.rint = static_cast<short>(member->method);
    session.database().nameOf(member->entity, head->rbnext->rbnext->resval.rlname);
    *details = head;
    return RTNORM;
  }
  // (1 <entity> marker (0 (x y z))): picked, the object, the marker of the
  // subentity under the point, and the point (world) as a point descriptor.
  static constexpr short kLayout[] = {RTLB,    RTSHORT,   RTENAME, RTSHORT, RTLB,
                                      RTSHORT, RT3DPOINT, RTLE,    RTLE};
  constexpr std::size_t kCount = sizeof kLayout / sizeof kLayout[0];
  resbuf* nodes[kCount] = {};
  for (std::size_t n = 0; n < kCount; ++n) {
    nodes[n] = nbemu::newNode(kLayout[n]);
    if (!nodes[n]) {
      nbemu::freeChain(nodes[0]);  // the nodes made so far, linked
      return RTERROR;
    }
    if (n > 0) nodes[n - 1]->rbnext = nodes[n];
  }
  nodes[1]->resval.rint = 1;  // selected by a pick
  session.database().nameOf(member->entity, nodes[2]->resval.rlname);
  nodes[3]->resval.rint = static_cast<short>(member->marker);
  nodes[5]->resval.rint = 0;  // the point descriptor of a pick
  setPoint(member->worldPoint, nodes[6]->resval.rpoint);
  *details = nodes[0];
  return RTNORM;
}

int ads_ssname(const ads_name ss, std::int32_t i, ads_name entres) {
  Session& session = Session::current();
  const nbemu::SelectionMember* member = memberAt(session, ss, i);
  if (!member || !entres) return RTERROR;
  setName(session, member->entity, entres);
  return RTNORM;
}

int ads_sslength(const ads_name ss, std::int32_t* length) {
  const auto* members = nbemu::selectionSetsOf(Session::current()).find(ss);
  if (!members || !length) return RTERROR;
  *length = static_cast<std::int32_t>(members->size());
  return RTNORM;
}

int ads_ssfree(const ads_name ss) {
  return nbemu::selectionSetsOf(Session::current()).free(ss) ? RTNORM : RTERROR;
}
