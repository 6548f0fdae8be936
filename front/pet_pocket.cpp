/*
 * Shows a long list of pet rows while holding just those near the visible rectangle. loadTable
 * fills the rectangle from the top; after that moveList does the scrolling, creating and dropping
 * rows at both ends as it shifts them. Touches feed moveList directly, and a release picks either
 * a fling or one of three spring-back animations, which again move the rows through moveList. The
 * flag moving_ keeps a second animation from starting over a running one. Rows hold the pet
 * buttons, whose taps go straight to the owner's callback.
 */
#include "front/pet_pocket.h"

#include <algorithm>
#include <cmath>

#include "data/data_storage_hub.h"
#include "front/pet_shop_popup_layer.h"
#include "platform/app/director.h"
#include "platform/scene/clipping.h"
#include "platform/scene/made.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/sys/clock.h"

namespace {

// Offsets of the three entries from the row's own origin.
constexpr float kEntryX[3] = {-42, 0, 42};
constexpr int kMaxFling = 1000;

// Read from storage at each call, so marks follow the stored selection without a copy to keep in
// step.
int selectedSlot() {
  return DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_lastSelectedPet);
}

}  // namespace

const PP_CellInCell::SmallPicture* PP_CellInCell::smallPicture(int petCode) {
  // Indexed by pet code. The sizes are those of one animation frame, since animatedPet cuts three
  // frames of that size from the file.
  static const SmallPicture kPictures[] = {
      {"pet_empty_ladybug.png", 16, 13},   {"pet_attack_genie.png", 15, 21},
      {"pet_silence_pierrot.png", 16, 22}, {"pet_fast_fairy.png", 24, 21},
      {"pet_slow_mud.png", 19, 17},        {"pet_gold_bird.png", 19, 17},
  };
  return petCode >= 0 && petCode <= 5 ? &kPictures[petCode] : nullptr;
}

PP_CellInCell* PP_CellInCell::create(int slot, pf::Object* target, PetSlotSelector callback) {
  return pf::made<PP_CellInCell>(
      [&](PP_CellInCell& c) { return c.init() && c.myInit(slot, target, callback); });
}

bool PP_CellInCell::myInit(int slot, pf::Object* target, PetSlotSelector callback) {
  slot_ = slot;
  callback_ = {target, callback};
  pf::ImageItem* item =
      pf::ImageItem::create("stagesetting_petshop_petbutton.png", "stagesetting_petshop_petbutton.png", this,
                            pf::sel(&PP_CellInCell::menuAction));
  if (!item) return false;
  menu_ = pf::Menu::create(item);
  addChild(menu_);
  int code = DataStorageHub::sharedInstance()->getIntegerForKey(kDSH_Key_slotPetCode, slot);
  // A code outside the table leaves a working button without a pet on it.
  if (const SmallPicture* pic = smallPicture(code)) {
    pet_ = animatedPet(pic->file, pic->w, pic->h);
    if (pet_) addChild(pet_);
  }
  setSelectedMark();
  return true;
}

void PP_CellInCell::menuAction(pf::Object*) {
  callback_(slot_);
}

// Removes the old mark before deciding anew, so it can be called repeatedly after the selection
// changes without stacking marks.
void PP_CellInCell::setSelectedMark() {
  if (mark_) mark_->removeFromParent();
  mark_ = nullptr;
  if (slot_ != selectedSlot()) return;
  mark_ = pf::Sprite::create("selected_pet_mark.png");
  if (mark_) addChild(mark_);
}

PetPocketCell* PetPocketCell::create(const std::vector<int>& codes, pf::Object* target,
                                     PetSlotSelector callback) {
  return pf::made<PetPocketCell>(
      [&](PetPocketCell& c) { return c.init() && c.myInit(codes, target, callback); });
}

