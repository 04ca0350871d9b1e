#include "emulator/lisp/resbuf_convert.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace nbemu::lisp {

namespace {

// ---- Values to chains ------------------------------------------------------------

// Appends nodes to a chain; on destruction without release() the partial
// chain is freed, so a failed allocation leaks nothing.
class ChainBuilder {
 public:
  ChainBuilder() = default;
  ChainBuilder(const ChainBuilder&) = delete;
  ChainBuilder& operator=(const ChainBuilder&) = delete;
  ~ChainBuilder() { freeChain(head_); }

  resbuf* add(short type) {
    // Cleared field by field: the compiler turns a clear of the whole block
    // into calloc, which bypasses the C runtime's cache of freed blocks.
    auto* node = static_cast<resbuf*>(std::malloc(sizeof(resbuf)));
    if (node == nullptr) throw std::bad_alloc();
    node->rbnext = nullptr;
    node->restype = type;
    std::memset(&node->resval, 0, sizeof node->resval);
    (head_ == nullptr ? head_ : tail_->rbnext) = node;
    tail_ = node;
    return node;
  }

  resbuf* release() {
    resbuf* head = head_;
    head_ = tail_ = nullptr;
    return head;
  }

 private:
  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
};

// A list of exactly two or three reals: a point. Integers do not count, so
// (0 2 0) goes as a list.
int pointDimension(const Value& v) {
  int n = 0;
  for (Value rest = v; rest.isCons(); rest = rest.cdr()) {
    if (!rest.car().isReal() || ++n > 3) return 0;
    if (!rest.cdr().isList()) return 0;
  }
  return n >= 2 ? n : 0;
}

void addString(ChainBuilder& out, const std::string& s) {
  resbuf* node = out.add(RTSTR);
  node->resval.rstring = static_cast<char*>(std::malloc(s.size() + 1));
  if (node->resval.rstring == nullptr) throw std::bad_alloc();
  std::memcpy(node->resval.rstring, s.c_str(), s.size() + 1);
}

// One item that is not a list to open: atoms and points.
void addAtom(ChainBuilder& out, const Value& v) {
  switch (v.kind()) {
    case Kind::Nil:
      out.add(RTNIL);
      return;
    case Kind::Symbol:
      if (v.isT())
        out.add(RTT);
      else
        addString(out, v.symbolName());
      return;
    case Kind::Int: {
      const std::int32_t i = v.asInt();
      if (i >= -32768 && i <= 32767)
        out.add(RTSHORT)->resval.rint = static_cast<short>(i);
      else
        out.add(RTLONG)->resval.rlong = i;
      return;
    }
    case Kind::Real:
      out.add(RTREAL)->resval.rreal = v.asReal();
      return;
    case Kind::String:
      addString(out, v.asString());
      return;
    case Kind::Ename: {
      resbuf* node = out.add(RTENAME);
      node->resval.rlname[0] = v.ename()[0];
      node->resval.rlname[1] = v.ename()[1];
      return;
    }
    case Kind::PickSet: {
      resbuf* node = out.add(RTPICKS);
      node->resval.rlname[0] = v.pickSet()[0];
      node->resval.rlname[1] = v.pickSet()[1];
      return;
    }
    case Kind::Function:
    case Kind::Object:
      out.add(RTNIL);
      return;
    case Kind::Cons: {
      // Only points come here (see addValue).
      const int n = pointDimension(v);
      resbuf* node = out.add(n == 2 ? RTPOINT : RT3DPOINT);
      Value rest = v;
      for (int k = 0; k < n; ++k, rest = rest.cdr()) node->resval.rpoint[k] = rest.car().asReal();
      return;
    }
  }
}

// Iterative, so that a list nested however deep cannot exhaust the stack.
void addValue(ChainBuilder& out, const Value& root) {
  std::vector<Value> open;  // the unread rest of each open list
  auto add = [&](const Value& v) {
    if (v.isCons() && pointDimension(v) == 0) {
      out.add(RTLB);
      open.push_back(v);
    } else {
      addAtom(out, v);
    }
  };
  add(root);
  while (!open.empty()) {
    Value rest = open.back();
    if (rest.isCons()) {
      open.back() = rest.cdr();
      add(rest.car());
    } else if (rest.isNil()) {
      out.add(RTLE);
      open.pop_back();
    } else {  // the tail of a dotted list
      out.add(RTDOTE);
      addAtom(out, rest);
      open.back() = Value();
    }
  }
}

// ---- Chains to values ------------------------------------------------------------

// The lists being read, innermost last, each built front to back as its
// items come: no buffer of items.
class OpenLists {
 public:
  OpenLists() {
    levels_.reserve(8);
    open();
  }
  std::size_t depth() const { return levels_.size(); }
  void open() { levels_.emplace_back(); }
  void markDotted() { levels_.back().dotted = true; }

