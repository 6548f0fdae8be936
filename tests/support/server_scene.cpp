/*
 * Lets a menu scene run against a test host and a server client. The provide methods register what
 * the activity answers, startClient sets the client up, and pump steps frames until an awaited
 * condition holds. Recorded host calls come back as plain strings to compare, while the key
 * helpers read and write the shared data hub.
 */
#include "tests/support/server_scene.h"

#include "app/jni_tasker.h"
#include "data/data_storage_hub.h"
#include "data/razi_dode_data.h"
#include "net/bramble.h"
#include "platform/base/settings.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "platform/sys/threads.h"

namespace {

std::string text(const pf::HostValue& v) {
  // Integers are written in decimal; a value of another kind gives its string field.
  return v.kind == pf::HostValue::Int ? std::to_string(v.i) : v.s;
}

DataStorageHub* hub() {
  return DataStorageHub::sharedInstance();
}

}  // namespace

void ServerSceneTest::provideActivity(std::initializer_list<const char*> plainMethods) {
  for (const char* m : plainMethods) tp.host().provide(kActivity, m, "()V");
  tp.host().provide(kActivity, "addSingleDialog",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  tp.host().provide(kActivity, "addDoubleDialog",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");
  // The tasker is bound only after the activity's plain and dialog methods are registered.
  JNITasker::getInstance()->setJNI(kActivity);
  tp.director().setContentScaleFactor(2);
}

void ServerSceneTest::provideStore() {
  tp.host().provide(kActivity, "buyItem", "(Ljava/lang/String;I)V");
  // The lambda reads priceAnswer at each call, so a case can change the price after this
  // registration.
  tp.host().provide(kActivity, "getPrice", "(Ljava/lang/String;)Ljava/lang/String;",
                    [this](const std::vector<pf::HostValue>&) { return pf::HostValue::text(priceAnswer); });
}

bool ServerSceneTest::startClient() {
  return Bramble::get()->setup(RaziDodeData::kAppId, pf::settings::get(pf::settings::kSecretKey),
                               RaziDodeData::kHostClass, RaziDodeData::kAppVersion);
}

void ServerSceneTest::forgetSceneTargets() {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  // The shared state outlives a scene, so these would still point at an earlier scene's objects.
  state->starLabel = state->goldLabel = nullptr;
  state->serverTimeTarget = nullptr;
  state->serverTimeSelector = nullptr;
  state->openShopTarget = nullptr;
  state->openShopSelector = nullptr;
}

bool ServerSceneTest::pump(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // Checked before stepping, so a condition that already holds costs no frame. With the
    // defaults, giving up takes at least 15000 x 1 ms = 15 s of real time.
    if (done()) return true;
    tp.step();
    pf::sleepMs(pumpSleepMs);
  }
  // Catches a condition that the last frame fulfilled.
  return done();
}

bool ServerSceneTest::settle() {
  return pump([] { return Bramble::get()->pendingCount() == 0; });
}

std::vector<std::string> ServerSceneTest::hostCallsOf(const std::string& method) const {
  std::vector<std::string> out;
  for (const auto& c : const_cast<pf::TestPlatform&>(tp).host().callsOf(method)) {
    std::string line = method;
    for (const auto& a : c.args) line += "|" + text(a);
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> ServerSceneTest::dialogs() const {
  std::vector<std::string> out;
  // Grouped by method, not by time: a double dialog shown first is still listed after the single
  // ones.
  for (const char* m : {"addSingleDialog", "addDoubleDialog"})
    for (const std::string& line : hostCallsOf(m)) out.push_back(line);
  return out;
}

void ServerSceneTest::tapNode(pf::Node* n) {
  // The assertion returns from this helper only; the calling case goes on after the failure.
  ASSERT_NE(n, nullptr);
  pf::Size s = n->contentSize();
  tp.tap(n->toWorldSpace({s.width / 2, s.height / 2}));
}

std::string ServerSceneTest::fileOf(pf::Node* n) {
  auto* s = dynamic_cast<pf::Sprite*>(n);
  // A null node, a node of another class and a sprite without a texture all give the empty string.
  return s && s->texture() ? s->texture()->key() : std::string();
}

int ServerSceneTest::key(int k) {
  return hub()->getIntegerForKey(static_cast<t_DSH_Key>(k));
}

int ServerSceneTest::key(int k, int a) {
  return hub()->getIntegerForKey(static_cast<t_DSH_Key>(k), a);
}

int ServerSceneTest::key(int k, int a, int b) {
  return hub()->getIntegerForKey(static_cast<t_DSH_Key>(k), a, b);
}

void ServerSceneTest::setKey(int k, int value) {
  hub()->setIntegerForKey(static_cast<t_DSH_Key>(k), value);
}

void ServerSceneTest::setKey(int k, int a, int value) {
  hub()->setIntegerForKey(static_cast<t_DSH_Key>(k), a, value);
}

void ServerSceneTest::setKey(int k, int a, int b, int value) {
  hub()->setIntegerForKey(static_cast<t_DSH_Key>(k), a, b, value);
}

void ServerSceneTest::pets(const std::vector<int>& codes, int selected, int rows) {
  // Slots count from 1: codes {7, 9} go to slots 1 and 2 and the count becomes 2. Slots past the
  // list keep their earlier codes.
  for (std::size_t i = 0; i < codes.size(); ++i)
    setKey(kDSH_Key_slotPetCode, static_cast<int>(i) + 1, codes[i]);
  setKey(kDSH_Key_petCount, static_cast<int>(codes.size()));
  setKey(kDSH_Key_lastSelectedPet, selected);
  setKey(kDSH_Key_openSlotCount, rows);
}

std::vector<int> ServerSceneTest::petCodes(int count) {
  std::vector<int> out;
  for (int i = 1; i <= count; ++i) out.push_back(key(kDSH_Key_slotPetCode, i));
  return out;
}
