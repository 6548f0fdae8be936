// The real JNI boundary: an embedded JVM loads the game's shared library, a Java stand-in host
// answers dialogs, purchases and price queries from its own UI thread, and the answers reach the
// game on the rendering thread (here: the test's main thread, which steps the director).
#include <gtest/gtest.h>

#ifdef QV_NO_JVM

// Built in place of the real tests when QV_NO_JVM is defined, so the run reports a skip instead of
// silently having no JvmHost tests.
TEST(JvmHost, SkippedUnderSanitizers) {
  GTEST_SKIP() << "the JVM does not run under the sanitizers";
}

#else

#include <jni.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/alert_engine.h"
#include "app/in_app_delegator.h"
#include "app/jni_tasker.h"
#include "app/url_delegator.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "front/shop_layer.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/host/jni_host.h"
#include "platform/scene/menu.h"
#include "platform/storage/files.h"
#include "platform/storage/user_defaults.h"
#include "social/fb_connector.h"
#include "social/fb_jni_helper.h"
#include "tests/support/answer_recorder.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

// Slashed names are the form FindClass takes; the pf::HostRuntime calls further down use dotted
// names for the same classes.
constexpr const char* kActivity = "com/nuvoka/lib/QVActivityBase";
constexpr const char* kConnector = "com/nuvoka/lib/FBConnectorBase";

// One JVM per process (a process cannot create a second one); the library is loaded once.
struct Jvm {
  // Stays null when the JVM could not start; SetUp checks it before anything uses env.
  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;

  Jvm() {
    // The first option points into this string's buffer, so it must stay alive until
    // JNI_CreateJavaVM returns.
    std::string cp = std::string("-Djava.class.path=") + QV_HOST_JAR;
    JavaVMOption opts[] = {{const_cast<char*>(cp.c_str()), nullptr},
                           {const_cast<char*>("-Xcheck:jni"), nullptr},
                           {const_cast<char*>("-Xrs"), nullptr}};
    // The 3 is the number of entries in opts and must change with them. JNI_FALSE makes an
    // unrecognized option an error instead of letting it be ignored.
    JavaVMInitArgs args{JNI_VERSION_1_6, 3, opts, JNI_FALSE};
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
      vm = nullptr;
      return;
    }
    pf::setLogToStderr(false);
    callStatic(kActivity, "load", "(Ljava/lang/String;)V", text(QV_GAME_LIBRARY));
  }

  // Builds the string from UTF-16 because NewStringUTF expects modified UTF-8, which encodes
  // characters above U+FFFF differently. The result is a local reference, valid on this thread
  // only.
  jstring text(const std::string& s) {
    std::u16string u = pf::utf8ToUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
  }

  // A pending Java exception makes most further JNI calls illegal, so it is printed and cleared
  // here. The test is marked as failed but keeps running.
  void check(const char* what) {
    if (env->ExceptionCheck()) {
      env->ExceptionDescribe();
      env->ExceptionClear();
      ADD_FAILURE() << what << " threw";
    }
  }

  // The arguments travel as C varargs, so their types must match sig exactly: callers wrap numbers
  // in jint and cast a bare nullptr to jstring. A failed ASSERT leaves only this function; the
  // calling test goes on.
  template <class... A>
  void callStatic(const char* cls, const char* method, const char* sig, A... args) {
    jclass c = env->FindClass(cls);
    ASSERT_NE(c, nullptr) << cls;
    jmethodID m = env->GetStaticMethodID(c, method, sig);
    ASSERT_NE(m, nullptr) << method;
    env->CallStaticVoidMethod(c, m, args...);
    check(method);
    env->DeleteLocalRef(c);
  }

  // The field must be a static int of the activity class, since the looked-up id is used directly.
  void setStaticInt(const char* field, int value) {
    jclass c = env->FindClass(kActivity);
    env->SetStaticIntField(c, env->GetStaticFieldID(c, field, "I"), value);
    env->DeleteLocalRef(c);
  }

  // A null value clears the field. Once stored, the object is kept alive by the Java field itself,
  // whatever happens to the local reference passed in.
  void setStatic(const char* field, const char* sig, jobject value, const char* cls = kActivity) {
    jclass c = env->FindClass(cls);
    env->SetStaticObjectField(c, env->GetStaticFieldID(c, field, sig), value);
    env->DeleteLocalRef(c);
  }

  // The calls the stand-in host recorded, in order.
  std::vector<std::string> hostCalls(const char* cls = kActivity) {
    jclass c = env->FindClass(cls);
    auto arr = static_cast<jobjectArray>(
        env->CallStaticObjectMethod(c, env->GetStaticMethodID(c, "calls", "()[Ljava/lang/String;")));
    check("calls");
    std::vector<std::string> out;
    for (jsize i = 0; i < env->GetArrayLength(arr); ++i) {
      auto s = static_cast<jstring>(env->GetObjectArrayElement(arr, i));
      // Copies the UTF-16 units and converts them afterwards, so surrogate pairs come out as
      // proper UTF-8. Each element's local reference is dropped inside the loop to keep the
      // reference table small.
      std::u16string u(static_cast<size_t>(env->GetStringLength(s)), u'\0');
      env->GetStringRegion(s, 0, env->GetStringLength(s), reinterpret_cast<jchar*>(u.data()));
      out.push_back(pf::utf16ToUtf8(u));
      env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(arr);
    env->DeleteLocalRef(c);
    return out;
  }
};

