/*
 * Draws the chapter map from the saved progress and moves it sideways by finger.
 * NewChapterSelector builds one InnerMap, which works out a state for five LandMaps, and these
 * place the buttons from a fixed table. The land that holds the next chapter hands its arrow
 * sprite back through setArrow while the map is still being built, so the edge arrows are aimed
 * after the map is complete. A tapped button carries its chapter as a tag to menuAction, which
 * opens the popup. Touches shift the map's x directly or schedule one of three per-frame
 * movements, which hand over to one another at the ends and share flickSpeed and isMoving.
 */
#include "stages/new_chapter_selector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "net/bramble.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "social/fb_delegator.h"
#include "social/fb_message_manager.h"
#include "stages/chapter_popup.h"
#include "ui/point_to_arrow.h"

namespace {

constexpr const char* kClick = "sound_buttonClick_Low.m4a";
// Caps drags, coasting and spring back alike, so the map cannot jump far in one step.
constexpr float kMaxStep = 10;  // points per touch event or frame
constexpr pf::Color3B kPressed{166, 166, 166};

// One chapter button: where it sits on its land, its label and button picture, and the map x that
// brings it into view (keepsOffset: the map stays where it is).
struct ChapterButtonRow {
  int chapter;
  int land;
  pf::Point position;  // from the land picture's lower-left corner
  const char* label;
  int art;  // "chapter%d_menu.png"
  bool keepsOffset;
  float offset;
};

// Chapters c and c + 10 sit on the same land, and a land's four chapters are f, f + 1, f + 10 and
// f + 11 with f = 2 * land - 1. LandMap::myInit relies on this when it picks rows, so a new row
// must keep the pattern. The offsets lie between kRightEnd and kLeftEnd, so a jump to a chapter
// does not start a spring back.
constexpr ChapterButtonRow kChapterButtons[] = {
    {1, 1, {90, 160}, "1  1", 1, true, 0},         {2, 1, {205, 190}, "2  1", 1, false, -73},
    {11, 1, {70, 260}, "1  2", 11, true, 0},       {12, 1, {195, 50}, "2  2", 11, false, -63},
    {3, 2, {80, 180}, "3  1", 2, false, -186},     {4, 2, {180, 230}, "4  1", 2, false, -286},
    {13, 2, {190, 60}, "3  2", 12, false, -296},   {14, 2, {280, 150}, "4  2", 12, false, -386},
    {5, 3, {40, 240}, "5  1", 3, false, -498},     {6, 3, {300, 240}, "6  1", 3, false, -758},
    {15, 3, {70, 90}, "5  2", 13, false, -528},    {16, 3, {170, 180}, "6  2", 13, false, -628},
    {7, 4, {250, 220}, "7  1", 4, false, -988},    {8, 4, {320, 80}, "8  1", 4, false, -1058},
    {17, 4, {130, 100}, "7  2", 14, false, -868},  {18, 4, {340, 240}, "8  2", 14, false, -1078},
    {9, 5, {80, 180}, "9  1", 5, false, -1200},    {10, 5, {240, 160}, "10  1", 5, false, -1320},
    {19, 5, {150, 100}, "9  2", 15, false, -1270}, {20, 5, {170, 260}, "10  2", 15, false, -1290},
};

// The centres of lands 1 to 5 on the map.
constexpr pf::Point kLandCentres[] = {{160, 270}, {448, 270}, {785, 270}, {1108, 270}, {1445, 270}};

enum class Star { empty, half, full };

// The three stars under a chapter by its star total (a total above 14 shows the perfect picture).
struct StarRow {
  // Both bounds belong to the row. The rows must cover 0 to 14 without gap or overlap, because
  // addMenu draws the stars of each row that matches.
  int fromTotal, toTotal;
  Star left, middle, right;
};

constexpr StarRow kStars[] = {
    {0, 1, Star::empty, Star::empty, Star::empty}, {2, 4, Star::half, Star::empty, Star::empty},
    {5, 6, Star::full, Star::empty, Star::empty},  {7, 9, Star::full, Star::half, Star::empty},
    {10, 11, Star::full, Star::full, Star::empty}, {12, 14, Star::full, Star::full, Star::half},
};

const char* starFile(Star s) {
  switch (s) {
    case Star::half:
      return "chapter_rating_half_star.png";
    case Star::full:
      return "chapter_rating_full_star.png";
    default:
      return "chapter_rating_empty_star.png";
  }
}

// Returns null for a number outside 1 to 20, such as the 0 of a save without a last chapter, so
// callers must test the result.
const ChapterButtonRow* rowOf(int chapter) {
  for (const ChapterButtonRow& r : kChapterButtons)
    if (r.chapter == chapter) return &r;
  return nullptr;
}

// A pattern may hold one or two %d; with one, b is passed but ignored. Results longer than 63
// characters are cut off.
std::string format(const char* pattern, int a, int b = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

// The player's progress as the map reads it.
struct Progress {
  DataStorageHub* hub;
  int rank(int chapter, int stage) const { return hub->getIntegerForKey(kDSH_Key_stageRank, chapter, stage); }
  bool flag(int chapter) const { return hub->getBoolForKey(kDSH_Key_chapterOpened, chapter); }
  // Chapter 1 is open from the start without a stored flag.
  bool opened(int chapter) const { return chapter == 1 || flag(chapter); }
  // Five stages at 3 stars give 15, the total at which a chapter counts as perfect.
  int total(int chapter) const {
    int s = 0;
    for (int stage = 1; stage <= 5; ++stage) s += rank(chapter, stage);
    return s;
  }
  bool allThreeStars(int chapter) const {
    for (int stage = 1; stage <= 5; ++stage)
      if (rank(chapter, stage) <= 2) return false;
    return true;
  }
  // Rank 0 means a stage without a result, so one such stage is enough.
  bool hasUnplayed(int chapter) const {
    for (int stage = 5; stage >= 1; --stage)
      if (rank(chapter, stage) == 0) return true;
    return false;
  }
  // Clearing the last stage of chapter 10 switches the whole map over: it opens all lands and
  // buttons and changes the search in nextChapter.
  bool tenCleared() const { return rank(10, 5) >= 1; }
};

pf::Sprite* addSprite(pf::Node* parent, const std::string& file, pf::Point at) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  parent->addChild(s);
  return s;
}

// The button picture with its label; tinted when it is the pressed image.
pf::Sprite* buttonImage(int art, const std::string& label, bool pressed) {
  pf::Sprite* s = pf::Sprite::create(format("chapter%d_menu.png", art));
  if (!s) return nullptr;
  // Without its label the button is still made and shows the picture alone.
  if (pf::BitmapLabel* l = pf::BitmapLabel::create(label, "etc_font.fnt")) {
    l->setPosition(25, 35);
    if (pressed) l->setColor(kPressed);
    s->addChild(l);
  }
  if (pressed) s->setColor(kPressed);
  return s;
}

}  // namespace

