// Tests stages/chapter_setting.h: every way out of the scene withdraws what could still call it: the
// server's answer to its "removerequest", the message manager's "timestamp" and the social login.
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/alert_engine.h"
#include "chapter_fixture.h"
#include "front/gallery.h"
#include "net/bramble.h"
#include "platform/scene/menu.h"
#include "platform/sys/threads.h"
#include "social/fb_delegator.h"
#include "stages/chapter_popup.h"
#include "stages/chapter_setting.h"
#include "stages/new_chapter_selector.h"
#include "stages/stage_setting.h"

using nlohmann::json;

namespace {

struct Way {
  const char* name;
  // Gets the fixture for its taps and steps, and the scene to be left. The scene may be gone once
  // this has run, so the test does not use its pointer afterwards.
  std::function<void(ChapterTest&, ChapterSetting*)> leave;
};

void PrintTo(const Way& w, std::ostream* os) {
  *os << w.name;
}

class WaysOut : public ChapterTest, public ::testing::WithParamInterface<Way> {};

TEST_P(WaysOut, NoAnswerReachesTheSceneAfterwards) {
  linkAccount("me");  // a silent login waits for the host
  // An up-to-date notice is removed on the server; its answer would go on to the reward.
  storeRequests({{{"rid", 4}, {"category", "update"}, {"userdata", {{"need", 1}, {"version", 5}}}},
                 {{"rid", 5},
                  {"category", "cpievent"},
                  {"sender", {{"name", "Farm"}}},
                  {"userdata", {{"reward", "50"}}}}});
  // The server may have had requests before, so the removal is awaited as one more than this
  // count.
  std::size_t before = server->requestCount();
  // Has to be queued before the scene opens, since rid 4 needs no popup and its removal is sent at
  // once. Held back, the answer is still outstanding when the scene is left.
  server->queue(qvtest::Scripted().hold());
  ASSERT_NE(openChapterSelect(), nullptr);
  ASSERT_TRUE(server->waitForRequests(before + 1));
  int loginKey = keyOf("fb_login");
  ASSERT_NE(loginKey, 0);
  // Proves that the login was registered. Without this, the opposite check after leaving could
  // pass for a key that was never there.
  ASSERT_TRUE(FBDelegator::getInstance()->getDeleSel(loginKey));

  GetParam().leave(*this, scene);
  EXPECT_FALSE(FBDelegator::getInstance()->getDeleSel(loginKey));
  answerLogin({{"error", 0}, {"user", {{"id", "me"}, {"name", "Mia"}}}});

  // The held answer arrives and is delivered, to nobody.
  server->release();
  // The scene that asked is gone, so the test itself has the arrived answers delivered. The limit
  // of 5000 turns makes a lost answer fail the next check instead of hanging the test.
  for (int i = 0; i < 5000 && Bramble::get()->pendingCount() > 0; ++i) {
    Bramble::get()->receivedCommand(0);
    pf::sleepMs(1);
  }
  EXPECT_EQ(Bramble::get()->pendingCount(), 0u);
  EXPECT_EQ(received("removerequest"), std::vector<json>{json({{"rid", 4}})});
  // Had the answer reached the old scene, the walk would have gone on to rid 5 and the gold would
  // be 50.
  EXPECT_EQ(key(kDSH_Key_savedGold), 0);
}

pf::Node* galleryItem(ChapterSetting* s) {
  return s->galleryButton()->children().at(0);
}

INSTANTIATE_TEST_SUITE_P(ChapterSelect, WaysOut,
                         ::testing::Values(Way{"TheGalleryButton",
                                               [](ChapterTest& t, ChapterSetting* s) {
                                                 t.tapNode(galleryItem(s));
                                                 // The tap asks for the change of scene, and this
                                                 // step lets it take place before the test looks at
                                                 // the login's key.
                                                 t.tp.step();
                                               }},
                                           Way{"TheMapLeavingForStageSelect",
                                               [](ChapterTest& t, ChapterSetting* s) {
                                                 // Chapter 1's button, then its popup's OK.
                                                 pf::Menu* button = s->worldMap()->innerMap()->button(1);
                                                 // The tap is given in world coordinates, so the
                                                 // menu's own origin is converted first.
                                                 t.tp.tap(button->toWorldSpace({0, 0}));
                                                 auto popups = childrenOf<ChapterPopup>(s->worldMap());
                                                 // A failure returns from the lambda here, which
                                                 // keeps popups[0] from being read when no popup has
                                                 // opened.
                                                 ASSERT_EQ(popups.size(), 1u);
                                                 t.tp.step(10);
                                                 t.tp.tap(popups[0]->actionMenu()->toWorldSpace({0, 0}));
                                                 t.tp.step();
                                                 EXPECT_NE(t.running<StageSetting>(), nullptr);
                                               }},
                                           Way{"TheExitDialog",
                                               [](ChapterTest& t, ChapterSetting*) {
                                                 // The back key brings up the exit dialog, and action
                                                 // 0 on it then confirms leaving.
                                                 t.tp.backKey();
                                                 AlertEngine::sharedInstance()->doAction(
                                                     ChapterSetting::kAlertExit, 0);
                                                 t.tp.step();
                                               }},
                                           Way{"TheSceneReplacedOtherwise",
                                               [](ChapterTest& t, ChapterSetting*) {
                                                 // No button or dialog of the scene takes part, so
                                                 // the withdrawal has to come from the scene's being
                                                 // left, not from a tap's handler.
                                                 t.tp.director().replaceScene(pf::Scene::create());
                                                 t.tp.step();
                                               }}),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
