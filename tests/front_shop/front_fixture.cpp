#include "front_fixture.h"

#include "app/alert_engine.h"
#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "data/save_data.h"
#include "front/brush_time.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/sys/threads.h"

namespace {

constexpr const char* kActivity = "com.nuvoka.lib.QVActivityBase";
constexpr const char* kSingle = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kDouble =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

pf::TestPlatform::Options options() {
  pf::TestPlatform::Options o;
  o.clockFollowsFrames = false;  // the cases move the device clock themselves
  return o;
}

std::string text(const pf::HostValue& v) {
  return v.kind == pf::HostValue::Int ? std::to_string(v.i) : v.s;
}

}  // namespace

FrontTest::FrontTest() : tp(options()) {}

void FrontTest::SetUp() {
  server = std::make_unique<qvtest::GameServer>(pf::settings::get(pf::settings::kSecretKey));
  ASSERT_TRUE(server->start());
  server->setTime(kServerSeconds);
  pf::settings::set(pf::settings::kServerBase, server->base());
  pf::settings::set(pf::settings::kServerTimeout, "30");
  for (const char* m : {"setAD", "hideAdmob"}) tp.host().provide(kActivity, m, "()V");
  tp.host().provide(kActivity, "buyItem", "(Ljava/lang/String;I)V");
  tp.host().provide(kActivity, "getPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                    [this](const std::vector<pf::HostValue>&) { return pf::HostValue::text(priceAnswer); });
  tp.host().provide(kActivity, "addSingleDialog", kSingle);
  tp.host().provide(kActivity, "addDoubleDialog", kDouble);
  JNITasker::getInstance()->setJNI(kActivity);
  tp.director().setContentScaleFactor(2);

  RaziDodeData* state = RaziDodeData::sharedInstance();
  // The director is new: the client's completion pass must run on it.
  ASSERT_TRUE(Bramble::get()->setup(RaziDodeData::kAppId, pf::settings::get(pf::settings::kSecretKey),
                                    RaziDodeData::kHostClass, RaziDodeData::kAppVersion));
  settle();  // a first launch's own "timestamp"
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  hub->screenScale = 1;
  hub->letterboxOffset = {0, 0};
  state->starLabel = state->goldLabel = nullptr;
  state->serverTimeTarget = nullptr;
  state->serverTimeSelector = nullptr;
  state->openShopTarget = nullptr;
  serverTimeIs(1000);
  storedBrushes(5, -1);
  setKey(kDSH_Key_savedStar, 0);
  setKey(kDSH_Key_savedGold, 0);
  hub->setBoolForKey(kDSH_Key_isBoughtInfinityBrush, false);
  hub->setBoolForKey(kDSH_Key_isRemovedAd, false);
  for (int e = 0; e <= 6; ++e) setKey(kDSH_Key_elementLevelEmpty + e, 0);
  pets({0}, 1, 1);

  scene = pf::Scene::create();
  tp.director().runWithScene(scene);
  tp.step();
  tp.host().clearCalls();
}

void FrontTest::TearDown() {
  if (tp.director().runningScene()) tp.director().runningScene()->removeAllChildren();
  tp.step();
  server->release();
  settle();
  server->stop();
}

void FrontTest::serverTimeIs(long long seconds, bool valid) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->serverTime = seconds;
  state->isServerTimeValid = valid;
  state->serverTimeBase = tp.clock().seconds();
}

void FrontTest::storedBrushes(int count, int timer, long long timerAt) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  state->brushCount = count;
  state->brushTime = timer;
  setKey(kDSH_Key_brushCount, count);
  setKey(kDSH_Key_brushTime, timer);
  SaveData* save = DataStorageHub::sharedInstance()->saveData;
  save->setKeyValue(BrushTime::kTimerAtName, timerAt == -1 ? std::string() : std::to_string(timerAt));
}

int FrontTest::key(int k) {
  return DataStorageHub::sharedInstance()->getIntegerForKey(static_cast<t_DSH_Key>(k));
}

int FrontTest::key(int k, int a) {
  return DataStorageHub::sharedInstance()->getIntegerForKey(static_cast<t_DSH_Key>(k), a);
}

void FrontTest::setKey(int k, int value) {
  DataStorageHub::sharedInstance()->setIntegerForKey(static_cast<t_DSH_Key>(k), value);
}

void FrontTest::setKey(int k, int a, int value) {
  DataStorageHub::sharedInstance()->setIntegerForKey(static_cast<t_DSH_Key>(k), a, value);
}

void FrontTest::pets(const std::vector<int>& codes, int selected, int rows) {
  for (std::size_t i = 0; i < codes.size(); ++i)
    setKey(kDSH_Key_slotPetCode, static_cast<int>(i) + 1, codes[i]);
  setKey(kDSH_Key_petCount, static_cast<int>(codes.size()));
  setKey(kDSH_Key_lastSelectedPet, selected);
  setKey(kDSH_Key_openSlotCount, rows);
}

std::vector<int> FrontTest::petCodes(int count) {
  std::vector<int> out;
  for (int i = 1; i <= count; ++i) out.push_back(key(kDSH_Key_slotPetCode, i));
  return out;
}

bool FrontTest::pump(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    tp.step();
    pf::sleepMs(2);
  }
  return done();
}

bool FrontTest::settle() {
  return pump([] { return Bramble::get()->pendingCount() == 0; });
}

std::vector<std::string> FrontTest::hostCallsOf(const std::string& method) const {
  std::vector<std::string> out;
  for (const auto& c : const_cast<pf::TestPlatform&>(tp).host().callsOf(method)) {
    std::string line = method;
    for (const auto& a : c.args) line += "|" + text(a);
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> FrontTest::dialogs() const {
  std::vector<std::string> out;
  for (const char* m : {"addSingleDialog", "addDoubleDialog"})
    for (std::string line : hostCallsOf(m)) out.push_back(line);
  return out;
}

void FrontTest::tapNode(pf::Node* n) {
  ASSERT_NE(n, nullptr);
  pf::Size s = n->contentSize();
  pf::Point at = n->toWorldSpace({s.width / 2, s.height / 2});
  tp.tap(at);
}
