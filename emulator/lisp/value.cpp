#include "emulator/lisp/value.h"

#include <cctype>
#include <cstddef>
#include <utility>
#include <variant>

#include "emulator/lisp/freed_blocks.h"

namespace nbemu::lisp {

namespace {

// Freed nodes wait for the next value, since a script's lists are made and
// dropped by the thousand. At most this many wait (a few megabytes); more
// go back.
constexpr std::size_t kMaxPooledNodes = 1 << 16;

void deleteBlock(void* block) {
  ::operator delete(block);
}
thread_local FreedBlocks<deleteBlock, kMaxPooledNodes> t_freeNodes;

// Gives the waiting nodes back when the thread ends; a value that dies
// later (a static one) goes straight back too.
thread_local CloseAtThreadEnd t_poolCloser(t_freeNodes);

}  // namespace

void* Value::Node::operator new(std::size_t size) {
  if (size == sizeof(Node))
    if (void* block = t_freeNodes.take()) return block;
  return ::operator new(size);
}
void Value::Node::operator delete(void* block, std::size_t size) noexcept {
  if (size == sizeof(Node)) {
    (void)&t_poolCloser;  // makes sure the closer exists on this thread
    if (t_freeNodes.keep(block)) return;
  }
  ::operator delete(block);
}

Value::Value(Node* node) : node_(node) {}

// A list of a million elements, or one nested a million deep, would free
// itself recursively and overflow the stack: the nodes that die with a cons
// wait on a chain through their own headers and are freed one at a time.
void Value::destroy(Header* first) noexcept {
  first->pending = nullptr;
  Header* pending = first;
  while (pending != nullptr) {
    Node* node = static_cast<Node*>(pending);
    pending = node->pending;
    if (auto* cell = std::get_if<detail::ConsCell>(&node->data)) {
      for (Value* child : {&cell->car, &cell->cdr}) {
        Header* held = child->node_;
        child->node_ = nullptr;
        if (held != nullptr && --held->refs == 0) {
          held->pending = pending;
          pending = held;
        }
      }
    }
    delete node;  // a cons is empty by now; other kinds free what they hold
  }
}

bool Value::isT() const {
  return isSymbol() && symbolName() == "T";
}

std::array<std::int32_t, 2> Value::ename() const {
  return isEname() ? std::get<std::array<std::int32_t, 2>>(node()->data)
                   : std::array<std::int32_t, 2>{0, 0};
}

std::array<std::int32_t, 2> Value::pickSet() const {
  return isPickSet() ? std::get<std::array<std::int32_t, 2>>(node()->data)
                     : std::array<std::int32_t, 2>{0, 0};
}

std::optional<std::vector<Value>> Value::listElements() const {
  std::size_t count = 0;
  for (const Node* n = node(); n != nullptr && n->kind == Kind::Cons;
       n = std::get_if<detail::ConsCell>(&n->data)->cdr.node())
    ++count;
  std::vector<Value> items;
  items.reserve(count);
  const Node* n = node();
  while (n != nullptr) {
    if (n->kind != Kind::Cons) return std::nullopt;
    const auto& c = std::get<detail::ConsCell>(n->data);
    items.push_back(c.car);
    n = c.cdr.node();
  }
  return items;
}

const Function* Value::function() const {
  return isFunction() ? std::get<std::shared_ptr<const Function>>(node()->data).get() : nullptr;
}

HostObject* Value::object() const {
  return isObject() ? std::get<std::shared_ptr<HostObject>>(node()->data).get() : nullptr;
}

Value nil() {
  return Value();
}

Value t() {
  static const Value tee(new Value::Node(Kind::Symbol, std::string("T")));
  return tee;
}

Value makeInt(std::int32_t v) {
  return Value(new Value::Node(Kind::Int, v));
}
Value makeReal(double v) {
  return Value(new Value::Node(Kind::Real, v));
}
Value makeString(std::string s) {
  return Value(new Value::Node(Kind::String, std::move(s)));
}

Value makeSymbol(std::string_view name) {
  std::string upper = upperCase(name);
  if (upper == "NIL") return Value();
  if (upper == "T") return t();
  return Value(new Value::Node(Kind::Symbol, std::move(upper)));
}

Value makeEname(std::int32_t id0, std::int32_t id1) {
  return Value(new Value::Node(Kind::Ename, std::array<std::int32_t, 2>{id0, id1}));
}

Value makePickSet(std::int32_t id0, std::int32_t id1) {
  return Value(new Value::Node(Kind::PickSet, std::array<std::int32_t, 2>{id0, id1}));
}

Value cons(Value car, Value cdr, SourcePos pos) {
  return Value(new Value::Node(Kind::Cons, detail::ConsCell{std::move(car), std::move(cdr), pos}));
}

Value makeList(const std::vector<Value>& items) {
  ListBuilder list;
  for (const Value& item : items) list.add(item);
  return list.take();
}

void ListBuilder::add(Value item, SourcePos pos) {
  Value cell = cons(std::move(item), Value(), pos);
  Value::Header* added = cell.node_;
  if (last_ == nullptr)
    head_ = std::move(cell);
  else
    std::get<detail::ConsCell>(static_cast<Value::Node*>(last_)->data).cdr = std::move(cell);
  last_ = added;
}

Value ListBuilder::take(Value tail) {
  if (last_ == nullptr) return tail;
  std::get<detail::ConsCell>(static_cast<Value::Node*>(last_)->data).cdr = std::move(tail);
  last_ = nullptr;
  return std::move(head_);
}

Value makeFunction(std::shared_ptr<const Function> fn) {
  if (!fn) return Value();
  return Value(new Value::Node(Kind::Function, std::move(fn)));
}

Value makeObject(std::shared_ptr<HostObject> object) {
  if (!object) return Value();
  return Value(new Value::Node(Kind::Object, std::move(object)));
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace nbemu::lisp
