/*
 * Runs the world map scene: its small buttons, the pushed requests, and the panel with friends'
 * scores and received requests. init builds the nodes, starts on the stored requests and then logs
 * in or offers the login button. A successful login creates the message manager, whose ready call
 * builds the two lists and asks for their data. Pushed requests are handled one at a time, each
 * popup or server reply calling requestsProcess for the next. Replies come through callbacks that
 * name this object, so leaving the scene has to withdraw them.
 */
#include "stages/chapter_setting.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "front/gallery.h"
#include "front/loading.h"
#include "net/bramble.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "social/cpi_reward_layer.h"
#include "social/fb_connector.h"
#include "social/fb_delegator.h"
#include "social/fb_message_manager.h"
#include "social/gift_code_layer.h"
#include "social/house_ad_layer.h"
#include "social/moreapps_popup_layer.h"
#include "social/promo_reward.h"
#include "social/social_text.h"
#include "social/update_popup_layer.h"
#include "stages/new_chapter_selector.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"
#include "ui/touch_suction.h"

using nlohmann::json;

namespace {

constexpr const char* kClick = "sound_buttonClick_Low.m4a";
constexpr const char* kMusic = "sound_background.mp3";
constexpr pf::Color3B kPressed{166, 166, 166};
constexpr int kPopupZ = 9999;
// One below kPopupZ, so a popup is still drawn above the blocker.
constexpr int kBlockerZ = 9998;

// ---- layout

struct ButtonRow {
  int tag;
  const char* file;
  pf::Point at;
};

// The small buttons, in the order they are added.
constexpr ButtonRow kButtons[] = {
    {ChapterSetting::kRequests, "fb_reception.png", {130, 113}},
    {ChapterSetting::kSound, nullptr, {25, 65}},  // the picture of the sound mode
    {ChapterSetting::kMoreApps, "total_ui_more_app.png", {25, 25}},
    {ChapterSetting::kGiftCode, "giftcode_button.png", {247, 120}},
    {ChapterSetting::kGallery, "chapter_gallery_menu.png", {290, 120}},
};
// Sound modes 0 (music and effects), 1 (effects only) and 2 (silent).
constexpr const char* kSoundPictures[] = {"total_ui_sound_all.png", "total_ui_sound_effect.png",
                                          "total_ui_sound_off.png"};
constexpr ButtonRow kLoginButton = {ChapterSetting::kLogin, "facebook_login_button.png", {180, 50}};

constexpr const char* kSocialCase = "facebook_main_case.png";
constexpr pf::Point kSocialCaseAt{160, 0};
constexpr pf::Point kLoadingAt{100, 50};
constexpr const char* kErrorText = "Error, try again";
constexpr pf::Point kErrorAt{180, 35};
constexpr pf::Size kErrorBox{250, 200};
constexpr float kErrorSize = 8;

struct ListBox {
  float x, y, width, height;
};
// Both lists use this one box; toggleRequests shows one and hides the other.
constexpr ListBox kListBox{55, 4, 265, 88};

// ---- list cells

struct CellButton {
  t_ButtonCode code;
  const char* normal;
  const char* selected;
};
// A friend's first button, by whether the friend plays (has a score).
constexpr CellButton kInviteButton{ChapterSetting::kInvite, "fb_menu_invite_normal.png",
                                   "fb_menu_invite_selected.png"};
constexpr CellButton kWithButton{ChapterSetting::kWith, "fb_menu_with_normal.png",
                                 "fb_menu_with_selected.png"};
// The button that comes back once the friend's 24 hours are over.
constexpr CellButton kInviteAgain{ChapterSetting::kInvite, "fb_menu_invite.png", "fb_menu_invite.png"};
constexpr CellButton kWithAgain{ChapterSetting::kWith, "fb_menu_with.png", "fb_menu_with.png"};
constexpr CellButton kReceptionButton{ChapterSetting::kReception, "fb_menu_reception_normal.png",
                                      "fb_menu_reception_selected.png"};
constexpr pf::Point kFriendButtonAt{53, 66};
constexpr pf::Point kFriendButtonAgainAt{53, 60};
constexpr pf::Point kReceptionAt{53, 62};

const std::string& text(int key) {
  return MyLocal::sharedInstance()->getLocalForKey(key);
}

// The checked cast gives -1 for a null sender or one that is not a node.
int tagOf(pf::Object* sender) {
  auto* n = dynamic_cast<pf::Node*>(sender);
  return n ? n->tag() : -1;
}

void click() {
  AudioEngine::sharedInstance()->playEffect(kClick);
}

// Null when the picture cannot be made; imageButton then makes no button at all.
pf::Sprite* tinted(const std::string& file, bool pressed) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (s && pressed) s->setColor(kPressed);
  return s;
}

