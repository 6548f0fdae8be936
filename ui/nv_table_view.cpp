/*
 * Shows a horizontal strip of cells that the user drags or flings, asking a factory for cells as
 * they are needed and dropping those that have left the view. loadTable lays out the first cells;
 * from then on drags, inertia and the two springs go through moveList, which shifts the strip and
 * trims or extends its ends. cells_ stays in unbroken cellIndex order and holds its own reference
 * to each cell. Positions are cell centres, so an edge is the position plus or minus half the
 * width.
 */
#include "ui/nv_table_view.h"

#include <algorithm>
#include <cmath>

#include "app/audio_engine.h"
#include "data/data_storage_hub.h"
#include "platform/app/director.h"
#include "platform/render/renderer.h"
#include "platform/sys/clock.h"

namespace {

float halfWidth(const pf::Node* n) {
  return n->contentSize().width / 2;
}

}  // namespace

// ---- NVTableViewCell

NVTableViewCell* NVTableViewCell::create(pf::Object* target, NVCellTapSelector selector,
                                         const std::string& file) {
  auto* c = new NVTableViewCell;
  if (!c->myInit(target, selector, file)) {
    delete c;
    return nullptr;
  }
  return static_cast<NVTableViewCell*>(c->autorelease());
}

NVTableViewCell* NVTableViewCell::create(const std::string& file) {
  auto* c = new NVTableViewCell;
  if (!c->myInit(file)) {
    delete c;
    return nullptr;
  }
  return static_cast<NVTableViewCell*>(c->autorelease());
}

bool NVTableViewCell::myInit(pf::Object* target, NVCellTapSelector selector, const std::string& file) {
  if (!myInit(file)) return false;
  target_ = target;
  selector_ = selector;
  return true;
}

bool NVTableViewCell::myInit(const std::string& file) {
  return initWithFile(file);
}

// The sound plays even for a cell that has no target.
void NVTableViewCell::menuAction(pf::Object* /*sender*/) {
  AudioEngine::sharedInstance()->playEffect("sound_buttonClick_Low.m4a");
  if (target_ && selector_) (target_->*selector_)(cellText, buttonCode);
}

// ---- NVTableView

NVTableView* NVTableView::create(float x, float y, float width, float height, pf::Object* target,
                                 NVCellFactory factory) {
  auto* v = new NVTableView;
  if (!v->init(x, y, width, height, target, factory)) {
    delete v;
    return nullptr;
  }
  return static_cast<NVTableView*>(v->autorelease());
}

NVTableView::~NVTableView() {
  for (NVTableViewCell* c : cells_) c->release();
}

bool NVTableView::init(float x, float y, float width, float height, pf::Object* target,
                       NVCellFactory factory) {
  if (!initWithColor({0, 100, 100, 0}, width, height)) return false;
  setTouchEnabled(true);
  setAnchor({0, 0});
  setPosition(x, y);
  // contains and visit work from these copies, not from the node's position.
  x_ = x, y_ = y, width_ = width, height_ = height;
  factoryTarget_ = target;
  factory_ = factory;
  contentScale_ = pf::Director::shared()->contentScaleFactor();
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  screenScale_ = hub->screenScale;
  pixelScale_ = contentScale_ * screenScale_;
  letterboxOffset_ = hub->letterboxOffset;
  isAnimating_ = false;
  return true;
}

void NVTableView::registerTouches() {
  pf::Director::shared()->touches().add(this, -150, false);
}

void NVTableView::reset() {
  cellCount_ = 0;
  removeAllChildren(true);
  for (NVTableViewCell* c : cells_) c->release();
  cells_.clear();
}

// The index reaches the factory as the tag of a temporary node. The result carries a reference
// meant for cells_, so the caller must store it there; dropCell, reset and the destructor give it
// back.
NVTableViewCell* NVTableView::makeCell(int index) {
  if (!factoryTarget_ || !factory_) return nullptr;
  pf::Node* tagNode = pf::Node::create();
  tagNode->setTag(index);
  NVTableViewCell* cell = (factoryTarget_->*factory_)(tagNode);
  if (!cell) return nullptr;  // a picture that cannot be loaded ends the strip there
  cell->cellIndex = index;
  cell->retain();
  return cell;
}

// The reference held for cells_ keeps the pointer valid after removeChild, so release has to come
// last.
void NVTableView::dropCell(NVTableViewCell* cell) {
  removeChild(cell, true);
  cells_.erase(std::find(cells_.begin(), cells_.end(), cell));
  cell->release();
}

