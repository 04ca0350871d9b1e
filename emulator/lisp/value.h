// LISP values of the emulated host: nil, symbols (T among them), 32-bit
// integers, reals, strings, entity names, selection sets, cons cells,
// functions and the host's own objects (open files, caught errors).
// A Value is a counted reference to an immutable node, so copies are cheap
// and lists share their tails; nil is the null reference. The count is not
// atomic: values belong to the one thread that runs LISP.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nbemu::lisp {

class Interpreter;
class Value;
struct Function;
class HostObject;

// A built-in receives its arguments already evaluated.
using Builtin = std::function<Value(Interpreter&, std::vector<Value>& args)>;

enum class Kind : std::uint8_t {
  Nil,
  Symbol,
  Int,
  Real,
  String,
  Ename,
  PickSet,
  Cons,
  Function,
  Object
};

// Where the reader found a list: error messages name the failing form's line.
struct SourcePos {
  std::int32_t line = 0;     // 0: not read from a source
  std::int32_t source = -1;  // index into the interpreter's source names
};

class Value {
 public:
  Value() = default;  // nil
  Value(const Value& other) noexcept : node_(other.node_) {
    if (node_ != nullptr) ++node_->refs;
  }
  Value(Value&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  Value& operator=(const Value& other) noexcept {
    Value copy(other);
    std::swap(node_, copy.node_);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    Value taken(std::move(other));
    std::swap(node_, taken.node_);
    return *this;
  }
  ~Value() { drop(node_); }

  Kind kind() const { return node_ ? node_->kind : Kind::Nil; }

  // ---- Tests and accessors (a wrong kind gives a neutral value: 0, "", nil)
  bool isNil() const { return node_ == nullptr; }
  bool isT() const;
  bool isSymbol() const { return kind() == Kind::Symbol; }  // T and the null symbol, nil not
  const std::string& symbolName() const;                    // upper case
  bool isInt() const { return kind() == Kind::Int; }
  std::int32_t asInt() const;
  bool isReal() const { return kind() == Kind::Real; }
  double asReal() const;
  bool isNumber() const { return isInt() || isReal(); }
  double asNumber() const;
  bool isString() const { return kind() == Kind::String; }
  const std::string& asString() const;
  bool isEname() const { return kind() == Kind::Ename; }
  std::array<std::int32_t, 2> ename() const;
  // A selection set stands for the set by its name; the set itself lives in
  // the host, so the value is shared like the set (ssadd changes it).
  bool isPickSet() const { return kind() == Kind::PickSet; }
  std::array<std::int32_t, 2> pickSet() const;
  bool isCons() const { return kind() == Kind::Cons; }
  Value car() const;  // nil for a non-cons
  Value cdr() const;
  SourcePos sourcePos() const;  // of a cons the reader made
  bool isList() const { return isNil() || isCons(); }
  // The elements of a proper list; nullopt for a dotted list or an atom.
  std::optional<std::vector<Value>> listElements() const;
  bool isFunction() const { return kind() == Kind::Function; }
  const Function* function() const;  // null for a non-function
  bool isObject() const { return kind() == Kind::Object; }
  HostObject* object() const;  // null for a non-object

  // Same node (or both nil): the identity `eq` tests for conses and strings.
  bool sameObject(const Value& other) const { return node_ == other.node_; }

 private:
  // What copies and releases need of a node.
  struct Header {
    std::uint32_t refs = 1;
    Kind kind = Kind::Nil;
    Header* pending = nullptr;  // next node to free while a list is freed
  };
  struct Node;
  explicit Value(Node* node);  // takes the node's first reference
  static void drop(Header* node) noexcept {
    if (node != nullptr && --node->refs == 0) destroy(node);
  }
  static void destroy(Header* node) noexcept;
  const Node* node() const;
  Node* node();

  Header* node_ = nullptr;

  friend class ListBuilder;
  friend Value t();
  friend Value makeInt(std::int32_t);
  friend Value makeReal(double);
  friend Value makeString(std::string);
  friend Value makeSymbol(std::string_view);
  friend Value makeEname(std::int32_t, std::int32_t);
  friend Value makePickSet(std::int32_t, std::int32_t);
  friend Value cons(Value, Value, SourcePos);
  friend Value makeFunction(std::shared_ptr<const Function>);
  friend Value makeObject(std::shared_ptr<HostObject>);
};

// ---- Functions ----------------------------------------------------------------
enum class FunctionKind : std::uint8_t { Subr, USubr, ExRxSubr };

struct Function {
  FunctionKind kind = FunctionKind::Subr;
  std::string name;  // upper case; "" for an anonymous lambda
  Builtin builtin;   // Subr and ExRxSubr
  // USubr: parameters, locals (after "/"), and the body as a list of forms.
  std::vector<std::string> params;
  std::vector<std::string> locals;
  Value body;
};

// ---- Host objects ---------------------------------------------------------------
// A value the host makes and LISP only passes around: (type v) gives
// typeName(), the printer prints printed().
class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual const char* typeName() const = 0;  // "FILE"
  virtual std::string printed() const = 0;   // #<file "a.txt">
};