// ---- LandMap

LandMap* LandMap::create(int land, int state, pf::Object* menuTarget, pf::SelObj menuSelector,
                         pf::Object* arrowTarget, pf::SelNode arrowSelector) {
  // The picture is loaded first and a failure skips myInit. The file name joins land and state, so
  // land 2 in state 0 loads map_land_2_0.png.
  return pf::made<LandMap>([&](LandMap& m) {
    return m.initWithFile(format("map_land_%d_%d.png", land, state)) &&
           m.myInit(land, state, menuTarget, menuSelector, arrowTarget, arrowSelector);
  });
}

// Searches downwards in two phases, divided by tenCleared. Before it, an open chapter with an
// unplayed stage wins, highest first; after it, hard chapters are sought that lack stars. If no
// open chapter qualifies, the lowest closed one is taken. In a fresh save no flag is set, so
// remembered falls from 10 to 1 and chapter 1 is returned.
int LandMap::nextChapter(DataStorageHub* hub) {
  Progress p{hub};
  int remembered = 0;
  if (!p.tenCleared()) {
    // The hard chapter tested at c is c + 9, the one just before normal chapter c.
    for (int c = 10; c >= 1; --c) {
      // At c = 10 this tests chapter 19 and at c = 2 chapter 11. At c = 1 the sum would be 10, a
      // normal chapter, hence the lower limit.
      if (c >= 2 && p.flag(c + 9) && p.hasUnplayed(c + 9)) return c + 9;
      if (p.flag(c) && p.hasUnplayed(c)) return c;
      // Later rounds overwrite earlier ones, so the lowest closed chapter remains.
      if (!p.flag(c)) remembered = c;
    }
    return remembered ? remembered : 10;
  }
  // With 11 and 12 open, 12 at 15 stars and 11 at 9, the answer is 11. If both have 15, it is the
  // closed chapter 13.
  for (int h = 20; h >= 11; --h) {
    if (p.flag(h) && p.total(h) < 15) return h;
    if (!p.flag(h)) remembered = h;
  }
  if (remembered) return remembered;
  // Reached once the hard chapters are open and perfect: now the first normal chapter below 15
  // stars is next, and 20 stands when none is left.
  for (int c = 1; c <= 10; ++c)
    if (p.total(c) < 15) return c;
  return 20;
}

