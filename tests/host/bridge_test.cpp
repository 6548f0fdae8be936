// Tests app/jni_tasker.h, app/in_app_delegator.h, app/url_delegator.h and app/alert_engine.h: the
// host bridge against a scripted host: keyed purchase and URL answers, prices, dialogs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/alert_engine.h"
#include "app/in_app_delegator.h"
#include "app/jni_tasker.h"
#include "app/url_delegator.h"
#include "platform/host/fake_host.h"
#include "tests/support/answer_recorder.h"

namespace {

using pf::HostValue;

constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";
// JNI descriptors: the strings come first, then one int, and nothing is returned. The int is the
// dialog's tag, which comes back with the answer in doAction().
constexpr const char* kSingle = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kDouble =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

// The activity with every method the game may call, under the signatures a phone host declares.
class BridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* m : {"setAD", "hideAdmob", "showReview", "showMoreApps"})
      host.provide(kActivity, m, "()V");
    host.provide(kActivity, "openApp", "(Ljava/lang/String;)V");
    host.provide(kActivity, "buyItem", "(Ljava/lang/String;I)V");
    // The answer is read from `price` at the time of the call, so a test can set a new one before
    // each request without providing the method again.
    host.provide(kActivity, "getPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                 [this](const std::vector<HostValue>&) { return price; });
    host.provide(kActivity, "getDataFromURL", "(Ljava/lang/String;I)V");
    host.provide(kActivity, "addWebView", "(Ljava/lang/String;IIIII)V");
    host.provide(kActivity, "moveWebView", "(II)V");
    host.provide(kActivity, "addSingleDialog", kSingle);
    host.provide(kActivity, "addDoubleDialog", kDouble);
    pf::setHost(&host);
    // The bridge lives for the process: it fetches this case's activity, once.
    JNITasker::getInstance();
    // The first getInstance() in the process may already reach the host. Clearing the list before
    // setJNI() leaves one getActivity call in every case, which the tests that compare the whole
    // list rely on.
    host.clearCalls();
    JNITasker::getInstance()->setJNI(kActivity);
  }
  // The host is a member of this fixture while the bridge outlives it, so the pointer is taken
  // back before the host is destroyed.
  void TearDown() override { pf::setHost(nullptr); }

  // Returns the key that the answer must carry, or 0 when nothing was sent. The recorder is held
  // by address, so it must live until its answer has come or its target is removed.
  int buy(const std::string& product, AnswerRecorder& o) {
    return JNITasker::getInstance()->callJava_buyItem(product, &o, pf::sel(&AnswerRecorder::bought));
  }

  pf::FakeHost host;
  HostValue price;
};

TEST_F(BridgeTest, PurchasesAnsweredOutOfOrderReachTheirOwnCallbacks) {
  AnswerRecorder first, second;
  EXPECT_EQ(buy("ruby10", first), 1);
  EXPECT_EQ(buy("ruby20", second), 2);

  auto sent = host.callsOf("buyItem");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].args[0].s, "ruby20");
  EXPECT_EQ(sent[1].args[1].i, 2);

  // The arguments are the product, the result and the key. Key 2 is answered first and must reach
  // `second`, although `first` has waited longer.
  InAppDelegator::sharedInstance()->sendInAppData("ruby20", 1, 2);
  EXPECT_TRUE(first.purchases.empty());
  ASSERT_EQ(second.purchases.size(), 1u);
  EXPECT_EQ(second.purchases[0], std::make_pair(std::string("ruby20"), 1));
  EXPECT_EQ(InAppDelegator::sharedInstance()->pending(), 1u);  // key 1 still waits

  InAppDelegator::sharedInstance()->sendInAppData("ruby10", 1, 1);
  ASSERT_EQ(first.purchases.size(), 1u);
  EXPECT_EQ(first.purchases[0].first, "ruby10");
}

TEST_F(BridgeTest, AKeyAnsweredTwiceCallsOnceAndUnknownKeysAreDropped) {
  AnswerRecorder o;
  int key = buy("ruby30", o);
  // Of the five answers one gets through. The second has a key that is already used up, and 0 is
  // what a failed send returns, so it can never name a waiting purchase.
  for (int answer : {key, key, 0, 7, -1})
    InAppDelegator::sharedInstance()->sendInAppData("ruby30", 1, answer);
  EXPECT_EQ(o.purchases.size(), 1u);
  EXPECT_EQ(InAppDelegator::sharedInstance()->pending(), 0u);
}