// An image button of one picture, its pressed image tinted.
pf::Menu* imageButton(const std::string& normal, const std::string& selected, int tag, pf::Object* target,
                      pf::SelObj fn) {
  pf::Sprite* a = tinted(normal, false);
  pf::Sprite* b = tinted(selected, true);
  if (!a || !b) return nullptr;
  pf::ImageItem* item = pf::ImageItem::withSprites(a, b, target, fn);
  if (!item) return nullptr;
  // The tag belongs to the item, not the menu, because the item is the sender whose tag the
  // handlers read.
  item->setTag(tag);
  return pf::Menu::create(item);
}

// No target is passed, so the answer goes nowhere and leaving the scene need not cancel it.
void writeLog(const char* log) {
  json params = {{"log", log}, {"category", "facebook"}};
  Bramble::get()->command("writelog", &params, nullptr, nullptr);
}

// Gives an empty text for a missing key, a value of another type or a parent that is not an
// object, so server data can be read without a throw.
std::string textOf(const json& o, const char* key) {
  if (!o.is_object()) return {};
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns a reference into o or to one shared null value. Calls can be nested, since null is not
// an object and gives null again. The result must not outlive o.
const json& memberOf(const json& o, const char* key) {
  static const json kNone;
  if (!o.is_object()) return kNone;
  auto it = o.find(key);
  return it != o.end() ? *it : kNone;
}

// A JSON integer within lo..hi.
bool intIn(const json& v, long long lo, long long hi, int* out) {
  // A number written as 3.0 is refused too, because the JSON library keeps it as a float.
  if (!v.is_number_integer()) return false;
  // An unsigned value above LLONG_MAX would turn negative when read as signed. It is lowered to
  // LLONG_MAX instead and so fails against any hi that fits an int.
  long long n = v.is_number_unsigned()
                    ? static_cast<long long>(std::min<unsigned long long>(
                          v.get<unsigned long long>(), static_cast<unsigned long long>(LLONG_MAX)))
                    : v.get<long long>();
  if (n < lo || n > hi) return false;
  *out = static_cast<int>(n);
  return true;
}

// Takes the result of a create call as it comes: a null label is left out and the cell is shown
// without it.
void addLabel(pf::Node* parent, pf::Node* label, pf::Point at) {
  if (!label) return;
  label->setPosition(at);
  parent->addChild(label, 1);
}

pf::Node* leftText(const std::string& s, float size) {
  pf::TrueTypeLabel* l = pf::TrueTypeLabel::create(s, RaziDodeData::getFont(), size, {0, 0}, pf::HAlign::Left,
                                                   pf::VAlign::Center);
  if (l) l->setAnchor({0, 0.5f});
  return l;
}

// The fixed child tag lets FBremoveButton find this menu again. buttonCode is set only once the
// menu exists, so it agrees with what is shown, and FBaddButton relies on it to avoid a second
// button. The press goes to the cell, which reports to the scene through the selector it was
// created with.
void addCellButton(NVTableViewCell* cell, const CellButton& b, pf::Point at) {
  pf::Menu* m = imageButton(b.normal, b.selected, b.code, cell, pf::sel(&NVTableViewCell::menuAction));
  if (!m) return;
  m->setPosition(at);
  cell->addChild(m, 2, ChapterSetting::kCellButtonTag);
  cell->buttonCode = b.code;
}

}  // namespace

// ---- building

pf::Scene* ChapterSetting::scene() {
  return pf::sceneWith<ChapterSetting>();
}

ChapterSetting* ChapterSetting::create() {
  return pf::createWith<ChapterSetting>();
}