bool LandMap::myInit(int land, int state, pf::Object* menuTarget, pf::SelObj menuSelector,
                     pf::Object* arrowTarget, pf::SelNode arrowSelector) {
  hub_ = DataStorageHub::sharedInstance();
  land_ = land;
  state_ = state;
  // The last chapter, the arrow callback and arrowChapter must be set before the addMenu calls
  // below, which compare with them and may call back.
  lastSelectedChapter = hub_->getIntegerForKey(kDSH_Key_lastSelectedChapter);
  setArrow_ = {arrowTarget, arrowSelector};
  arrowChapter = nextChapter(hub_);

  Progress p{hub_};
  // Land 3 gives f = 5 and so chapters 5, 6, 15 and 16.
  int f = 2 * land - 1;
  bool shown[4] = {};  // f, f + 1, f + 10, f + 11
  if (p.tenCleared()) {
    std::fill(std::begin(shown), std::end(shown), true);
  } else if (land == 1 || state != 0) {
    // The first chapter needs no test, since InnerMap gives a later land a state other than 0 only
    // when that chapter is open. A locked land gets no buttons.
    shown[0] = true;
    shown[1] = p.flag(f + 1);
    // A hard chapter shows up through its own flag or through three stars on all five stages of
    // its normal partner, so it can be on the map before it is open.
    shown[2] = p.flag(f + 10) || p.allThreeStars(f);
    shown[3] = p.flag(f + 11) || p.allThreeStars(f + 1);
  }
  const int chapters[4] = {f, f + 1, f + 10, f + 11};
  for (int i = 0; i < 4; ++i) {
    if (!shown[i]) continue;
    const ChapterButtonRow* r = rowOf(chapters[i]);
    if (r) addMenu(r->label, r->chapter, r->position, menuTarget, menuSelector);
  }
  return true;
}