TEST_F(BridgeTest, KeysAreNeverReusedAcrossAnswers) {
  AnswerRecorder o;
  int a = buy("ruby10", o);
  InAppDelegator::sharedInstance()->sendInAppData("ruby10", 1, a);
  int b = buy("ruby10", o);
  // The first purchase is already answered and gone, yet its key is not handed out again. If it
  // were, the late answer below would reach the second purchase and the count would be 2.
  EXPECT_EQ(b, a + 1);
  InAppDelegator::sharedInstance()->sendInAppData("ruby10", 1, a);  // a stale answer of the first
  EXPECT_EQ(o.purchases.size(), 1u);
}

// An empty text, a null and a value with nothing set all become "0", so callers get a text in
// every case. A real answer passes through unchanged, and the joined product names reach the host
// unsplit.
TEST_F(BridgeTest, PriceText) {
  struct Case {
    HostValue answer;
    std::string expected;
  } cases[] = {
      {HostValue::text(""), "0"},
      {HostValue::null(), "0"},
      {HostValue{}, "0"},
      {HostValue::text("{\"ruby10\":\"$0.99\"}"), "{\"ruby10\":\"$0.99\"}"},
  };
  for (const Case& c : cases) {
    price = c.answer;
    EXPECT_EQ(JNITasker::getInstance()->callJava_getPrice("ruby10/ruby20"), c.expected) << c.answer.s;
  }
  EXPECT_EQ(host.callsOf("getPrice").back().args[0].s, "ruby10/ruby20");
  // Withdrawn last, because the method stays away for the rest of the case and the answers above
  // need it.
  host.withdraw(kActivity, "getPrice");
  EXPECT_EQ(JNITasker::getInstance()->callJava_getPrice("ruby10"), "0");
}

TEST_F(BridgeTest, AMissingHostMethodSendsAndRegistersNothing) {
  AnswerRecorder o;
  JNITasker* t = JNITasker::getInstance();
  // The delegators live for the process and may hold entries from earlier cases, so the test
  // compares with the counts taken here and not with zero.
  const std::size_t purchases = InAppDelegator::sharedInstance()->pending();
  const std::size_t urls = URLDelegator::sharedInstance()->pending();
  struct Case {
    const char* method;
    // A plain function pointer takes only lambdas without captures, so the bridge and the recorder
    // are passed in as arguments.
    int (*send)(JNITasker*, AnswerRecorder&);
  } cases[] = {
      {"buyItem",
       [](JNITasker* t, AnswerRecorder& o) {
         return t->callJava_buyItem("ruby10", &o, pf::sel(&AnswerRecorder::bought));
       }},
      {"getDataFromURL",
       [](JNITasker* t, AnswerRecorder& o) {
         return t->callJava_getDataFromURL("http://a", &o, pf::sel(&AnswerRecorder::urlData));
       }},
      {"addWebView",
       [](JNITasker* t, AnswerRecorder& o) {
         return t->callJava_addWebView("http://a", 1, 2, 3, 4, &o, pf::sel(&AnswerRecorder::urlData));
       }},
  };
  for (const Case& c : cases) {
    host.withdraw(kActivity, c.method);
    EXPECT_EQ(c.send(t, o), 0) << c.method;
  }
  // The one call left is the activity lookup made in SetUp(). A send that finds its method missing
  // does not reach the host at all.
  EXPECT_TRUE(host.calls().size() == 1u && host.calls()[0].method == "getActivity");
  EXPECT_EQ(InAppDelegator::sharedInstance()->pending(), purchases);
  EXPECT_EQ(URLDelegator::sharedInstance()->pending(), urls);
  InAppDelegator::sharedInstance()->sendInAppData("ruby10", 1, 1);
  EXPECT_TRUE(o.purchases.empty());

  host.withdraw(kActivity, "addSingleDialog");
  EXPECT_FALSE(AlertEngine::sharedInstance()->addSingleAlert("error", "x", "Ok", 4, &o,
                                                             pf::sel(&AnswerRecorder::alertAction)));
  // The alert returned false and left no entry, so an answer with its tag finds no owner and is
  // dropped.
  AlertEngine::sharedInstance()->doAction(4, 0);
  EXPECT_TRUE(o.alerts.empty());
}

