/*
 * Builds a small popup from a table row picked by item type and closes it through its OK button.
 * Creation looks up the row, adds the pictures and the sentence, then starts a short growing
 * animation during which OK does nothing. The layer takes each touch itself and passes it on to
 * the OK menu when that menu accepted its beginning.
 */
#include "front/item_enable_noti.h"

#include "app/audio_engine.h"
#include "data/my_local.h"
#include "data/razi_dode_data.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace {

struct ItemRow {
  int type;
  const char* picture;
  int nameKey;
};

// Rows are found by their type value, not by position: type 2 is row 0. A new item needs just a
// row here.
constexpr ItemRow kItems[] = {
    {2, "stagesetting_shop_item_bonusarea_enable.png", kMyLocalKey_itemStartArea},
    {3, "stagesetting_shop_item_immune_enable.png", kMyLocalKey_itemBlockStatus},
    {4, "stagesetting_shop_item_fast_enable.png", kMyLocalKey_itemSpeedUp},
    {5, "stagesetting_shop_item_silence_enable.png", kMyLocalKey_itemSilence},
    {6, "stagesetting_shop_item_slow_enable.png", kMyLocalKey_itemSpeedDown},
};

const ItemRow* rowOf(int type) {
  for (const ItemRow& r : kItems)
    if (r.type == type) return &r;
  return nullptr;
}

}  // namespace

const char* ItemEnableNoti::pictureOf(int type) {
  const ItemRow* r = rowOf(type);
  return r ? r->picture : nullptr;
}

int ItemEnableNoti::nameKeyOf(int type) {
  const ItemRow* r = rowOf(type);
  return r ? r->nameKey : 0;
}

// Word order depends on the language. For "en" no space is put before the name, so the lead must
// end with its own: "Use " and "Shield" give "Use Shield item." The three Romance codes add the
// space; other codes put the name first.
std::string ItemEnableNoti::sentence(const std::string& code, const std::string& name,
                                     const std::string& lead) {
  if (code == "en") return lead + name + " item.";
  if (code == "it" || code == "es" || code == "fr") return lead + " " + name + ".";
  return name + " " + lead;
}

ItemEnableNoti* ItemEnableNoti::create(int type, pf::Object* owner, pf::SelVoid callback) {
  return pf::made<ItemEnableNoti>(
      [&](ItemEnableNoti& n) { return n.init() && n.myInit(type, owner, callback); });
}

bool ItemEnableNoti::myInit(int type, pf::Object* owner, pf::SelVoid callback) {
  // Checked before anything is set up, so an unknown type makes creation fail.
  const ItemRow* item = rowOf(type);
  if (!item) return false;
  setTouchEnabled(true);
  okClaimed_ = false;
  callback_ = {owner, callback};
  if (pf::Sprite* c = pf::Sprite::create("ien_popup_case.png")) {
    c->setPosition(160, 215);
    addChild(c);
  }
  if (pf::Sprite* p = pf::Sprite::create(item->picture)) {
    p->setPosition(98, 227);
    addChild(p);
  }
  MyLocal* texts = MyLocal::sharedInstance();
  std::string text = sentence(texts->getLocalCode(), texts->getLocalForKey(item->nameKey),
                              texts->getLocalForKey(kMyLocalKey_canUseItem));
  if (pf::TrueTypeLabel* l = pf::TrueTypeLabel::create(text, RaziDodeData::getFont(), 13, {105, 70},
                                                       pf::HAlign::Left, pf::VAlign::Top)) {
    // With this anchor the position is the text's top left corner, so longer sentences grow
    // downwards from y 262.
    l->setAnchor({0, 1});
    l->setPosition(137, 262);
    addChild(l);
  }
  pf::ImageItem* ok = pf::ImageItem::create("ien_ok_normal.png", "ien_ok_selected.png", this,
                                            pf::sel(&ItemEnableNoti::menuAction));
  // Missing pictures are tolerated, but without OK the notice could not be closed by the player.
  if (!ok) return false;
  okMenu_ = pf::Menu::create(ok);
  okMenu_->setPosition(160, 157);
  addChild(okMenu_);
  // menuAction ignores taps while this is set. The sequence calls endPopAnimation once the 0.1 s
  // growth is over.
  isPopAnimating = true;
  setScale(0.1f);
  runAction(pf::Sequence::create({pf::ScaleTo::create(0.1f, 1.0f),
                                  pf::CallMember::create(this, pf::sel(&ItemEnableNoti::endPopAnimation))}));
  return true;
}

void ItemEnableNoti::menuAction(pf::Object*) {
  if (isPopAnimating) return;
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  callback_();
  startPopdownAnimation();
}

void ItemEnableNoti::removeSelf() {
  setTouchEnabled(false);
  removeFromParent(true);
}

void ItemEnableNoti::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

// Claims the touch even where it misses OK; okClaimed_ remembers whether the menu gets the rest of
// it.
bool ItemEnableNoti::touchBegan(pf::Touch& touch) {
  okClaimed_ = okMenu_ && okMenu_->touchBegan(touch);
  return true;
}

void ItemEnableNoti::touchMoved(pf::Touch& touch) {
  if (okClaimed_) okMenu_->touchMoved(touch);
}

void ItemEnableNoti::touchEnded(pf::Touch& touch) {
  if (okClaimed_) okMenu_->touchEnded(touch);
  okClaimed_ = false;
}

void ItemEnableNoti::touchCancelled(pf::Touch& touch) {
  if (okClaimed_) okMenu_->touchCancelled(touch);
  okClaimed_ = false;
}