void LandMap::addMenu(const std::string& label, int chapter, pf::Point position, pf::Object* target,
                      pf::SelObj selector) {
  const ChapterButtonRow* row = rowOf(chapter);
  if (!row) return;
  pf::Sprite* normal = buttonImage(row->art, label, false);
  pf::Sprite* pressed = buttonImage(row->art, label, true);
  pf::ImageItem* item =
      normal && pressed ? pf::ImageItem::withSprites(normal, pressed, target, selector) : nullptr;
  // Without both pictures the chapter gets no stars, marker or arrow either, and setArrow_ is not
  // called for it.
  if (!item) return;
  // The item's tag tells menuAction which chapter was tapped; the menu's equal tag below lets
  // button() find it.
  item->setTag(chapter);
  pf::Menu* menu = pf::Menu::create(item);
  menu->setPosition(position);
  addChild(menu, 0, chapter);

  Progress p{hub_};
  // A chapter that is shown but still closed gets a button without a rating.
  if (p.opened(chapter)) {
    int s = p.total(chapter);
    if (s > 14) {
      addSprite(this, "chapter_rating_perfect.png", position + pf::Point{0, -27});
    } else {
      // The clear picture depends on the last stage alone, whatever the star total.
      if (p.rank(chapter, 5) > 0) addSprite(this, "chapter_rating_clear.png", position + pf::Point{0, -27});
      for (const StarRow& r : kStars) {
        // A total of 8 falls in the row 7 to 9 and draws full, half, empty.
        if (s < r.fromTotal || s > r.toTotal) continue;
        addSprite(this, starFile(r.left), position + pf::Point{-13, -20});
        addSprite(this, starFile(r.middle), position + pf::Point{0, -20});
        addSprite(this, starFile(r.right), position + pf::Point{13, -20});
      }
    }
  }
  if (chapter == lastSelectedChapter) addSprite(this, "zeph.png", position + pf::Point{0, -12});
  if (chapter == arrowChapter) {
    if (pf::Sprite* arrow = addSprite(this, "last_open_arrow.png", position + pf::Point{0, 20})) {
      // The arrow bobs between 20 and 50 points above the button, half a second each way. The
      // targets are fixed points, so repeating does not make it drift, and its x stays constant
      // for the edge arrows.
      arrow->runAction(pf::RepeatForever::create(
          pf::Sequence::create({pf::MoveTo::create(0.5f, position + pf::Point{0, 50}),
                                pf::MoveTo::create(0.5f, position + pf::Point{0, 20})})));
      setArrow_(arrow);
    }
  }
}

// Both an absent tag and a child of another type come out as null.
pf::Menu* LandMap::button(int chapter) const {
  return dynamic_cast<pf::Menu*>(childByTag(chapter));
}

// Computes the land's edges from the map's x, taking the land's position as its centre. The span
// is stored before the early return, so it is also current for a land that is not drawn.
void LandMap::visit(pf::Renderer& r) {
  float mapX = parent() ? parent()->position().x : 0;
  float half = contentSize().width / 2;
  screenSpan = {mapX + position().x - half, mapX + position().x + half};
  // The visible width is 320 points; a land that just touches an edge is still drawn.
  if (screenSpan.y < 0 || screenSpan.x > 320) return;
  pf::Sprite::visit(r);
}

// ---- InnerMap

InnerMap* InnerMap::create(pf::Object* menuTarget, pf::SelObj menuSelector, pf::Object* arrowTarget,
                           pf::SelNode arrowSelector) {
  return pf::made<InnerMap>([&](InnerMap& m) {
    return m.init() && m.myInit(menuTarget, menuSelector, arrowTarget, arrowSelector);
  });
}

// A land outside 1 to 5 gives the zero point instead of reading past the table.
pf::Point InnerMap::getLandMapPosition(int land) {
  if (land < 1 || land > 5) return {};
  return kLandCentres[land - 1];
}

bool InnerMap::myInit(pf::Object* menuTarget, pf::SelObj menuSelector, pf::Object* arrowTarget,
                      pf::SelNode arrowSelector) {
  hub_ = DataStorageHub::sharedInstance();
  Progress p{hub_};
  for (int j = 1; j <= 5; ++j) {
    int f = 2 * j - 1;
    int state;
    // The state decides both the land's picture and its buttons. In a fresh save land 1 gets state
    // 1 and lands 2 to 5 get 0. State 2 needs three stars throughout one of the land's two normal
    // chapters, or chapter 10 cleared.
    if (p.tenCleared())
      state = 2;
    else if (j > 1 && !p.flag(f))
      state = 0;
    else
      state = p.allThreeStars(f) || p.allThreeStars(f + 1) ? 2 : 1;
    states_[j - 1] = state;
    // The arrow callback may run inside this call, before the land has its position and parent, so
    // the receiver cannot compute a map x yet.
    LandMap* land = LandMap::create(j, state, menuTarget, menuSelector, arrowTarget, arrowSelector);
    lands_[j - 1] = land;
    if (!land) continue;  // without its picture the land is left out
    land->setPosition(getLandMapPosition(j));
    addChild(land);
  }
  // At the right end the map's x is -1320, which puts this notice at screen x 280.
  addSprite(this, "comingsoon_update.png", {1600, 40});
  return true;
}

