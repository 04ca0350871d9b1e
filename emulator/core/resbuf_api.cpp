// ads_newrb, ads_relrb and ads_buildlist.
#include <cstdarg>
#include <cstring>
#include <vector>

#include "emulator/core/resbuf_nodes.h"
#include "emulator/core/session.h"
#include "emulator/db/dxf_group.h"
#include "host/ads.h"

using nbemu::Session;

resbuf* ads_newrb(int type) {
  if (Session::current().faults().shouldFail("ads_newrb")) return nullptr;
  return nbemu::newNode(static_cast<short>(type));
}

int ads_relrb(resbuf* rb) {
  nbemu::freeChain(rb);
  return RTNORM;
}

namespace {

// Reads the value of one (type, value) item from the argument list into a
// new node (or, for RTRESBUF, the given chain). Null for an unknown type.
resbuf* buildItem(int type, va_list& ap, bool& linkedChain) {
  linkedChain = false;
  if (type == RTRESBUF) {
    linkedChain = true;
    return va_arg(ap, resbuf*);
  }
  resbuf* rb = nbemu::newNode(static_cast<short>(type));
  if (!rb) return nullptr;
  switch (type) {
    case RTREAL:
    case RTANG:
    case RTORINT:
      rb->resval.rreal = va_arg(ap, double);
      break;
    case RTPOINT:
    case RT3DPOINT: {
      const double* p = va_arg(ap, const double*);
      if (p) {
        rb->resval.rpoint[0] = p[0];
        rb->resval.rpoint[1] = p[1];
        rb->resval.rpoint[2] = type == RT3DPOINT ? p[2] : 0.0;
      }
      break;
    }
    case RTSHORT:
      rb->resval.rint = static_cast<short>(va_arg(ap, int));
      break;
    case RTLONG:
      rb->resval.rlong = static_cast<std::int32_t>(va_arg(ap, int));
      break;
    case RTSTR: {
      const char* s = va_arg(ap, const char*);
      rb->resval.rstring = ::strdup(s ? s : "");
      if (!rb->resval.rstring) {
        std::free(rb);
        return nullptr;
      }
      break;
    }
    case RTENAME:
    case RTPICKS: {
      const std::int32_t* name = va_arg(ap, const std::int32_t*);
      if (name) {
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
      }
      break;
    }
    case RTLB:
    case RTLE:
    case RTDOTE:
    case RTNIL:
    case RTT:
    case RTVOID:
    case RTNONE:
      break;
    default: {
      // A group code: its value is of the code's kind.
      nbemu::DxfGroup::Kind kind;
      if (!nbemu::dxfKindOf(type == RTDXF0 ? 0 : type, kind)) {
        std::free(rb);
        return nullptr;
      }
      switch (kind) {
        case nbemu::DxfGroup::Kind::kText: {
          const char* s = va_arg(ap, const char*);
          rb->resval.rstring = ::strdup(s ? s : "");
          if (!rb->resval.rstring) {
            std::free(rb);
            return nullptr;
          }
          break;
        }
        case nbemu::DxfGroup::Kind::kPoint: {
          const double* p = va_arg(ap, const double*);
          if (p) {
            rb->resval.rpoint[0] = p[0];
            rb->resval.rpoint[1] = p[1];
            rb->resval.rpoint[2] = p[2];
          }
          break;
        }
        case nbemu::DxfGroup::Kind::kReal:
          rb->resval.rreal = va_arg(ap, double);
          break;
        case nbemu::DxfGroup::Kind::kInt:
          if (type >= 90 && type <= 99)
            rb->resval.rlong = static_cast<std::int32_t>(va_arg(ap, int));
          else
            rb->resval.rint = static_cast<short>(va_arg(ap, int));
          break;
        case nbemu::DxfGroup::Kind::kName: {
          const std::int32_t* name = va_arg(ap, const std::int32_t*);
          if (name) {
            rb->resval.rlname[0] = name[0];
            rb->resval.rlname[1] = name[1];
          }
          break;
        }
      }
      break;
    }
  }
  return rb;
}

}  // namespace

resbuf* ads_buildlist(int type, ...) {
  Session& session = Session::current();
  if (session.faults().shouldFail("ads_buildlist")) return nullptr;

  // The pieces in order: nodes made here, and chains the caller linked in
  // with RTRESBUF. A failed build frees its own nodes and gives the caller's
  // chains back as they were.
  struct Piece {
    resbuf* first;
    resbuf* last;
    bool callers;
  };
  std::vector<Piece> pieces;
  bool ok = true;

  va_list ap;
  va_start(ap, type);
  for (int t = type; t != 0; t = va_arg(ap, int)) {
    bool linked = false;
    resbuf* item = buildItem(t, ap, linked);
    if (!item) {
      if (linked) continue;  // an empty chain adds nothing
      ok = false;
      break;
    }
    resbuf* last = item;
    while (last->rbnext) last = last->rbnext;
    if (!pieces.empty()) pieces.back().last->rbnext = item;
    pieces.push_back(Piece{item, last, linked});
  }
  va_end(ap);
  if (ok) return pieces.empty() ? nullptr : pieces.front().first;

  session.transcript().write("\n; ads_buildlist: unknown result type or out of memory");
  for (Piece& piece : pieces) {
    piece.last->rbnext = nullptr;
    if (!piece.callers) nbemu::freeChain(piece.first);
  }
  return nullptr;
}