Jvm& jvm() {
  // Created by the first test's SetUp and never deleted, so no destructor runs at process exit.
  // The env belongs to the thread that made this first call, which is why the tests use it from
  // the main thread only.
  static Jvm* j = new Jvm();
  return *j;
}

class JvmHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come first: callStatic below goes through env, which is unusable if the JVM did not
    // start.
    ASSERT_NE(jvm().vm, nullptr) << "no JVM";
    ASSERT_NE(dynamic_cast<pf::JniHost*>(&pf::host()), nullptr) << "JNI_OnLoad did not install the host";
    // The JVM and its recorded calls outlive each test, and many tests compare the whole list, so
    // leftovers from an earlier test would break them.
    jvm().callStatic(kActivity, "clearCalls", "()V");
    pf::clearLogRecords();
  }
  // The rendering thread's next frame runs what the host's answers posted.
  void frame() { pf::Director::shared()->stepFrame(); }
  // Answers the dialog that carries this tag with the given button index. The answer is only
  // posted; a frame() must follow before the target sees it.
  void press(int tag, int button) { jvm().callStatic(kActivity, "press", "(II)V", jint(tag), jint(button)); }
  void drain() { jvm().callStatic(kActivity, "drain", "()V"); }
};

TEST_F(JvmHostTest, OnLoadAnswersJni14AndFindsTheActivity) {
  // The library was already loaded by the Jvm constructor, so this is a repeated call; the host
  // must still answer the calls made after it.
  EXPECT_EQ(JNI_OnLoad(jvm().vm, nullptr), JNI_VERSION_1_4);
  EXPECT_TRUE(JNITasker::getInstance()->hasActivity());
  JNITasker::getInstance()->callJava_simple("setAD");
  JNITasker::getInstance()->callJava_openApp("com.nuvoka.Tindrel");
  EXPECT_EQ(jvm().hostCalls(), (std::vector<std::string>{"setAD", "openApp|com.nuvoka.Tindrel"}));
}

TEST_F(JvmHostTest, ExitDialogAnswerArrivesOnTheRenderingThread) {
  AnswerRecorder scene;
  ASSERT_TRUE(AlertEngine::sharedInstance()->addDoubleAlert("Exit", "Quit?", "Ok", "Cancel", 1, &scene,
                                                            pf::sel(&AnswerRecorder::alertAction)));
  // The last field is the tag given to addDoubleAlert. The same 1 is passed to press, and it comes
  // back as the first half of the recorded pair.
  EXPECT_EQ(jvm().hostCalls(), std::vector<std::string>{"addDoubleDialog|Exit|Quit?|Ok|Cancel|1"});
  press(1, 0);
  EXPECT_TRUE(scene.alerts.empty());  // posted, not yet run
  frame();
  EXPECT_EQ(scene.alerts, (std::vector<std::pair<int, int> >{{1, 0}}));
  EXPECT_TRUE(scene.onMainThread);
}

// Answers are routed by tag, not by which dialog came last: pressing 9 reaches boss while scene
// stays empty, and scene gets its own {1, 1} only after tag 1 is pressed.
TEST_F(JvmHostTest, TwoDialogsOpenTheFirstAnswered) {
  AnswerRecorder boss, scene;
  AlertEngine::sharedInstance()->addSingleAlert("error", "loop", "Ok", 9, &boss,
                                                pf::sel(&AnswerRecorder::alertAction));
  AlertEngine::sharedInstance()->addDoubleAlert("Exit", "Quit?", "Ok", "Cancel", 1, &scene,
                                                pf::sel(&AnswerRecorder::alertAction));
  press(9, 0);
  frame();
  EXPECT_EQ(boss.alerts, (std::vector<std::pair<int, int> >{{9, 0}}));
  EXPECT_TRUE(scene.alerts.empty());
  press(1, 1);
  frame();
  EXPECT_EQ(scene.alerts, (std::vector<std::pair<int, int> >{{1, 1}}));
}