LandMap* InnerMap::land(int j) const {
  return j >= 1 && j <= 5 ? lands_[j - 1] : nullptr;
}

int InnerMap::landState(int j) const {
  return j >= 1 && j <= 5 ? states_[j - 1] : 0;
}

// Lands without a picture are null in the array and are passed over.
pf::Menu* InnerMap::button(int chapter) const {
  for (LandMap* l : lands_)
    if (pf::Menu* m = l ? l->button(chapter) : nullptr) return m;
  return nullptr;
}

// ---- NewChapterSelector

NewChapterSelector* NewChapterSelector::create(pf::Object* owner, pf::Object* owner2) {
  return pf::made<NewChapterSelector>([&](NewChapterSelector& m) { return m.myInit(owner, owner2); });
}

bool NewChapterSelector::myInit(pf::Object* owner, pf::Object* owner2) {
  if (!Layer::init()) return false;
  callbackOwner = owner;
  callbackOwner2 = owner2;
  if (pf::Sprite* back = pf::Sprite::create("map_back_img.png")) {
    back->setPosition(160, 240);
    addChild(back, 1);
  }
  // Must exist before the map, because aimEdgeArrows and initOffset use it without a test.
  pointToArrow_ = PointToArrow::create();
  addChild(pointToArrow_, 3);
  innerMap_ = InnerMap::create(this, pf::sel(&NewChapterSelector::menuAction), this,
                               pf::sel(&NewChapterSelector::setArrow));
  if (!innerMap_) return false;
  addChild(innerMap_, 2);
  // The arrow's land is placed only now, so its map x is known only now.
  aimEdgeArrows();
  // Runs after the aiming, so that its movingCheck finds scrollLayer and targetX set.
  initOffset(DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedChapter));
  setTouchEnabled(true);
  return true;
}

void NewChapterSelector::onExit() {
  removeDelegator();
  Layer::onExit();
}

// Called from replaceAction and again from onExit. The pointers are kept, so the same removals may
// be requested twice.
void NewChapterSelector::removeDelegator() {
  if (messageManager) Bramble::get()->removeCommand(messageManager);
  FBDelegator* fb = FBDelegator::getInstance();
  if (callbackOwner) fb->removeTarget(callbackOwner);
  if (callbackOwner2) fb->removeTarget(callbackOwner2);
}

// Chapters 1 and 11 leave a remainder of 0 and do not move the map, and neither does an unknown
// chapter such as 0. Chapter 6 puts it at -758 at once, without animation. The edge arrows are
// checked in either case.
void NewChapterSelector::initOffset(int chapter) {
  const ChapterButtonRow* r = (chapter - 1) % 10 != 0 ? rowOf(chapter) : nullptr;
  if (r && !r->keepsOffset) innerMap_->setPositionX(r->offset);
  pointToArrow_->movingCheck();
}

// The sender must be a node tagged with its chapter. Stopping the movement keeps a coasting map
// from leaving the chapter's place behind the popup.
void NewChapterSelector::menuAction(pf::Object* sender) {
  AudioEngine::sharedInstance()->playEffect(kClick);
  int chapter = static_cast<pf::Node*>(sender)->tag();
  initOffset(chapter);
  stopMoving();
  if (ChapterPopup* popup = ChapterPopup::create(chapter, this, pf::sel(&NewChapterSelector::replaceAction)))
    addChild(popup, 4);
}