void NVTableView::loadTable(int count) {
  reset();
  cellCount_ = std::max(count, 0);
  float running = 0;
  for (int i = 0; i < cellCount_; ++i) {
    NVTableViewCell* cell = makeCell(i);
    if (!cell) break;
    float w = cell->contentSize().width;
    // If kGap were 10, 100-wide cells in a 300-wide view would be centred at 60, 170, 280 and 390,
    // and the loop would stop after the fourth, at 440 > 400.
    running += w + kGap;
    cell->setPosition(running - w / 2, kCellY);
    addChild(cell, 2);
    cells_.push_back(cell);
    if (running > width_ + w) break;  // the first cell whose left edge lies beyond the right edge
  }
}

// A positive dx moves the strip left. Each end gains or loses at most one cell per call, and the
// clamp limits how far the strip can run ahead of that.
void NVTableView::moveList(float dx) {
  if (cells_.empty()) return;
  dx = std::clamp(dx, -kMaxStep, kMaxStep);
  const int lastIndex = cellCount_ - 1;

  NVTableViewCell* first = cells_.front();
  float wF = first->contentSize().width, xF = first->position().x;
  if (xF < -wF / 2 && first->cellIndex != lastIndex) {
    dropCell(first);
  } else if (xF > wF / 2 && first->cellIndex > 0) {
    if (NVTableViewCell* c = makeCell(first->cellIndex - 1)) {
      c->setPosition(xF - wF - kGap, kCellY);
      addChild(c, 2);
      cells_.insert(cells_.begin(), c);
    }
  }

  // Dropping the only cell above may have emptied the list, and back() needs an element.
  if (cells_.empty()) return;
  NVTableViewCell* last = cells_.back();
  float wL = last->contentSize().width, xL = last->position().x;
  if (xL >= width_ - wL / 2) {
    if (xL > width_ + wL / 2 && last->cellIndex > 0) dropCell(last);
  } else if (last->cellIndex != lastIndex) {
    if (NVTableViewCell* c = makeCell(last->cellIndex + 1)) {
      c->setPosition(xL + wL + kGap, kCellY);
      addChild(c, 2);
      cells_.push_back(c);
    }
  }

  for (NVTableViewCell* c : cells_) c->setPositionX(c->position().x - dx);
}

bool NVTableView::contains(pf::Point p) const {
  return isVisible() && pf::Rect{{x_, y_}, {width_, height_}}.contains(p);
}

void NVTableView::stopAnimations() {
  unschedule(pf::sel(&NVTableView::inertia));
  unschedule(pf::sel(&NVTableView::leftSpring));
  unschedule(pf::sel(&NVTableView::rightSpring));
  isAnimating_ = false;
}

// Needs a non-empty cells_. The 2 points of slack keep a tiny gap from starting a spring.
bool NVTableView::needsLeftSpring() const {
  const NVTableViewCell* f = cells_.front();
  return f->cellIndex == 0 && f->position().x > halfWidth(f) + 2;
}

// The test on the front cell exempts a strip whose first cell is still loaded, so a short table is
// not pulled to the right edge.
bool NVTableView::needsRightSpring() const {
  const NVTableViewCell* l = cells_.back();
  return l->cellIndex == cellCount_ - 1 && l->position().x < width_ - halfWidth(l) - 2 &&
         cells_.front()->cellIndex != 0;
}

// Returns true for touches outside the view as well, so these also halt a running spring or glide;
// touchInside_ makes the later handlers ignore them.
bool NVTableView::touchBegan(pf::Touch& touch) {
  touchInside_ = false;
  if (cellCount_ == 0) {
    stopAnimations();
    return true;
  }
  if (contains(touch.location())) {
    touchInside_ = true;
    lastTouchX_ = touchStartX_ = touch.location().x;
    touchStartTime_ = pf::clock().monotonicMicros();
  }
  stopAnimations();
  return true;
}

void NVTableView::touchMoved(pf::Touch& touch) {
  if (!touchInside_ || cells_.empty()) return;
  float x = touch.location().x;
  if (contains(touch.location())) {
    moveList(lastTouchX_ - x);
    lastTouchX_ = x;
  } else {
    release(x, false);
  }
}