bool ChapterSetting::init() {
  if (!Layer::init()) return false;
  firstLoginPending_ = false;
  setBackKeyEnabled(true);
  showingRequests_ = false;
  accepting_ = true;

  addChild(TempAd::create(), TempAd::kZOrder, TempAd::kZOrder);
  map_ = NewChapterSelector::create(this, this);
  if (!map_) return false;
  // Hands the map menuDisable as its leave callback, which shuts off the buttons and the pending
  // replies.
  map_->leaveTarget = this;
  map_->leaveSelector = pf::sel(&ChapterSetting::menuDisable);
  addChild(map_);
  socialCase_ = pf::Sprite::create(kSocialCase);
  if (socialCase_) {
    socialCase_->setAnchor({0.5f, 0});
    socialCase_->setPosition(kSocialCaseAt);
    addChild(socialCase_);
  }
  addMenus();
  // new leaves one reference here and addChild takes another, so the release below hands the node
  // to the scene. After a failed myInit the same release destroys it.
  loading_ = new StartLoading;
  if (loading_->myInit()) {
    loading_->setPosition(kLoadingAt);
    addChild(loading_);
    loading_->release();
  } else {
    loading_->release();
    loading_ = nullptr;
  }

  // The requests the title kept.
  json& stored = RaziDodeData::sharedInstance()->requestsReply;
  if (!stored.empty()) {
    const json& list = memberOf(stored, "list");
    if (list.is_array() && !list.empty()) {
      // A working copy: forget() shortens the stored list while pushedIndex_ walks this one, so no
      // entry is passed over. Entries not yet reached stay stored when the scene is left.
      pushed_ = list;
      pushedIndex_ = 0;
      requestsProcess();
    } else {
      if (!list.is_array()) pf::log("ChapterSetting: the stored requests have no list");
      // An empty object makes the next init skip this block.
      stored = json::object();
    }
  }

  // Must come after the map is built, because FBBeforeLogined hands it the message manager. A live
  // login goes straight to the panel, a lapsed one is renewed without asking, and otherwise the
  // player gets the button.
  FBConnector* fb = FBConnector::get();
  if (fb->isUsed()) {
    if (fb->isLogin())
      FBBeforeLogined();
    else
      fb->login(this, fbSel(&ChapterSetting::FBLogined));  // silent: no first-login reward
  } else {
    addLoginButton();
  }

  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

pf::Menu* ChapterSetting::addButton(int tag, const std::string& file, pf::Point at) {
  pf::Menu* m = imageButton(file, file, tag, this, pf::sel(&ChapterSetting::menuAction));
  if (!m) return nullptr;
  m->setPosition(at);
  addChild(m);
  return m;
}

void ChapterSetting::addMenus() {
  for (const ButtonRow& row : kButtons) {
    if (row.tag == kSound) {
      // The row has no picture; showSoundButton picks one by mode and takes only the place from
      // the row.
      showSoundButton();
      continue;
    }
    pf::Menu* m = addButton(row.tag, row.file, row.at);
    switch (row.tag) {
      case kRequests:
        requestsButton_ = m;
        // Hidden until FBgetMessages has at least one request to show.
        if (m) m->setVisible(false);
        break;
      case kMoreApps:
        moreAppsButton_ = m;
        break;
      case kGiftCode:
        giftCodeButton_ = m;
        break;
      case kGallery:
        galleryButton_ = m;
        break;
      default:
        break;
    }
  }
}

void ChapterSetting::showSoundButton() {
  // The button is replaced because its picture is fixed when it is made. The clamp keeps the mode
  // a valid index into the three pictures.
  if (soundButton_) soundButton_->removeFromParent();
  int mode = std::clamp(AudioEngine::sharedInstance()->getMusicMode(), 0, 2);
  for (const ButtonRow& row : kButtons)
    if (row.tag == kSound) soundButton_ = addButton(kSound, kSoundPictures[mode], row.at);
}

void ChapterSetting::addLoginButton() {
  loginButton_ = addButton(kLoginButton.tag, kLoginButton.file, kLoginButton.at);
  errorText_ = pf::TrueTypeLabel::create(kErrorText, RaziDodeData::getFont(), kErrorSize, kErrorBox,
                                         pf::HAlign::Center, pf::VAlign::Center);
  if (errorText_) {
    errorText_->setPosition(kErrorAt);
    // FBLogined shows it when a login fails.
    errorText_->setVisible(false);
    addChild(errorText_);
  }
}

ChapterSetting::~ChapterSetting() {
  // Covers the ways out that did not withdraw by themselves. Alerts are separate, as withdraw()
  // leaves them alone.
  withdraw();
  AlertEngine::sharedInstance()->removeTarget(this);
}

void ChapterSetting::withdraw() {
  // Cancels the answers that would call into this object. The manager is a command target of its
  // own and is removed separately.
  Bramble::get()->removeCommand(this);
  if (manager_) Bramble::get()->removeCommand(manager_);
  FBDelegator::getInstance()->removeTarget(this);
}

void ChapterSetting::onEnter() {
  Layer::onEnter();
  AudioEngine::sharedInstance()->playBackgroundMusic(kMusic);
  RaziDodeData* state = RaziDodeData::sharedInstance();
  if (state->showHardOpenNotice) {
    // Cleared before the alert is raised, so entering the scene again does not repeat the notice.
    state->showHardOpenNotice = false;
    AlertEngine::sharedInstance()->addSingleAlert("open", text(kMyLocalKey_hardChapterOpened), "Ok",
                                                  kAlertHardOpened, this,
                                                  static_cast<AlertSelector>(&ChapterSetting::alertAction));
  }
}

void ChapterSetting::onBackKey() {
  AlertEngine::sharedInstance()->addDoubleAlert("Exit", text(kMyLocalKey_exitGame), "Ok", "Cancel",
                                                kAlertExit, this,
                                                static_cast<AlertSelector>(&ChapterSetting::alertAction));
}

// ---- menus

namespace {

struct MenuRow {
  int tag;
  void (ChapterSetting::*act)();
};

}  // namespace

void ChapterSetting::menuAction(pf::Object* sender) {
  // False once the scene is being left, so a further press cannot start a second change of scene.
  if (!accepting_) return;
  // A new button needs a row here as well as in kButtons; a tag without a row does nothing.
  static constexpr MenuRow kMenu[] = {
      {kRequests, &ChapterSetting::toggleRequests}, {kSound, &ChapterSetting::nextSoundMode},
      {kMoreApps, &ChapterSetting::openMoreApps},   {kLogin, &ChapterSetting::pressLogin},
      {kGallery, &ChapterSetting::openGallery},     {kGiftCode, &ChapterSetting::openGiftCode},
  };
  int tag = tagOf(sender);
  for (const MenuRow& row : kMenu)
    if (row.tag == tag) (this->*row.act)();
}

void ChapterSetting::toggleRequests() {
  click();
  showingRequests_ = !showingRequests_;
  if (requestsList_) requestsList_->setVisible(showingRequests_);
  if (friendsList_) friendsList_->setVisible(!showingRequests_);
  // With no cells left, for example after the last request was accepted, this press goes back to
  // the friends and takes the button away.
  if ((!requestsList_ || requestsList_->cells().empty()) && requestsButton_)
    requestsButton_->setVisible(false);
}

void ChapterSetting::nextSoundMode() {
  // The mode changes first, because showSoundButton reads it back to choose the picture.
  AudioEngine::sharedInstance()->cycleMusicMode();  // applied and stored under the sound key
  showSoundButton();
  click();  // heard only while effects are on
}

void ChapterSetting::openMoreApps() {
  click();
  if (MoreappsPopupLayer* l = MoreappsPopupLayer::create()) addChild(l, kPopupZ);
}

void ChapterSetting::pressLogin() {
  click();
  // Off while the login runs, so it cannot be pressed twice; FBLogined turns it on again after a
  // failure.
  if (loginButton_) loginButton_->setEnabled(false);
  // Only a login begun with this button can earn the reward, and only until the flag is stored.
  // The login that init starts leaves firstLoginPending_ false.
  if (!DataStorageHub::sharedInstance()->getBoolForKey(kDSH_Key_firstLoginDone)) firstLoginPending_ = true;
  FBLogin();
}

void ChapterSetting::openGallery() {
  click();
  // Built before anything is withdrawn, so if it fails the map goes on with its buttons and
  // replies intact.
  pf::Scene* gallery = Gallery::scene();
  if (!gallery) {
    pf::log("ChapterSetting: the gallery cannot be built");
    return;
  }
  accepting_ = false;
  withdraw();
  pf::Director::shared()->replaceScene(gallery);
}

void ChapterSetting::openGiftCode() {
  click();
  if (auto* l = pf::made<GiftCodeLayer>([](GiftCodeLayer& g) { return g.init() && g.myInit(); }))
    addChild(l, kPopupZ);
}

void ChapterSetting::menuDisable() {
  accepting_ = false;
  withdraw();
}

void ChapterSetting::alertAction(int tag, int button) {
  // Button 0 of the exit dialog is Ok. The notice about the hard chapters also answers here and
  // needs nothing done.
  if (tag != kAlertExit || button != 0) return;
  if (map_) map_->removeDelegator();
  withdraw();
  pf::Director::shared()->end();
}

// ---- pushed requests

void ChapterSetting::forget(const json& entry) {
  json& stored = RaziDodeData::sharedInstance()->requestsReply;
  if (!stored.is_object()) return;
  auto list = stored.find("list");
  if (list == stored.end() || !list->is_array()) return;
  // Compared by content, because the entry comes from the working copy. Of two equal entries one
  // is erased now and the other at its own turn.
  auto it = std::find(list->begin(), list->end(), entry);
  if (it != list->end()) list->erase(it);
}

// Goes through pushed_ until an entry shows a popup or sends a command, which then calls back here
// for the next. Skipped entries are forgotten on the way: with an unknown category followed by a
// house ad, one call drops the first and stops at the second.
void ChapterSetting::requestsProcess() {
  // Cleared at once, so a late remove reply cannot move the queue on again.
  waitingRemove_ = false;
  while (true) {
    if (pushedIndex_ >= static_cast<int>(pushed_.size())) {
      // A needed update never gets this far: its notice stays open without calling back, so its
      // stored entry survives.
      RaziDodeData::sharedInstance()->requestsReply = json::object();
      return;
    }
    // The index moves on before the entry is shown, so the callback of its popup finds the next
    // one.
    current_ = pushed_[static_cast<std::size_t>(pushedIndex_++)];
    if (showRequest(current_)) return;  // its popup or the server's answer goes on
    forget(current_);
  }
}

// True means that a popup or a reply will call requestsProcess later and the queue must wait; such
// a path decides itself whether the entry stays stored. False lets the caller forget the entry and
// go on.
bool ChapterSetting::showRequest(const json& entry) {
  auto skipped = [&](const char* why) {
    pf::log("ChapterSetting: pushed request skipped: %s", why);
    return false;
  };
  std::string category = textOf(entry, "category");
  const json& userdata = memberOf(entry, "userdata");
  RaziDodeData* state = RaziDodeData::sharedInstance();

  if (category == "cpievent") {
    // The gold cap is applied inside rewardAmount; install rewards must also keep to
    // kMaxInstallReward.
    std::optional<int> amount = social::rewardAmount("gold", memberOf(userdata, "reward"));
    if (!amount || *amount > kMaxInstallReward) return skipped("an install reward out of range");
    const json& sender = memberOf(entry, "sender");
    if (!memberOf(sender, "name").is_string()) return skipped("an install reward without its app's name");
    // Made before paying: if it cannot be built, nothing is credited and the entry is dropped as
    // skipped.
    CpiRewardLayer* popup = CpiRewardLayer::create(textOf(sender, "name"), std::to_string(*amount), this,
                                                   pf::sel(&ChapterSetting::getCpiReward));
    if (!popup) return skipped("the reward popup cannot be built");
    // Paid and dropped in one step, before it is announced: once, however the scene is left.
    long long gold =
        static_cast<long long>(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_savedGold)) +
        *amount;
    {
      DataStorageHub::Batch batch(DataStorageHub::sharedInstance());
      // The sum was taken in 64 bits, so a nearly full balance stops at INT_MAX instead of
      // overflowing.
      state->setGold(static_cast<int>(std::min<long long>(gold, INT_MAX)));
      forget(entry);
    }
    addChild(popup, 0);
    return true;
  }
  if (category == "housead") {
    std::string image = textOf(userdata, "image");
    std::string store = textOf(userdata, "storeid");
    if (image.empty()) return skipped("a house ad without its picture");
    if (!MoreappsPopupLayer::isStoreId(store))
      return skipped("a house ad whose store id is not a package id");
    HouseAdLayer* ad = HouseAdLayer::create(image, store, this, pf::sel(&ChapterSetting::requestsProcess));
    if (!ad) return skipped("the house ad cannot be built");
    // Forgotten before it is shown, so leaving the scene with the ad open does not bring it back.
    forget(entry);
    addChild(ad, kPopupZ);
    return true;
  }
  if (category == "update") {
    int need = 0, version = 0;
    if (!intIn(memberOf(userdata, "need"), 0, kMaxAppVersion, &need) ||
        !intIn(memberOf(userdata, "version"), 0, kMaxAppVersion, &version))
      return skipped("an update notice whose versions are not plausible");
    int app = Bramble::get()->getAppVersion();
    // The stronger notice wins. With need 5 and version 7, app 4 gets "needUpdate", app 6
    // "newVersion" and app 7 neither.
    const char* mode = app < need ? "needUpdate" : app < version ? "newVersion" : nullptr;
    if (mode) {
      UpdatePopupLayer* notice =
          UpdatePopupLayer::create(mode, this, pf::sel(&ChapterSetting::requestsProcess));
      if (!notice) return skipped("the update notice cannot be built");
      // A needed update stays stored: the game stays locked until it is installed.
      if (app >= need) forget(entry);
      addChild(notice, 0);
      return true;
    }
    // The app is recent enough, so the request is removed on the server too. Without a usable id
    // the entry is only dropped here.
    int rid = 0;
    if (!intIn(memberOf(entry, "rid"), 0, INT_MAX, &rid)) return skipped("a request without a valid id");
    forget(entry);
    // Set before the command goes out, so that even an immediate reply finds it.
    waitingRemove_ = true;
    json params = {{"rid", rid}};
    Bramble::get()->command("removerequest", &params, this,
                            commandSel(&ChapterSetting::resultRemoveRequestUpdate));
    return true;
  }
  return skipped("an unknown category");
}