TEST_F(JvmHostTest, PurchaseRoundTrip) {
  AnswerRecorder shop;
  // The returned key identifies the registered callback. It is sent along to the host, which hands
  // it back with the answer so that the right target is found.
  int key = JNITasker::getInstance()->callJava_buyItem("ruby10", &shop, pf::sel(&AnswerRecorder::bought));
  ASSERT_GT(key, 0);
  EXPECT_EQ(jvm().hostCalls(), std::vector<std::string>{"buyItem|ruby10|" + std::to_string(key)});
  drain();
  EXPECT_TRUE(shop.purchases.empty());
  frame();
  EXPECT_EQ(shop.purchases, (std::vector<std::pair<std::string, int> >{{"ruby10", 1}}));
  EXPECT_TRUE(shop.onMainThread);
  EXPECT_TRUE(pf::logContains("sendInAppData!!! ruby10"));
  // Delivering the answer also consumes the registration, so nothing is left waiting.
  EXPECT_EQ(InAppDelegator::sharedInstance()->pending(), 0u);
}

TEST_F(JvmHostTest, PurchaseDataIsNeverAFormat) {
  AnswerRecorder shop;
  // If this text were used as a format string anywhere on the way, the percent sequences would be
  // altered or read missing arguments; both the log and the callback must show them unchanged.
  JNITasker::getInstance()->callJava_buyItem("ruby%s%n%d", &shop, pf::sel(&AnswerRecorder::bought));
  drain();
  frame();
  EXPECT_TRUE(pf::logContains("sendInAppData!!! ruby%s%n%d"));
  ASSERT_EQ(shop.purchases.size(), 1u);
  EXPECT_EQ(shop.purchases[0].first, "ruby%s%n%d");
}

TEST_F(JvmHostTest, TheShopIsCreditedOnlyForTheStartedProductThatTheStoreReportsPaid) {
  // A writable array, because mkdtemp replaces the six X characters in place.
  char dir[] = "/tmp/qv-jni-shop-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  pf::Files::shared().setWritablePath(dir);
  pf::settings::set(pf::settings::kServerBase, "http://127.0.0.1:9");  // the purchase reports go nowhere
  pf::Director* director = pf::Director::shared();
  // The shop is added to runningScene() below, so a scene has to be running and stepped first.
  director->runWithScene(pf::Scene::create());
  frame();
  RaziDodeData::sharedInstance();  // its first launch writes the first-run values
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  // Set after the first-run values are written, so they cannot overwrite it. The counts in the
  // table start from this 4: one paid ruby10 adds ten and gives 14.
  hub->setIntegerForKey(kDSH_Key_savedStar, 4);
  ShopLayer* shop = ShopLayer::create(kShopCode_ruby, nullptr, nullptr, nullptr);
  ASSERT_NE(shop, nullptr);
  director->runningScene()->addChild(shop);
  for (int i = 0; i < 60; ++i) frame();  // the case slides in
  ASSERT_TRUE(shop->isAccepting());
  // Performs one full purchase of the first row. Clearing the calls first lets each case expect
  // exactly one recorded buyItem.
  auto buyFirstRow = [&] {
    jvm().callStatic(kActivity, "clearCalls", "()V");
    shop->menuAction(shop->rowMenu(0)->children().front());
    drain();
    frame();
  };
  // The cases run in order and share one balance: 4 becomes 14 when paid, stays 14 for the failure
  // and for the wrong product, then becomes 24 when ruby10 is paid again.
  struct Case {
    const char* name;
    const char* answered;  // null: the product asked for
    int value;
    int rubies;
  } cases[] = {
      {"paid", nullptr, 1, 14},
      {"failed", nullptr, 0, 14},
      {"another product", "ruby100", 1, 14},
      {"paid again", nullptr, 1, 24},
  };
  for (const Case& c : cases) {
    jvm().setStatic("purchaseData", "Ljava/lang/String;", c.answered ? jvm().text(c.answered) : nullptr);
    jvm().setStaticInt("purchaseValue", c.value);
    buyFirstRow();
    ASSERT_EQ(jvm().hostCalls().size(), 1u) << c.name;
    // rfind with position 0 is a starts-with test; the key after the last bar is left out of the
    // comparison.
    EXPECT_EQ(jvm().hostCalls()[0].rfind("buyItem|ruby10|", 0), 0u) << c.name;
    EXPECT_EQ(hub->getIntegerForKey(kDSH_Key_savedStar), c.rubies) << c.name;
    // The shop must be released after refused answers too, otherwise the next case's press would
    // be ignored.
    EXPECT_FALSE(shop->isWaitingForStore()) << c.name;
    EXPECT_TRUE(shop->isAccepting()) << c.name;
  }
  // These are static Java fields in a JVM shared by the whole process, so the defaults are put
  // back for the other purchase tests.
  jvm().setStatic("purchaseData", "Ljava/lang/String;", nullptr);
  jvm().setStaticInt("purchaseValue", 1);
  // Takes the shop out of the scene, then checks that none of the four purchases left a
  // registration behind.
  director->runningScene()->removeAllChildren();
  frame();
  EXPECT_EQ(InAppDelegator::sharedInstance()->pending(), 0u);
}