void NewChapterSelector::replaceAction() {
  AudioEngine::sharedInstance()->playEffect(kClick);
  // The leave callback runs first, while the owners' callbacks are still registered.
  if (leaveTarget && leaveSelector) (leaveTarget->*leaveSelector)();
  removeDelegator();
}

void NewChapterSelector::setArrow(pf::Node* node) {
  arrowTarget_ = node;
  // During InnerMap::create innerMap_ is still null, so the node is just stored and myInit aims
  // later.
  if (innerMap_) aimEdgeArrows();
}

void NewChapterSelector::aimEdgeArrows() {
  // Without an arrow (a save whose arrow chapter has no button) the edge arrows stay off.
  pf::Node* land = arrowTarget_ ? arrowTarget_->parent() : nullptr;
  pointToArrow_->scrollLayer = land ? innerMap_ : nullptr;
  // Turns the arrow's x within its land into a map x, which scrolling does not change. For a land
  // 300 wide centred at 448, an arrow at 80 gives 448 - 150 + 80 = 378.
  if (land)
    pointToArrow_->targetX = land->position().x - land->contentSize().width / 2 + arrowTarget_->position().x;
}

// Does not limit the result: a drag may pull the map past an end, and the spring back corrects it
// afterwards.
void NewChapterSelector::moveBy(float dx) {
  innerMap_->setPositionX(innerMap_->position().x + dx);
  pointToArrow_->movingCheck();
}

// May leave the map beyond an end; the release of the touch that stopped it sends it back.
void NewChapterSelector::stopMoving() {
  unschedule(pf::sel(&NewChapterSelector::moveAnimation));
  unschedule(pf::sel(&NewChapterSelector::moveAnimationLeft));
  unschedule(pf::sel(&NewChapterSelector::moveAnimationRight));
  isMoving = false;
}

void NewChapterSelector::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, false);
}

// Any touch halts a coasting map. It is claimed outside the band too, so that its release arrives
// and can start a spring back.
bool NewChapterSelector::touchBegan(pf::Touch& touch) {
  beganInBand_ = inDragBand(touch.location().y);
  if (beganInBand_) {
    lastTouchX = touchStartX = touch.location().x;
    touchStartTime = touch.timeMicros();
  }
  stopMoving();
  return true;
}

// The last x follows the finger even when the step was capped, so the excess is dropped. A 25
// point jump moves the map 10, and a further 3 moves it 3.
void NewChapterSelector::dragTo(float touchX) {
  moveBy(std::clamp(touchX - lastTouchX, -kMaxStep, kMaxStep));
  lastTouchX = touchX;
}

void NewChapterSelector::touchMoved(pf::Touch& touch) {
  if (inDragBand(touch.location().y)) {
    // A touch that began outside the band is no drag.
    if (beganInBand_) dragTo(touch.location().x);
    return;
  }
  // From here on the finger is outside the band, which counts as letting go: an overrun springs
  // back, otherwise the map may coast.
  float x = innerMap_->position().x;
  if (isMoving) return;
  if (x > kLeftEnd)
    schedule(pf::sel(&NewChapterSelector::moveAnimationLeft));
  else if (x < kRightEnd)
    schedule(pf::sel(&NewChapterSelector::moveAnimationRight));
  else
    flickRelease(touch);
}

void NewChapterSelector::release(pf::Touch& touch) {
  if (!beganInBand_ || !inDragBand(touch.location().y)) {
    // Nothing to measure, but a map left beyond an end by a stopped movement goes back.
    springBackIfOut();
    return;
  }
  // The last stretch of the drag is applied first, so the end checks see the final position.
  dragTo(touch.location().x);
  float x = innerMap_->position().x;
  if (x > kLeftEnd && !isMoving) schedule(pf::sel(&NewChapterSelector::moveAnimationLeft));
  if (x < kRightEnd && !isMoving) schedule(pf::sel(&NewChapterSelector::moveAnimationRight));
  if (!isMoving) flickRelease(touch);
}

void NewChapterSelector::touchEnded(pf::Touch& touch) {
  release(touch);
}

