/*
 * Each storm is a node that drives its pictures with frame callbacks and action sequences, and
 * mostly ends by polling until its children are gone. Creating one only sets up its pictures; the
 * owner adds it and calls or schedules its starting method, apart from the snare, whose removal
 * poll runs from the start. Sequences usually run on the main picture but call back into the
 * storm, and fall back to the storm node when that picture is missing. Pictures that fail to load
 * are replaced by waits of equal length, so the timing stays the same.
 */
#include "weapons/element_storms.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/actions/actions.h"
#include "platform/scene/made.h"

namespace {

double radians(double deg) {
  return deg * std::numbers::pi / 180.0;
}

// Null when the picture cannot be had, with nothing added to the parent; callers keep the null and
// test it before use.
pf::Sprite* pictureAt(pf::Node* parent, const std::string& file, pf::Point at, float scale) {
  pf::Sprite* s = pf::Sprite::create(file);
  if (!s) return nullptr;
  s->setPosition(at);
  s->setScale(scale);
  parent->addChild(s);
  return s;
}

}  // namespace

namespace storm {

// Both ends are included: "tornado1_repeat", 1, 3 gives three names, and a first above last gives
// none.
std::vector<std::string> numbered(const std::string& stem, int first, int last, const std::string& suffix) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(stem + std::to_string(i) + suffix);
  return out;
}

// The fallback wait keeps later steps of a sequence on time: four files at 0.1 s take 0.4 s either
// way.
pf::TimedAction* playOnce(const std::vector<std::string>& files, float delay) {
  if (pf::Animation* a = pf::Animation::fromFiles(files, delay)) return pf::FrameAnimation::create(a);
  return pf::Delay::create(delay * static_cast<float>(files.size()));
}

void loopForever(pf::Node* sprite, const std::vector<std::string>& files, float delay) {
  if (!sprite) return;
  if (pf::Animation* a = pf::Animation::fromFiles(files, delay))
    sprite->runAction(pf::RepeatForever::create(pf::FrameAnimation::create(a)));
}

}  // namespace storm

// ---- tornado

Tornado* Tornado::create(pf::Point start, pf::Point c) {
  return pf::made<Tornado>([&](Tornado& t) { return t.myInit(start, c); });
}

bool Tornado::myInit(pf::Point start, pf::Point c) {
  if (!init()) return false;
  setPosition(start);
  centre = c;
  lifeFrames = 240;
  pf::Point d = start - c;
  radius = d.length();
  // The radius shrinks by an equal part each frame and reaches the centre on the last: a start 120
  // points away closes 0.5 a frame. At -3 degrees a frame, 240 frames turn 720 degrees, two
  // clockwise rounds.
  radiusStep = radius / static_cast<float>(lifeFrames);
  angle = static_cast<float>(std::atan2(d.y, d.x) * 180.0 / std::numbers::pi);
  angleStep = -3;
  mainSprite = pictureAt(this, "tornado1_repeat1.png", {0, 0}, 1);
  storm::loopForever(mainSprite, storm::numbered("tornado1_repeat", 1, 3), 0.1f);
  return true;
}

void Tornado::action1(float) {
  ++frameCount;
  angle += angleStep;
  // Keeps the angle in -180..180 with one correction, which is enough because a step is only 3
  // degrees: -179 becomes -182, then 178.
  if (angle >= 180)
    angle -= 360;
  else if (angle < -180)
    angle += 360;
  radius -= radiusStep;
  double r = radians(angle);
  // The place is worked out afresh from centre, angle and radius, so rounding in earlier positions
  // does not build up.
  setPosition(centre +
              pf::Point{radius * static_cast<float>(std::cos(r)), radius * static_cast<float>(std::sin(r))});
  if (frameCount >= lifeFrames) unschedule(pf::sel(&Tornado::action1));
}

void Tornado::startEnding() {
  pf::Node* on = mainSprite ? static_cast<pf::Node*>(mainSprite) : this;
  // The endless loop has to stop first, or it would go on changing the same sprite's picture
  // during the ending.
  on->stopAllActions();
  on->runAction(pf::Sequence::create({storm::playOnce(storm::numbered("tornado1_final", 1, 3), 0.1f),
                                      pf::CallMember::create(this, pf::sel(&Tornado::tornadoRemove))}));
}