// The price comes back as the call's own return value, so no drain or frame is needed. An empty
// answer and a null one both turn into "0".
TEST_F(JvmHostTest, PriceQuery) {
  struct Case {
    const char* answer;  // null: the host answers null
    std::string expected;
  } cases[] = {
      {"{\"ruby10\":\"\u20a91,200\",\"ruby20\":\"\u20a92,500\"}",
       "{\"ruby10\":\"\u20a91,200\",\"ruby20\":\"\u20a92,500\"}"},
      {"", "0"},
      {nullptr, "0"},
  };
  for (const Case& c : cases) {
    jvm().setStatic("priceAnswer", "Ljava/lang/String;", c.answer ? jvm().text(c.answer) : nullptr);
    EXPECT_EQ(JNITasker::getInstance()->callJava_getPrice("ruby10/ruby20"), c.expected);
  }
  EXPECT_EQ(jvm().hostCalls().back(), "getPrice|ruby10/ruby20");
}

TEST_F(JvmHostTest, TextOutsideTheBasicPlaneCrossesIntact) {
  // The emoji lies above U+FFFF: four bytes in UTF-8, a surrogate pair in UTF-16. A conversion
  // through modified UTF-8 would give six bytes and fail the comparison.
  std::string id = "com.nuvoka.\xF0\x9F\x8E\xA8.\xED\x95\x9C";  // an emoji and a Hangul syllable
  JNITasker::getInstance()->callJava_openApp(id);
  EXPECT_EQ(jvm().hostCalls().back(), "openApp|" + id);
}

TEST_F(JvmHostTest, AMethodTheHostLacksRegistersNothing) {
  AnswerRecorder o;
  EXPECT_EQ(
      JNITasker::getInstance()->callJava_getDataFromURL("http://x", &o, pf::sel(&AnswerRecorder::urlData)),
      0);
  // The 0 above means no request was made. A registration left behind would keep pointing at o
  // after this test ends.
  EXPECT_EQ(URLDelegator::sharedInstance()->pending(), 0u);
  // The lookup needs the exact signature: buyItem exists, but not with a single string argument.
  EXPECT_FALSE(pf::host().has("com.nuvoka.lib.QVActivityBase", "buyItem", "(Ljava/lang/String;)V"));
  EXPECT_FALSE(pf::host().has("com.nuvoka.lib.NoSuchClass", "getActivity", "()Ljava/lang/Object;"));
  // An unknown class gives the reference 0 instead of a pending exception.
  EXPECT_EQ(pf::host().activity("com.nuvoka.lib.NoSuchClass"), 0u);
}