// A cancelled touch must also let the map spring back, so it is handled like a normal release.
void NewChapterSelector::touchCancelled(pf::Touch& touch) {
  release(touch);
}

void NewChapterSelector::springBackIfOut() {
  // A scheduled coast checks the ends itself in its first frame, and a running movement finishes
  // on its own.
  if (isMoving || isScheduled(pf::sel(&NewChapterSelector::moveAnimation))) return;
  float x = innerMap_->position().x;
  if (x > kLeftEnd)
    schedule(pf::sel(&NewChapterSelector::moveAnimationLeft));
  else if (x < kRightEnd)
    schedule(pf::sel(&NewChapterSelector::moveAnimationRight));
}

void NewChapterSelector::flickRelease(const pf::Touch& touch) {
  // Only a touch that began in the band has a start, and only time that passed gives a speed.
  if (!beganInBand_) return;
  uint64_t now = touch.timeMicros();
  // The times are unsigned, so this test prevents a wrapped difference as well as a division by
  // zero.
  if (now <= touchStartTime) return;
  // 60 points in 100000 microseconds give 60 * 10000 / 100000 = 6, hence a flickSpeed of 4.
  double v = double(touch.location().x - touchStartX) * 10000.0 / double(now - touchStartTime);  // per 10 ms
  double g = std::trunc(v);
  // Slow releases are ignored, and taking 2 off the rest lets the weakest flick start at 1.
  if (std::fabs(g) <= 2) return;
  flickSpeed = static_cast<float>(v > 0 ? g - 2 : g + 2);
  schedule(pf::sel(&NewChapterSelector::moveAnimation));
}

void NewChapterSelector::moveAnimation(float) {
  float x = innerMap_->position().x;
  // An end ends the coast: the matching spring back takes over from the next steps on, and the
  // remaining speed is not used again.
  if (x > kLeftEnd || x < kRightEnd) {
    unschedule(pf::sel(&NewChapterSelector::moveAnimation));
    schedule(x > kLeftEnd ? pf::sel(&NewChapterSelector::moveAnimationLeft)
                          : pf::sel(&NewChapterSelector::moveAnimationRight));
    return;
  }
  isMoving = true;
  // Friction takes 0.1 per frame. A speed of 4 therefore lasts about 40 frames and carries the map
  // about 78 points.
  flickSpeed += flickSpeed > 0 ? -0.1f : 0.1f;
  if (std::fabs(flickSpeed) < 0.1f) {
    unschedule(pf::sel(&NewChapterSelector::moveAnimation));
    flickSpeed = 0;
    isMoving = false;
    return;
  }
  // Speeds above 10 still move 10 points a frame until friction brings them below that.
  moveBy(std::clamp(flickSpeed, -kMaxStep, kMaxStep));
}

// From x = 25 the map goes to 15, then 5, then exactly 0. The last step sets the end itself, so no
// remainder can restart the movement.
void NewChapterSelector::moveAnimationLeft(float) {
  isMoving = true;
  float x = innerMap_->position().x;
  if (x > kLeftEnd && x - kLeftEnd >= kMaxStep) return moveBy(-kMaxStep);
  if (x > kLeftEnd) {
    innerMap_->setPositionX(kLeftEnd);
    pointToArrow_->movingCheck();
  }
  unschedule(pf::sel(&NewChapterSelector::moveAnimationLeft));
  isMoving = false;
}

// Mirrors moveAnimationLeft: -1345 goes to -1335, -1325 and then exactly -1320.
void NewChapterSelector::moveAnimationRight(float) {
  isMoving = true;
  float x = innerMap_->position().x;
  if (x < kRightEnd && kRightEnd - x >= kMaxStep) return moveBy(kMaxStep);
  if (x < kRightEnd) {
    innerMap_->setPositionX(kRightEnd);
    pointToArrow_->movingCheck();
  }
  unschedule(pf::sel(&NewChapterSelector::moveAnimationRight));
  isMoving = false;
}
