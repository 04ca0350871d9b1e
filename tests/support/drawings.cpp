#include "tests/support/drawings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace nbtest {

namespace {

std::string lispPoint(const AcGePoint3d& p) {
  char text[128];
  std::snprintf(text, sizeof text, "'(%.17g %.17g %.17g)", p.x, p.y, p.z);
  return text;
}

AcDbObjectId last(HostSession& host) {
  return host.session().database().lastEntity();
}

// The transform of the one reference -INSERT makes below.
AcGeMatrix3d insertTransform() {
  return AcGeMatrix3d::translation(AcGeVector3d(100, 50, 0)) *
         AcGeMatrix3d::rotation(M_PI / 2, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(2.0);
}

}  // namespace

PlacedSolid addBox(HostSession& host, const AcGePoint3d& corner, const AcGePoint3d& opposite) {
  host.eval("(command \"_.BOX\" " + lispPoint(corner) + " " + lispPoint(opposite) + ")");
  PlacedSolid placed;
  placed.solid = last(host);
  EXPECT_EQ(typeName(host, placed.solid), "3DSOLID");
  return placed;
}

PlacedSolid boxInOneBlock(HostSession& host, const AcGePoint3d& corner,
                          const AcGePoint3d& opposite) {
  PlacedSolid placed = addBox(host, corner, opposite);
  host.eval("(command \"_.-BLOCK\" \"BOX1\" '(0 0 0) (entlast) \"\")");
  host.eval("(command \"_.-INSERT\" \"BOX1\" '(100 50 0) 2 2 90)");
  placed.containers = {last(host)};
  placed.transform = insertTransform();
  EXPECT_EQ(typeName(host, placed.containers[0]), "INSERT");
  return placed;
}

PlacedSolid boxInTwoBlocks(HostSession& host, const AcGePoint3d& corner,
                           const AcGePoint3d& opposite) {
  PlacedSolid placed = boxInOneBlock(host, corner, opposite);
  AcDbObjectId inner = placed.containers[0];
  host.eval("(command \"_.-BLOCK\" \"BOX2\" '(0 0 0) (entlast) \"\")");
  host.eval("(command \"_.-INSERT\" \"BOX2\" '(0 0 10) 1 1 0)");
  placed.containers = {inner, last(host)};
  placed.transform = AcGeMatrix3d::translation(AcGeVector3d(0, 0, 10)) * insertTransform();
  return placed;
}

std::vector<AcDbObjectId> modelSpace(HostSession& host) {
  nbemu::Database& db = host.session().database();
  return db.entitiesOf(*db.modelSpace());
}

std::string typeName(HostSession& host, AcDbObjectId id) {
  const AcDbEntity* e = host.session().database().peekEntity(id);
  return e ? e->typeName() : "";
}

AcDbExtents extents(HostSession& host, AcDbObjectId id) {
  AcDbExtents ext;
  if (const AcDbEntity* e = host.session().database().peekEntity(id)) e->getGeomExtents(ext);
  return ext;
}

std::string pointText(const AcGePoint3d& p) {
  char text[128];
  std::snprintf(text, sizeof text, "%.17g,%.17g,%.17g", p.x, p.y, p.z);
  return text;
}

nbemu::lisp::Value nameValue(HostSession& host, AcDbObjectId id) {
  ads_name name;
  host.session().database().nameOf(id, name);
  return nbemu::lisp::makeEname(name[0], name[1]);
}

}  // namespace nbtest