TEST_F(BridgeTest, NoActivityMeansNoCalls) {
  host.setActivityMissing(kActivity, true);
  JNITasker* t = JNITasker::getInstance();
  // The activity is looked up here and not at each call, so setJNI() must run again after the host
  // is told to hide it. That lookup is itself recorded, which is why the list is cleared
  // afterwards.
  t->setJNI(kActivity);
  host.clearCalls();
  EXPECT_FALSE(t->hasActivity());
  t->callJava_simple("setAD");
  t->callJava_openApp("com.nuvoka.x");
  AnswerRecorder o;
  EXPECT_EQ(t->callJava_buyItem("ruby10", &o, pf::sel(&AnswerRecorder::bought)), 0);
  EXPECT_EQ(t->callJava_getPrice("ruby10"), "0");
  EXPECT_TRUE(host.calls().empty());
}

TEST_F(BridgeTest, CallsUseTheHostsSignatures) {
  JNITasker* t = JNITasker::getInstance();
  AnswerRecorder o;
  for (const char* m : {"setAD", "hideAdmob", "showReview", "showMoreApps"}) t->callJava_simple(m);
  t->callJava_openApp("com.nuvoka.Tindrel");
  t->callJava_moveWebView(5, 6);
  EXPECT_EQ(t->callJava_addWebView("http://a", 1, 2, 3, 4, &o, pf::sel(&AnswerRecorder::urlData)), 1);
  std::vector<std::string> seen;
  // Joining name and descriptor checks both at once, and the order of the list checks the order of
  // the calls. A wrong descriptor would not match the method the host provides.
  for (const auto& c : host.calls()) seen.push_back(c.method + c.sig);
  EXPECT_EQ(seen,
            (std::vector<std::string>{"getActivity()Ljava/lang/Object;", "setAD()V", "hideAdmob()V",
                                      "showReview()V", "showMoreApps()V", "openApp(Ljava/lang/String;)V",
                                      "moveWebView(II)V", "addWebView(Ljava/lang/String;IIIII)V"}));
  auto web = host.callsOf("addWebView")[0].args;
  ASSERT_EQ(web.size(), 6u);
  EXPECT_EQ(web[5].i, 1);  // the URL key goes last
}

TEST_F(BridgeTest, UrlAnswersAreKeyedLikePurchases) {
  AnswerRecorder a, b;
  JNITasker* t = JNITasker::getInstance();
  int ka = t->callJava_getDataFromURL("http://a", &a, pf::sel(&AnswerRecorder::urlData));
  int kb = t->callJava_addWebView("http://b", 0, 0, 10, 10, &b, pf::sel(&AnswerRecorder::urlData));
  // Page requests and web views draw their keys from one sequence, so their answers cannot be
  // confused. The second answer to `kb` finds its entry gone and is dropped.
  EXPECT_EQ(kb, ka + 1);
  URLDelegator::sharedInstance()->sendData("page b", kb);
  URLDelegator::sharedInstance()->sendData("page b again", kb);
  URLDelegator::sharedInstance()->sendData("page a", ka);
  EXPECT_EQ(a.urls, std::vector<std::string>{"page a"});
  EXPECT_EQ(b.urls, std::vector<std::string>{"page b"});
}

// The leaving owner has purchases on both sides of the one that stays, so the removal must take
// out all of its entries and leave the one between. Each delegator keeps its own list, so the
// owner must be removed from both.
TEST_F(BridgeTest, AnOwnerThatLeavesIsNeverCalled) {
  AnswerRecorder gone, staying;
  int k1 = buy("ruby10", gone);
  int k2 = buy("ruby20", staying);
  int k3 = buy("ruby30", gone);
  int u =
      JNITasker::getInstance()->callJava_getDataFromURL("http://a", &gone, pf::sel(&AnswerRecorder::urlData));
  InAppDelegator::sharedInstance()->removeTarget(&gone);
  URLDelegator::sharedInstance()->removeTarget(&gone);
  // The product name matches none of the three purchases; the key alone decides who is called.
  for (int k : {k1, k2, k3}) InAppDelegator::sharedInstance()->sendInAppData("x", 1, k);
  URLDelegator::sharedInstance()->sendData("x", u);
  EXPECT_TRUE(gone.purchases.empty());
  EXPECT_TRUE(gone.urls.empty());
  EXPECT_EQ(staying.purchases.size(), 1u);
}