// ---- How values are stored ---------------------------------------------------------
// In the header so that the accessors the evaluator calls all the time are
// inline; only value.cpp makes and frees nodes.
namespace detail {
struct ConsCell {
  Value car;
  Value cdr;
  SourcePos pos;
};
inline const std::string& emptyString() {
  static const std::string empty;
  return empty;
}
}  // namespace detail

struct Value::Node : Value::Header {
  // Symbol and String share the string alternative.
  std::variant<std::int32_t, double, std::string, std::array<std::int32_t, 2>, detail::ConsCell,
               std::shared_ptr<const Function>, std::shared_ptr<HostObject>>
      data;

  // The value goes straight into its alternative: no variant in between.
  template <class T>
  Node(Kind k, T&& value) : data(std::forward<T>(value)) {
    kind = k;
  }
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  ~Node() = default;

  // Freed nodes are kept for the next ones (see value.cpp).
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;
};

inline const Value::Node* Value::node() const {
  return static_cast<const Node*>(node_);
}
inline Value::Node* Value::node() {
  return static_cast<Node*>(node_);
}
inline const std::string& Value::symbolName() const {
  return isSymbol() ? *std::get_if<std::string>(&node()->data) : detail::emptyString();
}
inline std::int32_t Value::asInt() const {
  return isInt() ? *std::get_if<std::int32_t>(&node()->data) : 0;
}
inline double Value::asReal() const {
  return isReal() ? *std::get_if<double>(&node()->data) : 0.0;
}
inline double Value::asNumber() const {
  return isInt() ? static_cast<double>(asInt()) : asReal();
}
inline const std::string& Value::asString() const {
  return isString() ? *std::get_if<std::string>(&node()->data) : detail::emptyString();
}
inline Value Value::car() const {
  return isCons() ? std::get_if<detail::ConsCell>(&node()->data)->car : Value();
}
inline Value Value::cdr() const {
  return isCons() ? std::get_if<detail::ConsCell>(&node()->data)->cdr : Value();
}
inline SourcePos Value::sourcePos() const {
  return isCons() ? std::get_if<detail::ConsCell>(&node()->data)->pos : SourcePos{};
}

// ---- Makers -------------------------------------------------------------------
Value nil();
Value t();
Value makeInt(std::int32_t v);
Value makeReal(double v);
Value makeString(std::string s);
// Case-insensitive: "nil" gives nil, "t" gives T, "" the null symbol that
// (princ) returns and that prints as nothing.
Value makeSymbol(std::string_view name);
Value makeEname(std::int32_t id0, std::int32_t id1);
Value makePickSet(std::int32_t id0, std::int32_t id1);
Value cons(Value car, Value cdr, SourcePos pos);
inline Value cons(Value car, Value cdr) {
  return cons(std::move(car), std::move(cdr), SourcePos{});
}
Value makeList(const std::vector<Value>& items);

// Builds a list front to back without a buffer of its items: each item is
// linked to the end while the list is still the builder's alone.
class ListBuilder {
 public:
  void add(Value item, SourcePos pos = SourcePos{});
  // The list so far, ending in tail (nil: a proper list; the tail alone when
  // nothing was added); the builder starts over.
  Value take(Value tail = Value());

 private:
  Value head_;
  Value::Header* last_ = nullptr;  // the last cons of head_
};
Value makeFunction(std::shared_ptr<const Function> fn);
Value makeObject(std::shared_ptr<HostObject> object);  // nil for null

// ---- Helpers --------------------------------------------------------------------
std::string upperCase(std::string_view s);  // ASCII only, as symbol names are

}  // namespace nbemu::lisp
