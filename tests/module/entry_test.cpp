// The module as the host loads it: start-up, application messages,
// registration, dispatch and unloading, in both builds.
#include <gtest/gtest.h>

#include "tests/support/host_session.h"

using nbtest::Build;
using nbtest::HostSession;

namespace {

class EntryTest : public testing::TestWithParam<Build> {};

const char* const kNames[] = {
    "nb_arx_explode",     "nb_ras",           "nb_getsubent",       "nb_arx_select_placement",
    "nb_arx_select_face", "nb_arx_highlight", "nb_arx_unhighlight", "nb_arx_select_insert_face",
    "nb_arx_wj",          "nb_arx_solidedge", "nb_arx_select_edge", "nb_ads_xpolar",
    "nb_ads_ypolar",      "nb_ads_dr",        "nb_ads_cp"};

void expectWholeTable(const nbemu::Application& app) {
  ASSERT_EQ(app.functions.size(), 15u);
  for (int code = 0; code < 15; ++code) {
    EXPECT_EQ(app.functions[code].first, kNames[code]);
    EXPECT_EQ(app.functions[code].second, code);
  }
}

TEST_P(EntryTest, StartsUpWithItsVersionAndRegistersTheTable) {
  HostSession host(GetParam());
  ASSERT_NE(host.app(), nullptr);
  bool r13 = GetParam() == Build::kR13;
  EXPECT_EQ(host.app()->apiVersion, r13 ? 0x000D0004u : 0x000E0000u);
  EXPECT_EQ(host.app()->setupResult, r13 ? 1 : 0);
  EXPECT_FALSE(host.app()->locked) << "kInitAppMsg unlocks the module";
  expectWholeTable(*host.app());
  EXPECT_EQ(host.prin1("(type nb_ads_dr)"), "EXRXSUBR");
  EXPECT_EQ(host.printed(), "") << "loading prints nothing";
}

TEST_P(EntryTest, EveryDrawingRegistersTheWholeTableAgain) {
  HostSession host(GetParam());
  host.session().applications().openDrawing();
  expectWholeTable(*host.app());
  EXPECT_EQ(host.prin1("(nb_ads_xpolar 2 3 0)"), "2.0");
}

TEST_P(EntryTest, RefusedRegistrationStopsTheRest) {
  HostSession host(GetParam(), /*load=*/false);
  host.session().faults().fail("ads_defun", 4);  // the fourth entry, code 3
  host.loadModule();
  ASSERT_EQ(host.app()->functions.size(), 3u);
  EXPECT_EQ(host.app()->functions.back().first, "nb_getsubent");
  EXPECT_TRUE(host.session().lisp().isDefined("nb_getsubent"));
  EXPECT_FALSE(host.session().lisp().isDefined("nb_arx_select_placement"));
  EXPECT_FALSE(host.session().lisp().isDefined("nb_ads_cp"));
  EXPECT_EQ(host.printed(), "") << "a refused registration prints nothing";
}

TEST_P(EntryTest, CodesOutsideTheTableRunNoHandler) {
  for (int code : {15, -1}) {
    HostSession host(GetParam());
    auto value = host.session().applications().invoke(host.app(), code, {});
    EXPECT_TRUE(value.isNil());
    EXPECT_EQ(host.printed(), "\n; ads_fail: Received nonexistent function code.")
        << "code " << code;
    EXPECT_EQ(host.session().failures(), 1);
  }
}

TEST_P(EntryTest, ALastCodeInTheTableStillDispatches) {
  HostSession host(GetParam());
  auto value = host.session().applications().invoke(host.app(), 14, {});
  EXPECT_TRUE(value.isNil());
  EXPECT_NE(host.printed().find("sheet-metal toolbox"), std::string::npos);
}

TEST_P(EntryTest, WithoutADynamicLinkerTheModuleStaysLocked) {
  for (bool foreign : {false, true}) {
    HostSession host(GetParam(), /*load=*/false);
    if (foreign)
      host.session().registry().putForeignObjectAsDynamicLinker();
    else
      host.session().registry().removeDynamicLinker();
    host.loadModule();
    EXPECT_TRUE(host.app()->locked);
    expectWholeTable(*host.app());
    EXPECT_EQ(host.printed(), "");
    // A locked module is not unloaded.
    EXPECT_EQ(host.prin1(std::string("(arxunload \"") + nbtest::buildName(GetParam()) + "\")"),
              "nil");
    EXPECT_NE(host.printed().find("is locked and cannot be unloaded."), std::string::npos);
    EXPECT_EQ(host.prin1("(nb_ads_ypolar 1 0 0)"), "0.0");
  }
}

TEST_P(EntryTest, AnUnlockedModuleUnloadsAndItsFunctionsGo) {
  HostSession host(GetParam());
  std::string name = nbtest::buildName(GetParam());
  EXPECT_EQ(host.prin1("(arxunload \"" + name + "\")"), "\"" + name + "\"");
  EXPECT_EQ(host.prin1("(arx)"), "nil");
  EXPECT_FALSE(host.session().lisp().isDefined("nb_ads_dr"));
}

TEST_P(EntryTest, NoDynamicLinkerWhenTheRegistryIsUnavailable) {
  HostSession host(GetParam(), /*load=*/false);
  host.session().faults().fail("acrxSysRegistry", 1);
  host.loadModule();
  EXPECT_TRUE(host.app()->locked);
  expectWholeTable(*host.app());
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, EntryTest, nbtest::bothBuilds(), nbtest::BuildParamName());

}  // namespace
