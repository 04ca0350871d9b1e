// STEP files through the kernel's XDE reader, so that an assembly keeps its
// placed instances: every free shape of the file becomes a node; an
// assembly's components become children with their placements, and a part
// used twice is one shared node. Lengths come in millimetres (the reader
// converts inch files). The reader dies on some damaged files (null handles,
// unbounded recursion), so this runs in the import's child process only.
#include <IFSelect_ReturnStatus.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <algorithm>
#include <map>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/occt_convert.h"
#include "emulator/modeler/step_files.h"

namespace nbemu::modeler {

namespace {
// The reader's progress chatter would end up in the host's output.
void silenceKernelMessages() {
  static bool done = false;
  if (done) return;
  done = true;
  Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));
}

// The pieces of shape that are no solid and no part of one: shells, faces,
// wires, curves and points of their own.
int nonSolidPieces(const TopoDS_Shape& shape) {
  const std::pair<TopAbs_ShapeEnum, TopAbs_ShapeEnum> kinds[] = {{TopAbs_SHELL, TopAbs_SOLID},
                                                                 {TopAbs_FACE, TopAbs_SHELL},
                                                                 {TopAbs_WIRE, TopAbs_FACE},
                                                                 {TopAbs_EDGE, TopAbs_WIRE},
                                                                 {TopAbs_VERTEX, TopAbs_EDGE}};
  int count = 0;
  for (const auto& [kind, inside] : kinds)
    for (TopExp_Explorer e(shape, kind, inside); e.More(); e.Next()) ++count;
  return count;
}

std::string nameOf(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (!label.FindAttribute(TDataStd_Name::GetID(), name)) return {};
  return TCollection_AsciiString(name->Get(), '?').ToCString();
}

class TreeBuilder {
 public:
  std::shared_ptr<ImportedNode> nodeFor(const TDF_Label& label, int depth = 0) {
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    const std::string key = entry.ToCString();
    if (auto found = nodes_.find(key); found != nodes_.end()) {
      ++uses_[found->second.get()];
      return found->second;
    }
    auto node = std::make_shared<ImportedNode>();
    uses_[node.get()] = 1;
    node->name = nameOf(label);
    nodes_[key] = node;
    if (XCAFDoc_ShapeTool::IsAssembly(label) && depth < 64) {
      TDF_LabelSequence components;
      XCAFDoc_ShapeTool::GetComponents(label, components);
      for (int i = 1; i <= components.Length(); ++i) {
        TDF_Label referred;
        if (!XCAFDoc_ShapeTool::GetReferredShape(components(i), referred)) continue;
        ImportedNode::Child child;
        child.placement = occt::toAcGe(XCAFDoc_ShapeTool::GetLocation(components(i)));
        child.node = nodeFor(referred, depth + 1);
        node->children.push_back(std::move(child));
      }
    } else {
      const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
      for (TopExp_Explorer e(shape, TopAbs_SOLID); e.More(); e.Next()) {
        auto* solid = new AcDb3dSolid();
        nbemu::geometryOf(*solid)->setShape(e.Current());
        node->solids.push_back(solid);
        ++solids_;
      }
      leftOut_ += nonSolidPieces(shape);
    }
    return node;
  }

  int solidCount() const { return solids_; }
  int leftOut() const { return leftOut_; }

