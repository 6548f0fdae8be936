// View 2 of the stage info panel: the seven elements on a hexagon round the plain missile, their
// levels and unlock conditions, and the upgrade popup they open.
#include <algorithm>
#include <string>
#include <vector>

#include "data/data_storage_hub.h"
#include "front/upgrade_popup_layer.h"
#include "platform/actions/actions.h"
#include "platform/scene/menu.h"
#include "stages/stages_common.h"
#include "stages/viewing_info.h"

namespace {

constexpr pf::Point kCentre{160, 195};
constexpr int kMaxLevel = 9;

// Offsets are from kCentre, so code 2 at {0, 62.4} lands on (160, 257.4). The big flag only picks
// the larger lock picture.
struct Spot {
  int code;
  pf::Point offset;
  bool big;
};

// In the order the view adds them.
const Spot kSpots[] = {
    {0, {0, 0}, false},     {2, {0, 62.4f}, false}, {3, {-54, -37.2f}, false}, {1, {54, -37.2f}, false},
    {4, {54, 25.2f}, true}, {5, {0, -62.4f}, true}, {6, {-54, 25.2f}, true},
};

// The first ring: opened by the plain missile's level.
struct FirstRing {
  int code;
  int opensAt;  // E at which it opens; its condition shows at E = opensAt - 1 (fire: E <= 1)
  float arrow;
  const char* levelPicture;
};
const FirstRing kFirstRing[] = {
    {2, 2, 0, "elemental_condition_lv2.png"},
    {3, 3, -120, "elemental_condition_lv3.png"},
    {1, 4, -240, "elemental_condition_lv4.png"},
};

// The second ring: two first-ring elements at level 2 or more.
struct SecondRing {
  // decidedAt equals the later opensAt of the two parents: code 6 needs 2 (opens at 2) and 3
  // (opens at 3), hence 3. Keep it in step with kFirstRing.
  int code;
  int decidedAt;  // below this E a plain lock
  int first, second;
  float firstArrow, secondArrow;  // the arrow of a missing first, of a missing second
  // The same two angles as firstArrow and secondArrow; only the drawing order may differ.
  float bothArrows[2];
};
const SecondRing kSecondRing[] = {
    {4, 4, 1, 2, 0, -240, {-240, 0}},
    {5, 4, 3, 1, -240, -120, {-240, -120}},
    {6, 3, 2, 3, -120, 0, {-120, 0}},
};
// The lock view shows the level 2 picture by fixed name, so changing this number needs another
// picture there too.
constexpr int kNeeded = 2;

pf::Point at(const Spot& s) {
  return {kCentre.x + s.offset.x, kCentre.y + s.offset.y};
}

const Spot& spotOf(int code) {
  for (const Spot& s : kSpots)
    if (s.code == code) return s;
  return kSpots[0];
}

std::string conditionPicture(int code) {
  return "elemental_condition_" + ViewingInfo::elementWord(code) + ".png";
}

void addArrow(pf::Node* view, pf::Point p, float rotation) {
  // The anchor at the middle of the top edge makes the arrow turn about the lock's own position,
  // so one picture serves all directions.
  if (pf::Sprite* a = stages::addSprite(view, "elemental_lock_arrow.png", p, 2)) {
    a->setAnchor({0.5f, 1});
    a->setRotation(rotation);
  }
}

pf::Point plus(pf::Point p, float dx, float dy) {
  return {p.x + dx, p.y + dy};
}

}  // namespace

