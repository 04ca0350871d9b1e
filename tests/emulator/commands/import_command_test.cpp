// IMPORT of the shared STEP models, and nbhost --drawing.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Pln.hxx>

#include <filesystem>
#include <fstream>

#include "emulator/modeler/modeler.h"
#include "tests/emulator/commands/commands_drawing.h"
#include "tests/support/run_nbhost.h"

namespace {

using cmdtest::Drawing;

std::string model(const char* file) {
  return nbtest::modelPath(file);
}

TEST(ImportCommand, OnePartGivesOneSolid) {
  Drawing d;
  // Passing the path in a variable keeps it out of the command text, so its characters need no
  // LISP escaping.
  d.session.lisp().setVariable("file",
                               nbemu::lisp::makeString(model("turned-adapter-chamfers.step")));
  d.eval("(command \"_.IMPORT\" file)");
  ASSERT_EQ(d.modelSpaceTypes(), std::vector<std::string>{"3DSOLID"}) << d.printed();
  AcDbObjectId solid = d.modelSpace()[0];
  EXPECT_TRUE(nbemu::modeler::isValidShape(*d.entity(solid)));
  EXPECT_EQ(d.subentityCount(solid, AcDb::kFaceSubentType), 16);
}

TEST(ImportCommand, FilesThatCannotBeReadChangeNothing) {
  Drawing d;
  std::string notStep = testing::TempDir() + "not_a_step_file.step";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the import reads it.
  std::ofstream(notStep) << "just some text\n";
  for (const std::string& file : {std::string("/no/such/file.step"), notStep}) {
    SCOPED_TRACE(file);
    // Without clearing, text from an earlier round could satisfy the search below.
    d.session.transcript().clear();
    d.session.lisp().setVariable("file", nbemu::lisp::makeString(file));
    d.eval("(command \"_.IMPORT\" file)");
    EXPECT_TRUE(d.modelSpace().empty());
    EXPECT_NE(d.printed().find(file), std::string::npos) << d.printed();
  }
}

// Every damaged file of the shared set, and paths that are no STEP file at
// all, each with the reason the host gives.
struct BadFile {
  std::string path;
  // Text expected right after the path in the message. When empty, the search still demands the
  // path and the colon but accepts any reason.
  std::string reason;
};

// Lists the damaged models first, then four paths with known reasons, and writes the two temporary
// files anew on each call.
std::vector<BadFile> badFiles() {
  namespace fs = std::filesystem;
  std::vector<BadFile> files;
  // A missing folder makes the directory iterator throw, while a folder with too few files is
  // caught by the count below.
  const fs::path damaged = fs::path(NB_SOURCE_DIR) / "../shared/bad-inputs/step";
  for (const auto& entry : fs::directory_iterator(damaged))
    if (entry.path().extension() == ".step") files.push_back({entry.path().string(), ""});
  // Keeps the loops over this list from passing with hardly any files. It can't be an ASSERT,
  // because those need a function that returns void.
  EXPECT_GE(files.size(), 10u) << "the damaged files are missing";
  const std::string notStep = testing::TempDir() + "not_a_step_file.step";
  std::ofstream(notStep) << "just some text\n";
  const std::string cut = testing::TempDir() + "cut_short.step";
  // This one opens as a STEP file should but stops inside the header, so it gets past the check
  // that rejects plain text and fails in the reader instead.
  std::ofstream(cut) << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n";
  files.push_back({"/no/such/file.step", "no such file."});
  files.push_back({testing::TempDir(), "it is a folder, not a file."});
  files.push_back({notStep, "not a STEP file"});
  files.push_back({cut, "the reader could not parse it"});
  return files;
}

TEST(ImportCommand, BadFilesGiveAReasonAndLeaveTheDrawingAsItWas) {
  Drawing d;
  // Starting from a box rather than an empty drawing shows that existing entities survive each
  // failed import too.
  d.eval("(command \"_.BOX\" '(0 0 0) '(10 10 10))");
  const std::string before = d.snapshot();
  for (const BadFile& bad : badFiles()) {
    SCOPED_TRACE(bad.path);
    d.session.transcript().clear();
    d.session.lisp().setVariable("file", nbemu::lisp::makeString(bad.path));
    d.eval("(command \"_.IMPORT\" file)");
    // The snapshot holds handles, types and extents, so replacing the box by an equal one under a
    // new handle would also show.
    EXPECT_EQ(d.snapshot(), before);
    EXPECT_NE(d.printed().find("Can't read STEP file " + bad.path + ": " + bad.reason),
              std::string::npos)
        << d.printed();
  }
  // The session goes on: a good file still imports.
  d.session.lisp().setVariable("file",
                               nbemu::lisp::makeString(model("turned-adapter-chamfers.step")));
  d.eval("(command \"_.IMPORT\" file)");
  // The box from the start and the one imported solid.
  EXPECT_EQ(d.modelSpace().size(), 2u) << d.printed();
}

// A part that holds a box and a loose face: the face is left out, and said.
TEST(ImportCommand, ShapesThatAreNoSolidAreCountedAsLeftOut) {
  TopoDS_Compound part;
  BRep_Builder builder;
  builder.MakeCompound(part);
  // The box and the face are separate members of the compound, so the face belongs to no solid.
  builder.Add(part, BRepPrimAPI_MakeBox(1, 2, 3).Shape());
  builder.Add(part, BRepBuilderAPI_MakeFace(gp_Pln(), 0, 1, 0, 1).Shape());
  const std::string path = testing::TempDir() + "box_and_face.step";
  STEPControl_Writer writer;
  // STEPControl_AsIs lets the writer choose a representation for each shape, so the loose face
  // reaches the file along with the box.
  ASSERT_EQ(writer.Transfer(part, STEPControl_AsIs), IFSelect_RetDone);
  ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);

