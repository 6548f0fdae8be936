/*
 * Holds the state scenes pass to one another and runs the launch sequence when that state is
 * created. The launch reads the save through the hub, writes starting values on a new save, and
 * asks the server for its time until a launch has received it. An accepted answer goes through
 * takeServerTime, which sets the time, the device clock reading it is counted from, and the saved
 * copy. Later refreshes advance that time by the device clock without a request, and report to the
 * registered target.
 */
#include "data/razi_dode_data.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/save_data.h"
#include "data/selected_map_data.h"
#include "net/bramble.h"
#include "platform/base/log.h"
#include "platform/base/settings.h"
#include "platform/scene/labels.h"
#include "platform/scene/sprite.h"
#include "platform/sys/clock.h"

using nlohmann::json;

namespace {

// The position in the table below is the picture type minus 1, so rows can't be reordered without
// changing what a type shows.
struct LoadingImg {
  const char* file;
  int textKey;
};

// Loading picture types 1..15.
constexpr LoadingImg kLoadingImgs[] = {
    {"loadingimg_specialMap.png", kMyLocalKey_loadingSpecialImage},
    {"loadingimg_control1.png", kMyLocalKey_loadingThinLine},
    {"loadingimg_control2.png", kMyLocalKey_loadingCornerDraw},
    {"loadingimg_facebook1.png", kMyLocalKey_loadingFacebookScores},
    {"loadingimg_facebook2.png", kMyLocalKey_loadingInvite},
    {"loadingimg_facebook3.png", kMyLocalKey_loadingReceivedBrushes},
    {"loadingimg_item1.png", kMyLocalKey_loadingEasyAttack},
    {"loadingimg_item2.png", kMyLocalKey_loadingStartArea},
    {"loadingimg_item3.png", kMyLocalKey_loadingBlockStatus},
    {"loadingimg_item4.png", kMyLocalKey_loadingSpeedUp},
    {"loadingimg_item5.png", kMyLocalKey_loadingSilence},
    {"loadingimg_item6.png", kMyLocalKey_loadingSpeedDown},
    {"loadingimg_elementalPresentation1.png", kMyLocalKey_loadingProperty},
    {"loadingimg_elemental.png", kMyLocalKey_loadingPropertyWord},
    {"loadingimg_facebookLoginReward.png", kMyLocalKey_loadingLoginReward},
};
constexpr int kLoadingImgCount = static_cast<int>(std::size(kLoadingImgs));

// The integer "timestamp" of an "ok" reply, when it is a time at all (above 0).
bool serverSeconds(const json& reply, int64_t* out) {
  if (!reply.is_object()) return false;
  auto state = reply.find("state");
  if (state == reply.end() || !state->is_string() || state->get<std::string>() != "ok") return false;
  auto t = reply.find("timestamp");
  if (t == reply.end() || !t->is_number_integer()) return false;
  int64_t v = 0;
  // The JSON parser keeps a non-negative integer as unsigned. A value above the signed 64-bit
  // range is refused before the cast, which would turn it negative.
  if (t->is_number_unsigned()) {
    uint64_t u = t->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    v = static_cast<int64_t>(u);
  } else {
    v = t->get<int64_t>();
  }
  if (v <= 0) return false;
  *out = v;
  return true;
}

// Save key 18 keeps the decimal text of the 64-bit seconds, past the 32-bit range of the hub's
// integer accessors.
void storeSeconds(DataStorageHub* hub, int64_t t) {
  if (hub->saveData) hub->saveData->setKeyValue(hub->getKey(kDSH_Key_serverTime), std::to_string(t));
}

// Gives 0 without a store, and also when the saved text has no leading digits, since strtoll then
// returns 0.
int64_t storedSeconds(DataStorageHub* hub) {
  if (!hub->saveData) return 0;
  std::string text = hub->saveData->getValue(hub->getKey(kDSH_Key_serverTime), "");
  return std::strtoll(text.c_str(), nullptr, 10);
}

}  // namespace

// Holds a plain pointer back to the state, so it must not be called once the state is gone; the
// state's destructor withdraws it from the client first.
class RaziDodeData::FirstTimeReceiver : public pf::Object {
 public:
  explicit FirstTimeReceiver(RaziDodeData* owner) : owner_(owner) {}
  void onReply(json reply) const { owner_->brambleGetServerTime(std::move(reply)); }

 private:
  RaziDodeData* owner_;
};

namespace {
RaziDodeData* g_state = nullptr;
}

