// External calls as the host makes them: the value a call sets, loading
// failures, and the checks run after every call.
#include <gtest/gtest.h>

#include <set>

#include "emulator/apps/host_exports.h"
#include "host/acrx.h"
#include "host/ads.h"
#include "tests/support/host_session.h"

namespace {

namespace lisp = nbemu::lisp;

// Calls C++ bodies and built modules the way the host does and checks the value, printed text and
// failure count that come back. valueOf hands a body to callDirect and prints the resulting value
// as LISP text, so return values are compared as strings. The argument test uses callDirect itself
// because it also passes arguments. The later tests need no fixture: they load shared libraries,
// or compare what the module builds import with the export lists of the two host releases.
// Transcript and failure count belong to the session, so a new session starts without earlier
// messages.
class CallValueTest : public testing::Test {
 protected:
  nbemu::Session session;
  std::string valueOf(const std::function<void()>& body) {
    return lisp::prin1(session.applications().callDirect(body));
  }
};

TEST_F(CallValueTest, TheLastReturnCallCountsAndNoneGivesNil) {
  EXPECT_EQ(valueOf([] {}), "nil");
  // The later return call replaces the earlier value: 2.5 is set first, then ads_rett makes the
  // result T.
  EXPECT_EQ(valueOf([] {
              ads_retreal(2.5);
              ads_rett();
            }),
            "T");
  EXPECT_EQ(valueOf([] {
              ads_rett();
              ads_retnil();
            }),
            "nil");
  EXPECT_EQ(valueOf([] { ads_retint(7); }), "7");
  EXPECT_EQ(valueOf([] { ads_retstr("a\"b"); }), "\"a\\\"b\"");
  ads_point p{1, 2, 3};
  EXPECT_EQ(valueOf([&] { ads_retpoint(p); }), "(1.0 2.0 3.0)");
}

TEST_F(CallValueTest, ChainsAreCopiedAsLispLists) {
  ads_point p{0.5, 0, -1};
  // ads_retlist supplies the outer list itself. The chain has no enclosing RTLB and RTLE, yet its
  // three top-level items, a point, a dotted pair and a real, come back as one list of three
  // elements.
  std::string v = valueOf([&] {
    resbuf* list =
        ads_buildlist(RT3DPOINT, p, RTLB, RTSHORT, 1, RTDOTE, RTSTR, "x", RTLE, RTREAL, 1e-17, 0);
    ads_retlist(list);
    ads_relrb(list);  // the host has its own copy
  });
  EXPECT_EQ(v, "((0.5 0.0 -1.0) (1 . \"x\") 1.0e-17)");
  EXPECT_EQ(valueOf([] { ads_retlist(nullptr); }), "nil");
  EXPECT_EQ(valueOf([&] {
              // ads_retval takes the chain as a single value, so here the RTLB and RTLE are what
              // make the result a list.
              resbuf* rb = ads_buildlist(RTLB, RTSHORT, 1, RTSHORT, 2, RTLE, 0);
              ads_retval(rb);
              ads_relrb(rb);
            }),
            "(1 2)");
}

// A session exists here but no call is running, and that is enough for refusal: the functions with
// a status answer RTERROR, while ads_getargs answers a null chain.
TEST_F(CallValueTest, ReturnCallsOutsideACallAreRefused) {
  EXPECT_EQ(ads_rett(), RTERROR);
  EXPECT_EQ(ads_getfuncode(), RTERROR);
  EXPECT_EQ(ads_getargs(), nullptr);
  EXPECT_EQ(ads_defun("f", 0), RTERROR) << "no application is being started";
}

TEST_F(CallValueTest, ArgumentsArriveAsTheHostConvertsThem) {
  // Integers are typed by size: 5 fits 16 bits and arrives as RTSHORT, while 40000 is above 32767
  // and arrives as RTLONG.
  std::vector<lisp::Value> args = {lisp::nil(), lisp::makeInt(5), lisp::makeInt(40000),
                                   lisp::makeReal(2.5)};
  std::vector<int> types;
  session.applications().callDirect(
      [&] {
        // The body releases the argument chain itself, so the type codes are copied out before
        // ads_relrb.
        resbuf* rb = ads_getargs();
        for (resbuf* n = rb; n; n = n->rbnext) types.push_back(n->restype);
        ads_relrb(rb);
      },
      args);
  EXPECT_EQ(types, (std::vector<int>{RTNIL, RTSHORT, RTLONG, RTREAL}));
}

TEST_F(CallValueTest, AfterCallChecksReportBreaches) {
  bool broken = true;
  // An empty string means the check passed. The lambda reads broken by reference, so the test can
  // switch the breach off between calls.
  session.applications().addAfterCallCheck(
      [&] { return broken ? std::string("an entity is still open") : std::string(); });
  valueOf([] {});
  EXPECT_NE(session.transcript().text().find(
                "host check failed after (direct call): an entity is still open"),
            std::string::npos);
  EXPECT_EQ(session.failures(), 1);
  broken = false;
  valueOf([] {});
  // A passing call neither adds to the count nor resets it.
  EXPECT_EQ(session.failures(), 1);
}

// A breach after a module's call names the LISP function that was called.
TEST(ModuleCallTest, AfterCallChecksNameTheFunction) {
  nbtest::HostSession host;
  int checked = 0;
  host.session().applications().addAfterCallCheck([&] {
    ++checked;
    return std::string("an entity is still open");
  });
  // The breach is reported without spoiling the call's value: (3, 0, 4) has length 5, which gives
  // 3/5 and 4/5.
  EXPECT_EQ(host.prin1("(nb_ads_dr (list 3.0 0.0 4.0))"), "(0.6 0.0 0.8)");
  EXPECT_EQ(checked, 1);
  EXPECT_NE(host.printed().find("host check failed after (nb_ads_dr): an entity is still open"),
            std::string::npos)
      << host.printed();
}

TEST(LoadingTest, WhatIsNoModuleIsRefusedWithAMessage) {
  nbemu::Session session;
  EXPECT_EQ(session.applications().load("/no/such/module.so"), nullptr);
  EXPECT_NE(session.transcript().text().find("can't load application /no/such/module.so"),
            std::string::npos);
  // A shared library without the entry point.
  EXPECT_EQ(session.applications().load("libm.so.6"), nullptr);
  EXPECT_NE(session.transcript().text().find("is no application"), std::string::npos);
  EXPECT_TRUE(session.applications().loaded().empty());
}

// The loader refuses a module that needs a host symbol its release does not
// export, naming the symbol; the same module built for the newer release
// loads.
TEST(LoadingTest, AModuleNeedingWhatItsHostLacksIsRefused) {
  const struct {
    const char* module;
    bool loads;
  } cases[] = {
      {"nb_test_block_transform_r13.so", false},
      {"nb_test_block_transform_r14.so", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    // A new session for each case keeps one module's messages out of the other's transcript.
    nbemu::Session session;
    const std::string path = std::string(NB_TEST_MODULE_DIR) + "/" + c.module;
    EXPECT_EQ(session.applications().load(path) != nullptr, c.loads) << session.transcript().text();
    const std::string refusal = "can't load application " + path +
                                ": the R13 host does not export "
                                "AcDbBlockReference::blockTransform() const.";
    // The refusal must appear exactly when loading fails, so the R14 case also checks that it is
    // absent.
    EXPECT_EQ(session.transcript().text().find(refusal) != std::string::npos, !c.loads)
        << session.transcript().text();
  }
}

// Each built module needs only what its host release exports; the older
// host's list is the newer one's less what that release lacks, and every
// name it lacks is one the newer host has.
TEST(LoadingTest, EachBuildImportsOnlyWhatItsHostExports) {
  nbemu::Session session;  // the host's libraries loaded
  const struct {
    const char* module;
    unsigned int api;
  } builds[] = {{"nb_arx14.so", kNbApiVersionR14}, {"nb_arx13.so", kNbApiVersionR13}};
  for (const auto& b : builds) {
    SCOPED_TRACE(b.module);
    std::string error;
    const std::vector<std::string> missing =
        nbemu::missingHostSymbols(std::string(NB_MODULE_DIR) + "/" + b.module, b.api, error);
    // The error text is checked besides the list, since an empty list alone would not tell a
    // module with nothing missing from one that could not be read.
    EXPECT_EQ(error, "");
    EXPECT_EQ(missing, std::vector<std::string>{});
  }
  const std::set<std::string>& newer = nbemu::hostExports(kNbApiVersionR14);
  const std::set<std::string>& older = nbemu::hostExports(kNbApiVersionR13);
  EXPECT_GT(newer.size(), 100u);
  std::set<std::string> lacking;
  for (const std::string& name : newer)
    if (!older.count(name)) lacking.insert(nbemu::demangled(name));
  for (const char* name : {"AcDbBlockReference::blockTransform() const", "ads_nentselp",
                           "acTransactionManagerPtr()", "AcGePoint3d::kOrigin"})
    EXPECT_EQ(lacking.count(name), 1u) << name;
  // An empty older list would put every newer name into lacking and satisfy the loop above;
  // finding ads_entsel here rules that out.
  EXPECT_EQ(older.count("ads_entsel"), 1u);
}

}  // namespace