  void add(Value v) {
    Level& level = levels_.back();
    if (level.hasTail) return;  // items after a dotted tail mean nothing
    if (level.dotted) {
      level.tail = std::move(v);
      level.hasTail = true;
    } else {
      level.items.add(std::move(v));
    }
  }

  // The innermost list, taken off.
  Value close() {
    Level& level = levels_.back();
    Value list = level.items.take(std::move(level.tail));
    levels_.pop_back();
    return list;
  }

 private:
  struct Level {
    ListBuilder items;
    bool dotted = false;  // RTDOTE seen: the next item is the tail
    bool hasTail = false;
    Value tail;
  };
  std::vector<Level> levels_;
};

Value realList(const double* p, int n) {
  Value list;
  for (int k = n; k > 0; --k) list = cons(makeReal(p[k - 1]), std::move(list));
  return list;
}

// The value of one node that neither opens nor closes a list; false for
// nodes that carry none (RTNONE, RTVOID, types the host does not return).
bool atomValue(const resbuf* node, Value& out) {
  switch (node->restype) {
    case RTSHORT:
      out = makeInt(node->resval.rint);
      return true;
    case RTLONG:
      out = makeInt(node->resval.rlong);
      return true;
    case RTREAL:
    case RTANG:
    case RTORINT:
      out = makeReal(node->resval.rreal);
      return true;
    case RTPOINT:
      out = realList(node->resval.rpoint, 2);
      return true;
    case RT3DPOINT:
      out = realList(node->resval.rpoint, 3);
      return true;
    case RTSTR:
      out = makeString(node->resval.rstring ? node->resval.rstring : "");
      return true;
    case RTENAME:
      out = makeEname(node->resval.rlname[0], node->resval.rlname[1]);
      return true;
    case RTPICKS:
      out = makePickSet(node->resval.rlname[0], node->resval.rlname[1]);
      return true;
    case RTT:
      out = t();
      return true;
    case RTNIL:
      out = Value();
      return true;
    default:
      return false;
  }
}

// Reads items from node on until the RTLE that closes the level it starts
// at, or the end of the chain.
Value readList(const resbuf* node) {
  OpenLists open;
  for (; node != nullptr; node = node->rbnext) {
    Value v;
    switch (node->restype) {
      case RTLB:
        open.open();
        continue;
      case RTLE: {
        if (open.depth() == 1) return open.close();
        Value done = open.close();
        open.add(std::move(done));
        continue;
      }
      case RTDOTE:
        open.markDotted();
        continue;
      default:
        if (atomValue(node, v)) open.add(std::move(v));
    }
  }
  while (open.depth() > 1) {  // a missing RTLE closes at the end
    Value done = open.close();
    open.add(std::move(done));
  }
  return open.close();
}

}  // namespace

resbuf* argsToChain(const std::vector<Value>& args) {
  ChainBuilder out;
  for (const Value& v : args) addValue(out, v);
  return out.release();
}

resbuf* valueToChain(const Value& v) {
  ChainBuilder out;
  addValue(out, v);
  return out.release();
}

Value chainToList(const resbuf* chain) {
  return readList(chain);
}

Value nodeToValue(const resbuf* node) {
  if (node == nullptr || node->restype == RTNONE) return Value();
  if (node->restype == RTVOID) return makeSymbol("");
  if (node->restype == RTLB) return readList(node->rbnext);
  Value v;
  atomValue(node, v);
  return v;
}

void freeChain(resbuf* chain) {
  while (chain != nullptr) {
    resbuf* next = chain->rbnext;
    if (chain->restype == RTSTR) std::free(chain->resval.rstring);
    std::free(chain);
    chain = next;
  }
}

}  // namespace nbemu::lisp
