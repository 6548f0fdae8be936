/*
 * Waits on a loading picture, then turns the stored next-scene code into a scene through a small
 * route table and replaces itself with the result. Entering starts the timer, the timer calls
 * moveAfterScene, and buildScene does the lookup and the fallbacks. The second class is
 * independent of this: a row of sprites whose scales are changed by a repeating timer.
 */
#include "front/loading.h"

#include <cstdio>
#include <string>

#include "data/razi_dode_data.h"
#include "front/gallery.h"
#include "front/title.h"
#include "platform/actions/actions.h"
#include "platform/app/director.h"
#include "platform/base/log.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "play/maingame.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

struct SceneRoute {
  int code;
  const char* name;
  SceneBuilder build;  // null: not installed (the launch installs the selections' builders)
};

// The one mapping from next-scene code to scene.
SceneRoute g_routes[] = {
    {kSceneCode_chapterSelect, "chapter select", nullptr},
    {kSceneCode_play, "play", &Maingame::scene},
    {kSceneCode_stageSelect, "stage select", nullptr},
    {kSceneCode_gallery, "gallery", &Gallery::scene},
};
// Runs parallel to g_routes: entry i replaces the builder of route i, and null means no
// replacement.
SceneBuilder g_overrides[std::size(g_routes)] = {};

// Gives a pointer into the table itself, so installRoute can write through it and others can
// derive the row's index from it.
SceneRoute* routeOf(int code) {
  for (SceneRoute& r : g_routes)
    if (r.code == code) return &r;
  return nullptr;
}

}  // namespace

pf::Scene* Loading::scene() {
  return pf::sceneWith<Loading>();
}

Loading* Loading::create() {
  return pf::createWith<Loading>();
}

bool Loading::init() {
  if (!Layer::init()) return false;
  if (pf::Sprite* back = pf::Sprite::create("loadingimg_back.png")) {
    back->setPosition(160, 240);
    addChild(back, 0);
  }
  addChild(TempAd::create(), TempAd::kZOrder);
  if (pf::Sprite* picture = RaziDodeData::sharedInstance()->getLoadingImg()) {
    picture->setPosition(160, 240);
    addChild(picture, 0);
  }
  if (ScreenSide* side = ScreenSide::create()) addChild(side, ScreenSide::kZOrder);
  return true;
}

void Loading::onEnter() {
  Layer::onEnter();
  // The wait counts from entering, not from construction. The caches are emptied after init has
  // already made this layer's sprites.
  runAction(pf::Sequence::create(
      {pf::Delay::create(kWaitSeconds), pf::CallMember::create(this, pf::sel(&Loading::moveAfterScene))}));
  pf::FrameCache::shared().removeAll();
  pf::TextureCache::shared().removeAll();
}

void Loading::moveAfterScene() {
  pf::Scene* next = buildScene(RaziDodeData::sharedInstance()->nextScene);
  // With no scene to show, the loading scene simply stays.
  if (next) pf::Director::shared()->replaceScene(next);
}

pf::Scene* Loading::buildScene(int code) {
  const SceneRoute* route = routeOf(code);
  if (!route) {
    pf::log("Loading: unknown next scene %d; going to chapter select", code);
    route = routeOf(kSceneCode_chapterSelect);
  }
  // The pointer difference is the row index; the gallery, in row 3, looks at g_overrides[3]. An
  // override wins over the installed builder, and a builder that returns null ends at the title
  // like a missing one.
  SceneBuilder build = g_overrides[route - g_routes] ? g_overrides[route - g_routes] : route->build;
  pf::Scene* s = build ? build() : nullptr;
  return s ? s : titleInstead(route->name);
}

pf::Scene* Loading::titleInstead(const char* missing) {
  pf::log("Loading: no %s scene; going to the title", missing);
  return Title::scene();
}

void Loading::installRoute(int code, SceneBuilder builder) {
  if (SceneRoute* route = routeOf(code)) route->build = builder;
}

void Loading::overrideRoute(int code, SceneBuilder builder) {
  if (const SceneRoute* route = routeOf(code)) g_overrides[route - g_routes] = builder;
}

// ---- the waving label

bool StartLoading::myInit() {
  // x is the running left edge. A letter 20 wide is placed at x + 9 and advances x by 18, so
  // neighbours overlap slightly.
  float x = 0;
  for (int i = 0; i < kLetters; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "startLoading_%d.png", i);
    pf::Sprite* letter = pf::Sprite::create(file);
    if (!letter) return false;
    float w = letter->contentSize().width;
    letter->setPosition(x + w * 0.45f, 0);
    addChild(letter);
    x += w * 0.9f;
  }
  for (int i = 0; i < kChildren - kLetters; ++i) {
    pf::Sprite* dot = pf::Sprite::create("startLoading_dot.png");
    if (!dot) return false;
    float w = dot->contentSize().width;
    dot->setPosition(x + w * 0.4f, 0);
    addChild(dot);
    // The last of the three dots has nothing after it, so x need not advance.
    if (i < 2) x += w * 0.8f;
  }
  startAction();
  return true;
}

// Indices follow the order of adding in myInit: letters 0 to 6, dots 7 to 9.
pf::Node* StartLoading::child(int i) const {
  return i < static_cast<int>(children().size()) ? children()[static_cast<std::size_t>(i)] : nullptr;
}

void StartLoading::startAction() {
  // Sets the scales as if the wave had just stepped from the last child to the first.
  waveIndex_ = 0;
  if (pf::Node* first = child(0)) first->setScale(1.2f);
  if (pf::Node* last = child(kChildren - 1)) last->setScale(0.8f);
  schedule(pf::sel(&StartLoading::myAction), 0.1f);
}

void StartLoading::myAction(float) {
  waveIndex_ = (waveIndex_ + 1) % kChildren;
  // Adding kChildren - 1 or - 2 before the modulo means one or two places behind, without going
  // negative. At waveIndex_ 3, child 3 grows to 1.2, child 2 shrinks to 0.8 and child 1 returns to
  // 1.0.
  const struct {
    int offset;
    float scale;
  } steps[] = {{0, 1.2f}, {kChildren - 1, 0.8f}, {kChildren - 2, 1.0f}};
  for (const auto& s : steps)
    if (pf::Node* n = child((waveIndex_ + s.offset) % kChildren))
      n->runAction(pf::ScaleTo::create(0.1f, s.scale));
}