void ChapterSetting::getCpiReward() {
  requestsProcess();  // the reward was paid when it was shown
}

void ChapterSetting::resultRemoveRequestUpdate(json) const {
  // The reply arrives in a const method, but moving the queue on changes members; the scene itself
  // is not a const object, so the cast is allowed.
  const_cast<ChapterSetting*>(this)->takeRemoveReply();
}

// A failed removal moves on as well, or the remaining requests would wait in vain. The flag lets
// only the first reply through.
void ChapterSetting::takeRemoveReply() {
  if (waitingRemove_) requestsProcess();  // whatever the reply says
}

// ---- social panel: login

void ChapterSetting::FBLogin() {
  setLoading(true);
  FBConnector::get()->login(this, fbSel(&ChapterSetting::FBLogined));
}

void ChapterSetting::FBLogined(json answer) {
  if (!FBDelegator::succeeded(answer)) {
    // Both are null when init started the login itself, since the button and its text were never
    // added.
    if (errorText_) errorText_->setVisible(true);
    if (loginButton_) loginButton_->setEnabled(true);
    return;
  }
  if (firstLoginPending_) {
    firstLoginPending_ = false;
    // If the popup cannot be made, neither flag nor brushes are stored, so the reward can still be
    // earned later.
    if (CpiRewardLayer* popup = CpiRewardLayer::create("facebook", std::to_string(kFirstLoginBrushes), this,
                                                       pf::sel(&ChapterSetting::firstFacebookLogin))) {
      // The flag and the brushes are stored together, before the reward is announced.
      {
        DataStorageHub::Batch batch(DataStorageHub::sharedInstance());
        DataStorageHub::sharedInstance()->setBoolForKey(kDSH_Key_firstLoginDone, true);
        addBrushes(kFirstLoginBrushes, true);
      }
      addChild(popup, 0);
    }
    writeLog("login");
  }
  // Set before the panel is built, because the friend cells compare against it to leave the
  // player's own row without a button.
  FBConnector::get()->loginUserID = textOf(memberOf(answer, "user"), "id");
  FBBeforeLogined();
}