// Builds the rings inside out, because each ring's locks depend on levels the previous one
// recorded. An element that stays locked keeps level 0 and so counts as missing for the second
// ring.
void ViewingInfo::buildElemental(pf::Node* node) {
  viewOffset_ = kViewOffset_elemental;
  stages::addSprite(node, "stagesetting_elemental_case.png", {160, 205});
  addEdges(node);
  stages::addSprite(node, "stagesetting_element_backline.png", {160, 200});

  int levels[7] = {};
  levels[0] = elementLevel(0);
  int e = levels[0];
  auto addOpen = [&](int code) {
    const Spot& s = spotOf(code);
    int level =
        code == 0 ? e : hub_->getIntegerForKey(static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + code));
    // Recorded before the pictures load, so a missing file costs the button but not the second
    // ring's unlock check.
    levels[code] = level;
    std::string file = "stagesetting_elementselect_" + elementWord(code) + ".png";
    pf::Sprite* normal = pf::Sprite::create(file);
    pf::Sprite* selected = pf::Sprite::create(file);
    if (!normal || !selected) return;
    // An open element can still be at level 0: it is dimmed but pressable, and pressing turns it
    // black instead of grey.
    bool owned = code == 0 || level >= 1;
    if (!owned) normal->setColor({166, 166, 166});
    selected->setColor(owned ? pf::Color3B{166, 166, 166} : pf::Color3B{0, 0, 0});
    pf::ImageItem* item =
        pf::ImageItem::withSprites(normal, selected, this, pf::sel(&ViewingInfo::menuAction));
    if (!item) return;
    item->setTag(code + 3);
    pf::Menu* menu = pf::Menu::create(item);
    menu->setPosition(at(s));
    // Menus take even tags (2 to 14) and badges odd ones (1 to 13), so the two never clash under
    // the same node.
    node->addChild(menu, 1, 2 * (code + 1));
    if (LevelImg* badge = LevelImg::create(level)) {
      badge->setPosition(plus(at(s), -5, -15));
      node->addChild(badge, 2, 2 * code + 1);
    }
  };
  auto addLock = [&](int code) {
    const Spot& s = spotOf(code);
    stages::addSprite(node, s.big ? "elemental_big_lock.png" : "elemental_small_lock.png", at(s), 1);
    return at(s);
  };

  addOpen(0);
  for (const FirstRing& r : kFirstRing) {
    if (e >= r.opensAt) {
      addOpen(r.code);
      continue;
    }
    pf::Point p = addLock(r.code);
    // Only the next element to open shows its condition. At E = 2, code 3 shows it while code 1 is
    // a bare lock; code 2 also covers E = 0.
    bool condition = r.code == 2 ? e <= 1 : e == r.opensAt - 1;
    if (!condition) continue;
    addArrow(node, p, r.arrow);
    stages::addSprite(node, conditionPicture(0), plus(p, 0, 3), 2);
    stages::addSprite(node, r.levelPicture, plus(p, 0, -10), 2);
  }
  for (const SecondRing& r : kSecondRing) {
    // Below decidedAt both flags are set, but the loop leaves with a plain lock before using them.
    // With E = 4, element 1 at level 2 and element 2 at level 1, code 4 stays locked and only its
    // second parent is shown.
    bool firstMissing = e < r.decidedAt || levels[r.first] < kNeeded;
    bool secondMissing = e < r.decidedAt || levels[r.second] < kNeeded;
    if (e >= r.decidedAt && !firstMissing && !secondMissing) {
      addOpen(r.code);
      continue;
    }
    pf::Point p = addLock(r.code);
    if (e < r.decidedAt) continue;
    if (firstMissing && secondMissing) {
      for (float a : r.bothArrows) addArrow(node, p, a);
      stages::addSprite(node, conditionPicture(r.first), plus(p, -7, 3), 2);
      stages::addSprite(node, conditionPicture(r.second), plus(p, 7, 3), 2);
    } else {
      addArrow(node, p, firstMissing ? r.firstArrow : r.secondArrow);
      stages::addSprite(node, conditionPicture(firstMissing ? r.first : r.second), plus(p, 0, 3), 2);
    }
    stages::addSprite(node, "elemental_condition_lv2.png", plus(p, 0, -10), 2);
  }

  pf::Point h = at(spotOf(hintedElement(chapter_)));
  if (pf::Sprite* hint = stages::addSprite(node, "elemental_hint.png", plus(h, 0, 20), 2)) {
    // The bounce ends at the height where the hint was placed, so the loop repeats without a jump.
    hint->runAction(pf::RepeatForever::create(pf::Sequence::create(
        {pf::MoveTo::create(0.3f, plus(h, 0, 40)), pf::MoveTo::create(0.3f, plus(h, 0, 20))})));
  }
}

int ViewingInfo::hintedElement(int chapter) {
  static const int kHints[10] = {2, 2, 3, 3, 1, 1, 1, 1, 3, 3};
  // Hints repeat every ten chapters: 11 gives the same as 1. Adding 10 before the second remainder
  // keeps the index in range for zero or negative chapters, so 0 reads the last entry.
  return kHints[((chapter - 1) % 10 + 10) % 10];
}

void ViewingInfo::showPopup(int element) {
  UpgradePopupLayer* popup =
      UpgradePopupLayer::create(element, this, pf::sel(&ViewingInfo::popupBuySuccess),
                                pf::sel(&ViewingInfo::popupGoShop), pf::sel(&ViewingInfo::popupCloseAction));
  if (!popup) return;
  // Remembered for popupBuySuccess, which gets no argument. If the popup cannot be created,
  // neither this nor the owner's open callback is touched.
  popupElement_ = element;
  if (owner_ && popupOpen_) (owner_->*popupOpen_)();
  addChild(popup, 0);
}

// Raises the bought element by one level, up to kMaxLevel, and rebuilds both panels, since one
// level can open further locks.
void ViewingInfo::popupBuySuccess() {
  int e = popupElement_;
  selectedElement_ = e;
  // Relies on the level keys following each other in the enum in element code order, as
  // buildElemental does.
  t_DSH_Key key = static_cast<t_DSH_Key>(kDSH_Key_elementLevelEmpty + e);
  hub_->setIntegerForKey(key, std::min(hub_->getIntegerForKey(key) + 1, kMaxLevel));
  hub_->setIntegerForKey(kDSH_Key_lastSelectedElement, e);
  if (current_) current_->removeFromParent();
  if (right_) right_->removeFromParent();
  current_ = nullptr;
  initMain(kViewOffset_elemental);
  initRight();
  mode = 2;
  // Hidden only after the rebuild, because initMain and initRight supply the nodes; the old ones
  // are already removed.
  current_->setVisible(false);
  right_->setVisible(false);
}

void ViewingInfo::popupGoShop() {
  // The owner hears that the popup closed before the shop opens.
  if (owner_ && popupClose_) (owner_->*popupClose_)();
  goShop();
}

void ViewingInfo::popupCloseAction() {
  if (owner_ && popupClose_) (owner_->*popupClose_)();
}
