#include "emulator/picking/selection_filter.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "emulator/lisp/wildcard_match.h"

namespace nbemu {

namespace {

using Node = SelectionFilter::Node;

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool isRelation(const std::string& op) {
  static const char* const kRelations[] = {
      "=", "!=", "/=", "<>", "<", "<=", ">", ">=", "*", "&", "&="};
  std::stringstream parts(op);
  std::string part;
  int count = 0;
  while (std::getline(parts, part, ',')) {
    bool known = false;
    for (const char* r : kRelations) known = known || part == r;
    if (!known) return false;
    ++count;
  }
  return count >= 1 && count <= 3;
}

// Brackets nested deeper than this are refused: the evaluation recurses.
constexpr int kDeepestBracket = 200;

struct Parser {
  explicit Parser(const std::vector<DxfGroup>& groups) : items(groups) {}
  const std::vector<DxfGroup>& items;
  std::size_t next = 0;
  std::string error;
  int depth = 0;

  bool isOperator(std::size_t i) const { return items[i].code == -4; }

  // Nodes up to the closing bracket (consumed); "" reads to the end.
  bool sequence(const std::string& closing, std::vector<Node>& out) {
    while (next < items.size()) {
      if (isOperator(next) && upper(items[next].text) == closing && !closing.empty()) {
        ++next;
        return true;
      }
      Node node;
      if (!item(node)) return false;
      out.push_back(std::move(node));
    }
    if (!closing.empty()) {
      error = "no \"" + closing + "\" to close the bracket";
      return false;
    }
    return true;
  }

  bool item(Node& node) {
    const DxfGroup& g = items[next++];
    if (!isOperator(next - 1)) {
      node.kind = Node::Kind::kTest;
      node.test = g;
      return true;
    }
    const std::string op = upper(g.text);
    struct Bracket {
      const char* open;
      Node::Kind kind;
      std::size_t least, most;
    };
    static const Bracket kBrackets[] = {{"<AND", Node::Kind::kAnd, 1, 100000},
                                        {"<OR", Node::Kind::kOr, 1, 100000},
                                        {"<XOR", Node::Kind::kXor, 2, 2},
                                        {"<NOT", Node::Kind::kNot, 1, 1}};
    for (const Bracket& b : kBrackets) {
      if (op != b.open) continue;
      node.kind = b.kind;
      if (++depth > kDeepestBracket) {
        error = "brackets nested too deeply";
        return false;
      }
      const std::string closing = op.substr(1) + ">";
      if (!sequence(closing, node.children)) return false;
      --depth;
      if (node.children.size() < b.least || node.children.size() > b.most) {
        error = "\"" + op + "\" holds the wrong number of tests";
        return false;
      }
      return true;
    }
    if (!isRelation(g.text)) {
      error = "unknown filter operator \"" + g.text + "\"";
      return false;
    }
    if (next >= items.size() || isOperator(next)) {
      error = "no group after \"" + g.text + "\"";
      return false;
    }
    node.kind = Node::Kind::kTest;
    node.relation = g.text;
    node.test = items[next++];
    return true;
  }
};

bool compareNumbers(double a, double b, const std::string& op) {
  if (op == "*") return true;
  if (op == "=") return a == b;
  if (op == "!=" || op == "/=" || op == "<>") return a != b;
  if (op == "<") return a < b;
  if (op == "<=") return a <= b;
  if (op == ">") return a > b;
  if (op == ">=") return a >= b;
  const auto ia = static_cast<long long>(a);
  const auto ib = static_cast<long long>(b);
  if (op == "&") return (ia & ib) != 0;
  if (op == "&=") return (ia & ib) == ib;
  return false;
}

std::vector<std::string> relationsOf(const std::string& relation) {
  std::vector<std::string> parts;
  std::stringstream in(relation);
  std::string part;
  while (std::getline(in, part, ',')) parts.push_back(part);
  while (parts.size() < 3) parts.push_back(parts.empty() ? "=" : parts.back());
  return parts;
}

bool valueMatches(const DxfGroup& have, const DxfGroup& want, const std::string& relation) {
  if (relation == "*") return true;
  switch (want.kind) {
    case DxfGroup::Kind::kText: {
      const bool match = lisp::wildcardMatch(upper(have.text), upper(want.text));
      if (relation == "=") return match;
      if (relation == "!=" || relation == "/=" || relation == "<>") return !match;
      return false;
    }
    case DxfGroup::Kind::kName:
      if (relation == "=") return have.id == want.id;
      return relation == "!=" || relation == "/=" || relation == "<>" ? have.id != want.id : false;
    case DxfGroup::Kind::kInt:
    case DxfGroup::Kind::kReal: {
      const double a = have.kind == DxfGroup::Kind::kInt ? have.integer : have.real;
      const double b = want.kind == DxfGroup::Kind::kInt ? want.integer : want.real;
      return compareNumbers(a, b, relation);
    }
    case DxfGroup::Kind::kPoint: {
      const std::vector<std::string> ops = relationsOf(relation);
      const double a[3] = {have.point.x, have.point.y, have.point.z};
      const double b[3] = {want.point.x, want.point.y, want.point.z};
      for (int i = 0; i < 3; ++i)
        if (!compareNumbers(a[i], b[i], ops[static_cast<std::size_t>(i)])) return false;
      return true;
    }
  }
  return false;
}

// What an entity without the group has: its colour by layer, model space.
std::optional<DxfGroup> implied(short code) {
  switch (code) {
    case 62:
      return DxfGroup::ofInt(62, 256);
    case 67:
      return DxfGroup::ofInt(67, 0);
    case 410:
      return DxfGroup::ofText(410, "Model");
    case 6:
      return DxfGroup::ofText(6, "BYLAYER");
    default:
      return std::nullopt;
  }
}

bool testMatches(const Node& node, const std::vector<DxfGroup>& entity) {
  bool seen = false;
  for (const DxfGroup& g : entity) {
    if (g.code != node.test.code) continue;
    seen = true;
    if (valueMatches(g, node.test, node.relation)) return true;
  }
  if (seen) return false;
  std::optional<DxfGroup> fallback = implied(node.test.code);
  return fallback && valueMatches(*fallback, node.test, node.relation);
}

bool evaluate(const Node& node, const std::vector<DxfGroup>& entity) {
  switch (node.kind) {
    case Node::Kind::kTest:
      return testMatches(node, entity);
    case Node::Kind::kAnd:
      for (const Node& c : node.children)
        if (!evaluate(c, entity)) return false;
      return true;
    case Node::Kind::kOr:
      for (const Node& c : node.children)
        if (evaluate(c, entity)) return true;
      return false;
    case Node::Kind::kXor:
      return evaluate(node.children[0], entity) != evaluate(node.children[1], entity);
    case Node::Kind::kNot:
      return !evaluate(node.children[0], entity);
  }
  return false;
}

}  // namespace

std::optional<SelectionFilter> SelectionFilter::make(const std::vector<DxfGroup>& items,
                                                     std::string& error) {
  for (const DxfGroup& g : items) {
    if (g.code == -4 && g.kind != DxfGroup::Kind::kText) {
      error = "a -4 group holds no operator";
      return std::nullopt;
    }
  }
  Parser parser(items);
  SelectionFilter filter;
  if (!parser.sequence("", filter.root_.children)) {
    error = parser.error;
    return std::nullopt;
  }
  return filter;
}

bool SelectionFilter::accepts(const std::vector<DxfGroup>& entity) const {
  return evaluate(root_, entity);
}

}  // namespace nbemu