void ChapterSetting::firstFacebookLogin() {}  // the brushes were stored when the reward was shown

void ChapterSetting::FBBeforeLogined() {
  if (loginButton_) loginButton_->removeFromParent();
  loginButton_ = nullptr;
  if (errorText_) errorText_->removeFromParent();
  errorText_ = nullptr;
  // A repeated login reply keeps the manager that is there.
  if (manager_) return;
  // The three callbacks give a friend's button back, take it away after a message, and report that
  // the lists can be loaded.
  manager_ = FBMessageManager::create(this, static_cast<FBMFriendSelector>(&ChapterSetting::FBaddButton),
                                      static_cast<FBMFriendSelector>(&ChapterSetting::FBremoveButton),
                                      static_cast<FBMReadySelector>(&ChapterSetting::FBManagerLoaded));
  if (!manager_) return;
  addChild(manager_);
  map_->messageManager = manager_;
}

// ---- social panel: the lists

void ChapterSetting::FBManagerLoaded() {
  if (!friendsList_) {
    friendsList_ = NVTableView::create(kListBox.x, kListBox.y, kListBox.width, kListBox.height, this,
                                       static_cast<NVCellFactory>(&ChapterSetting::FBTableCell));
    if (friendsList_) addChild(friendsList_);
  }
  if (!requestsList_) {
    requestsList_ = NVTableView::create(kListBox.x, kListBox.y, kListBox.width, kListBox.height, this,
                                        static_cast<NVCellFactory>(&ChapterSetting::FBMessageTableCell));
    if (requestsList_) {
      // Matches showingRequests_, which init sets to false.
      requestsList_->setVisible(false);
      addChild(requestsList_);
    }
  }
  FBConnector::get()->getScores(this, fbSel(&ChapterSetting::FBgetScores));
  FBConnector::get()->getRequests(this, fbSel(&ChapterSetting::FBgetMessages));
  setLoading(true);
}