TEST_F(JvmHostTest, UrlAndConnectorPurchaseEntries) {
  AnswerRecorder o;
  int k1 = URLDelegator::sharedInstance()->addDeleSel(&o, pf::sel(&AnswerRecorder::urlData));
  int k2 = URLDelegator::sharedInstance()->addDeleSel(&o, pf::sel(&AnswerRecorder::urlData));
  int k3 = InAppDelegator::sharedInstance()->addDeleSel(&o, pf::sel(&AnswerRecorder::bought));
  // The second key is answered first, so the expected order "view", "page" shows that delivery
  // follows the answers and not the registrations.
  jvm().callStatic(kConnector, "sendWebViewData", "(Ljava/lang/String;I)V", jvm().text("view"), jint(k2));
  jvm().callStatic(kConnector, "sendDataFromURL", "(Ljava/lang/String;I)V", jvm().text("page"), jint(k1));
  // A second answer for k1, this time null, adds nothing to the recorded urls.
  jvm().callStatic(kConnector, "sendDataFromURL", "(Ljava/lang/String;I)V", static_cast<jstring>(nullptr),
                   jint(k1));
  // A null product name still reaches the callback, as an empty string with the value 0.
  jvm().callStatic(kConnector, "sendInAppData", "(Ljava/lang/String;II)V", static_cast<jstring>(nullptr),
                   jint(0), jint(k3));
  // These entries were called on the test's own thread, yet delivery still waits for the frame.
  EXPECT_TRUE(o.urls.empty());
  frame();
  EXPECT_EQ(o.urls, (std::vector<std::string>{"view", "page"}));
  EXPECT_EQ(o.purchases, (std::vector<std::pair<std::string, int> >{{"", 0}}));
  EXPECT_FALSE(pf::logContains("sendInAppData!!!"));  // the connector's entry does not log
}

TEST_F(JvmHostTest, WorkerThreadsAskTheConnector) {
  pf::HostRuntime& h = pf::host();
  std::string info;
  std::thread worker([&] {
    // A native thread has no JNI environment until it is attached, and it must detach again before
    // it ends.
    h.attachThread();
    pf::HostRef c = h.activity("com.nuvoka.lib.FBConnectorBase");
    info = h.call(c, "com.nuvoka.lib.FBConnectorBase", "getDeviceInfo", "()Ljava/lang/String;", {}).s;
    h.detachThread();
  });
  // Joining first makes it legal to read info here without a lock.
  worker.join();
  EXPECT_EQ(info, "stand-in|17");
  pf::HostRef c = h.activity("com.nuvoka.lib.FBConnectorBase");
  EXPECT_EQ(h.activity("com.nuvoka.lib.FBConnectorBase"), c);  // one global reference per object
}

// The Java exception becomes a None value and a log record. The getUDID call on the same reference
// shows that the host stays usable, which a pending exception would prevent.
TEST_F(JvmHostTest, AThrowingHostMethodAnswersNothingAndLeavesNoException) {
  pf::HostRuntime& h = pf::host();
  pf::HostRef c = h.activity("com.nuvoka.lib.FBConnectorBase");
  pf::HostValue v = h.call(c, "com.nuvoka.lib.FBConnectorBase", "brokenCall", "()Ljava/lang/String;", {});
  EXPECT_EQ(v.kind, pf::HostValue::None);
  EXPECT_FALSE(jvm().env->ExceptionCheck());
  EXPECT_TRUE(pf::logContains("broken on purpose"));
  EXPECT_EQ(h.call(c, "com.nuvoka.lib.FBConnectorBase", "getUDID", "()Ljava/lang/String;", {}).s,
            "stand-in-udid");
}

// The social network's answers come from the stand-in's own thread through the three entries.
struct SocialAnswers : pf::Object {
  std::vector<nlohmann::json> got;
  // Taken when the recorder is constructed, on the test thread that also steps the frames;
  // answer() compares against it.
  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = false;
  void answer(nlohmann::json j) {
    got.push_back(std::move(j));
    onMainThread = std::this_thread::get_id() == mainThread;
  }
  // Unregisters itself so the delegator keeps no pointer to a dead recorder, even when a failed
  // ASSERT ends the test before the answer arrives.
  ~SocialAnswers() override { FBDelegator::getInstance()->removeTarget(this); }
};

class JvmSocialTest : public JvmHostTest {
 protected:
  // The store is switched to memory and emptied before the connector is initialised, so an account
  // linked by one test is not seen by the next.
  void SetUp() override {
    JvmHostTest::SetUp();
    jvm().callStatic(kConnector, "clearCalls", "()V");
    pf::UserDefaultStore::shared().useMemory();
    pf::UserDefaultStore::shared().clear();
    FBJniHelper::getInstance()->setJNI();
    FBConnector::get()->myInit();
  }
  void drainSocial() { jvm().callStatic(kConnector, "drain", "()V"); }
  FBSelector sel() { return fbSel(&SocialAnswers::answer); }
};

