#include "emulator/lisp/value.h"

#include <cctype>
#include <variant>

namespace nbemu::lisp {

namespace {

struct ConsCell {
  Value car;
  Value cdr;
  SourcePos pos;
};

const std::string& emptyString() {
  static const std::string empty;
  return empty;
}

}  // namespace

struct Value::Node {
  Kind kind;
  // Symbol and String share the string alternative.
  std::variant<std::int32_t, double, std::string, std::array<std::int32_t, 2>, ConsCell,
               std::shared_ptr<const Function>, std::shared_ptr<HostObject>>
      data;

  Node(Kind k, decltype(data) d) : kind(k), data(std::move(d)) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node();  // NOLINT(bugprone-exception-escape): see its definition
};

// A list of a million elements, or one nested a million deep, would free
// itself recursively and overflow the stack: take uniquely owned cells apart
// one at a time instead. Running out of memory here ends the run anyway.
// NOLINTNEXTLINE(bugprone-exception-escape)
Value::Node::~Node() {
  auto* cell = std::get_if<ConsCell>(&data);
  if (cell == nullptr) return;
  std::vector<std::shared_ptr<Node>> pending;
  auto detach = [&pending](Value& v) {
    if (v.node_ && v.node_.use_count() == 1 && v.node_->kind == Kind::Cons)
      pending.push_back(std::move(v.node_));
  };
  detach(cell->car);
  detach(cell->cdr);
  while (!pending.empty()) {
    std::shared_ptr<Node> next = std::move(pending.back());
    pending.pop_back();
    auto& c = std::get<ConsCell>(next->data);
    detach(c.car);
    detach(c.cdr);
  }  // each cell dies here with its children already moved out
}

Kind Value::kind() const {
  return node_ ? node_->kind : Kind::Nil;
}

bool Value::isT() const {
  return isSymbol() && symbolName() == "T";
}
bool Value::isSymbol() const {
  return kind() == Kind::Symbol;
}
const std::string& Value::symbolName() const {
  return isSymbol() ? std::get<std::string>(node_->data) : emptyString();
}

bool Value::isInt() const {
  return kind() == Kind::Int;
}
std::int32_t Value::asInt() const {
  return isInt() ? std::get<std::int32_t>(node_->data) : 0;
}
bool Value::isReal() const {
  return kind() == Kind::Real;
}
double Value::asReal() const {
  return isReal() ? std::get<double>(node_->data) : 0.0;
}
bool Value::isNumber() const {
  return isInt() || isReal();
}
double Value::asNumber() const {
  return isInt() ? static_cast<double>(asInt()) : asReal();
}

bool Value::isString() const {
  return kind() == Kind::String;
}
const std::string& Value::asString() const {
  return isString() ? std::get<std::string>(node_->data) : emptyString();
}

bool Value::isEname() const {
  return kind() == Kind::Ename;
}
std::array<std::int32_t, 2> Value::ename() const {
  return isEname() ? std::get<std::array<std::int32_t, 2>>(node_->data)
                   : std::array<std::int32_t, 2>{0, 0};
}

bool Value::isPickSet() const {
  return kind() == Kind::PickSet;
}
std::array<std::int32_t, 2> Value::pickSet() const {
  return isPickSet() ? std::get<std::array<std::int32_t, 2>>(node_->data)
                     : std::array<std::int32_t, 2>{0, 0};
}

bool Value::isCons() const {
  return kind() == Kind::Cons;
}
Value Value::car() const {
  return isCons() ? std::get<ConsCell>(node_->data).car : Value();
}
Value Value::cdr() const {
  return isCons() ? std::get<ConsCell>(node_->data).cdr : Value();
}
SourcePos Value::sourcePos() const {
  return isCons() ? std::get<ConsCell>(node_->data).pos : SourcePos{};
}

std::optional<std::vector<Value>> Value::listElements() const {
  std::vector<Value> items;
  const Node* n = node_.get();
  while (n != nullptr) {
    if (n->kind != Kind::Cons) return std::nullopt;
    const auto& c = std::get<ConsCell>(n->data);
    items.push_back(c.car);
    n = c.cdr.node_.get();
  }
  return items;
}

bool Value::isFunction() const {
  return kind() == Kind::Function;
}
const Function* Value::function() const {
  return isFunction() ? std::get<std::shared_ptr<const Function>>(node_->data).get() : nullptr;
}

bool Value::isObject() const {
  return kind() == Kind::Object;
}
HostObject* Value::object() const {
  return isObject() ? std::get<std::shared_ptr<HostObject>>(node_->data).get() : nullptr;
}

Value nil() {
  return Value();
}

Value t() {
  static const Value tee(std::make_shared<Value::Node>(Kind::Symbol, std::string("T")));
  return tee;
}

Value makeInt(std::int32_t v) {
  return Value(std::make_shared<Value::Node>(Kind::Int, v));
}
Value makeReal(double v) {
  return Value(std::make_shared<Value::Node>(Kind::Real, v));
}
Value makeString(std::string s) {
  return Value(std::make_shared<Value::Node>(Kind::String, std::move(s)));
}

Value makeSymbol(std::string_view name) {
  std::string upper = upperCase(name);
  if (upper == "NIL") return Value();
  if (upper == "T") return t();
  return Value(std::make_shared<Value::Node>(Kind::Symbol, std::move(upper)));
}

Value makeEname(std::int32_t id0, std::int32_t id1) {
  return Value(std::make_shared<Value::Node>(Kind::Ename, std::array<std::int32_t, 2>{id0, id1}));
}

Value makePickSet(std::int32_t id0, std::int32_t id1) {
  return Value(std::make_shared<Value::Node>(Kind::PickSet, std::array<std::int32_t, 2>{id0, id1}));
}

Value cons(Value car, Value cdr, SourcePos pos) {
  return Value(
      std::make_shared<Value::Node>(Kind::Cons, ConsCell{std::move(car), std::move(cdr), pos}));
}

Value makeList(const std::vector<Value>& items) {
  Value list;
  for (auto it = items.rbegin(); it != items.rend(); ++it) list = cons(*it, std::move(list));
  return list;
}

Value makeFunction(std::shared_ptr<const Function> fn) {
  if (!fn) return Value();
  return Value(std::make_shared<Value::Node>(Kind::Function, std::move(fn)));
}

Value makeObject(std::shared_ptr<HostObject> object) {
  if (!object) return Value();
  return Value(std::make_shared<Value::Node>(Kind::Object, std::move(object)));
}

std::string upperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace nbemu::lisp