void Tornado::tornadoRemove() {
  if (mainSprite) mainSprite->removeFromParent(true);
  mainSprite = nullptr;
  removeFromParent(true);
}

// ---- lightning

bool LightningStorm::myInit() {
  if (!init()) return false;
  setPosition(160, 240);
  mainSprite = pictureAt(this, "lightning_storm_start1.png", {0, 0}, 1);
  return true;
}

void LightningStorm::startMyAction() {
  pf::Node* on = mainSprite ? static_cast<pf::Node*>(mainSprite) : this;
  on->runAction(pf::Sequence::create({storm::playOnce(storm::numbered("lightning_storm_start", 1, 4), 0.1f),
                                      pf::CallMember::create(this, pf::sel(&LightningStorm::startRepeat))}));
}

// Loops with no end of its own; nothing in this class removes the storm.
void LightningStorm::startRepeat() {
  storm::loopForever(mainSprite, storm::numbered("lightning_storm_repeat", 1, 3), 0.1f);
}

// ---- the ankle snare

bool AnkleSnare::myInit() {
  if (!init()) return false;
  mainSprite = pictureAt(this, "ankle_snare1.png", {160, 80}, 0);
  if (mainSprite) mainSprite->setAnchor({0.5f, 0});
  fogSprite = pictureAt(this, "tornado_fog.png", {160, 180}, 0);
  bombSprite = pictureAt(this, "special_attack_bomb1.png", {160, 180}, 1);
  if (bombSprite) bombSprite->setVisible(false);
  // The poll can start this early because the pictures are already children, the hidden bomb
  // included. If none loaded, the snare goes at the first check.
  schedule(pf::sel(&AnkleSnare::selfRemove));
  return true;
}

void AnkleSnare::startAnimation() {
  if (!mainSprite) return;
  // Pictures 2..8 take 0.7 s, then the bomb starts; the fog follows at 0.8 s and the snare picture
  // goes at 1.0 s. The bomb ends at 1.1 s and the fog at 1.3 s. Removing the main picture must
  // stay the last step, since this sequence runs on that picture.
  mainSprite->runAction(pf::Sequence::create({
      storm::playOnce(storm::numbered("ankle_snare", 2, 8), 0.1f),
      pf::CallMember::create(this, pf::sel(&AnkleSnare::addBomb)),
      storm::playOnce({"ankle_snare9.png"}, 0.1f),
      pf::CallMember::create(this, pf::sel(&AnkleSnare::addFog)),
      storm::playOnce({"ankle_snare10.png", "ankle_snare11.png"}, 0.1f),
      pf::CallMember::create(this, pf::sel(&AnkleSnare::removeMainImg)),
  }));
}

void AnkleSnare::addBomb() {
  if (!bombSprite) return;
  bombSprite->setVisible(true);
  bombSprite->runAction(
      pf::Sequence::create({storm::playOnce(storm::numbered("special_attack_bomb", 1, 4), 0.1f),
                            pf::CallMember::create(this, pf::sel(&AnkleSnare::removeBomb))}));
}

void AnkleSnare::addFog() {
  if (!fogSprite) return;
  fogSprite->runAction(pf::Sequence::create({pf::ScaleTo::create(0.35f, 16), pf::ScaleTo::create(0.15f, 0),
                                             pf::CallMember::create(this, pf::sel(&AnkleSnare::removeFog))}));
}

void AnkleSnare::removeMainImg() {
  if (mainSprite) mainSprite->removeFromParent(true);
  mainSprite = nullptr;
}

void AnkleSnare::removeFog() {
  if (fogSprite) fogSprite->removeFromParent(true);
  fogSprite = nullptr;
}

void AnkleSnare::removeBomb() {
  if (bombSprite) bombSprite->removeFromParent(true);
  bombSprite = nullptr;
}

