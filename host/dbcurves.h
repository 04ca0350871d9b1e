// Curve entities: lines, arcs, circles, ellipses, and the splines that carry
// every other edge shape.
#pragma once

#include "host/dbobject.h"

class NB_HOST_API AcDbCurve : public AcDbEntity {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbCurve);

  virtual bool isClosed() const;
  virtual Acad::ErrorStatus getStartPoint(AcGePoint3d& point) const;
  virtual Acad::ErrorStatus getEndPoint(AcGePoint3d& point) const;
  // The point of the curve nearest given; with extend, of the curve carried
  // on unbounded (a line as an infinite line).
  virtual Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& closest,
                                              bool extend = false) const;
};

class NB_HOST_API AcDbLine : public AcDbCurve {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbLine);
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);

  AcGePoint3d startPoint() const;
  AcGePoint3d endPoint() const;
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& point);
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& point);
  const char* typeName() const override { return "LINE"; }
};

// A circular arc: from startAngle to endAngle, counter-clockwise about its
// normal, angles measured from the arc's reference direction.
class NB_HOST_API AcDbArc : public AcDbCurve {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbArc);
  AcDbArc();
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
          double endAngle);

  AcGePoint3d center() const;
  double radius() const;
  double startAngle() const;
  double endAngle() const;
  AcGeVector3d normal() const;
  const char* typeName() const override { return "ARC"; }
};

class NB_HOST_API AcDbCircle : public AcDbCurve {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbCircle);
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);

  AcGePoint3d center() const;
  double radius() const;
  AcGeVector3d normal() const;
  const char* typeName() const override { return "CIRCLE"; }
};

class NB_HOST_API AcDbEllipse : public AcDbCurve {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbEllipse);
  AcDbEllipse();

  AcGePoint3d center() const;
  AcGeVector3d normal() const;
  AcGeVector3d majorAxis() const;  // its length is the major radius
  double radiusRatio() const;
  const char* typeName() const override { return "ELLIPSE"; }
};

class NB_HOST_API AcDbSpline : public AcDbCurve {
 public:
  NB_RX_DECLARE_MEMBERS(AcDbSpline);
  AcDbSpline();
  const char* typeName() const override { return "SPLINE"; }
};