RaziDodeData* RaziDodeData::sharedInstance() {
  if (!g_state) {
    g_state = new RaziDodeData();
    // g_state is already set and the receiver exists before myInit runs: myInit may send the first
    // time request to that receiver, and a sharedInstance() call made meanwhile finds this object
    // instead of creating another.
    g_state->firstTimeReceiver_ = new FirstTimeReceiver(g_state);
    g_state->myInit();
  }
  return g_state;
}

void RaziDodeData::resetShared() {
  if (g_state) g_state->release();
  g_state = nullptr;
}

RaziDodeData::Links& RaziDodeData::links() {
  static Links links;
  return links;
}

RaziDodeData::~RaziDodeData() {
  // Replies still on their way must not reach a freed state.
  Bramble* client = Bramble::get();
  client->removeCommand(this);
  // The receiver is a second reply target, so it is withdrawn separately, and before its release,
  // or the client could call a freed object.
  client->removeCommand(firstTimeReceiver_);
  firstTimeReceiver_->release();
}

void RaziDodeData::myInit() {
  isPlayPaused = false;
  isServerTimeValid = false;
  showHardOpenNotice = false;
  isReturnToChapter = false;
  serverTime = -1;
  galleryOfferRank = -1;
  galleryChapter = galleryStage = nextScene = loadingImgType = 0;
  starLabel = goldLabel = nullptr;
  serverTimeTarget = nullptr;
  serverTimeSelector = nullptr;
  hub = DataStorageHub::sharedInstance();

  if (hub->getIntegerForKey(kDSH_Key_petCount) < 1) {
    hub->setIntegerForKey(kDSH_Key_openSlotCount, 1);
    hub->setIntegerForKey(kDSH_Key_petCount, 1);
    hub->setIntegerForKey(kDSH_Key_slotPetCode, 1, 0);
    hub->setIntegerForKey(kDSH_Key_lastSelectedPet, 1);
  }

  // Refused only for a bad key: the game then plays offline, and every command answers an error.
  if (!Bramble::get()->setup(kAppId, pf::settings::get(pf::settings::kSecretKey), kHostClass, kAppVersion))
    pf::log("RaziDodeData: no server client; playing offline");

  isNotFirstExecute = hub->getBoolForKey(kDSH_Key_notFirstExecute);
  bool firstRunDone = hub->saveData && hub->saveData->getValue(kFirstRunDoneName, "") == "true";
  auto initMusic = links().initMusicOnOff;
  // Two marks give three cases. With neither, the save is new and gets 1000 gold and 5 brushes.
  // With just the first-run mark, the stored values are applied but the time is still asked for.
  // With the not-first flag, the stored time is loaded too and no request is sent;
  // isServerTimeValid stays false, so that time isn't advanced by the clock yet.
  if (isNotFirstExecute || firstRunDone) {
    if (initMusic) initMusic(hub->getIntegerForKey(kDSH_Key_musicMode));
    brushCount = hub->getIntegerForKey(kDSH_Key_brushCount);
    brushTime = hub->getIntegerForKey(kDSH_Key_brushTime);
    if (isNotFirstExecute) serverTime = storedSeconds(hub);
  } else {
    // A new save: the first-run values, once. What the player earns before the server's first
    // answer must survive the next launch.
    if (initMusic) initMusic(0);
    hub->setIntegerForKey(kDSH_Key_musicMode, 0);
    hub->setIntegerForKey(kDSH_Key_savedStar, 1);
    hub->setIntegerForKey(kDSH_Key_savedGold, 1000);
    hub->setIntegerForKey(kDSH_Key_brushCount, 5);
    brushCount = 5;
    hub->setIntegerForKey(kDSH_Key_brushTime, -1);
    brushTime = -1;
    if (hub->saveData) hub->saveData->setKeyValue(kFirstRunDoneName, "true");
  }
  if (!isNotFirstExecute) getServerTime();
}

void RaziDodeData::setGold(int gold) {
  hub->setIntegerForKey(kDSH_Key_savedGold, gold);
  // The label is not owned: whoever frees it must clear the pointer first, or the next change of
  // gold writes to freed memory.
  if (goldLabel) goldLabel->setString(std::to_string(gold));
}

void RaziDodeData::setStar(int star) {
  hub->setIntegerForKey(kDSH_Key_savedStar, star);
  if (starLabel) starLabel->setString(std::to_string(star));
}