void ChapterSetting::FBgetScores(json list) {
  // Entries are filtered before they are stored, so FBTableCell can count on a valid id and a
  // score that fits an int.
  json kept = json::array();
  if (list.is_array())
    for (json& e : list) {
      const json& user = memberOf(e, "user");
      int score = 0;
      // Negative scores pass: they mark a friend who does not play yet and lead to the invite
      // button.
      if (!social::isValidId(textOf(user, "id")) || !intIn(memberOf(e, "score"), INT_MIN, INT_MAX, &score)) {
        pf::log("ChapterSetting: a friend's score without a valid id or score is left out");
        continue;
      }
      // The move empties what user refers to, so user must not be read after this.
      kept.push_back(std::move(e));
    }
  // scores_ is filled before loadTable, since the cells are built from it. An empty reply leaves
  // the table as it was.
  if (!kept.empty() && friendsList_) {
    scores_ = std::move(kept);
    friendsList_->loadTable(static_cast<int>(scores_.size()));
  }
  setLoading(false);
}

void ChapterSetting::FBgetMessages(json list) {
  json kept = json::array();
  if (list.is_array())
    for (json& e : list) {
      // The first id later goes to removeRequests and the second to getProfileSprite.
      if (!social::isValidId(textOf(e, "id")) || !social::isValidId(textOf(memberOf(e, "from"), "id"))) {
        pf::log("ChapterSetting: a received request without valid ids is left out");
        continue;
      }
      kept.push_back(std::move(e));
    }
  // An empty reply changes nothing here; after an accepted request the list has already been
  // reset.
  if (!kept.empty() && requestsList_) {
    requests_ = std::move(kept);
    requestsList_->loadTable(static_cast<int>(requests_.size()));
    if (requestsButton_) requestsButton_->setVisible(true);
  }
  setLoading(false);
}