TEST_F(JvmSocialTest, ALoginAnsweredFromTheHostsThreadLinksTheAccountOnTheRenderingThread) {
  SocialAnswers scene;
  int key = FBConnector::get()->login(&scene, sel());
  ASSERT_GT(key, 0);
  EXPECT_EQ(jvm().hostCalls(kConnector), std::vector<std::string>{"fb_login|" + std::to_string(key)});
  drainSocial();
  // The host has answered by now, but both the callback and the login state must wait for the
  // rendering thread's frame.
  EXPECT_TRUE(scene.got.empty());
  EXPECT_FALSE(FBConnector::get()->isLogin());
  frame();
  ASSERT_EQ(scene.got.size(), 1u);
  EXPECT_TRUE(scene.onMainThread);
  EXPECT_EQ(scene.got[0]["user"]["name"], "Ann");
  EXPECT_TRUE(FBConnector::get()->isLogin());
  EXPECT_EQ(pf::UserDefaultStore::shared().getString("FBuserID"), "1000777");
}

TEST_F(JvmSocialTest, AFailedLoginKeepsTheLinkedAccount) {
  // An account linked earlier; the error answer must neither replace nor erase it.
  pf::UserDefaultStore::shared().setString("FBuserID", "1000234");
  jvm().setStatic("loginAnswer", "Ljava/lang/String;", jvm().text("{\"error\":1}"), kConnector);
  SocialAnswers scene;
  FBConnector::get()->login(&scene, sel());
  drainSocial();
  frame();
  jvm().setStatic("loginAnswer", "Ljava/lang/String;",
                  jvm().text("{\"error\":0,\"user\":{\"id\":\"1000777\",\"name\":\"Ann\"}}"), kConnector);
  ASSERT_EQ(scene.got.size(), 1u);
  EXPECT_EQ(scene.got[0]["error"], 1);
  EXPECT_EQ(pf::UserDefaultStore::shared().getString("FBuserID"), "1000234");
  // A stored account id alone does not count as being logged in.
  EXPECT_FALSE(FBConnector::get()->isLogin());
}

TEST_F(JvmSocialTest, AStreamedScoreListAndARequestToAFriend) {
  pf::UserDefaultStore::shared().setString("FBuserID", "1000777");
  // This id and the stored user id above are the second and third fields of the recorded
  // fb_getscores call.
  FBConnector::get()->setup("205948516174823");
  jclass str = jvm().env->FindClass("java/lang/String");
  // Each element holds one entry of the score list. The target must still get a single answer, an
  // array of both entries in this order.
  jobjectArray pieces = jvm().env->NewObjectArray(2, str, nullptr);
  jvm().env->SetObjectArrayElement(pieces, 0,
                                   jvm().text(R"({"user":{"id":"1001","name":"Bo"},"score":300})"));
  jvm().env->SetObjectArrayElement(pieces, 1,
                                   jvm().text(R"({"user":{"id":"1002","name":"\ud55c"},"score":-1})"));
  jvm().setStatic("listPieces", "[Ljava/lang/String;", pieces, kConnector);
  SocialAnswers scene;
  int scores = FBConnector::get()->getScores(&scene, sel());
  std::string message = "\xED\x95\x9C has sent you a BRUSH. \xF0\x9F\x8E\xA8";
  int request = FBConnector::get()->sendRequest("1001", message, "with", &scene, sel());
  // One drain and one frame cover both requests; the score list arrives first because it was asked
  // for first.
  drainSocial();
  frame();
  std::vector<std::string> calls = jvm().hostCalls(kConnector);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], "fb_getscores|205948516174823|1000777|" + std::to_string(scores));
  EXPECT_EQ(calls[1], "fb_sendRequest|1001|" + message + "|with|" + std::to_string(request));
  ASSERT_EQ(scene.got.size(), 2u);
  EXPECT_EQ(scene.got[0], nlohmann::json::parse(R"([{"user":{"id":"1001","name":"Bo"},"score":300},
                                                    {"user":{"id":"1002","name":"\ud55c"},"score":-1}])"));
  EXPECT_EQ(scene.got[1], nlohmann::json({{"error", 0}, {"id", "1001"}}));
  // The pieces are collected in a buffer until the list is complete; none may remain after
  // delivery.
  EXPECT_EQ(FBDelegator::getInstance()->bufferedLists(), 0u);
  // Puts an empty list back, since the field is static and outlives this test.
  jvm().setStatic("listPieces", "[Ljava/lang/String;", jvm().env->NewObjectArray(0, str, nullptr),
                  kConnector);
}

}  // namespace

#endif
