// IMPORT: a STEP file into the drawing. The solids of the file's root go to
// model space. An assembly's parts and sub-assemblies become block
// definitions (one per part, however often it is placed) and its placed
// instances block references, nested as in the file.
#include <algorithm>
#include <map>
#include <set>

#include "emulator/commands/block_names.h"
#include "emulator/commands/builtin_commands.h"
#include "emulator/commands/command_input.h"
#include "emulator/commands/drawing_edit.h"
#include "emulator/core/session.h"
#include "emulator/modeler/modeler.h"
#include "emulator/picking/scene_walk.h"

namespace nbemu::commands {

namespace {

using modeler::ImportedNode;

// Deletes whatever solids of the tree were not placed in the drawing.
class ImportedTree {
 public:
  explicit ImportedTree(std::shared_ptr<ImportedNode> root) : root_(std::move(root)) {}
  ~ImportedTree() {
    std::set<const ImportedNode*> seen;
    release(root_.get(), seen);
  }
  ImportedTree(const ImportedTree&) = delete;
  ImportedTree& operator=(const ImportedTree&) = delete;
  ImportedNode& root() { return *root_; }

 private:
  static void release(ImportedNode* node, std::set<const ImportedNode*>& seen) {
    if (!node || !seen.insert(node).second) return;
    for (AcDb3dSolid*& solid : node->solids) {
      delete solid;
      solid = nullptr;
    }
    for (auto& child : node->children) release(child.node.get(), seen);
  }
  std::shared_ptr<ImportedNode> root_;
};

class DrawingImport {
 public:
  explicit DrawingImport(CommandInput& input) : input_(input), db_(input.session().database()) {}

  // The node's solids and placed children into record.
  void fill(ImportedNode& node, AcDbBlockTableRecord& record, int depth) {
    if (depth > kDeepestNesting) input_.fail("\nThe assembly is nested too deeply.");
    for (AcDb3dSolid*& solid : node.solids) {
      AcDb3dSolid* taken = solid;
      solid = nullptr;
      if (taken && addToBlock(input_.session(), record, taken).isNull())
        input_.fail("\nA solid could not be added to the drawing.");
    }
    for (auto& child : node.children) {
      if (!child.node) continue;
      AcDbObjectId blockId = blockOf(*child.node, depth + 1);
      auto* reference = new AcDbBlockReference(child.placement * AcGePoint3d::kOrigin, blockId);
      if (reference->setBlockTransform(child.placement) != Acad::eOk) {
        delete reference;
        input_.fail("\nA part's placement cannot be used.");
      }
      if (addToBlock(input_.session(), record, reference).isNull())
        input_.fail("\nA block reference could not be added to the drawing.");
    }
  }

 private:
  // The block defined for node, made (and filled) the first time.
  AcDbObjectId blockOf(ImportedNode& node, int depth) {
    auto known = blocks_.find(&node);
    if (known != blocks_.end()) return known->second;
    AcDbBlockTableRecord* record = db_.createBlock(uniqueName(node.name));
    if (!record) input_.fail("\nA block for part \"" + node.name + "\" could not be made.");
    blocks_[&node] = record->objectId();
    fill(node, *record, depth);
    return record->objectId();
  }

  std::string uniqueName(const std::string& productName) const {
    std::string base = blockNameFrom(productName);
    std::string name = base;
    for (int n = 2; db_.block(name); ++n) name = base + "_" + std::to_string(n);
    return name;
  }

  CommandInput& input_;
  Database& db_;
  std::map<const ImportedNode*, AcDbObjectId> blocks_;
};

// How many levels of placed parts lie below node (0 for a part); more than
// kDeepestNesting + 1 when there are too many or they loop.
int levelsBelow(const ImportedNode& node, std::map<const ImportedNode*, int>& known) {
  if (auto found = known.find(&node); found != known.end()) return found->second;
  known[&node] = kDeepestNesting + 1;  // a loop counts as too deep
  int levels = 0;
  for (const auto& child : node.children)
    if (child.node) levels = std::max(levels, 1 + levelsBelow(*child.node, known));
  return known[&node] = std::min(levels, kDeepestNesting + 1);
}

// The first reason the tree cannot be placed in the drawing, checked before
// anything is added, so that a refused file leaves the drawing as it was.
std::string whyNotPlaceable(const ImportedNode& root) {
  std::map<const ImportedNode*, int> known;
  if (levelsBelow(root, known) > kDeepestNesting) return "\nThe assembly is nested too deeply.";
  for (const auto& [node, levels] : known)
    for (const auto& child : node->children)
      if (child.placement.isSingular()) return "\nA part's placement cannot be used.";
  return {};
}

std::string unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    text = text.substr(1, text.size() - 2);
  return text;
}

void importFile(CommandInput& input) {
  std::string path = unquoted(input.word("\nEnter import file name: "));
  modeler::ImportResult result = modeler::importStep(path);
  if (!result.root) {
    input.fail("\n" + (result.error.empty() ? "Can't read STEP file " + path + "." : result.error));
  }
  ImportedTree tree(result.root);
  if (tree.root().solids.empty() && tree.root().children.empty())
    input.fail("\nNo solids in " + path + ".");
  if (std::string why = whyNotPlaceable(tree.root()); !why.empty()) input.fail(why);
  AcDbBlockTableRecord* modelSpace = input.session().database().modelSpace();
  if (!modelSpace) input.fail("\nThe drawing has no model space.");
  DrawingImport(input).fill(tree.root(), *modelSpace, 0);
  if (result.shapesLeftOut > 0) {
    const bool one = result.shapesLeftOut == 1;
    input.session().transcript().write(
        "\n" + std::to_string(result.shapesLeftOut) + (one ? " shape" : " shapes") + " in " + path +
        (one ? " is no solid and was" : " are no solid and were") + " left out.");
  }
}

}  // namespace

void registerImportCommand(const Registrar& add) {
  add("IMPORT", importFile);
}

}  // namespace nbemu::commands