// The pointer leads into scores_ and is good only until the next FBgetScores replaces it.
const json* ChapterSetting::scoreEntry(const std::string& friendId) const {
  for (const json& e : scores_)
    if (textOf(memberOf(e, "user"), "id") == friendId) return &e;
  return nullptr;
}

NVTableViewCell* ChapterSetting::friendCell(const std::string& friendId) const {
  if (!friendsList_) return nullptr;
  for (NVTableViewCell* c : friendsList_->cells())
    if (c->cellText == friendId) return c;
  return nullptr;
}

NVTableViewCell* ChapterSetting::FBTableCell(pf::Node* tagNode) {
  // The table passes the row number as the tag of a node; no node, or a row past the data, gives
  // no cell.
  int index = tagNode ? tagNode->tag() : -1;
  if (index < 0 || index >= static_cast<int>(scores_.size())) return nullptr;
  const json& entry = scores_[static_cast<std::size_t>(index)];
  const json& user = memberOf(entry, "user");
  std::string id = textOf(user, "id");
  // get<int> would throw on a value that is not a number; FBgetScores has let none in.
  int score = memberOf(entry, "score").get<int>();
  NVTableViewCell* cell = NVTableViewCell::create(
      this, static_cast<NVCellTapSelector>(&ChapterSetting::FBMenuAction), "facebook_user_data_case.png");
  if (!cell) return nullptr;
  cell->cellText = id;
  addLabel(cell, FBConnector::get()->getProfileSprite(id, 25, 25), {20, 66});
  addLabel(cell, pf::BitmapLabel::create(std::to_string(index + 1), "small_yellow_font.fnt"), {7, 78});
  addLabel(cell, leftText(textOf(user, "name"), 10), {7, 44});
  // The result screen posts stars times 100000 plus points.
  int stars = score < 1 ? 0 : score / 100000, points = score < 1 ? 0 : score % 100000;
  // A score of 1234567 shows as 12 stars and 34567 points; zero and negative scores show 0 and 0.
  addLabel(cell, pf::BitmapLabel::create(std::to_string(stars), "small_yellow_font.fnt"), {45, 29});
  addLabel(cell, pf::BitmapLabel::create(std::to_string(points), "etc_font.fnt"), {45, 12});
  cell->buttonCode = kNoButton;
  if (id == FBConnector::get()->loginUserID) return cell;
  // A friend in the manager's history has been messaged and stays without a button until
  // FBaddButton restores it.
  bool messaged = false;
  if (manager_)
    for (const auto& h : manager_->historyArray())
      if (h->friendID == id) messaged = true;
  // Only a negative score offers the invite; 0 already counts as playing.
  if (!messaged) addCellButton(cell, score < 0 ? kInviteButton : kWithButton, kFriendButtonAt);
  return cell;
}

NVTableViewCell* ChapterSetting::FBMessageTableCell(pf::Node* tagNode) {
  int index = tagNode ? tagNode->tag() : -1;
  if (index < 0 || index >= static_cast<int>(requests_.size())) return nullptr;
  const json& entry = requests_[static_cast<std::size_t>(index)];
  const json& from = memberOf(entry, "from");
  NVTableViewCell* cell = NVTableViewCell::create(
      this, static_cast<NVCellTapSelector>(&ChapterSetting::FBMessageAction), "facebook_message_case.png");
  if (!cell) return nullptr;
  // The id of the request here, where FBTableCell keeps the friend's.
  cell->cellText = textOf(entry, "id");
  addLabel(cell, FBConnector::get()->getProfileSprite(textOf(from, "id"), 25, 25), {20, 66});
  addLabel(cell, pf::BitmapLabel::create(std::to_string(index + 1), "small_yellow_font.fnt"), {7, 78});
  addLabel(cell, leftText(textOf(from, "name"), 10), {7, 40});
  // The first ten characters hold the date when the time begins with year, month and day; a
  // shorter text is shown whole.
  addLabel(cell, leftText(textOf(entry, "created_time").substr(0, 10), 8), {38, 19});
  addCellButton(cell, kReceptionButton, kReceptionAt);
  return cell;
}

// ---- social panel: sending and accepting

