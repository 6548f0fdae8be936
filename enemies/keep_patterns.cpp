/*
 * Runs timed attack states from a table with one row per code. `makeKeep` passes a code to
 * `KeepPattern::start`, which finds the row, sends its start message, calls the subclass hook and
 * schedules `framing`; the count or an outside caller then ends the state through `stopFrame`.
 * Codes 23 and 24 use the hooks to show pictures, and the other rows need no code of their own.
 * Code 32 has no row: it sends one message and asks for its removal.
 */
#include "enemies/keep_patterns.h"

#include "platform/actions/actions.h"
#include "platform/scene/made.h"
#include "play/game_data.h"

namespace {

constexpr bool kAgain = true;
constexpr bool kAtOnce = true;

// code, frames, start message, sent again on a restart, when the count runs out, by every end,
// delete message, removed at once
constexpr KeepRow kKeepRows[] = {
    {23, 300, nullptr, false, nullptr, nullptr, "MP_deleteKeepAP23", false},
    {24, 300, nullptr, false, nullptr, nullptr, "MP_deleteKeepAP24", false},
    {25, 200, "Zeph_createStunHammer", kAgain, "Main_touchOn", nullptr, "MP_deleteKeepAP25", kAtOnce},
    {26, 200, "Zeph_createFog", kAgain, "Main_touchOn", nullptr, "MP_deleteKeepAP26", kAtOnce},
    {27, 200, "Zeph_createSleep", kAgain, "Main_touchOn", nullptr, "MP_deleteKeepAP27", kAtOnce},
    {33, 300, "Zeph_createChaos", false, "Zeph_reverseOff", nullptr, "MP_deleteKeepAP33", false},
    {34, 300, "CP_mainCumberInvisibleOn", false, nullptr, "CP_mainCumberInvisibleOff", "MP_deleteKeepAP34",
     false},
};

constexpr pf::Point kFieldMiddle{160, 215};

// `start` runs on a fully constructed object, so the subclass's `onStart` is the one called; from
// a base constructor the override would not run.
template <class T>
T* makeKeep(int code) {
  return pf::made<T>([code](T& p) { return p.start(code); });
}

}  // namespace

const KeepRow* keepRow(int code) {
  for (const KeepRow& r : kKeepRows)
    if (r.code == code) return &r;
  return nullptr;
}

bool KeepPattern::start(int code) {
  row = keepRow(code);
  if (!row) return false;
  keepFrames = row->keepFrames;
  keepCount = 0;
  if (row->startMessage) gameData->communication(HubName::runtime(row->startMessage));
  onStart();
  schedule(pf::sel(&KeepPattern::framing));
  return true;
}

// Starts the count over and does not add to it: a 200-frame state restarted in frame 150 ends in
// frame 350. Once the state has ended, the call does nothing.
void KeepPattern::restart() {
  if (stopped_) return;
  if (row->startAgainOnRestart && row->startMessage)
    gameData->communication(HubName::runtime(row->startMessage));
  onRestart();
  keepCount = 0;
}

void KeepPattern::framing(float) {
  if (++keepCount < keepFrames) return;
  if (row->countEndMessage) gameData->communication(HubName::runtime(row->countEndMessage));
  stopFrame();
}

void KeepPattern::stopFrame() {
  if (stopped_) return;
  // Set before any message goes out, so a `restart` or `stopFrame` called in answer to one returns
  // at once.
  stopped_ = true;
  unschedule(pf::sel(&KeepPattern::framing));
  onStop();
  if (row->stopMessage) gameData->communication(HubName::runtime(row->stopMessage));
  // Sent while the pattern still exists: the slot holds a plain pointer, which must be cleared
  // before removal can destroy the pattern.
  gameData->communication(HubName::runtime(row->deleteMessage));
  if (row->removesAtOnce)
    removeFromParent(true);
  else
    startSelfRemove();
}

AP_Missile25* AP_Missile25::create() {
  return makeKeep<AP_Missile25>(25);
}
AP_Missile26* AP_Missile26::create() {
  return makeKeep<AP_Missile26>(26);
}
AP_Missile27* AP_Missile27::create() {
  return makeKeep<AP_Missile27>(27);
}
AP_Missile33* AP_Missile33::create() {
  return makeKeep<AP_Missile33>(33);
}
AP_Missile34* AP_Missile34::create() {
  return makeKeep<AP_Missile34>(34);
}

AP_Missile23* AP_Missile23::create() {
  return makeKeep<AP_Missile23>(23);
}

void AP_Missile23::onStart() {
  cobwebSprite = pf::Sprite::create("cobweb.png");
  if (cobwebSprite) {
    cobwebSprite->setPosition(kFieldMiddle);
    cobwebSprite->setScale(0);
    addChild(cobwebSprite);
    cobwebSprite->runAction(pf::ScaleTo::create(0.3f, 1.0f));
  }
  gameData->changeZephSpeedShare(GameData::speedShareCobweb, kSlowShare);
}

void AP_Missile23::onStop() {
  if (cobwebSprite) {
    // Ends a growth that is still running, which would otherwise set the scale against the shrink.
    cobwebSprite->stopAllActions();
    cobwebSprite->runAction(
        pf::Sequence::create({pf::ScaleTo::create(0.3f, 0.0f),
                              pf::CallMember::create(this, pf::sel(&AP_Missile23::removeCobweb))}));
  }
  // The speed share goes back to full at once, while the picture still needs 0.3 s to shrink
  // before `removeCobweb` takes it out.
  gameData->changeZephSpeedShare(GameData::speedShareCobweb, 1.0f);
}

void AP_Missile23::removeCobweb() {
  if (cobwebSprite) removeChild(cobwebSprite, true);
  cobwebSprite = nullptr;
}

SightOut* SightOut::create() {
  return pf::made<SightOut>([](SightOut& s) {
    if (!s.initWithFile("sight_out.png")) return false;
    s.setScale(0);
    s.sightAlpha = 255;
    return true;
  });
}

void SightOut::myAction(float) {
  int c = ++sightCount;
  if (c <= 20) {
    setScale(static_cast<float>(c) / 5.0f);
  } else if (c > 100) {
    // 200 steps of 1.275 make 255, so the fade reaches 0 in frame 300. The sum is kept as a float
    // because an opacity byte would lose the fraction.
    sightAlpha -= 1.275f;
    setOpacity(static_cast<uint8_t>(static_cast<int>(sightAlpha) & 0xff));
  }
  if (c >= 300) {
    unschedule(pf::sel(&SightOut::myAction));
    removeFromParent(true);
  }
}

AP_Missile24* AP_Missile24::create() {
  return makeKeep<AP_Missile24>(24);
}

void AP_Missile24::updateSightOut() {
  SightOut* s = SightOut::create();
  if (!s) return;
  s->setPosition(kFieldMiddle);
  addChild(s);
  s->schedule(pf::sel(&SightOut::myAction));
}

AP_Missile32* AP_Missile32::create() {
  return pf::made<AP_Missile32>([](AP_Missile32& p) { return p.myInit(); });
}

bool AP_Missile32::myInit() {
  gameData->communication("CP_startTeleport");
  startSelfRemove();
  return true;
}
