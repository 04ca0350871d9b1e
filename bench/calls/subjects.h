// What the call benchmarks run on: generated plates with a grid of holes
// (10 to 10,000 faces) and the shared models, and a host with the module
// loaded and the subject in model space as the LISP variable `plate`.
//
// A benchmark's argument names its subject: a positive one is a plate of
// that many faces, a negative one the shared model of that number (-1 is
// the first of kSharedModels).
#pragma once

#include <benchmark/benchmark.h>

#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>

#include <string>

#include "emulator/core/session.h"
#include "emulator/lisp/value.h"

namespace nbbench {

namespace lisp = nbemu::lisp;

// The install folder the module reads its prompt file from.
const std::string& callsInstallFolder();

// A 2 mm plate with holes of radius 3 on a 10 mm grid, faces - 6 holes,
// made once per machine and kept in the temporary folder.
const TopoDS_Shape& plate(int faces);

// The shared models by number (1 to sharedModelCount()), read once.
int sharedModelCount();
const char* sharedModelName(int number);
const TopoDS_Shape& sharedModel(int number);

// The benchmark's subject: plate or shared model by its argument.
const TopoDS_Shape& subject(const benchmark::State& state);
int subjectArgument(const benchmark::State& state);

// "x,y,z" as typed at a point prompt.
std::string point(double x, double y, double z);

// One host with the module loaded and the shape in model space as `plate`.
struct Host {
  nbemu::Session session;
  bool ok = false;
  explicit Host(const TopoDS_Shape& shape);
  lisp::Value eval(const std::string& text);
};

// Where the pick benchmarks click, found by the kernel: inside the largest
// planar face, clear of every edge (on a plate its top face at 10,10,2), and
// the middle of the longest straight edge between two faces (on a plate its
// front top edge at 5,0,2). Picks step from the point along the direction,
// up to 0.1 mm, so that no pick repeats the one before it.
struct Site {
  bool found = false;
  gp_Pnt point;
  gp_Dir along;
  // The point k steps on, as typed at a point prompt.
  std::string typed(int k) const;
};
const Site& faceSite(const benchmark::State& state);
const Site& edgeSite(const benchmark::State& state);

// The kernel's route to the edge at the edge site (x from 5 on, y 0, z 2 on
// a plate): boxes, then the distance to the edges in range.
void edgeKernel(benchmark::State& state);

// The kernel's route to what a subentity call hands back for a face: the
// face told planar or curved (a region or a body), and each of its edges in
// the face's own numbering told line, arc, circle, ellipse or other (the
// kind of entity it becomes). A copy shares the face's shapes, so this is
// all the kernel has to find out; the count of edges comes back.
int describeFaceAndEdges(const TopoDS_Face& face);

// That for every face of the subject, numbered once beforehand as the host
// numbers a solid's faces when it is added.
void subentityKernel(benchmark::State& state);

// Argument sets: plates of 10 to 10,000 faces (NB_BENCH_QUICK=1 leaves out
// 10,000), plates up to 2,000 with three iterations, plates for the STEP
// import (10,000 only with NB_BENCH_FULL=1); withModels adds the shared
// models to a set.
void sizes(benchmark::internal::Benchmark* b);
void smallSizes(benchmark::internal::Benchmark* b);
void stepSizes(benchmark::internal::Benchmark* b);
void withModels(benchmark::internal::Benchmark* b);

}  // namespace nbbench
