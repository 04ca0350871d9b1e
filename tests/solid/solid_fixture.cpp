#include "tests/solid/solid_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "emulator/lisp/interpreter.h"
#include "emulator/modeler/subentity_factory.h"
#include "host/dbbrep.h"

namespace solidtest {

namespace fs = std::filesystem;

SolidTest::SolidTest() : host(GetParam()) {}

bool SolidTest::satFileExists() const {
  return fs::exists(satFile());
}

std::string SolidTest::prompt(int number) const {
  std::ifstream in(install + "nb_prmpt.txt");
  std::string line;
  for (int i = 0; i < number; ++i) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void SolidTest::bind(const std::string& symbol, AcDbObjectId id) {
  host.session().lisp().setVariable(symbol, nbtest::nameValue(host, id));
}

AcDbObjectId SolidTest::addFace(AcDbObjectId solid, int index) {
  const AcDbEntity* entity = host.session().database().peekEntity(solid);
  AcDbEntity* face = entity->subentPtr(AcDbFullSubentPath(AcDb::kFaceSubentType, index));
  EXPECT_TRUE(face);
  AcDbObjectId id;
  EXPECT_EQ(host.session().database().addEntity(*host.session().database().modelSpace(), face, id),
            Acad::eOk);
  face->close();
  return id;
}

AcDbObjectId SolidTest::addShape(const TopoDS_Shape& shape) {
  AcDbEntity* entity = nbemu::entityForShape(shape);
  AcDbObjectId id;
  EXPECT_EQ(
      host.session().database().addEntity(*host.session().database().modelSpace(), entity, id),
      Acad::eOk);
  entity->close();
  return id;
}

AcDbObjectId SolidTest::plateWithHole() {
  host.eval("(command \"_.BOX\" '(0 0 0) '(100 50 3))");
  const AcDbObjectId plate = last();
  bind("plate", plate);
  host.eval("(command \"_.CYLINDER\" '(50 25 -1) 10 5)");
  host.eval("(command \"_.SUBTRACT\" plate \"\" (entlast) \"\")");
  return plate;
}

std::vector<double> reals(const lisp::Value& list) {
  std::vector<double> values;
  for (const lisp::Value& v : list.listElements().value_or(std::vector<lisp::Value>()))
    values.push_back(v.asNumber());
  return values;
}

lisp::Value nth(const lisp::Value& list, std::size_t index) {
  lisp::Value at = list;
  for (std::size_t i = 0; i < index; ++i) at = at.cdr();
  return at.car();
}

std::size_t length(const lisp::Value& list) {
  return list.listElements().value_or(std::vector<lisp::Value>()).size();
}

}  // namespace solidtest