bool PetPocketCell::myInit(const std::vector<int>& codes, pf::Object* target, PetSlotSelector callback) {
  callback_ = {target, callback};
  buttons_ = 0;
  std::size_t count = std::min<std::size_t>(codes.size(), 3);
  // Pet buttons first: the list walks a row's first children to refresh their marks.
  for (std::size_t i = 0; i < count; ++i) {
    // Entries below 1 are no slots; the second loop deals with them.
    if (codes[i] < 1) continue;
    if (PP_CellInCell* c = PP_CellInCell::create(codes[i], target, callback)) {
      c->setPosition(kEntryX[i], 0);
      addChild(c);
      // Counts just the buttons really added, so petButtonCount equals the number of leading
      // children that are pet buttons.
      ++buttons_;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    // The add-row code is recognised in first place alone; -1 may stand in any of the three
    // places.
    if (codes[i] == -2 && i == 0) {
      pf::ImageItem* item =
          pf::ImageItem::create("stagesetting_petshop_plusslot.png", "stagesetting_petshop_plusslot.png",
                                this, pf::sel(&PetPocketCell::menuAction));
      if (item) {
        addRow_ = pf::Menu::create(item);
        addChild(addRow_);
      }
    } else if (codes[i] == -1) {
      if (pf::Sprite* s = pf::Sprite::create("stagesetting_petshop_emptyslot.png")) {
        s->setPosition(kEntryX[i], 0);
        addChild(s);
      }
    }
  }
  setContentSize({kWidth, kHeight});
  return true;
}

void PetPocketCell::menuAction(pf::Object*) {
  callback_(-2);
}

PetPocket* PetPocket::create() {
  return pf::made<PetPocket>([](PetPocket& p) { return p.initWithColor({0, 100, 100, 0}, 0, 0); });
}

// Gives back the list's own reference to each row, taken in makeRow.
PetPocket::~PetPocket() {
  for (PetPocketCell* r : rows_) r->release();
}

bool PetPocket::myInit(float x, float y, float width, float height, pf::Object* target,
                       PetRowFactory factory) {
  factoryTarget_ = target;
  factory_ = factory;
  setTouchEnabled(true);
  setAnchor({0, 0});
  setPosition(x, y);
  // The clip rectangle is in screen points, so the parent's x is added here. The list must
  // therefore already hang on its parent, and a parent that slides later has to report through
  // setClipX. For y the parent is taken to sit at 0.
  clipX_ = (parent() ? parent()->position().x : 0) + x;
  clipY_ = y;
  width_ = width;
  height_ = height;
  setContentSize({width, height});
  DataStorageHub* hub = DataStorageHub::sharedInstance();
  // Converts points to pixels for the scissor rectangle in visit.
  pixelScale_ = pf::Director::shared()->contentScaleFactor() * hub->screenScale;
  offset_ = hub->letterboxOffset;
  moving_ = false;
  return true;
}

// The index travels to the factory as the node's tag. Before myInit has set the factory this gives
// null, and loadTable then makes no rows.
PetPocketCell* PetPocket::makeRow(int index) {
  if (!factoryTarget_ || !factory_) return nullptr;
  pf::Node* tagNode = pf::Node::create();
  tagNode->setTag(index);
  PetPocketCell* row = (factoryTarget_->*factory_)(tagNode);
  if (!row) return nullptr;
  row->rowIndex = index;
  // This extra reference keeps the row valid after it leaves its parent. Whoever takes a row out
  // of rows_ must release it.
  row->retain();
  return row;
}

void PetPocket::reset() {
  n_ = 0;
  // Animations stop before the rows go, so no step is left scheduled for a list that was emptied.
  stopAnimations();
  removeAllChildren();
  for (PetPocketCell* r : rows_) r->release();
  rows_.clear();
}

void PetPocket::loadTable(int n) {
  reset();
  n_ = std::max(0, n);
  float h = rowHeight();
  int offset = 0;
  for (int i = 0; i < n_; ++i) {
    PetPocketCell* row = makeRow(i);
    if (!row) break;
    // Rows lie 43 apart: 42 of height and a gap of 1. In a list 200 high the first centre is 200 -
    // 43 + 21 = 178, the next 135.
    offset += static_cast<int>(h) + 1;
    row->setPosition(width_ / 2, height_ - static_cast<float>(offset) + h / 2);
    rows_.push_back(row);
    addChild(row, 2);
    // Stops once a row beyond the lower edge exists. At height 200 the limit is 242, so the sixth
    // row, at offset 258, is the last one made.
    if (static_cast<float>(offset) > height_ + h) break;
  }
}

void PetPocket::moveList(float dy) {
  if (rows_.empty()) return;
  // Positive dy moves the rows down. The clamp keeps one step far below a row's height, which is
  // why adding or dropping at most one row per end and call is enough.
  dy = std::clamp(dy, -kMaxDrag, kMaxDrag);
  float h = rowHeight();
  PetPocketCell* top = rows_.front();
  // The top row goes once it lies wholly above the rectangle. The last row of the table is kept,
  // so this cannot empty the list.
  if (top->position().y > height_ + h / 2 && top->rowIndex != n_ - 1) {
    rows_.erase(rows_.begin());
    top->removeFromParent();
    // The top row has come wholly inside, so the row before it is put one step of 43 above.
    top->release();
  } else if (top->position().y < height_ - h / 2 && top->rowIndex != 0) {
    if (PetPocketCell* row = makeRow(top->rowIndex - 1)) {
      row->setPosition(top->position().x, top->position().y + h + 1);
      rows_.insert(rows_.begin(), row);
      addChild(row, 2);
    }
  }
  // Read after the top end was handled, since that may have changed rows_.
  PetPocketCell* bottom = rows_.back();
  // While the bottom row still touches or lies below the lower edge no new row is needed; it is
  // dropped once wholly outside, but never as the sole row left.
  if (bottom->position().y <= h / 2) {
    if (bottom->position().y < -h / 2 && bottom->rowIndex != 0 && rows_.size() > 1) {
      rows_.pop_back();
      bottom->removeFromParent();
      bottom->release();
    }
  } else if (bottom->rowIndex != n_ - 1) {
    if (PetPocketCell* row = makeRow(bottom->rowIndex + 1)) {
      row->setPosition(bottom->position().x, bottom->position().y - h - 1);
      rows_.push_back(row);
      addChild(row, 2);
    }
  }
  // Shifting comes last, so rows added above move along with the others and keep their distance.
  for (PetPocketCell* r : rows_) r->setPositionY(r->position().y - dy);
}

void PetPocket::stopAnimations() {
  for (auto fn : {&PetPocket::moveAnimation, &PetPocket::moveAnimationUp, &PetPocket::moveAnimationDown,
                  &PetPocket::moveAnimationMiddleDown})
    unschedule(pf::sel(fn));
}

bool PetPocket::fits() const {
  // Counts rows without the gap: at height 200 four rows (168) fit, five (210) do not.
  return static_cast<float>(n_) * rowHeight() < height_;
}

int PetPocket::flingSpeed(float dy, int64_t elapsedMicros) {
  if (elapsedMicros <= 0) return 0;
  // Distance per 10000 microseconds: 50 points in 100000 microseconds give 5. Positive means the
  // finger moved up.
  double v = static_cast<double>(dy) * 10000.0 / static_cast<double>(elapsedMicros);
  // The clamp would let NaN through, and converting that to an integer is undefined.
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::clamp(v, -static_cast<double>(kMaxFling), static_cast<double>(kMaxFling)));
}

