/*
 * Turns a server list into a sliding panel of app rows and runs its buttons. The list reply leads
 * to the panel, to a round of reward popups without one, or to the host's showMoreApps and the
 * layer's removal. The layer receives the touches and passes them to its menus by hand; an item's
 * tag then leads menuAction to the close, reward or row action. overlay_ is raised before a
 * request is sent and, while set, keeps the buttons from starting a second one. Rewards are
 * credited when their reply arrives, so the popup chain that follows changes no balance.
 */
#include "social/moreapps_popup_layer.h"

#include <regex>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "app/jni_tasker.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "net/bramble.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "social/cpi_reward_layer.h"
#include "social/moreapps_resource.h"
#include "social/promo_reward.h"
#include "social/social_text.h"
#include "ui/touch_suction.h"

using json = nlohmann::json;

namespace {

constexpr pf::Color3B kPressed{166, 166, 166};
// The panel's anchor is its left edge, so at x = -320 a panel up to 320 wide lies wholly left of
// the layer's origin, and at 0 it stands flush with it. Both points share y = 220, which keeps the
// slide horizontal.
constexpr pf::Point kHidden{-320, 220};
constexpr pf::Point kOnScreen{0, 220};

// Replies are untyped: a missing key, a null or a number gives an empty string instead of a json
// type error. value() throws on a json that is not an object, hence the first test.
std::string textOf(const json& o, const char* key) {
  if (!o.is_object()) return "";
  json v = o.value(key, json());
  return v.is_string() ? v.get<std::string>() : "";
}

// Gives null for a missing key or a non-object, so calls can be nested: with no "userdata", asking
// the result for "reward" gives null again.
json memberOf(const json& o, const char* key) {
  return o.is_object() ? o.value(key, json()) : json();
}

// A null or non-object reply counts as a failure, as does a "state" that is not the string "ok".
bool isOk(const json& reply) {
  return reply.is_object() && reply.value("state", json()) == "ok";
}

// The two states need separate sprites, as tinting the pressed one must not darken the normal one.
// The tag is what menuAction later reads; callers must expect null.
pf::Menu* pictureMenu(const char* file, int tag, pf::Object* target, pf::SelObj fn) {
  pf::Sprite* normal = pf::Sprite::create(file);
  pf::Sprite* pressed = pf::Sprite::create(file);
  if (!normal || !pressed) return nullptr;
  pressed->setColor(kPressed);
  pf::ImageItem* item = pf::ImageItem::withSprites(normal, pressed, target, fn);
  if (!item) return nullptr;
  item->setTag(tag);
  return pf::Menu::create(item);
}

pf::Sprite* goldImage(const std::string& reward, bool pressed) {
  pf::Sprite* s = pf::Sprite::create("reward_gold_button.png");
  if (!s) return nullptr;
  if (pressed) s->setColor(kPressed);
  // Without its label the button is still returned, just with no amount on it.
  if (pf::BitmapLabel* l = pf::BitmapLabel::create(reward, "small_yellow_font.fnt")) {
    pf::Size size = s->contentSize();
    l->setScale(0.9f);
    l->setPosition(size.width / 2 + 3, size.height / 2 - 13);
    s->addChild(l);
  }
  return s;
}

// A reward's amount as shown: a number, or its text when it is one.
std::string shownText(const json& v) {
  if (v.is_string()) return social::safeName(v.get<std::string>());
  // dump() writes the number as text, so 100 is shown as "100"; a null, a bool or an object shows
  // no amount.
  if (v.is_number()) return v.dump();
  return "";
}

}  // namespace

bool MoreappsPopupLayer::isStoreId(const std::string& id) {
  // At least two parts joined by dots, each starting with a letter: "com.maker.app" passes, while
  // "app", "com..app" and "com.1app" do not. regex_match must cover the whole string, so trailing
  // text fails too. The length test comes first and spares the regex long input.
  static const std::regex kPackage("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");
  return id.size() <= 255 && std::regex_match(id, kPackage);
}

MoreappsPopupLayer* MoreappsPopupLayer::create() {
  return pf::made<MoreappsPopupLayer>([](MoreappsPopupLayer& l) { return l.init() && l.myInit(); });
}

bool MoreappsPopupLayer::myInit() {
  setTouchEnabled(true);
  json params = {{"limit", kMaxApps}};
  addOverlay();
  Bramble::get()->command("getcpilist", &params, this, commandSel(&MoreappsPopupLayer::getCPIList));
  return true;
}

