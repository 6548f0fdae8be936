/*
 * Checks the runtime through which code calls methods of the host, and the fake host that stands
 * in for it in tests. A method is found by class, name and signature; tests provide it to the
 * fake, fetch the object of its class with activity and pass that object to call. The fake logs
 * lookups and calls with their arguments and thread, and what cannot be found answers None instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/host/fake_host.h"
#include "platform/host/host_runtime.h"

namespace {

using pf::FakeHost;
using pf::HostValue;

constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";
constexpr const char* kSocial = "com.nuvoka.lib.FBConnectorBase";
constexpr const char* kStringOfString = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kString = "()Ljava/lang/String;";

TEST(HostRuntime, BeforeAnyHostEveryLookupFailsQuietly) {
  pf::setHost(nullptr);
  EXPECT_EQ(pf::host().activity(kActivity), 0u);
  EXPECT_FALSE(pf::host().has(kActivity, "setAD", "()V"));
  // The object is not zero, so the None comes from having no host and not from a null object.
  EXPECT_EQ(pf::host().call(1, kActivity, "setAD", "()V", {}).kind, HostValue::None);
  pf::host().attachThread();
  pf::host().detachThread();
}

TEST(HostRuntime, SetHostIsWhatHostAnswersUntilCleared) {
  FakeHost fake;
  fake.provide(kActivity, "setAD", "()V");
  pf::setHost(&fake);
  EXPECT_TRUE(pf::host().has(kActivity, "setAD", "()V"));
  // The runtime was given the address of a local, so it must be cleared before fake goes out of
  // scope.
  pf::setHost(nullptr);
  EXPECT_FALSE(pf::host().has(kActivity, "setAD", "()V"));
}

struct LookupCase {
  const char* name;
  bool withdraw;
  const char* sig;
  bool nullObject;
  bool present;  // what has() answers
  HostValue::Kind answer;
  // How many calls of getPrice the fake should have logged; a call that finds no method leaves no
  // record.
  size_t recorded;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const LookupCase& c, std::ostream* os) {
  *os << c.name;
}

class HostLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(HostLookup, MissingMethodAnswersNoneAndSendsNothing) {
  const LookupCase& c = GetParam();
  FakeHost fake;
  fake.provide(kActivity, "getPrice", kStringOfString, [](const std::vector<HostValue>& args) {
    return HostValue::text("{\"" + args.at(0).s + "\":\"$1\"}");
  });
  if (c.withdraw) fake.withdraw(kActivity, "getPrice");
  pf::HostRef act = fake.activity(kActivity);
  // Holds in the withdrawn case as well, because a class stays known after its last method has
  // gone.
  ASSERT_NE(act, 0u);
  fake.clearCalls();
  // Depends on class, name and signature alone. That is why the NullObject case expects true here
  // and still gets None from the call.
  EXPECT_EQ(fake.has(kActivity, "getPrice", c.sig), c.present);
  HostValue v = fake.call(c.nullObject ? 0 : act, kActivity, "getPrice", c.sig, {HostValue::text("ruby10")});
  EXPECT_EQ(v.kind, c.answer);
  if (c.answer == HostValue::Text) {
    EXPECT_EQ(v.s, "{\"ruby10\":\"$1\"}");
  }
  EXPECT_EQ(fake.callsOf("getPrice").size(), c.recorded);
}

INSTANTIATE_TEST_SUITE_P(
    Host, HostLookup,
    ::testing::Values(LookupCase{"Present", false, kStringOfString, false, true, HostValue::Text, 1},
                      LookupCase{"Withdrawn", true, kStringOfString, false, false, HostValue::None, 0},
                      LookupCase{"OtherSignature", false, "(I)V", false, false, HostValue::None, 0},
                      LookupCase{"NullObject", false, kStringOfString, true, true, HostValue::None, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FakeHost, ActivityIsStablePerClassAndCanGoMissing) {
  FakeHost fake;
  EXPECT_EQ(fake.activity(kActivity), 0u);  // nothing provided yet
  fake.provide(kActivity, "setAD", "()V");
  fake.provide(kSocial, "getUDID", kString);
  pf::HostRef a = fake.activity(kActivity), s = fake.activity(kSocial);
  EXPECT_NE(a, 0u);
  EXPECT_NE(s, 0u);
  EXPECT_NE(a, s);
  // Handles must not depend on a class's place in sorted order, or one added later would change
  // those already given out.
  fake.provide("a.First", "x", "()V");  // a class that sorts first does not move the others
  EXPECT_EQ(fake.activity(kActivity), a);
  fake.withdraw(kActivity, "setAD");  // the class stays, its method goes
  EXPECT_EQ(fake.activity(kActivity), a);
  fake.setActivityMissing(kSocial, true);
  EXPECT_EQ(fake.activity(kSocial), 0u);
  fake.setActivityMissing(kSocial, false);
  EXPECT_EQ(fake.activity(kSocial), s);
}

TEST(FakeHost, RecordsCallsFromWorkersWithTheirArguments) {
  FakeHost fake;
  fake.provide(kSocial, "getDeviceInfo", kString,
               [](const std::vector<HostValue>&) { return HostValue::text("Pixel;14"); });
  fake.provide(kActivity, "buyItem", "(Ljava/lang/String;I)V");
  pf::HostRef social = fake.activity(kSocial), act = fake.activity(kActivity);
  // Drops the two activity lookups, which are logged like calls, so that the total below is 1 +
  // 100.
  fake.clearCalls();

  fake.call(act, kActivity, "buyItem", "(Ljava/lang/String;I)V",
            {HostValue::text("ruby20"), HostValue::integer(5)});
  std::vector<std::thread> workers;
  // Four workers with 25 calls each make the 100 records expected below; a lost one would show as
  // a lower count.
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&] {
      // Each attach is paired with a detach on the same thread, which brings attachedThreads back
      // to 0 at the end.
      fake.attachThread();
      for (int i = 0; i < 25; ++i)
        EXPECT_EQ(fake.call(social, kSocial, "getDeviceInfo", kString, {}).s, "Pixel;14");
      fake.detachThread();
    });
  for (auto& w : workers) w.join();

  auto buys = fake.callsOf("buyItem");
  ASSERT_EQ(buys.size(), 1u);
  // This call came from the test's own thread, unlike those of the workers.
  EXPECT_FALSE(buys[0].onWorker);
  EXPECT_EQ(buys[0].args, (std::vector<HostValue>{HostValue::text("ruby20"), HostValue::integer(5)}));
  auto infos = fake.callsOf("getDeviceInfo");
  ASSERT_EQ(infos.size(), 100u);
  for (const auto& c : infos) EXPECT_TRUE(c.onWorker);
  EXPECT_EQ(fake.calls().size(), 101u);
  EXPECT_EQ(fake.attachedThreads(), 0);
}

TEST(FakeHost, AHandlerMayCallBackIntoTheHost) {
  FakeHost fake;
  // The handler calls the fake while the fake is still inside call, and withdraws the very method
  // being answered. A plain lock held around the handler would deadlock here.
  fake.provide(kActivity, "showReview", "()V", [&fake](const std::vector<HostValue>&) {
    fake.withdraw(kActivity, "showReview");  // answered once only
    return HostValue::integer(static_cast<int>(fake.calls().size()));
  });
  pf::HostRef act = fake.activity(kActivity);
  // The call is logged before its handler runs, so the handler already counts itself.
  EXPECT_EQ(fake.call(act, kActivity, "showReview", "()V", {}).i, 2);  // getActivity, then this call
  EXPECT_EQ(fake.call(act, kActivity, "showReview", "()V", {}).kind, HostValue::None);
}

}  // namespace
