// STEP files: the shared models load as one valid solid each with the faces
// the files hold; bad files give the host's message and nothing else.
#include <BRepPrimAPI_MakeBox.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>

#include <cstdio>

#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "tests/emulator/modeler/modeler_fixtures.h"

namespace nbtest {
namespace {

std::string model(const std::string& file) {
  return std::string(NB_SOURCE_DIR) + "/../shared/models/" + file;
}

void collectSolids(const nbemu::modeler::ImportedNode& node, std::vector<AcDb3dSolid*>& solids) {
  solids.insert(solids.end(), node.solids.begin(), node.solids.end());
  for (const auto& child : node.children) collectSolids(*child.node, solids);
}

struct ModelCase {
  const char* file;
  int faces;            // the file's ADVANCED_FACE count
  double shortestSide;  // mm, the smallest extent the file's source gives
};

// One pass over all the models: reading them is the slow part.
TEST_F(ModelerTest, EverySharedModelLoadsAsOneValidSolid) {
  const ModelCase cases[] = {
      {"small-cover-1mm.step", 30, 7},
      {"motor-bracket-2mm.step", 64, 20},
      {"support-bracket-1p2mm.step", 97, 45},
      {"wheel-support-bracket-2mm.step", 53, 64},
      {"nist-ctc03-sheet-0p075in.step", 139, 6.4 * 25.4},  // inch: read as mm
      {"turned-adapter-chamfers.step", 16, 14},
      {"countersunk-plate-6mm.step", 67, 6},
      {"nist-ctc01-machined.step", 139, 150},
      {"feature-block-inch.step", 96, 1.4 * 25.4},
  };
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.file);
    nbemu::modeler::ImportResult result = nbemu::modeler::importStep(model(c.file));
    ASSERT_TRUE(result.root) << result.error;
    // A plain part, or a compound of one solid: the root holds the solid.
    std::vector<AcDb3dSolid*> solids;
    collectSolids(*result.root, solids);
    ASSERT_EQ(solids.size(), 1u);
    EXPECT_EQ(result.root->solids.size(), 1u);
    EXPECT_TRUE(result.root->children.empty());
    std::unique_ptr<AcDb3dSolid> solid(solids[0]);
    EXPECT_TRUE(nbemu::modeler::isValidShape(*solid));
    EXPECT_EQ(nbemu::geometryOf(*solid)->faceCount(), c.faces);
    const AcDbExtents ext = extentsOf(*solid);
    const AcGeVector3d size = ext.maxPoint() - ext.minPoint();
    EXPECT_NEAR(std::min({size.x, size.y, size.z}), c.shortestSide, 0.02 * c.shortestSide);
  }
}

// An assembly placing one part twice, written by the kernel's own writer.
std::string writeAssembly() {
  const std::string path = ::testing::TempDir() + "nb_modeler_assembly.step";
  Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
  Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
  const TDF_Label part = tool->AddShape(BRepPrimAPI_MakeBox(1, 2, 3).Shape(), false);
  const TDF_Label assembly = tool->NewShape();
  for (double dx : {10.0, 20.0}) {
    gp_Trsf move;
    move.SetTranslation(gp_Vec(dx, 0, 0));
    tool->AddComponent(assembly, part, TopLoc_Location(move));
  }
  tool->UpdateAssemblies();
  STEPCAFControl_Writer writer;
  EXPECT_TRUE(writer.Transfer(doc));
  EXPECT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
  return path;
}

TEST_F(ModelerTest, AnAssemblyPlacesOneSharedPartTwice) {
  const std::string path = writeAssembly();
  nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path);
  std::remove(path.c_str());
  ASSERT_TRUE(result.root) << result.error;
  ASSERT_EQ(result.root->children.size(), 2u);
  EXPECT_TRUE(result.root->solids.empty());
  const auto& first = result.root->children[0];
  const auto& second = result.root->children[1];
  EXPECT_EQ(first.node, second.node);
  ASSERT_EQ(first.node->solids.size(), 1u);
  std::unique_ptr<AcDb3dSolid> part(first.node->solids[0]);
  expectNear(AcGePoint3d::kOrigin + first.placement.translation(), {10, 0, 0});
  expectNear(AcGePoint3d::kOrigin + second.placement.translation(), {20, 0, 0});
  expectNear(extentsOf(*part).maxPoint(), {1, 2, 3}, 1e-7);
}

TEST_F(ModelerTest, BadStepFilesGiveTheHostsMessage) {
  const std::string missing = "/nonexistent/part.step";
  const std::string notStep = std::string(NB_SOURCE_DIR) + "/README.md";
  for (const std::string& path : {missing, notStep}) {
    nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path);
    EXPECT_FALSE(result.root);
    EXPECT_EQ(result.error.rfind("Can't read STEP file " + path + ": ", 0), 0u) << result.error;
  }
}

// A reader past its time is stopped, and the host goes on.
TEST_F(ModelerTest, AReaderPastItsTimeLimitIsStopped) {
  const std::string path = model("small-cover-1mm.step");
  nbemu::modeler::ImportResult result = nbemu::modeler::importStep(path, /*timeLimitSeconds=*/0);
  EXPECT_FALSE(result.root);
  EXPECT_EQ(result.error,
            "Can't read STEP file " + path + ": the reader did not finish within 0 seconds.");
  result = nbemu::modeler::importStep(path);
  ASSERT_TRUE(result.root) << result.error;
  for (AcDb3dSolid* solid : result.root->solids) delete solid;
}

}  // namespace
}  // namespace nbtest