  Drawing d;
  d.session.lisp().setVariable("file", nbemu::lisp::makeString(path));
  d.eval("(command \"_.IMPORT\" file)");
  EXPECT_EQ(d.modelSpaceTypes(), std::vector<std::string>{"3DSOLID"}) << d.printed();
  EXPECT_NE(d.printed().find("1 shape in " + path + " is no solid and was left out."),
            std::string::npos)
      << d.printed();
}

// A file with a plain part and, beside it, an assembly nested levels deep:
// too deep for the drawing, found before the part is placed.
TEST(ImportCommand, AnAssemblyTooDeepToPlaceChangesNothing) {
  const std::string path = testing::TempDir() + "nested_too_deep.step";
  {
    Handle(TDocStd_Document) doc = new TDocStd_Document("MDTV-XCAF");
    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    // With false the shape is added as a plain part and not split into an assembly.
    tool->AddShape(BRepPrimAPI_MakeBox(1, 1, 1).Shape(), false);
    TDF_Label inner = tool->AddShape(BRepPrimAPI_MakeBox(2, 2, 2).Shape(), false);
    // Each round makes a new assembly whose one component is the label from the round before, so
    // the second box ends up under 70 levels. The identity location leaves it where it is.
    for (int level = 0; level < 70; ++level) {
      const TDF_Label outer = tool->NewShape();
      tool->AddComponent(outer, inner, TopLoc_Location());
      inner = outer;
    }
    // Brings the assemblies' shapes up to date with the components added above, before the writer
    // reads them.
    tool->UpdateAssemblies();
    STEPCAFControl_Writer writer;
    ASSERT_TRUE(writer.Transfer(doc));
    ASSERT_EQ(writer.Write(path.c_str()), IFSelect_RetDone);
    // Empties the label tree while the document is still held. The block then ends, so writer and
    // document are gone before the import starts.
    doc->Main().Root().ForgetAllAttributes(true);
  }
  Drawing d;
  d.session.lisp().setVariable("file", nbemu::lisp::makeString(path));
  d.eval("(command \"_.IMPORT\" file)");
  EXPECT_NE(d.printed().find("The assembly is nested too deeply."), std::string::npos)
      << d.printed();
  EXPECT_TRUE(d.modelSpace().empty()) << d.printed();
}

using nbtest::HostRun;

HostRun nbhost(const std::string& args) {
  return nbtest::runNbhost(args);
}

// Covers the two ways to load a file. A bad --drawing ends the run with status 1 before any
// expression, while a bad IMPORT inside an expression is reported and the next expression still
// runs.
TEST(NbhostDrawing, BadFilesFailTheRunAndTheNextExpressionStillRuns) {
  for (const BadFile& bad : badFiles()) {
    SCOPED_TRACE(bad.path);
    // The single quotes keep the path and the LISP text as one argument each, so a path may hold
    // spaces but no single quote.
    HostRun run = nbhost("--drawing '" + bad.path + "' -e '(princ \"not reached\")'");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("Can't read STEP file " + bad.path), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;

    // Here the path sits inside a LISP string, so a backslash or double quote in it would change
    // what IMPORT receives.
    run = nbhost("-e '(command \"_.IMPORT\" \"" + bad.path +
                 "\")' -e '(princ (if (entlast) \"drawn\" \"empty\"))'");
    EXPECT_NE(run.out.find("Can't read STEP file " + bad.path), std::string::npos) << run.out;
    // entlast gives nil when nothing was drawn, so the expression prints "empty".
    EXPECT_NE(run.out.find("empty"), std::string::npos) << run.out;
  }
}

TEST(NbhostDrawing, TheDrawingIsThereBeforeTheExpressions) {
  // Nothing in the expression prints, so the output is the value the host echoes, with the quotes
  // of a LISP string. Group 0 of the entget list is the entity type.
  HostRun run = nbhost("--drawing " + model("small-cover-1mm.step") +
                       " -e '(cdr (assoc 0 (entget (entlast))))'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\"3DSOLID\""), std::string::npos) << run.out;

  run = nbhost("--drawing " + model("small-cover-1mm.step") + " -e '(entget (entlast))'");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("(0 . \"3DSOLID\")"), std::string::npos) << run.out;

  run = nbhost("--drawing /no/such/file.step -e '(princ \"not reached\")'");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("/no/such/file.step"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("not reached"), std::string::npos) << run.out;
}

}  // namespace