  // Drops the children that hold no solid anywhere below (a file's
  // wireframe or empty compounds); true when node holds one.
  bool pruneEmpty(ImportedNode& node, std::map<const ImportedNode*, bool>& known) {
    if (auto found = known.find(&node); found != known.end()) return found->second;
    known[&node] = false;  // guards against a cycle
    auto& children = node.children;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [&](const ImportedNode::Child& child) {
                                    return !pruneEmpty(*child.node, known);
                                  }),
                   children.end());
    return known[&node] = !node.solids.empty() || !children.empty();
  }

  // A node that only wraps one unshared child (as a compound of one solid
  // reads) gives way to that child, placed: the root then holds the part.
  void collapseWrappers(std::shared_ptr<ImportedNode>& root) {
    while (root->solids.empty() && root->children.size() == 1 &&
           uses_[root->children.front().node.get()] == 1) {
      const ImportedNode::Child only = root->children.front();
      auto collapsed = std::make_shared<ImportedNode>();
      collapsed->name = root->name.empty() ? only.node->name : root->name;
      for (AcDb3dSolid* solid : only.node->solids) {
        solid->transformBy(only.placement);
        collapsed->solids.push_back(solid);
      }
      only.node->solids.clear();
      for (const ImportedNode::Child& child : only.node->children)
        collapsed->children.push_back({only.placement * child.placement, child.node});
      uses_[collapsed.get()] = 1;
      nodes_["collapsed:" + std::to_string(nodes_.size())] = collapsed;
      root = collapsed;
    }
  }
  // Deletes every solid made so far (the import failed).
  void discard() {
    for (auto& [key, node] : nodes_) {
      for (AcDb3dSolid* solid : node->solids) delete solid;
      node->solids.clear();
    }
    solids_ = 0;
  }

 private:
  std::map<std::string, std::shared_ptr<ImportedNode>> nodes_;
  std::map<const ImportedNode*, int> uses_;  // how often a node is placed
  int solids_ = 0;
  int leftOut_ = 0;
};

ImportResult failure(const std::string& path, const std::string& why) {
  return importFailure(path, why);
}
}  // namespace

void prepareStepReader() {
  static const bool prepared = [] {
    silenceKernelMessages();
    try {
      STEPCAFControl_Reader reader;  // its controller, protocol and session tables
    } catch (const Standard_Failure&) {
    }
    return true;
  }();
  (void)prepared;
}

ImportResult readStepInThisProcess(const std::string& path) {
  silenceKernelMessages();
  // A document of its own, without the XDE application, whose start-up
  // registers presentation drivers the process would keep for good.
  Handle(TDocStd_Document) doc;
  ImportResult result;
  TreeBuilder builder;
  try {
    doc = new TDocStd_Document("MDTV-XCAF");
    STEPCAFControl_Reader reader;
    // Only shapes, names and placements are used. Layers would also leave
    // the document with graph nodes that hold each other.
    reader.SetNameMode(true);
    reader.SetColorMode(false);
    reader.SetLayerMode(false);
    reader.SetPropsMode(false);
    reader.SetGDTMode(false);
    reader.SetMatMode(false);
    reader.SetViewMode(false);
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
      result = failure(path, "the reader could not parse it (a damaged file?).");
    } else if (!reader.Transfer(doc)) {
      result = failure(path, "nothing in it could be read.");
    } else {
      Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
      TDF_LabelSequence free;
      tool->GetFreeShapes(free);
      std::shared_ptr<ImportedNode> root;
      if (free.Length() == 1) {
        root = builder.nodeFor(free(1));
      } else {
        root = std::make_shared<ImportedNode>();
        for (int i = 1; i <= free.Length(); ++i)
          root->children.push_back({AcGeMatrix3d(), builder.nodeFor(free(i))});
      }
      std::map<const ImportedNode*, bool> known;
      builder.pruneEmpty(*root, known);
      builder.collapseWrappers(root);
      if (builder.solidCount() == 0) {
        result = failure(path, "it holds no solid.");
      } else {
        result.root = root;
        result.shapesLeftOut = builder.leftOut();
      }
    }
  } catch (const Standard_Failure& e) {
    builder.discard();
    result = failure(path, std::string("the reader failed (") + e.GetMessageString() + ").");
  }
  // Without an application to close it, the document's attributes are
  // dropped by hand so that none keeps another alive.
  if (!doc.IsNull()) doc->Main().Root().ForgetAllAttributes(true);
  return result;
}

}  // namespace nbemu::modeler