void MoreappsPopupLayer::onExit() {
  // Withdraws the layer as a target while it is still whole, so that a late reply or an alert's
  // button does not call a layer that has left the stage.
  Bramble::get()->removeCommand(this);
  AlertEngine::sharedInstance()->removeTarget(this);
  pf::Layer::onExit();
}

// The reply callbacks are const members although handling a reply changes the layer. The cast is
// well defined because the layer itself is not created const.
void MoreappsPopupLayer::getCPIList(json reply) const {
  const_cast<MoreappsPopupLayer*>(this)->takeList(reply);
}
void MoreappsPopupLayer::resultAddCPIEvent(json reply) const {
  const_cast<MoreappsPopupLayer*>(this)->takeAddEvent(reply);
}
void MoreappsPopupLayer::resultGetRequests(json reply) const {
  const_cast<MoreappsPopupLayer*>(this)->takeRequests(reply);
}

void MoreappsPopupLayer::takeList(const json& reply) {
  if (!isOk(reply)) {
    // The overlay stays up under the alert. The alert's button arrives as alertAction with tag 1,
    // which takes it down and closes the layer.
    errorDialog();
    return;
  }
  std::vector<json> entries;
  json list = memberOf(reply, "list");
  if (list.is_array()) {
    for (const json& e : list) {
      // The cap counts accepted entries, so skipped ones use up no row: seven entries of which two
      // have bad ids still fill five rows.
      if (static_cast<int>(entries.size()) == kMaxApps) break;
      if (!isStoreId(textOf(e, "store"))) {
        pf::logText("more apps: entry skipped, store id " + memberOf(e, "store").dump());
        continue;
      }
      entries.push_back(e);
    }
  }
  if (!entries.empty()) {
    buildPanel(entries);
    return;
  }
  // Reached only when no entry was accepted. The comparison is by type as well as value, so a JSON
  // true passes but 1, "true" or a missing member does not. The overlay from myInit is still up
  // and simply carries over into the next request.
  if (memberOf(reply, "reward") == true) {
    askRewards();  // without the panel
    return;
  }
  removeOverlay();
  JNITasker::getInstance()->callJava_simple("showMoreApps");
  closeEnd();
}

void MoreappsPopupLayer::buildPanel(const std::vector<json>& entries) {
  // Taps on the buttons are ignored until endShowMoreapps sets this after the slide.
  shown = false;
  panel_ = pf::Sprite::create("moreapps_case.png");
  if (!panel_) {
    removeOverlay();
    closeEnd();
    return;
  }
  panel_->setAnchor({0, 0.5f});
  panel_->setPosition(kHidden);
  addChild(panel_);
  rewardMenu_ = pictureMenu("moreapps_reward.png", 1, this, pf::sel(&MoreappsPopupLayer::menuAction));
  closeMenu_ = pictureMenu("moreapps_close.png", 0, this, pf::sel(&MoreappsPopupLayer::menuAction));
  if (rewardMenu_) {
    rewardMenu_->setPosition(220, 367);
    panel_->addChild(rewardMenu_);
  }
  if (closeMenu_) {
    closeMenu_->setPosition(270, 367);
    panel_->addChild(closeMenu_);
  }
  removeOverlay();
  int i = 0;
  for (const json& e : entries) {
    // Rows are 67 apart going down: row 0 is at 304, row 1 at 237 and row 4 at 36.
    float y = 304.f - 67.f * i;
    if (pf::Sprite* icon = MoreappsResource::sharedInstance()->getProfileSprite(textOf(e, "iconimg"))) {
      icon->setPosition(43, y + 10);
      panel_->addChild(icon);
    }
    if (pf::TrueTypeLabel* t =
            pf::TrueTypeLabel::create(social::safeName(textOf(e, "title")), RaziDodeData::getFont(), 18)) {
      t->setPosition(140, y + 25);
      panel_->addChild(t);
    }
    if (pf::TrueTypeLabel* d =
            pf::TrueTypeLabel::create(social::safeName(textOf(e, "descript")), RaziDodeData::getFont(), 15)) {
      d->setPosition(140, y);
      panel_->addChild(d);
    }
    std::string reward = shownText(memberOf(e, "reward"));
    pf::Sprite* normal = goldImage(reward, false);
    pf::Sprite* pressed = goldImage(reward, true);
    // Tags 0 and 1 belong to the close and reward buttons, so rows 0 to 4 get tags 2 to 6.
    int tag = i + 2;
    if (normal && pressed) {
      pf::ImageItem* item =
          pf::ImageItem::withSprites(normal, pressed, this, pf::sel(&MoreappsPopupLayer::menuAction));
      item->setTag(tag);
      if (pf::Menu* m = pf::Menu::create(item)) {
        m->setPosition(250, y + 10);
        panel_->addChild(m);
        rowMenus_.push_back(m);
      }
    }
    json id = memberOf(e, "id");
    // The id may come as text or as a number. A number 42 becomes "42"; text is taken with get, as
    // dump() would wrap it in quotes.
    apps_[tag] = {textOf(e, "store"),
                  id.is_string() ? id.get<std::string>() : (id.is_number() ? id.dump() : "")};
    ++i;
  }
  for (int k = i; k < kMaxApps; ++k) {
    if (pf::Sprite* soon = pf::Sprite::create("moreapps_comingsoon.png")) {
      // The same height as the icons' y + 10: after three entries the fillers for k = 3 and 4
      // stand at 113 and 46.
      soon->setPosition(140, 314.f - 67.f * k);
      panel_->addChild(soon);
    }
  }
  panel_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.5f, kOnScreen),
                            pf::CallMember::create(this, pf::sel(&MoreappsPopupLayer::endShowMoreapps))}));
}