void ChapterSetting::FBMenuAction(const std::string& friendId, t_ButtonCode code) {
  click();
  if (!social::isValidId(friendId)) {
    pf::log("ChapterSetting: not a friend id; nothing sent");
    return;
  }
  FBConnector* fb = FBConnector::get();
  if (code == kInvite) {
    writeLog("invite");
    if (lrand48() % 10 == 0) {
      fb->sendInvite(friendId, "Tindrel", text(kMyLocalKey_playNow), "", "", this,
                     fbSel(&ChapterSetting::FBSendedMessage));
      return;
    }
    // Falls into the branch below, which writes its own log entry, so such a press logs both
    // "invite" and "with".
    code = kWith;  // nine times in ten a brush request instead
  }
  if (code == kWith) {
    writeLog("with");
    fb->sendRequest(friendId, social::fillName(text(kMyLocalKey_brushSent), fb->userName()), "with", this,
                    fbSel(&ChapterSetting::FBSendedMessage));
  }
}

void ChapterSetting::FBSendedMessage(json answer) {
  if (!FBDelegator::succeeded(answer)) return;
  std::string friendId = textOf(answer, "id");
  if (!social::isValidId(friendId) || !manager_) {
    pf::log("ChapterSetting: a sent message without a valid friend id is not recorded");
    return;
  }
  // The brush for a sent message comes by way of the manager: addHistory calls FBremoveButton,
  // which takes the button away, lifts the blocker and adds one brush.
  addBlocker();
  manager_->addHistory(friendId);  // calls FBremoveButton back at once
  removeBlocker();                 // in case it was not recorded
}

void ChapterSetting::FBremoveButton(const std::string& friendId) {
  if (NVTableViewCell* cell = friendCell(friendId)) {
    cell->removeChildByTag(kCellButtonTag);
    cell->buttonCode = kNoButton;
  }
  removeBlocker();
  // Added even when no cell shows the friend, since the message was sent all the same.
  addBrushes(1, false);
}

void ChapterSetting::FBaddButton(const std::string& friendId) {
  if (friendId == FBConnector::get()->loginUserID) return;
  NVTableViewCell* cell = friendCell(friendId);
  const json* entry = scoreEntry(friendId);
  // A cell that still has its button gets no second one, and without a score entry the kind of
  // button could not be chosen.
  if (!cell || !entry || cell->buttonCode != kNoButton) return;
  int score = memberOf(*entry, "score").get<int>();
  addCellButton(cell, score < 0 ? kInviteAgain : kWithAgain, kFriendButtonAgainAt);
}

void ChapterSetting::FBMessageAction(const std::string& requestId, t_ButtonCode code) {
  if (code != kReception) return;
  if (!social::isValidId(requestId)) {
    pf::log("ChapterSetting: not a request id; nothing accepted");
    return;
  }
  // Put up before the call, so that the answer, however soon it comes, finds it and takes it down.
  addBlocker();
  if (FBConnector::get()->removeRequests(requestId, this, fbSel(&ChapterSetting::FBEndMessageAction)) == 0)
    removeBlocker();  // the host cannot answer
}

void ChapterSetting::FBEndMessageAction(json answer) {
  if (FBDelegator::succeeded(answer)) {
    // The whole list is fetched again, because cells find their entries by row number and those
    // shift when one request goes.
    if (requestsList_) requestsList_->reset();
    requests_ = json::array();
    setLoading(true);
    FBConnector::get()->getRequests(this, fbSel(&ChapterSetting::FBgetMessages));
    addBrushes(1, false);
  }
  // Done after a failure too, or the scene would stay blocked.
  removeBlocker();
}

// ---- helpers

void ChapterSetting::addBrushes(int count, bool fillTimer) {
  RaziDodeData* state = RaziDodeData::sharedInstance();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  // Keeps count and timer in one batch. FBLogined calls this inside a batch of its own, so batches
  // are nested here.
  DataStorageHub::Batch batch(hub);
  state->brushCount += count;
  hub->setIntegerForKey(kDSH_Key_brushCount, state->brushCount);
  // Without fillTimer the timer changes only from 5 brushes up: 3 + 1 = 4 leaves it alone, 4 + 1 =
  // 5 sets it to -1.
  if (fillTimer || state->brushCount >= 5) {
    state->brushTime = -1;
    hub->setIntegerForKey(kDSH_Key_brushTime, -1);
  }
}

void ChapterSetting::setLoading(bool shown) {
  if (loading_) loading_->setVisible(shown);
}

void ChapterSetting::addBlocker() {
  // One blocker at a time, so a single removeBlocker() undoes any number of calls and a further
  // one does nothing.
  if (blocker_) return;
  blocker_ = TouchSuction::create();
  if (blocker_) addChild(blocker_, kBlockerZ);
}

void ChapterSetting::removeBlocker() {
  if (blocker_) blocker_->removeSelf();
  blocker_ = nullptr;
}
