// Tests stages/chapter_setting.h: the scene's layout, its small buttons, its dialogs and the music.
#include <algorithm>
#include <string>

#include "app/alert_engine.h"
#include "app/audio_engine.h"
#include "chapter_fixture.h"
#include "data/razi_dode_data.h"
#include "front/gallery.h"
#include "front/loading.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "social/gift_code_layer.h"
#include "social/moreapps_popup_layer.h"
#include "stages/chapter_setting.h"
#include "stages/new_chapter_selector.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

using Menus = ChapterTest;

// Gives null for a missing menu as well as for an empty one, so callers can pass an accessor's
// result on unchecked.
pf::Node* itemOf(pf::Menu* m) {
  return m && !m->children().empty() ? m->children()[0] : nullptr;
}

std::string pictureOf(pf::Menu* m) {
  // A dynamic_cast of null is null, so a missing menu, an empty one and an item without pictures
  // all end in the empty string.
  auto* item = dynamic_cast<pf::ImageItem*>(itemOf(m));
  return item ? ChapterTest::fileOf(item->normalImage()) : "";
}

// One row of the expected layout. The accessor is kept as a pointer to member, so that a single
// loop can check six buttons of the scene.
struct Placed {
  const char* name;
  pf::Menu* (ChapterSetting::*menu)() const;
  const char* picture;
  pf::Point at;
  int tag;
};

TEST_F(Menus, TheButtonsTheAdSlotTheMapAndTheSidesStandWhereTheSceneIsLaidOut) {
  ASSERT_NE(openChapterSelect(), nullptr);
  const Placed buttons[] = {
      {"requests list", &ChapterSetting::requestsButton, "fb_reception.png", {130, 113}, 1},
      {"sound", &ChapterSetting::soundButton, "total_ui_sound_all.png", {25, 65}, 2},
      {"more apps", &ChapterSetting::moreAppsButton, "total_ui_more_app.png", {25, 25}, 3},
      {"login", &ChapterSetting::loginButton, "facebook_login_button.png", {180, 50}, 4},
      {"gallery", &ChapterSetting::galleryButton, "chapter_gallery_menu.png", {290, 120}, 5},
      {"gift code", &ChapterSetting::giftCodeButton, "giftcode_button.png", {247, 120}, 6},
  };
  for (const Placed& b : buttons) {
    SCOPED_TRACE(b.name);
    // Calls the accessor stored in the row on the current scene. The parentheses are needed, as
    // the call would otherwise bind tighter than ->*.
    pf::Menu* m = (scene->*b.menu)();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->position(), b.at);
    EXPECT_EQ(pictureOf(m), b.picture);
    EXPECT_EQ(itemOf(m)->tag(), b.tag);
    auto* pressed = dynamic_cast<pf::ImageItem*>(itemOf(m))->selectedImage();
    EXPECT_EQ(fileOf(pressed), b.picture);
    // The pressed look uses the same picture file tinted darker: 166 of 255 leaves about 65
    // percent of each colour channel.
    EXPECT_EQ(pressed->color(), (pf::Color3B{166, 166, 166}));
  }
  // The button is built and placed even though no account is linked; it is merely hidden, which is
  // why the loop above could check it like the others.
  EXPECT_FALSE(scene->requestsButton()->isVisible());
  EXPECT_EQ(fileOf(scene->socialCase()), "facebook_main_case.png");
  EXPECT_EQ(scene->socialCase()->position(), (pf::Point{160, 0}));
  EXPECT_EQ(scene->socialCase()->anchor(), (pf::Point{0.5f, 0}));
  ASSERT_NE(scene->loadingIndicator(), nullptr);
  EXPECT_TRUE(scene->loadingIndicator()->isVisible());
  EXPECT_EQ(scene->loadingIndicator()->position(), (pf::Point{100, 50}));
  ASSERT_NE(scene->errorText(), nullptr);
  EXPECT_EQ(scene->errorText()->string(), "Error, try again");
  EXPECT_FALSE(scene->errorText()->isVisible());
  EXPECT_EQ(scene->errorText()->position(), (pf::Point{180, 35}));
  ASSERT_NE(scene->worldMap(), nullptr);
  EXPECT_EQ(scene->worldMap()->leaveTarget, scene);
  auto ads = childrenOf<TempAd>(scene);
  ASSERT_EQ(ads.size(), 1u);
  EXPECT_EQ(ads[0]->zOrder(), 9999);
  auto sides = childrenOf<ScreenSide>(scene);
  ASSERT_EQ(sides.size(), 1u);
  // One above the advertisement's 9999, so the sides stay in front of it and of the popups, which
  // open at 9999 too.
  EXPECT_EQ(sides[0]->zOrder(), 10000);
}