void PetPocket::releaseCheck(float touchY) {
  if (rows_.empty()) return;
  float h = rowHeight();
  PetPocketCell* top = rows_.front();
  PetPocketCell* bottom = rows_.back();
  // The centre of the last row when a short list sits at the top: for three rows at height 200,
  // 200 - 126 + 21 = 95.
  float rest = height_ - static_cast<float>(n_) * h + h / 2;
  auto start = [this](void (PetPocket::*fn)(float)) {
    moving_ = true;
    schedule(pf::sel(fn));
  };
  // Gaps at the ends are handled before any fling. The 2 points of slack absorb the row gap: at
  // height 200 the limit is 177, and a freshly loaded first row at 178 stays put.
  if (top->rowIndex == 0 && top->position().y < height_ - h / 2 - 2) {
    // touchMoved can come here again and again while the finger is outside, so a running animation
    // is not started twice.
    if (!moving_) start(&PetPocket::moveAnimationUp);
  } else if (bottom->rowIndex == n_ - 1 && bottom->position().y > h / 2 + 2 && top->rowIndex != 0) {
    if (!moving_)
      start(fits() && bottom->position().y > rest ? &PetPocket::moveAnimationMiddleDown
                                                  : &PetPocket::moveAnimationDown);
  } else if (fits() && bottom->position().y > rest) {
    if (!moving_) start(&PetPocket::moveAnimationMiddleDown);
  } else if (!moving_) {
    auto elapsed = static_cast<int64_t>(pf::clock().monotonicMicros() - startMicros_);
    int speed = flingSpeed(touchY - startY_, elapsed);
    // Speeds from -2 to 2 count as a still finger. Beyond that the 2 is taken off, so 5 starts at
    // 3 rather than with a jump.
    if (std::abs(speed) > 2) {
      velocity_ = static_cast<float>(speed > 0 ? speed - 2 : speed + 2);
      schedule(pf::sel(&PetPocket::moveAnimation));
    }
  }
}

void PetPocket::moveAnimation(float) {
  float h = rowHeight();
  PetPocketCell* top = rows_.empty() ? nullptr : rows_.front();
  PetPocketCell* bottom = rows_.empty() ? nullptr : rows_.back();
  if (!top) {
    unschedule(pf::sel(&PetPocket::moveAnimation));
    return;
  }
  float rest = height_ - static_cast<float>(n_) * h + h / 2;
  // Leaves the fling and starts a spring-back in its place, so the two never run together.
  auto switchTo = [this](void (PetPocket::*fn)(float)) {
    unschedule(pf::sel(&PetPocket::moveAnimation));
    moving_ = true;
    schedule(pf::sel(fn));
  };
  if (top->rowIndex == 0 && top->position().y < height_ - h / 2 - 2)
    return switchTo(&PetPocket::moveAnimationUp);
  if (bottom->rowIndex == n_ - 1 && bottom->position().y > h / 2 + 2 && top->rowIndex != 0)
    return switchTo(fits() && bottom->position().y > rest ? &PetPocket::moveAnimationMiddleDown
                                                          : &PetPocket::moveAnimationDown);
  if (fits() && bottom->position().y > rest) return switchTo(&PetPocket::moveAnimationMiddleDown);
  moving_ = true;
  // Friction takes 0.1 off per step, so a start at 3 coasts for about 30 steps.
  velocity_ += velocity_ > 0 ? -0.1f : 0.1f;
  if (std::fabs(velocity_) < 0.1f) {
    unschedule(pf::sel(&PetPocket::moveAnimation));
    velocity_ = 0;
    moving_ = false;
    return;
  }
  // Negated because velocity_ is positive upwards while moveList is positive downwards.
  moveList(-velocity_);
}