class DialogTest : public BridgeTest {
 protected:
  AlertEngine* alerts() { return AlertEngine::sharedInstance(); }
  bool single(int tag, AnswerRecorder& o) {
    return alerts()->addSingleAlert("error", "Cannot connect to the server.", "Ok", tag, &o,
                                    pf::sel(&AnswerRecorder::alertAction));
  }
  bool exitDialog(AnswerRecorder& o) {
    return alerts()->addDoubleAlert("Exit", "Quit?", "Ok", "Cancel", 1, &o,
                                    pf::sel(&AnswerRecorder::alertAction));
  }
};

TEST_F(DialogTest, ExitDialogAnsweredWithTheFirstButton) {
  AnswerRecorder scene;
  ASSERT_TRUE(exitDialog(scene));
  auto shown = host.callsOf("addDoubleDialog");
  ASSERT_EQ(shown.size(), 1u);
  std::vector<std::string> texts;
  // The first four arguments are the title, the text and the two button labels in that order. The
  // fifth, checked below, is the tag.
  for (int i = 0; i < 4; ++i) texts.push_back(shown[0].args[i].s);
  EXPECT_EQ(texts, (std::vector<std::string>{"Exit", "Quit?", "Ok", "Cancel"}));
  EXPECT_EQ(shown[0].args[4].i, 1);

  alerts()->doAction(1, 0);
  EXPECT_EQ(scene.alerts, (std::vector<std::pair<int, int>>{{1, 0}}));
}

// The tag finds the owner, not the order of opening: 7 goes to `boss` although the dialog of
// `scene` was opened later. Each answer removes its entry, so none is left open at the end.
TEST_F(DialogTest, TwoOpenDialogsEachAnswerReachesItsOwnOwner) {
  AnswerRecorder boss, scene;
  single(7, boss);
  exitDialog(scene);
  alerts()->doAction(7, 0);  // the first dialog is answered while the second is still open
  EXPECT_EQ(boss.alerts, (std::vector<std::pair<int, int>>{{7, 0}}));
  EXPECT_TRUE(scene.alerts.empty());
  alerts()->doAction(1, 1);
  EXPECT_EQ(scene.alerts, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(alerts()->openDialogs(), 0u);
}

// Dialogs with one tag form a queue. The first answer, button 0, goes to `a`, the second, button
// 1, goes to `b`, and the third finds nothing.
TEST_F(DialogTest, AnAnswerIsTakenOutOnceAndSameTagsGoInOpeningOrder) {
  AnswerRecorder a, b;
  single(2, a);
  single(2, b);
  alerts()->doAction(2, 0);
  alerts()->doAction(2, 1);
  alerts()->doAction(2, 0);  // no third dialog of tag 2
  EXPECT_EQ(a.alerts, (std::vector<std::pair<int, int>>{{2, 0}}));
  EXPECT_EQ(b.alerts, (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(DialogTest, AWithdrawnDialogAbsorbsItsAnswer) {
  AnswerRecorder boss, scene;
  single(0, boss);
  // The entry keeps its place but no longer calls its owner. If it were deleted, the answer to the
  // first dialog would go to `scene`, whose dialog has the same tag 0 and is still waiting.
  alerts()->removeTarget(&boss);  // the play ended before the answer
  single(0, scene);
  alerts()->doAction(0, 0);  // the boss's dialog
  EXPECT_TRUE(boss.alerts.empty());
  EXPECT_TRUE(scene.alerts.empty());
  alerts()->doAction(0, 0);
  EXPECT_EQ(scene.alerts.size(), 1u);
}

// An owner that opens its next dialog from inside the answer of the previous one.
class Chained : public pf::Object {
 public:
  // Runs inside doAction(), so the new dialog joins the list while the engine is still delivering
  // the old answer. Only tag 1 opens another, which ends the chain at two.
  void alertAction(int tag, int button) {
    answers.push_back(tag);
    if (tag == 1)
      AlertEngine::sharedInstance()->addSingleAlert("error", "again", "Ok", 2, this,
                                                    pf::sel(&Chained::alertAction));
  }
  std::vector<int> answers;
};

TEST_F(DialogTest, ADialogOpenedFromAnAnswerWaitsForItsOwnAnswer) {
  Chained c;
  alerts()->addSingleAlert("error", "first", "Ok", 1, &c, pf::sel(&Chained::alertAction));
  alerts()->doAction(1, 0);
  // One answer must give one call. If the dialog opened in between were taken by the same
  // doAction(), 2 would already be in the list here.
  EXPECT_EQ(c.answers, std::vector<int>{1});
  alerts()->doAction(2, 0);
  EXPECT_EQ(c.answers, (std::vector<int>{1, 2}));
}

}  // namespace