TEST_F(Menus, TheSoundButtonGoesThroughItsThreeModesAndStoresEach) {
  ASSERT_NE(openChapterSelect(), nullptr);
  EXPECT_EQ(pictureOf(scene->soundButton()), "total_ui_sound_all.png");
  struct Step {
    int mode;
    const char* picture;
    float musicVolume;
    bool effects;
  } steps[] = {
      {1, "total_ui_sound_effect.png", 0, true},
      {2, "total_ui_sound_off.png", 0, false},
      {0, "total_ui_sound_all.png", 1, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.mode);
    // Reads the log anew at each call, so the difference of two results is the number of clicks in
    // between.
    auto clicks = [&] {
      auto calls = tp.sound().state().calls;
      return std::count(calls.begin(), calls.end(), "playEffect sound_buttonClick_Low.m4a");
    };
    // Taken before the tap, so the click of the button itself is counted. The mode changes first
    // and the click follows its rule: going from 1 to 2 is silent, going from 2 to 0 is heard.
    auto before = clicks();
    tapNode(itemOf(scene->soundButton()));
    EXPECT_EQ(key(kDSH_Key_musicMode), s.mode);
    EXPECT_EQ(AudioEngine::sharedInstance()->getMusicMode(), s.mode);
    // The button is fetched again after the tap, so the check does not depend on whether the scene
    // changes the old menu or puts a new one in its place.
    EXPECT_EQ(pictureOf(scene->soundButton()), s.picture);
    EXPECT_EQ(scene->soundButton()->position(), (pf::Point{25, 65}));
    EXPECT_EQ(tp.sound().state().musicVolume, s.musicVolume);
    EXPECT_EQ(AudioEngine::sharedInstance()->getIsEffectOn(), s.effects);
    EXPECT_EQ(clicks() - before, s.effects ? 1 : 0);  // the click of the new mode
  }
}

TEST_F(Menus, EnteringStartsTheMusicOnceAndTellsOfNewlyRevealedHardChaptersOnce) {
  // Has to be set before the scene opens, since the notice is given on entering and the flag is
  // cleared with it.
  RaziDodeData::sharedInstance()->showHardOpenNotice = true;
  ASSERT_NE(openChapterSelect(), nullptr);
  EXPECT_EQ(tp.sound().state().music, "sound_background.mp3");
  EXPECT_TRUE(tp.sound().state().musicLooped);
  ASSERT_EQ(dialogs().size(), 1u);
  // Only the beginning is compared; whatever the host is handed after the last bar is left open.
  EXPECT_EQ(dialogs()[0].rfind("addSingleDialog|open|The hard chapters have been revealed.|Ok|", 0), 0u);
  EXPECT_FALSE(RaziDodeData::sharedInstance()->showHardOpenNotice);

  // A second scene replaces the first while the logs run on. Still one dialog, because the flag is
  // already cleared, and still one start of the music, because the same file is playing.
  ASSERT_NE(openChapterSelect(), nullptr);
  EXPECT_EQ(dialogs().size(), 1u);
  auto calls = tp.sound().state().calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "playMusic sound_background.mp3 loop"), 1);
}

TEST_F(Menus, TheBackKeyAsksBeforeTheGameEnds) {
  ASSERT_NE(openChapterSelect(), nullptr);
  tp.backKey();
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_EQ(dialogs()[0].rfind("addDoubleDialog|Exit|Do you want to exit the game?|Ok|Cancel|", 0), 0u);
  // The second number is the button's place in the dialog, counted from 0: Ok is 0 and Cancel is
  // 1.
  AlertEngine::sharedInstance()->doAction(ChapterSetting::kAlertExit, 1);  // Cancel
  EXPECT_FALSE(tp.director().hasEnded());
  // Cancel has used up the first dialog, so the key must be pressed again before Ok has anything
  // to answer.
  tp.backKey();
  AlertEngine::sharedInstance()->doAction(ChapterSetting::kAlertExit, 0);  // Ok
  EXPECT_TRUE(tp.director().hasEnded());
}

TEST_F(Menus, MoreAppsAndTheGiftCodeOpenOverTheScene) {
  ASSERT_NE(openChapterSelect(), nullptr);
  tapNode(itemOf(scene->moreAppsButton()));
  auto more = childrenOf<MoreappsPopupLayer>(scene);
  ASSERT_EQ(more.size(), 1u);
  EXPECT_EQ(more[0]->zOrder(), 9999);
  // Taken away so that it does not lie over the gift code button when that is tapped next.
  more[0]->removeFromParent();
  tapNode(itemOf(scene->giftCodeButton()));
  auto gift = childrenOf<GiftCodeLayer>(scene);
  ASSERT_EQ(gift.size(), 1u);
  EXPECT_EQ(gift[0]->zOrder(), 9999);
}

TEST_F(Menus, TheGalleryButtonLeavesAndAfterwardsNoButtonActs) {
  ASSERT_NE(openChapterSelect(), nullptr);
  tapNode(itemOf(scene->galleryButton()));
  EXPECT_FALSE(scene->isAccepting());
  // Tapped before the step, while the old scene is still running and the gallery has not yet taken
  // over. The stored mode staying 0 shows that the tap was ignored in this gap.
  tapNode(itemOf(scene->soundButton()));
  EXPECT_EQ(key(kDSH_Key_musicMode), 0);
  tp.step();
  EXPECT_NE(running<Gallery>(), nullptr);
}

TEST_F(Menus, OnceTheMapLeavesForStageSelectNoButtonActs) {
  ASSERT_NE(openChapterSelect(), nullptr);
  // Called directly in place of a real departure through the map, so the scene stays on stage and
  // its buttons can still be tapped.
  scene->menuDisable();
  EXPECT_FALSE(scene->isAccepting());
  tapNode(itemOf(scene->soundButton()));
  tapNode(itemOf(scene->giftCodeButton()));
  EXPECT_EQ(key(kDSH_Key_musicMode), 0);
  EXPECT_TRUE(childrenOf<GiftCodeLayer>(scene).empty());
}

}  // namespace