void NVTableView::touchEnded(pf::Touch& touch) {
  if (!touchInside_ || cells_.empty()) return;
  touchInside_ = false;
  if (contains(touch.location())) release(touch.location().x, true);
}

void NVTableView::touchCancelled(pf::Touch& /*touch*/) {
  touchInside_ = false;
}

void NVTableView::release(float x, bool endedInside) {
  if (endedInside) {
    moveList(lastTouchX_ - x);
    lastTouchX_ = x;
    if (cells_.empty()) return;
  }
  // Scheduling leaves isAnimating_ false; the first tick that moves the strip sets it.
  if (needsLeftSpring() && !isAnimating_) {
    schedule(pf::sel(&NVTableView::leftSpring));
    if (!endedInside) return;
  }
  if (needsRightSpring() && !isAnimating_) {
    schedule(pf::sel(&NVTableView::rightSpring));
    if (!endedInside) return;
  }
  if (isAnimating_) return;
  uint64_t now = pf::clock().monotonicMicros();
  if (now <= touchStartTime_) return;  // no time has passed: no speed to measure
  // This is the average over the whole touch: 120 points in 200000 microseconds gives 6, and
  // taking off 2 starts the glide at 4. A speed of 2.9 truncates to 2 and starts none.
  double v = double(x - touchStartX_) / double(now - touchStartTime_) * 10000.0;  // points per 10 ms
  double g = std::trunc(v);
  if (std::fabs(g) > 2) {
    inertiaSpeed_ = static_cast<float>(v > 0 ? g - 2 : g + 2);
    schedule(pf::sel(&NVTableView::inertia));
  }
}

void NVTableView::inertia(float /*dt*/) {
  if (cells_.empty()) return stopAnimations();
  // The glide unschedules itself before handing over, so that it and the spring do not both move
  // the strip.
  if (needsLeftSpring()) {
    unschedule(pf::sel(&NVTableView::inertia));
    schedule(pf::sel(&NVTableView::leftSpring));
    return;
  }
  if (needsRightSpring()) {
    unschedule(pf::sel(&NVTableView::inertia));
    schedule(pf::sel(&NVTableView::rightSpring));
    return;
  }
  isAnimating_ = true;
  inertiaSpeed_ += inertiaSpeed_ > 0 ? -0.1f : 0.1f;
  // Without this band around zero the 0.1 steps would keep flipping the sign and the glide would
  // not end.
  if (inertiaSpeed_ >= -0.1f && inertiaSpeed_ <= 0.1f) {
    unschedule(pf::sel(&NVTableView::inertia));
    inertiaSpeed_ = 0;
    isAnimating_ = false;
  } else {
    moveList(-inertiaSpeed_);
  }
}

// Closes the gap by at most kMaxStep per tick, in line with moveList's clamp: a gap of 2.5 steps
// takes two full ticks, then a half step that brings the edge to 0 and ends the spring.
void NVTableView::leftSpring(float /*dt*/) {
  if (cells_.empty()) return stopAnimations();
  isAnimating_ = true;
  const NVTableViewCell* f = cells_.front();
  float gap = f->position().x - halfWidth(f);
  if (gap >= kMaxStep) return moveList(kMaxStep);
  if (gap > 0) moveList(gap);
  unschedule(pf::sel(&NVTableView::leftSpring));
  isAnimating_ = false;
}

// Mirrors leftSpring, with negative steps because the strip has to move right.
void NVTableView::rightSpring(float /*dt*/) {
  if (cells_.empty()) return stopAnimations();
  isAnimating_ = true;
  const NVTableViewCell* l = cells_.back();
  float gap = width_ - halfWidth(l) - l->position().x;
  if (gap >= kMaxStep) return moveList(-kMaxStep);
  if (gap > 0) moveList(-gap);
  unschedule(pf::sel(&NVTableView::rightSpring));
  isAnimating_ = false;
}

void NVTableView::visit(pf::Renderer& r) {
  if (!isVisible()) return;
  float p = pixelScale_;
  // With p = 2 and no offset, x_ = 10.3 gives 20 and width_ = 100.2 gives 201.
  r.scissorOn(static_cast<int>(std::floor(p * x_ + letterboxOffset_.width)),
              static_cast<int>(std::floor(p * y_ + letterboxOffset_.height)),
              static_cast<int>(std::ceil(p * width_)), static_cast<int>(std::ceil(p * height_)));
  pf::ColorLayer::visit(r);
  r.scissorOff();
}