void MoreappsPopupLayer::endShowMoreapps() {
  // A layer that has begun to close must not become tappable again.
  if (!closing_) shown = true;
}

// Needs panel_, which holds because the call comes from menuAction, and that passes only once
// shown was set at the end of the panel's slide. Clearing shown here also stops further taps
// during the slide out.
void MoreappsPopupLayer::closeMoreapps() {
  if (closing_) return;
  closing_ = true;
  shown = false;
  panel_->runAction(
      pf::Sequence::create({pf::MoveTo::create(0.5f, kHidden),
                            pf::CallMember::create(this, pf::sel(&MoreappsPopupLayer::closeEnd))}));
}

void MoreappsPopupLayer::closeEnd() {
  closing_ = true;
  shown = false;
  setTouchEnabled(false);
  Bramble::get()->removeCommand(this);
  // Must stay last: the parent's reference may be what keeps the layer alive. The callers, too,
  // touch no member after closeEnd.
  removeFromParent(true);
}

void MoreappsPopupLayer::menuAction(pf::Object* sender) {
  if (!shown || !sender) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  int tag = static_cast<pf::Node*>(sender)->tag();
  if (tag == 0) {
    closeMoreapps();
  } else if (tag == 1) {
    if (!overlay_) askRewards();
  } else if (apps_.count(tag)) {
    // Kept in a member because the alert's callback brings the alert's own tag, 2, and not the
    // row's.
    selectedTag = tag;
    AlertEngine::sharedInstance()->addSingleAlert(
        "Moreapps", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_moreAppsReward), "Ok", 2, this,
        pf::sel(&MoreappsPopupLayer::alertAction));
  }
}

// Tag 1 is the error alert and ends the layer whichever request failed; tag 2 is the note shown
// before an app's install is registered.
void MoreappsPopupLayer::alertAction(int tag, int) {
  if (tag == 1) {
    removeOverlay();
    JNITasker::getInstance()->callJava_simple("showMoreApps");
    closeEnd();
  } else if (tag == 2) {
    auto it = apps_.find(selectedTag);
    // The row's entry may be gone, or another request may be running, by the time the alert is
    // confirmed.
    if (it == apps_.end() || overlay_) return;
    addOverlay();
    json params = {{"aid", it->second.cpiID}};
    // Copied because takeAddEvent erases the row's entry before it opens the store.
    pendingStore = it->second.storeID;
    Bramble::get()->command("addcpievent", &params, this, commandSel(&MoreappsPopupLayer::resultAddCPIEvent));
  }
}

void MoreappsPopupLayer::takeAddEvent(const json& reply) {
  removeOverlay();
  if (!isOk(reply)) {
    errorDialog();
    return;
  }
  // Rows are tagged from 2 but stored from 0, so tag 4 looks up rowMenus_[2]. The range test also
  // covers a selectedTag of -1, which gives -3.
  int index = selectedTag - 2;
  if (index >= 0 && index < static_cast<int>(rowMenus_.size())) rowMenus_[index]->setVisible(false);
  apps_.erase(selectedTag);  // no second registration while the panel stays
  if (isStoreId(pendingStore)) JNITasker::getInstance()->callJava_openApp(pendingStore);
  pendingStore.clear();
}

void MoreappsPopupLayer::askRewards() {
  addOverlay();
  // The category asked for is also the one to be removed on the server, so takeRequests has to
  // credit what it gets before anything else.
  json params = {
      {"limit", 5}, {"category", json::array({"cpievent"})}, {"autoremove", json::array({"cpievent"})}};
  Bramble::get()->command("getrequests", &params, this, commandSel(&MoreappsPopupLayer::resultGetRequests));
}

