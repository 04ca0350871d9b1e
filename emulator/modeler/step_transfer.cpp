// An import result as bytes, from the child process that read the file to
// the host. The tree goes node by node (a shared part once, referred to by
// its number); the solids of all nodes go as one compound in the kernel's
// binary format, which keeps their geometry bit for bit.
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/step_files.h"

namespace nbemu::modeler {

namespace {

const char kMagic[] = "nb-step-import 1\n";
const char kEnd[] = "end\n";

class Writer {
 public:
  void raw(const void* data, std::size_t size) {
    out_.append(static_cast<const char*>(data), size);
  }
  void u32(std::uint32_t value) { raw(&value, sizeof value); }
  void real(double value) { raw(&value, sizeof value); }
  void text(const std::string& value) {
    u32(static_cast<std::uint32_t>(value.size()));
    raw(value.data(), value.size());
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads what Writer wrote; every read past the end sets failed.
class Reader {
 public:
  explicit Reader(const std::string& in) : in_(in) {}
  bool raw(void* data, std::size_t size) {
    if (failed_ || in_.size() - pos_ < size) return !(failed_ = true);
    std::memcpy(data, in_.data() + pos_, size);
    pos_ += size;
    return true;
  }
  std::uint32_t u32() {
    std::uint32_t value = 0;
    raw(&value, sizeof value);
    return value;
  }
  double real() {
    double value = 0;
    raw(&value, sizeof value);
    return value;
  }
  std::string text() {
    const std::uint32_t size = u32();
    if (failed_ || in_.size() - pos_ < size) {
      failed_ = true;
      return {};
    }
    std::string value = in_.substr(pos_, size);
    pos_ += size;
    return value;
  }
  bool literal(const char* expected) {
    const std::size_t size = std::strlen(expected);
    if (failed_ || in_.compare(pos_, size, expected) != 0) return !(failed_ = true);
    pos_ += size;
    return true;
  }
  bool failed() const { return failed_; }
  bool atEnd() const { return pos_ == in_.size(); }

 private:
  const std::string& in_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Numbers every node reachable from root, a node before its children.
void numberNodes(const ImportedNode* node, std::map<const ImportedNode*, std::uint32_t>& numbers,
                 std::vector<const ImportedNode*>& order) {
  if (!node || numbers.count(node)) return;
  numbers[node] = static_cast<std::uint32_t>(order.size());
  order.push_back(node);
  for (const auto& child : node->children) numberNodes(child.node.get(), numbers, order);
}

}  // namespace

std::string encodeImport(const ImportResult& result) {
  Writer out;
  out.raw(kMagic, std::strlen(kMagic));
  out.text(result.error);
  out.u32(static_cast<std::uint32_t>(result.shapesLeftOut));
  std::map<const ImportedNode*, std::uint32_t> numbers;
  std::vector<const ImportedNode*> order;
  numberNodes(result.root.get(), numbers, order);
  out.u32(static_cast<std::uint32_t>(order.size()));
  BRep_Builder builder;
  TopoDS_Compound solids;
  builder.MakeCompound(solids);
  for (const ImportedNode* node : order) {
    out.text(node->name);
    out.u32(static_cast<std::uint32_t>(node->solids.size()));
    for (const AcDb3dSolid* solid : node->solids)
      builder.Add(solids, nbemu::geometryOf(*solid)->shape());
    out.u32(static_cast<std::uint32_t>(node->children.size()));
    for (const auto& child : node->children) {
      for (const auto& row : child.placement.entry)
        for (double value : row) out.real(value);
      out.u32(numbers.at(child.node.get()));
    }
  }
  std::ostringstream shapes;
  BinTools::Write(solids, shapes, /*theWithTriangles=*/false, /*theWithNormals=*/false,
                  BinTools_FormatVersion_CURRENT);
  out.text(shapes.str());
  out.raw(kEnd, std::strlen(kEnd));
  return out.take();
}

std::optional<ImportResult> decodeImport(const std::string& bytes) {
  Reader in(bytes);
  if (!in.literal(kMagic)) return std::nullopt;
  ImportResult result;
  result.error = in.text();
  result.shapesLeftOut = static_cast<int>(in.u32());
  const std::uint32_t count = in.u32();
  // Each node takes at least 12 bytes: a bound before anything is made.
  if (in.failed() || count > bytes.size() / 12) return std::nullopt;
  std::vector<std::shared_ptr<ImportedNode>> nodes(count);
  for (auto& node : nodes) node = std::make_shared<ImportedNode>();
  std::vector<std::pair<ImportedNode*, std::uint32_t>> solidCounts;
  for (auto& node : nodes) {
    node->name = in.text();
    solidCounts.emplace_back(node.get(), in.u32());
    const std::uint32_t children = in.u32();
    for (std::uint32_t i = 0; i < children && !in.failed(); ++i) {
      ImportedNode::Child child;
      for (auto& row : child.placement.entry)
        for (double& value : row) value = in.real();
      const std::uint32_t number = in.u32();
      if (number >= count) return std::nullopt;
      child.node = nodes[number];
      node->children.push_back(std::move(child));
    }
    if (in.failed()) return std::nullopt;
  }
  const std::string shapeBytes = in.text();
  if (!in.literal(kEnd) || !in.atEnd()) return std::nullopt;

  TopoDS_Shape solids;
  try {
    std::istringstream shapes(shapeBytes);
    BinTools::Read(solids, shapes);
  } catch (const Standard_Failure&) {
    return std::nullopt;
  }
  std::vector<TopoDS_Shape> pieces;
  if (!solids.IsNull())
    for (TopoDS_Iterator it(solids); it.More(); it.Next()) pieces.push_back(it.Value());
  std::size_t next = 0;
  std::size_t wanted = 0;
  for (const auto& [node, solidCount] : solidCounts) wanted += solidCount;
  if (wanted != pieces.size()) return std::nullopt;
  for (const auto& [node, solidCount] : solidCounts)
    for (std::uint32_t i = 0; i < solidCount; ++i) {
      auto* solid = new AcDb3dSolid();
      nbemu::geometryOf(*solid)->setShape(pieces[next++]);
      node->solids.push_back(solid);
    }
  if (!nodes.empty()) result.root = nodes.front();
  return result;
}

}  // namespace nbemu::modeler
