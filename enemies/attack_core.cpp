#include "enemies/attack_core.h"

#include <cmath>
#include <numbers>

#include "data/razi_dode_data.h"
#include "play/game_data.h"

namespace enemy {

pf::Point cellCentre(IntPoint c) {
  return {static_cast<float>(2 * c.x - 1), static_cast<float>(2 * c.y - 1)};
}

IntPoint cellByTruncation(pf::Point p) {
  return {static_cast<int>(std::trunc((p.x - 1) * 0.5f + 1)),
          static_cast<int>(std::trunc((p.y - 1) * 0.5f + 1))};
}

IntPoint cellByRounding(pf::Point p) {
  return {static_cast<int>(std::round((p.x - 1) * 0.5f + 1)),
          static_cast<int>(std::round((p.y - 1) * 0.5f + 1))};
}

bool inPlayArea(IntPoint c) {
  return c.x >= 1 && c.x <= 160 && c.y >= 1 && c.y <= 215;
}

int cellValue(IntPoint c) {
  if (c.x < 0 || c.x >= GameData::kMapWidth || c.y < 0 || c.y >= GameData::kMapHeight) return mapOutline;
  return GameData::sharedGameData()->mapState[c.x][c.y];
}

pf::Point cursorPoint() {
  return cellCentre(GameData::sharedGameData()->getZephPoint());
}

float aimDegrees(pf::Point from, pf::Point to) {
  return static_cast<float>(std::atan2(to.y - from.y, to.x - from.x) * 180.0 / std::numbers::pi);
}

bool boxHolds(pf::Point centre, pf::Size size, pf::Point p) {
  float hw = size.width / 2, hh = size.height / 2;
  return p.x >= centre.x - hw && p.x <= centre.x + hw && p.y >= centre.y - hh && p.y <= centre.y + hh;
}

bool killCursor(KillStyle style, pf::Callback<int> emotion) {
  GameData* g = GameData::sharedGameData();
  if (g->isPlayOver) return false;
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
  bool inside = inPlayArea(c);
  if (inside && (g->mapState[c.x][c.y] == mapHeldLine || g->mapState[c.x][c.y] == mapHeldArea)) {
    g->mapState[c.x][c.y] = mapEmpty;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        int& n = g->mapState[c.x + dx][c.y + dy];  // the ring keeps every neighbour on the grid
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