void RaziDodeData::setGameStart() {
  isClear = false;
  subCumberToggle = false;
  score = 0;
  percentage = 0;
  grade = 0;
  playTime = 0;
  startGold = hub->getIntegerForKey(kDSH_Key_savedGold);
  SelectedMapData* map = SelectedMapData::sharedInstance();
  int c = map->selectedChapter, s = map->selectedStage;
  isHardMode = c > 10;
  // Holds for stage 1 of chapters 1, 11 and so on, and for stage 5 of any chapter. A stored rank
  // of 2 or less then gives 3, a higher one -1.
  if ((c % 10 == 1 && s == 1) || s == 5)
    galleryOfferRank = hub->getIntegerForKey(kDSH_Key_stageRank, c, s) <= 2 ? 3 : -1;
}

void RaziDodeData::getServerTime() {
  Bramble::get()->command("timestamp", nullptr, firstTimeReceiver_, commandSel(&FirstTimeReceiver::onReply));
}

// The saved flag is set after an accepted answer alone, so a launch that got none leaves the next
// launch to ask again.
void RaziDodeData::brambleGetServerTime(json reply) {
  if (!takeServerTime(reply)) {
    serverTime = -1;
    return;
  }
  hub->setBoolForKey(kDSH_Key_notFirstExecute, true);
}

void RaziDodeData::refreshServerTime() {
  if (isServerTimeValid) {
    // With serverTime 1000, base 50 and now 80, the time becomes 1030 and the base 80. If the
    // clock then reads 20, nothing is added and counting goes on from 20. The advanced time stays
    // in memory; the save keeps the last one received.
    int64_t now = pf::clock().seconds();
    // A device clock set back gives no time at all rather than taking time away.
    serverTime += std::max<int64_t>(0, now - serverTimeBase);
    serverTimeBase = now;
    reportServerTime(serverTime != -1);
    return;
  }
  Bramble::get()->command("timestamp", nullptr, this, commandSel(&RaziDodeData::onRefreshReply));
}

void RaziDodeData::onRefreshReply(json reply) const {
  // The cast is valid because the state is created with new as a non-const object.
  const_cast<RaziDodeData*>(this)->brambleRefreshServerTime(std::move(reply));
}

void RaziDodeData::brambleRefreshServerTime(json reply) {
  if (!takeServerTime(reply)) {
    serverTime = -1;
    reportServerTime(false);
    return;
  }
  reportServerTime(serverTime != -1);
}

// A refused reply changes nothing here. On success the base is read together with the new time,
// because refreshServerTime adds the device seconds passed since that base.
bool RaziDodeData::takeServerTime(const json& reply) {
  int64_t t = 0;
  if (!serverSeconds(reply, &t)) {
    pf::log("RaziDodeData: the \"timestamp\" request gave no server time");
    return false;
  }
  serverTime = t;
  storeSeconds(hub, t);
  isServerTimeValid = true;
  serverTimeBase = pf::clock().seconds();
  return true;
}

void RaziDodeData::reportServerTime(bool known) {
  if (serverTimeTarget && serverTimeSelector) (serverTimeTarget->*serverTimeSelector)(known);
}

int RaziDodeData::getRandomImgType() {
  // Type 15 is the login reward picture, left out for a linked account. Without one it comes up
  // one time in five; otherwise types 1 to 14 are equally likely.
  if (links().isAccountLinked && links().isAccountLinked()) return static_cast<int>(lrand48() % 14 + 1);
  if (lrand48() % 5 == 0) return 15;
  return static_cast<int>(lrand48() % 14 + 1);
}

const char* RaziDodeData::loadingImgFile(int type) {
  return type >= 1 && type <= kLoadingImgCount ? kLoadingImgs[type - 1].file : nullptr;
}

int RaziDodeData::loadingImgTextKey(int type) {
  return type >= 1 && type <= kLoadingImgCount ? kLoadingImgs[type - 1].textKey : 0;
}

pf::Sprite* RaziDodeData::getLoadingImg() {
  int type = loadingImgType;
  if (type < 1 || type > kLoadingImgCount) type = getRandomImgType();
  // Cleared before the picture is created, so a requested type is used up even when creation fails
  // and the next call draws at random.
  loadingImgType = 0;
  pf::Sprite* picture = pf::Sprite::create(loadingImgFile(type));
  if (!picture) return nullptr;
  const std::string& hint = MyLocal::sharedInstance()->getLocalForKey(loadingImgTextKey(type));
  pf::TrueTypeLabel* label =
      pf::TrueTypeLabel::create(hint, getFont(), 14, {260, 300}, pf::HAlign::Left, pf::VAlign::Top);
  if (label) {
    label->setAnchor({0, 1});
    label->setPosition(30, 117);
    picture->addChild(label);
  }
  return picture;
}