// Counting children saves knowing which of the snare, bomb and fog finishes last.
void AnkleSnare::selfRemove(float) {
  if (childCount() > 0) return;
  unschedule(pf::sel(&AnkleSnare::selfRemove));
  removeFromParent(true);
}

// ---- ice

bool IceStorm::myInit() {
  if (!init()) return false;
  setPosition(160, 240);
  fragmentBatch = pf::SpriteBatch::create("ice_storm_fragment.png", 29);
  if (fragmentBatch) addChild(fragmentBatch);
  mainSprite = pictureAt(this, "ice_storm_main1.png", {0, 0}, 0);
  storm::loopForever(mainSprite, storm::numbered("ice_storm_main", 1, 4), 0.1f);
  return true;
}

void IceStorm::realStart() {
  frameCount = 0;
  schedule(pf::sel(&IceStorm::myAction));
}

// One shard a frame. Frames are counted even when a shard or the batch could not be made, so the
// storm still reaches its end.
void IceStorm::myAction(float) {
  ++frameCount;
  float b = static_cast<float>(lrand48() % 360 - 180);
  IceFragment* shard =
      pf::made<IceFragment>([](IceFragment& f) { return f.initWithFile("ice_storm_fragment.png"); });
  if (shard && fragmentBatch) {
    // Rotation runs clockwise while b runs counter-clockwise from the right, so b = 90 (up) needs
    // no turn and b = 0 needs 90.
    shard->setRotation(90 - b);
    double r = radians(b);
    shard->velocity = {12 * static_cast<float>(std::cos(r)), 12 * static_cast<float>(std::sin(r))};
    shard->setPosition(0, 0);
    fragmentBatch->addChild(shard);
    shard->runAction(pf::Sequence::create(
        {pf::Delay::create(1.0f), pf::CallMember::create(shard, pf::sel(&IceFragment::stopMyAction))}));
  }
  if (frameCount >= 300) {
    unschedule(pf::sel(&IceStorm::myAction));
    schedule(pf::sel(&IceStorm::selfRemove));
  }
}

// This starts the shard's flight: it runs when the 1.0 s wait is over, and until then the shard
// rests at the storm's centre.
void IceFragment::stopMyAction() {
  schedule(pf::sel(&IceFragment::myAction));
}

// Positions are relative to the batch, so the storm's place is added before testing against a 320
// x 480 area widened by 50 on each side. A shard flying right from x = 160 passes 370 on its 18th
// step, at 376.
void IceFragment::myAction(float) {
  setPosition(position() + velocity);
  // The storm's own position: the batch sits at its origin.
  pf::Node* stormNode = parent() ? parent()->parent() : nullptr;
  pf::Point p = position() + (stormNode ? stormNode->position() : pf::Point{});
  if (p.x < -50 || p.x > 370 || p.y < -50 || p.y > 530) {
    unschedule(pf::sel(&IceFragment::myAction));
    removeFromParent(true);
  }
}

void IceStorm::selfRemove(float) {
  if (fragmentBatch && fragmentBatch->childCount() > 0) return;
  // Unscheduled before the shrink starts, or every later frame would start another one.
  unschedule(pf::sel(&IceStorm::selfRemove));
  pf::Node* on = mainSprite ? static_cast<pf::Node*>(mainSprite) : this;
  on->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.2f, 0), pf::CallMember::create(this, pf::sel(&IceStorm::realRemove))}));
}

void IceStorm::realRemove() {
  removeFromParent(true);
}

// ---- fire

void FireStorm::myAction(float) {
  // Arrows come on even frames, and as children they hold off selfRemove until the last one has
  // exploded.
  ++frameCount;
  if (frameCount % 2 == 0) {
    FireArrow* arrow = pf::made<FireArrow>([](FireArrow& a) { return a.myInit(); });
    if (arrow) {
      addChild(arrow);
      arrow->schedule(pf::sel(&FireArrow::myAction));
    }
  }
  if (frameCount >= 180) {
    unschedule(pf::sel(&FireStorm::myAction));
    schedule(pf::sel(&FireStorm::selfRemove));
  }
}

