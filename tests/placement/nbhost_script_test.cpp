// The example script, run by nbhost as a user runs it, with each build.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/host_session.h"
#include "tests/support/run_nbhost.h"

namespace {

class PlacementScript : public ::testing::TestWithParam<nbtest::Build> {};

TEST_P(PlacementScript, RunsToTheEnd) {
  const bool r13 = GetParam() == nbtest::Build::kR13;
  nbtest::HostRun run = nbtest::runNbhost(std::string(r13 ? "--r13 " : "") + NB_SOURCE_DIR +
                                          "/examples/select_placement.lsp");
  EXPECT_EQ(run.status, 0) << run.out;
  for (const char* line : {"\norigin: (10.0 20.0 3.0)", "\nwall distance: 3.0",
                           "\nat the corner: (0.0 0.0 3.0)", "\narc: origin: (100.0 25.0 3.0)",
                           "\narc: edge mode, radius: (1 10.0)", "\nLines are parallell.",
                           "\nparallel edges: nil", "\na part, flag 1: T", "\ncancelled: nil"})
    EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, PlacementScript, nbtest::bothBuilds(),
                         nbtest::BuildParamName());

}  // namespace