void MoreappsPopupLayer::takeRequests(const json& reply) {
  removeOverlay();
  if (!isOk(reply)) {
    errorDialog();
    return;
  }
  requestList.clear();
  json list = memberOf(reply, "list");
  if (list.is_array()) {
    for (const json& e : list) {
      // The server has already dropped them: each is stored now, and the popups only announce.
      std::optional<int> amount = social::rewardAmount("gold", memberOf(memberOf(e, "userdata"), "reward"));
      // An entry without a usable amount is neither credited nor announced.
      if (!amount) continue;
      social::creditReward("gold", *amount);
      json shown = e;
      // Written as text because showNextReward reads it with textOf, which gives an empty string
      // for a number. The popup thus shows the amount that was credited.
      shown["userdata"]["reward"] = std::to_string(*amount);
      requestList.push_back(shown);
    }
  }
  showNextReward();
}

// Shows the front reward; the popup's confirmation runs getCpiReward, which drops it and comes
// back here until the list is empty. With a panel behind it, the round then just ends and the
// panel stays.
void MoreappsPopupLayer::showNextReward() {
  if (requestList.empty()) {
    // Nothing on screen: never an invisible touch trap. The close waits for the next frame, as
    // the last reward popup's touch is still being handled.
    if (!panel_)
      runAction(pf::Sequence::create(
          {pf::Delay::create(0), pf::CallMember::create(this, pf::sel(&MoreappsPopupLayer::closeEnd))}));
    return;
  }
  // This reference dangles once getCpiReward erases the front, so both texts are copied out before
  // the popup is made.
  const json& e = requestList.front();
  std::string name = textOf(memberOf(e, "sender"), "name");
  std::string amount = textOf(memberOf(e, "userdata"), "reward");
  CpiRewardLayer* r = CpiRewardLayer::create(name, amount, this, pf::sel(&MoreappsPopupLayer::getCpiReward));
  // A popup that cannot be made counts as confirmed. The gold is already credited, and the
  // recursion ends because each pass removes one entry.
  if (r)
    addChild(r);
  else
    getCpiReward();
}

void MoreappsPopupLayer::getCpiReward() {
  if (!requestList.empty()) requestList.erase(requestList.begin());
  showNextReward();
}

void MoreappsPopupLayer::errorDialog() {
  AlertEngine::sharedInstance()->addSingleAlert(
      "error", MyLocal::sharedInstance()->getLocalForKey(kMyLocalKey_canNotConnectedServer), "Ok", 1, this,
      pf::sel(&MoreappsPopupLayer::alertAction));
}

void MoreappsPopupLayer::addOverlay() {
  if (overlay_) return;
  overlay_ = TouchSuction::create();
  if (overlay_) addChild(overlay_);
}

// The pointer must be cleared as well, since menuAction and alertAction read it as the sign of a
// pending request.
void MoreappsPopupLayer::removeOverlay() {
  if (overlay_) overlay_->removeSelf();
  overlay_ = nullptr;
}

void MoreappsPopupLayer::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// Row 0 is reached as 2. A value of -1 gives i = -3 and so null, which is why the touch methods
// need no test for "no menu touched".
pf::Menu* MoreappsPopupLayer::menuAt(int touched) const {
  if (touched == 0) return closeMenu_;
  if (touched == 1) return rewardMenu_;
  int i = touched - 2;
  return i >= 0 && i < static_cast<int>(rowMenus_.size()) ? rowMenus_[i] : nullptr;
}

bool MoreappsPopupLayer::touchBegan(pf::Touch& touch) {
  touchedMenu = -1;
  for (int m = 0; m < 2 + static_cast<int>(rowMenus_.size()); ++m) {
    pf::Menu* menu = menuAt(m);
    // A row hidden after its install was registered no longer takes touches. The first menu to
    // accept wins, in the order close, reward, rows.
    if (menu && menu->isVisible() && menu->touchBegan(touch)) {
      touchedMenu = m;
      break;
    }
  }
  return true;
}

void MoreappsPopupLayer::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = menuAt(touchedMenu)) m->touchMoved(touch);
}

void MoreappsPopupLayer::touchEnded(pf::Touch& touch) {
  pf::Menu* m = menuAt(touchedMenu);
  // Cleared before the menu is told, because its touchEnded can run menuAction and change the
  // layer; the menu pointer was fetched beforehand.
  touchedMenu = -1;
  if (m) m->touchEnded(touch);
}

void MoreappsPopupLayer::touchCancelled(pf::Touch& touch) {
  pf::Menu* m = menuAt(touchedMenu);
  touchedMenu = -1;
  if (m) m->touchCancelled(touch);
}
