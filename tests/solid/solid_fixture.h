// What the tests of nb_ras and nb_arx_explode share: a host with the module
// of the build under test, an install folder of its own (the prompt file
// copied in, nbkat set), and ways to add faces and shapes to the drawing.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <TopoDS_Shape.hxx>

#include "emulator/lisp/value.h"
#include "tests/support/drawings.h"
#include "tests/support/host_session.h"
#include "tests/support/install_folder.h"

namespace solidtest {

using nbtest::Build;
using nbtest::HostSession;
using nbtest::InstallFolder;
namespace lisp = nbemu::lisp;

class SolidTest : public testing::TestWithParam<Build> {
 protected:
  SolidTest();

  HostSession host;
  InstallFolder installFolder{host.session(), "nb_solid"};
  const std::string& install = installFolder.path();  // ends with "/"
  std::string satFile() const { return install + "nb_sat.sat"; }
  bool satFileExists() const;
  std::string prompt(int number) const;  // the prompt file's line

  AcDbObjectId last() { return host.session().database().lastEntity(); }
  // The entity's name bound to the LISP variable symbol.
  void bind(const std::string& symbol, AcDbObjectId id);
  // Face index of solid (as subentPtr makes it) added to model space.
  AcDbObjectId addFace(AcDbObjectId solid, int index);
  // A kernel shape as the entity the modeler makes for it, in model space.
  AcDbObjectId addShape(const TopoDS_Shape& shape);
  // The box (0,0,0)-(100,50,3) with a hole of radius 10 at (50,25).
  AcDbObjectId plateWithHole();
};

// The reals of a list of numbers.
std::vector<double> reals(const lisp::Value& list);
// The element at index of a list (nil past its end).
lisp::Value nth(const lisp::Value& list, std::size_t index);
std::size_t length(const lisp::Value& list);

}  // namespace solidtest
