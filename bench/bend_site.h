// Where a seam-cut benchmark cuts a shared sheet-metal model: its first outer
// bend face (a partial cylinder with a coaxial partial partner a sheet
// thickness inside), picked across its middle.
#pragma once

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Lin.hxx>

#include <cmath>
#include <optional>
#include <vector>

#include "emulator/modeler/geometry.h"

namespace nbbench {

struct BendSite {
  gp_Pnt pick, nearEnd;  // inside the bend face; near the end the cut starts at
  gp_Pnt a, e;           // a point of the bend's axis; the cut's boundary point
  gp_Dir d;              // the axis
};

inline std::optional<BendSite> findBendSite(const TopoDS_Shape& shape) {
  nbemu::Geometry g(shape);
  struct Face {
    int index;
    gp_Cylinder cylinder;
    bool full;
  };
  std::vector<Face> cylinders;
  for (int i = 1; i <= g.faceCount(); ++i) {
    BRepAdaptor_Surface s(g.face(i));
    if (s.GetType() != GeomAbs_Cylinder) continue;
    double u0, u1, v0, v1;
    BRepTools::UVBounds(g.face(i), u0, u1, v0, v1);
    cylinders.push_back({i, s.Cylinder(), u1 - u0 > 2 * M_PI - 1e-6});
  }
  for (const Face& outer : cylinders)
    for (const Face& inner : cylinders) {
      const double t = outer.cylinder.Radius() - inner.cylinder.Radius();
      if (outer.full || inner.full || t < 0.5 || t > 3) continue;
      const gp_Ax1 axis = outer.cylinder.Axis();
      if (!axis.IsParallel(inner.cylinder.Axis(), 1e-9) ||
          gp_Lin(axis).Distance(inner.cylinder.Location()) > 1e-6)
        continue;
      double u0, u1, v0, v1;
      BRepTools::UVBounds(g.face(outer.index), u0, u1, v0, v1);
      BRepAdaptor_Surface s(g.face(outer.index));
      const double u = (u0 + u1) / 2;
      return BendSite{s.Value(u, (v0 + v1) / 2), s.Value(u, v0 + 0.02 * (v1 - v0)), axis.Location(),
                      s.Value(u, v0), axis.Direction()};
    }
  return std::nullopt;
}

}  // namespace nbbench