void PetPocket::moveAnimationUp(float) {
  float line = height_ - rowHeight() / 2;
  float y = rows_.empty() ? line : rows_.front()->position().y;
  if (y < line) {
    // Closes the gap by 10 a step, then by the exact remainder: a gap of 24 takes steps of 10, 10
    // and 4, and the last one ends the animation.
    float c = line - y;
    moveList(c >= 10 ? -10 : -c);
    if (c >= 10) return;
  }
  unschedule(pf::sel(&PetPocket::moveAnimationUp));
  moving_ = false;
}

void PetPocket::moveAnimationDown(float) {
  // The mirror case: brings the last row's centre down to half a row above the lower edge.
  float line = rowHeight() / 2;
  float y = rows_.empty() ? line : rows_.back()->position().y;
  if (y > line) {
    float b = y - line;
    moveList(b >= 10 ? 10 : b);
    if (b >= 10) return;
  }
  unschedule(pf::sel(&PetPocket::moveAnimationDown));
  moving_ = false;
}

void PetPocket::moveAnimationMiddleDown(float) {
  // For lists shorter than the rectangle, the last row settles at its place below the others
  // instead of at the lower edge.
  float rest = height_ - static_cast<float>(n_) * rowHeight() + rowHeight() / 2;
  float y = rows_.empty() ? rest : rows_.back()->position().y;
  if (y > rest) {
    float e = y - rest;
    moveList(e >= 10 ? 10 : e);
    if (e >= 10) return;
  }
  unschedule(pf::sel(&PetPocket::moveAnimationMiddleDown));
  moving_ = false;
}

void PetPocket::refreshSelectedMark() {
  for (PetPocketCell* row : rows_) {
    int k = 0;
    for (pf::Node* child : row->children()) {
      // Relies on PetPocketCell::myInit adding its pet buttons before other children.
      if (k++ >= row->petButtonCount()) break;
      if (auto* c = dynamic_cast<PP_CellInCell*>(child)) c->setSelectedMark();
    }
  }
}

void PetPocket::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, false);
}

// Tests the clip rectangle, edges included, so touches follow setClipX just as drawing does.
bool PetPocket::inside(pf::Point p) const {
  return p.x >= clipX_ && p.x <= clipX_ + width_ && p.y >= clipY_ && p.y <= clipY_ + height_;
}

bool PetPocket::touchBegan(pf::Touch& touch) {
  if (n_ == 0 || rows_.empty()) return false;
  bool claimed = false;
  if (inside(touch.location()) && isVisible()) {
    lastY_ = startY_ = touch.location().y;
    startMicros_ = pf::clock().monotonicMicros();
    claimed = true;
  }
  // Reached for touches outside the rectangle too: a touch anywhere halts a coasting list, though
  // it is claimed just inside.
  stopAnimations();
  moving_ = false;
  return claimed;
}

void PetPocket::touchMoved(pf::Touch& touch) {
  if (rows_.empty()) return;
  float y = touch.location().y;
  if (inside(touch.location())) {
    // A finger moving up gives a negative value, which moves the rows up with it.
    moveList(lastY_ - y);
    lastY_ = y;
  } else {
    // Leaving the rectangle counts as letting go, which is why touchEnded ignores an end outside.
    releaseCheck(y);
  }
}

void PetPocket::touchEnded(pf::Touch& touch) {
  if (rows_.empty() || !inside(touch.location())) return;
  float y = touch.location().y;
  moveList(lastY_ - y);
  lastY_ = y;
  releaseCheck(y);
}

void PetPocket::visit(pf::Renderer& r) {
  float s = pixelScale_;
  // Origins round down and sizes round up to whole pixels. The scope lasts until the function
  // returns, so it also covers the drawing of the rows below.
  pf::ScissorScope clip(r, static_cast<int>(std::floor(clipX_ * s + offset_.width)),
                        static_cast<int>(std::floor(clipY_ * s + offset_.height)),
                        static_cast<int>(std::ceil(width_ * s)), static_cast<int>(std::ceil(height_ * s)));
  pf::ColorLayer::visit(r);
}
