/*
 * Plays a whole stage through touches alone and then walks on through the result to the loading
 * scene. findSeed() has to run first, since playScene() builds the field from the seed it leaves
 * in g_seed; clear() then swipes the boxes, and leaveThroughResult() takes over once the stage has
 * ended. Each wait is bounded by a number of frames, so a play that goes astray returns false
 * instead of hanging.
 */
#include "tests/support/box_clear.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "front/ending_scene.h"
#include "front/gallery_popup_layer.h"
#include "front/loading.h"
#include "front/show_time.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/testing/test_platform.h"
#include "play/game_data.h"
#include "play/maingame.h"
#include "play/play_ui.h"
#include "play/zeph.h"

namespace boxclear {
namespace {

constexpr int kTop = 184;  // the boxes' top row; the boss stands above it
long g_seed = 0;

GameData& field() {
  return *GameData::sharedGameData();
}

// The lowest row of the start rectangle off the border under a seed.
int rectangleBottom(long seed) {
  field().resetGameData();
  srand48(seed);
  field().initStartRect();
  // 216 is above every row scanned, so it is also the answer when no cell is filled.
  int bottom = 216;
  for (int x = 2; x <= 159; ++x)
    for (int y = 2; y <= 214; ++y)
      if (field().mapState[x][y] != mapEmpty && y < bottom) bottom = y;
  field().resetGameData();
  return bottom;
}

IntPoint cursor() {
  return field().getZephPoint();
}

template <class T>
T* running() {
  pf::Scene* s = pf::Director::shared()->runningScene();
  return s && s->childCount() ? dynamic_cast<T*>(s->children()[0]) : nullptr;
}

}  // namespace

bool findSeed() {
  g_seed = 0;
  // The start rectangle must begin at row 187 or higher, which leaves row 186 free for the boss
  // above the boxes' top row, 184.
  for (long seed = 1; seed < 2000 && !g_seed; ++seed)
    if (rectangleBottom(seed) >= kTop + 3) g_seed = seed;
  return g_seed != 0;
}

pf::Scene* playScene() {
  // The search has moved the random generator on, so the seed is set again just before the scene
  // is built; otherwise the start rectangle would not be the one measured.
  srand48(g_seed);
  *field().mainCumberPoint = IntPoint(80, kTop + 2);
  return Maingame::scene();
}

bool clear(pf::TestPlatform& tp, Maingame* game, const std::function<void(int left)>& captured) {
  auto until = [&](const std::function<bool()>& done) { return tp.stepUntil(done, 2000); };
  // A swipe only gives the direction. The cursor runs on by itself, as from the top row down to
  // row 1 after one 80 point swipe, so the code below waits for cells and not for distances.
  auto drawBy = [&](pf::Point by) {
    const pf::Point from{150, 200};
    tp.touchDown(from);
    tp.touchMove(from + by);
    tp.touchUp(from + by);
  };
  PlayUI* ui = game ? game->playUI() : nullptr;
  if (!ui || cursor().x != 1) {
    ADD_FAILURE() << "the play did not start on the left border: (" << cursor().x << "," << cursor().y << ")";
    return false;
  }
  drawBy({0, -80});
  // Turns are swiped one cell ahead: for row 184 at 185 on the way down and at 183 on the way up.
  if (!until([&] { return cursor().y == kTop + 1; })) return false;
  drawBy({80, 0});
  if (!until([&] { return cursor().x == 31; })) return false;
  drawBy({0, -80});
  if (!until([&] { return cursor().y == 1 && !game->zeph()->isMoving; })) return false;
  if (captured) captured(1);
  // The boxes start at columns 34, 66, 98 and 130. The last has 130 + 30 = 160, so it gets no
  // downward swipe and runs on to the right border.
  for (int left = 34; !ui->isEnded && left < 160; left += 32) {
    drawBy({80, 0});
    if (!until([&] { return cursor().x == left - 1; })) return false;
    drawBy({0, 80});
    if (!until([&] { return cursor().y == kTop - 1; })) return false;
    drawBy({80, 0});
    if (left + 30 < 160) {
      if (!until([&] { return cursor().x == left + 29 || ui->isEnded; })) return false;
      drawBy({0, -80});
    }
    if (!until([&] { return !game->zeph()->isMoving || ui->isEnded; })) return false;
    if (captured) captured(left);
  }
  return ui->isEnded;
}

bool leaveThroughResult(pf::TestPlatform& tp, int stars,
                        const std::function<bool(const std::function<bool()>&, int)>& wait) {
  auto until = [&](const char* missing, const std::function<bool()>& done, int frames) {
    if (tp.stepUntil(done, frames)) return true;
    ADD_FAILURE() << missing;
    return false;
  };
  if (!until(
          "no clear show", [] { return running<ShowTime>() != nullptr; }, 240))
    return false;
  ShowTime* show = running<ShowTime>();
  if (!until(
          "the clear show asks for no tap", [&] { return show->touchLabel()->isVisible(); }, 130))
    return false;
  tp.tap({160, 240});
  if (!until(
          "no result screen", [] { return running<EndingScene>() != nullptr; }, 2))
    return false;
  EndingScene* result = running<EndingScene>();
  // The caller's wait is used here because the OK depends on the server's workers, which need real
  // time between frames.
  if (!wait([&] { return result->okMenu()->isVisible(); }, 1200)) {
    ADD_FAILURE() << "the result shows no OK";
    return false;
  }
  tp.tap(result->okMenu()->toWorldSpace({0, 0}));
  if (stars == 3) {
    GalleryPopupLayer* question = nullptr;
    // No frame is stepped after the OK, so the question must already have been added by the tap
    // itself.
    for (pf::Node* n : result->children())
      if (auto* q = dynamic_cast<GalleryPopupLayer*>(n)) question = q;
    if (!question) {
      ADD_FAILURE() << "three stars and no gallery question";
      return false;
    }
    tp.tap(question->cancelMenu()->toWorldSpace({0, 0}));
  }
  return until(
      "no loading scene after the result", [] { return running<Loading>() != nullptr; }, 2);
}

}  // namespace boxclear
