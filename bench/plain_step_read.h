// The kernel's plain STEP reader (no document, no names) with the healing
// bounds the host's import sets: the kernel's route to an import's solids,
// timed beside it by the STEP benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <STEPControl_Reader.hxx>

#include <string>

#include "emulator/modeler/step_healing.h"

namespace nbbench {

inline void timePlainStepRead(benchmark::State& state, const std::string& path) {
  nbemu::modeler::boundStepHealing();
  for (auto _ : state) {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) return state.SkipWithError("unread");
    reader.TransferRoots();
    benchmark::DoNotOptimize(reader.OneShape());
  }
}

}  // namespace nbbench