void FireStorm::selfRemove(float) {
  if (childCount() > 0) return;
  unschedule(pf::sel(&FireStorm::selfRemove));
  removeFromParent(true);
}

bool FireArrow::myInit() {
  if (!initWithFile("fire_arrow.png", pf::Rect(0, 0, 22, 50))) return false;
  setAnchor({0.5f, 0});
  float x = static_cast<float>(lrand48() % 320);
  float y = static_cast<float>(lrand48() % 350);
  landingPoint = {x, y};
  // Every arrow starts 500 above its own landing point, so all fall for the same number of frames
  // wherever they land.
  setPosition(landingPoint + pf::Point{0, 500});
  velocity = {0, -2};
  if (pf::Animation* a = pf::Animation::fromRects("fire_arrow.png", {{0, 0, 22, 50}, {22, 0, 22, 50}}, 0.1f))
    runAction(pf::RepeatForever::create(pf::FrameAnimation::create(a)));
  return true;
}

void FireArrow::myAction(float) {
  // Speed grows before the move, so n frames cover 2n + n(n + 1) / 4 points: 490 after 40 and
  // 512.5 after 41. The arrow thus explodes up to 12.5 points below its landing point.
  velocity.y -= 0.5f;
  nextPosition = position() + velocity;
  setPosition(nextPosition);
  if (position().y > landingPoint.y) return;
  unschedule(pf::sel(&FireArrow::myAction));
  stopAllActions();
  pf::Animation* a =
      pf::Animation::fromRects("fire_bomb.png", {{0, 0, 80, 87}, {80, 0, 80, 87}, {160, 0, 80, 87}}, 0.1f);
  pf::TimedAction* bomb =
      a ? static_cast<pf::TimedAction*>(pf::FrameAnimation::create(a)) : pf::Delay::create(0.3f);
  runAction(pf::Sequence::create({bomb, pf::CallMember::create(this, pf::sel(&FireArrow::selfRemove))}));
}

void FireArrow::selfRemove() {
  removeFromParent(true);
}

// ---- plasma

bool PlasmaStorm::myInit() {
  if (!init()) return false;
  mainSprite = pictureAt(this, "plasma_storm_init1.png", {160, 430}, 1);
  // Anchored at the top centre, the picture hangs down from y = 430 whatever its height.
  if (mainSprite) mainSprite->setAnchor({0.5f, 1});
  return true;
}

void PlasmaStorm::initStorm() {
  pf::Node* on = mainSprite ? static_cast<pf::Node*>(mainSprite) : this;
  on->runAction(pf::Sequence::create({storm::playOnce(storm::numbered("plasma_storm_init", 1, 4), 0.05f),
                                      pf::CallMember::create(this, pf::sel(&PlasmaStorm::repeatStorm))}));
}

void PlasmaStorm::repeatStorm() {
  storm::loopForever(mainSprite, storm::numbered("plasma_storm_repeat", 1, 3), 0.1f);
  frameCount = 0;
  schedule(pf::sel(&PlasmaStorm::framing));
}

void PlasmaStorm::framing(float) {
  // Acts on frame 121 and unschedules at once, so only one fog is made.
  if (++frameCount <= 120) return;
  unschedule(pf::sel(&PlasmaStorm::framing));
  fogSprite = pictureAt(this, "tornado_fog.png", {160, 215}, 0);
  pf::Node* on = fogSprite ? static_cast<pf::Node*>(fogSprite) : this;
  // The main picture is dropped when the fog is at its largest, which covers the change; the fog
  // then shrinks and goes with the whole storm.
  on->runAction(pf::Sequence::create(
      {pf::ScaleTo::create(0.7f, 16), pf::CallMember::create(this, pf::sel(&PlasmaStorm::mainRemove)),
       pf::ScaleTo::create(0.3f, 0), pf::CallMember::create(this, pf::sel(&PlasmaStorm::selfRemove))}));
}

void PlasmaStorm::mainRemove() {
  if (mainSprite) mainSprite->removeFromParent(true);
  mainSprite = nullptr;
}

void PlasmaStorm::selfRemove() {
  removeFromParent(true);
}
