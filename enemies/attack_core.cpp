/*
 * Decides what a hit does to the cursor and to the map grid. Bullets go through bulletHit() and
 * cell damage through crashCell(), and both reach killCursor() for a death. They share GameData,
 * whose isPlayOver flag stops further kills and whose mapState holds the ground being broken.
 */
#include "enemies/attack_core.h"

#include <cmath>
#include <numbers>

#include "data/razi_dode_data.h"
#include "play/field_view.h"
#include "play/game_data.h"

namespace enemy {

pf::Point cursorPoint() {
  return field::pointOf(field::Cell(GameData::sharedGameData()->getZephPoint()));
}

float aimDegrees(pf::Point from, pf::Point to) {
  // atan2 covers all four quadrants, so the result lies in -180 to 180: a target straight up gives
  // 90, one straight down -90.
  return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / std::numbers::pi);
}

bool boxHolds(pf::Point centre, pf::Size size, pf::Point p) {
  float hw = size.width / 2, hh = size.height / 2;
  return p.x >= centre.x - hw && p.x <= centre.x + hw && p.y >= centre.y - hh && p.y <= centre.y + hh;
}

bool killCursor(KillStyle style, pf::Callback<int> emotion) {
  GameData* g = GameData::sharedGameData();
  if (g->isPlayOver) return false;
  // The play ends before any message goes out; the isPlayOver test above then turns away later
  // hits.
  g->endPlay();
  if (style == KillStyle::attackObject)
    g->communication("CP_zephCrashDie");
  else
    emotion(6);
  g->communication("Main_allStopSchedule");
  g->communication("Zeph_startDieEffect");
  return true;
}

bool bulletHit() {
  GameData* g = GameData::sharedGameData();
  if (!RaziDodeData::sharedInstance()->isHardMode && g->currentZephState == 0) {
    g->communication("Zeph_showMB");
    return false;
  }
  return killCursor(KillStyle::attackObject);
}

CrashResult crashCell(IntPoint c, const CrashVariant& v, pf::Callback<int> emotion) {
  CrashResult r;
  GameData* g = GameData::sharedGameData();
  if (g->isPlayOver) return r;
  bool inside = field::inPlayArea(c.x, c.y);
  // The range test must come first, since it guards the mapState index.
  if (inside && field::isHeld(g->mapState[c.x][c.y])) {
    g->mapState[c.x][c.y] = mapEmpty;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        int& n = g->mapState[c.x + dx][c.y + dy];  // the ring keeps every neighbour on the grid
        // Turns the rim of the new hole into border; neighbours in other states stay as they are.
        if (n == mapHeldArea) n = mapHeldLine;
      }
    r.broke = true;
    if (v.reportsCrash) g->communication("EP_crashed");
    g->communication("MFP_createNewFragment", c);
    g->communication("VS_divideRect", c);
  }
  if (c == g->getZephPoint()) r.killedCursor = killCursor(v.kill, emotion);
  if (inside && g->mapState[c.x][c.y] == mapNewLine) {
    r.killedLine = killCursor(v.kill, emotion);
    if (r.killedLine && v.showsLineDeath) g->communication("UI_showLineDiePosition", c);
  }
  return r;
}

}  // namespace enemy
