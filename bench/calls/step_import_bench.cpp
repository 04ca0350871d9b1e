// The STEP import of the plates.
#include <benchmark/benchmark.h>

#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>

#include <filesystem>
#include <string>

#include "bench/calls/subjects.h"
#include "emulator/db/object_access.h"
#include "emulator/modeler/geometry.h"
#include "emulator/modeler/modeler.h"
#include "emulator/modeler/step_healing.h"
#include "host/dbbrep.h"

namespace nbbench {
namespace {

// ---- STEP import of the plate ---------------------------------------------------------
// The plate written once as a STEP file in the temporary folder.
std::string plateStep(int faces) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("nb_bench_plate_" + std::to_string(faces) + ".step"))
                               .string();
  if (!std::filesystem::exists(path)) {
    STEPControl_Writer writer;
    writer.Transfer(plate(faces), STEPControl_AsIs);
    const std::string partial = path + "." + std::to_string(::getpid()) + ".step";
    if (writer.Write(partial.c_str()) == IFSelect_RetDone)
      std::rename(partial.c_str(), path.c_str());
  }
  return path;
}
void BM_StepImport(benchmark::State& state) {
  const std::string path = plateStep(subjectArgument(state));
  for (auto _ : state) {
    nbemu::modeler::ImportResult imported = nbemu::modeler::importStep(path);
    if (!imported.root || imported.root->solids.size() != 1)
      return state.SkipWithError(imported.error.c_str());
    state.PauseTiming();
    if (nbemu::geometryOf(*imported.root->solids[0])->faceCount() != subjectArgument(state))
      state.SkipWithError("faces lost");
    for (AcDb3dSolid* solid : imported.root->solids) delete solid;
    state.ResumeTiming();
  }
}
// The kernel's plain reader, with the same healing settings.
void BM_StepImport_Kernel(benchmark::State& state) {
  const std::string path = plateStep(subjectArgument(state));
  nbemu::modeler::boundStepHealing();
  for (auto _ : state) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return state.SkipWithError("unread");
    reader.TransferRoots();
    benchmark::DoNotOptimize(reader.OneShape());
  }
}

}  // namespace

BENCHMARK(BM_StepImport)->Apply(stepSizes);
BENCHMARK(BM_StepImport_Kernel)->Apply(stepSizes);

}  // namespace nbbench
