/*
 * A hub message records a cell as pending and starts a per-frame callback, which turns that cell
 * into one sound and one chip. The callback stops itself on the first call that finds nothing
 * pending. Each chip runs its own motion from then on, untouched by later messages.
 */
#include "play/map_fragment.h"

#include <cstdlib>

#include "app/audio_engine.h"
#include "platform/base/log.h"
#include "platform/scene/made.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace {

constexpr pf::Color3B kChipColours[9] = {{255, 0, 0}, {255, 127, 0},   {255, 255, 0},
                                         {0, 255, 0}, {0, 0, 255},     {255, 0, 255},
                                         {0, 0, 0},   {166, 166, 166}, {255, 255, 255}};

}  // namespace

MapFragment* MapFragment::create(pf::Point point) {
  return pf::made<MapFragment>([&](MapFragment& f) { return f.myInit(point); });
}

bool MapFragment::myInit(pf::Point point) {
  if (!initWithFile(kPicture)) return false;
  spin = static_cast<int>(lrand48() % 11) - 5;
  // The remainder 0..50 becomes -2.5..2.5 sideways in steps of 0.1.
  velocity = {static_cast<float>(static_cast<int>(lrand48() % 51) - 25) / 10.0f, 3.0f};
  setColor(kChipColours[lrand48() % 9]);
  setPosition(point);
  return true;
}

void MapFragment::falling(float) {
  pf::Point p = position();
  // The top has no bound, since a chip above it still comes back down.
  if (p.x < -5 || p.x > 325 || p.y < -5) {
    unschedule(pf::sel(&MapFragment::falling));
    removeFromParent(true);
    return;
  }
  setRotation(rotation() + static_cast<float>(spin));
  setPosition(p + velocity);
  // Reduced after the move, so a chip climbs 3.0 + 2.7 + ... + 0.3 = 16.5 points in ten calls
  // before it sinks.
  velocity.y -= 0.3f;
}

MapFragmentParent* MapFragmentParent::create() {
  return pf::made<MapFragmentParent>([](MapFragmentParent& p) { return p.myInit(); });
}

MapFragmentParent::~MapFragmentParent() {
  if (gameData_) gameData_->withdraw(this);
}

bool MapFragmentParent::myInit() {
  if (!initWithFile(MapFragment::kPicture, 29)) return false;
  lastCell_ = IntPoint(-1, -1);
  isPending_ = isScheduled_ = false;
  gameData_ = GameData::sharedGameData();
  if (!gameData_->regBlock(HubBlock::MFP, this, {pf::sel(&MapFragmentParent::createNewFragment)}))
    pf::log("MapFragmentParent: the hub refused its block");
  return true;
}

void MapFragmentParent::createNewFragment(IntPoint cell) {
  isPending_ = true;
  lastCell_ = cell;
  // The running callback picks up the new cell, so it is not scheduled twice.
  if (isScheduled_) return;
  isScheduled_ = true;
  schedule(pf::sel(&MapFragmentParent::createFragment));
}

void MapFragmentParent::createFragment(float) {
  if (!isPending_) {
    unschedule(pf::sel(&MapFragmentParent::createFragment));
    isScheduled_ = false;
    return;
  }
  AudioEngine::sharedInstance()->playEffect("sound_crashed_map.wav");
  pf::Point at = field::pointOf(field::Cell(lastCell_));
  if (MapFragment* chip = MapFragment::create(at)) {
    addChild(chip);
    chip->schedule(pf::sel(&MapFragment::falling));
  }
  // Cleared even when no chip was made, so a failed one is not retried.
  isPending_ = false;
}
