// front/tutorial2.h: the screenshot tour and its way on to the loading scene.
#include <algorithm>
#include <string>
#include <vector>

#include "data/razi_dode_data.h"
#include "front/loading.h"
#include "front/tutorial2.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"
#include "platform/scene/texture.h"
#include "tutorial_fixture.h"
#include "ui/bounding_box.h"
#include "ui/screen_side.h"
#include "ui/temp_ad.h"

namespace {

const char* const kClick = "sound_buttonClick_Low.m4a";

// The texture's key is the picture's file name. A node that is no sprite, or has no texture, gives
// an empty string.
std::string fileOf(pf::Node* n) {
  auto* s = dynamic_cast<pf::Sprite*>(n);
  return s && s->texture() ? s->texture()->key() : "";
}

// Drops the fraction, so positions are compared in whole points.
std::string num(float v) {
  return std::to_string(int(v));
}

// "tag:(x,y,w,h)/thickness" for each highlight frame, by tag. The frame's bars stand left, right,
// top, bottom, each as thick as the frame, on the rectangle's edges.
std::string framesOf(pf::Node* layer) {
  // Works the rectangle out from the bars. For "2:(88,260,60,60)/3" the left bar stands at x 88
  // and the right at 148, the bottom one at y 260 and the top at 320, and the left bar is 3 wide.
  std::vector<std::pair<int, std::string>> found;
  for (pf::Node* n : layer->children()) {
    auto* box = dynamic_cast<BoundingBox*>(n);
    if (!box || box->childCount() != 4) continue;
    const auto& bars = box->children();
    float x = bars[0]->position().x, y = bars[3]->position().y;
    float w = bars[1]->position().x - x, h = bars[2]->position().y - y;
    auto* left = dynamic_cast<pf::Sprite*>(bars[0]);
    std::string what = std::to_string(n->tag()) + ":(" + num(x) + "," + num(y) + "," + num(w) + "," + num(h) +
                       ")/" + num(left ? left->textureRect().size.width : 0);
    // A frame at another z than 3 adds it to the text, so a wrong depth fails the comparison with
    // the page table.
    if (n->zOrder() != 3) what += " z" + std::to_string(n->zOrder());
    found.emplace_back(n->tag(), what);
  }
  // Orders the frames by tag, so the text doesn't depend on the order in which they were added.
  std::sort(found.begin(), found.end());
  std::string out;
  for (const auto& [tag, what] : found) out += (out.empty() ? "" : " ") + what;
  return out;
}

// The screenshot(s) shown: file at position and z.
std::string screenshotsOf(pf::Node* layer) {
  // Lists each child with the screenshot tag, so an old picture left behind by a page turn would
  // show up as a second entry.
  std::string out;
  for (pf::Node* n : layer->children())
    if (n->tag() == Tutorial2::kTag_screenshot)
      out += (out.empty() ? "" : " ") + fileOf(n) + "@" + num(n->position().x) + "," + num(n->position().y) +
             " z" + std::to_string(n->zOrder());
  return out;
}

using Tour = TutorialTest;

TEST_F(Tour, BuildsTheFirstScreenshotWithAHiddenOkAndLoadsTheLaterOnes) {
  // Made but not put on the stage, so it stays at step 1 with OK hidden. The tour started further
  // down has entered and stands at step 2.
  Tutorial2* tour = Tutorial2::create();
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(tour->step(), 1);
  EXPECT_EQ(screenshotsOf(tour), "screenshot_chapter1.png@160,240 z1");
  for (const char* file :
       {"screenshot_chapter2.png", "screenshot_stage1.png", "screenshot_stage2.png", "screenshot_stage3.png"})
    EXPECT_NE(pf::TextureCache::shared().find(file), nullptr) << file;

  pf::TrueTypeLabel* text = tour->textLabel();
  EXPECT_EQ(text->string(), "This is the screen that\ndetermines the chapter.");
  EXPECT_EQ(text->tag(), 6);
  EXPECT_EQ(text->zOrder(), 5);
  EXPECT_EQ(text->fontSize(), 15);
  EXPECT_EQ(text->anchor(), (pf::Point{0, 1}));
  EXPECT_EQ(text->position(), (pf::Point{20, 420}));
  pf::Sprite* back = tour->textBack();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(fileOf(back), "whitePaper.png");
  // The paper behind the text is cut to the label's size, which ties it to the wording.
  EXPECT_EQ(back->textureRect().size, text->contentSize());
  EXPECT_EQ(back->color(), (pf::Color3B{120, 120, 120}));
  EXPECT_EQ(back->opacity(), 170);
  EXPECT_EQ(back->zOrder(), 4);
  EXPECT_EQ(back->position(), (pf::Point{20, 420}));

  // Gathers the other labels, the ad and the screen sides, so that one too many fails as well as
  // one missing.
  std::vector<std::string> others;
  for (pf::Node* n : tour->children()) {
    if (auto* label = dynamic_cast<pf::TrueTypeLabel*>(n); label && label != text)
      others.push_back(label->string() + " " + num(label->fontSize()) + " @" + num(n->position().x) + "," +
                       num(n->position().y) + " z" + std::to_string(n->zOrder()) + " o" +
                       std::to_string(n->opacity()));
    if (dynamic_cast<TempAd*>(n)) others.push_back("ad z" + std::to_string(n->zOrder()));
    if (dynamic_cast<ScreenSide*>(n)) others.push_back("sides z" + std::to_string(n->zOrder()));
  }
  EXPECT_EQ(others, (std::vector<std::string>{"TUTORIAL 40 @160,120 z2 o100", "ad z9999", "sides z10000"}));
  EXPECT_EQ(tour->okMenu()->tag(), 7);
  EXPECT_EQ(tour->okMenu()->zOrder(), 6);
  EXPECT_EQ(tour->okMenu()->position(), (pf::Point{280, 350}));
  EXPECT_FALSE(tour->okMenu()->isVisible());

  Tutorial2* entered = startTour();
  ASSERT_NE(entered, nullptr);
  EXPECT_EQ(entered->step(), 2);
  EXPECT_TRUE(entered->okMenu()->isVisible());
  EXPECT_TRUE(entered->isOkGateOpen());

  // An empty scene takes the tour's place; the change happens in the step that follows.
  tp.director().replaceScene(pf::Scene::create());
  tp.step();
  EXPECT_EQ(pf::TextureCache::shared().count(), 0u);  // leaving lets the screenshots go
}

// One row for each OK press: the step it is made in, then what must be on the screen afterwards.
struct Page {
  const char* name;
  int pressedAt;  // the step in which OK is pressed
  const char* text;
  const char* screenshot;
  const char* frames;
  // The text's top edge, 420 at first and 390 from the PropertyChoice page on.
  float textY;
};

// What the tour shows after each OK press.
const Page kPages[] = {
    {"Chapters", 2,
     "The marked part is the chapter.\nEach chapter has 5 stages.\nOnce you clear all stages,\nyou can move "
     "to the next "
     "chapter.",
     "screenshot_chapter1.png",
     "2:(88,260,60,60)/3 3:(70,363,60,60)/3 4:(203,290,60,60)/3 5:(193,145,60,60)/3", 420},
    {"FacebookLogin", 3, "This is to log in to Facebook.", "screenshot_chapter1.png", "2:(57,10,250,85)/4",
     420},
    {"FriendsScores", 4,
     "If you log in, you can see\nyour friends’ scores, and\nyou can give and receive\nitems with friends.",
     "screenshot_chapter2.png", "2:(150,7,55,40)/3 3:(168,53,36,36)/3", 420},
    {"StageScreen", 5,
     "If you select a chapter,\nyou willsee the followingscreen.\nYou can choose the stage,\nproperties, and "
     "items.",
     "screenshot_stage1.png", "", 420},
    {"Stages", 6,
     "The marked part is the\nstage. You can play stages\nyou have cleared again\nby selecting it.",
     "screenshot_stage1.png", "2:(2,320,316,72)/4", 420},
    {"EnemiesAndProperties", 7, "This shows you the selected\nstage’s enemies and properties.",
     "screenshot_stage1.png", "2:(24,105,190,190)/4", 420},
    {"SelectedProperty", 8, "This is the selected property.", "screenshot_stage1.png", "2:(240,235,60,60)/3",
     420},
    {"PropertyChoice", 9,
     "You can select the property,\nand you can buy and upgrade\nwith gold. You can earn gold\nduring the "
     "game.",
     "screenshot_stage2.png", "2:(240,235,60,60)/3 3:(35,105,170,190)/4 4:(8,396,75,28)/4", 390},
    {"SelectedItem", 10, "This is the item you have\ncurrently selected.", "screenshot_stage2.png",
     "2:(240,108,60,125)/4", 390},
    {"ItemChoice", 11, "You can choose the item,\nand buy things with gold.", "screenshot_stage3.png",
     "2:(240,108,60,125)/4 3:(25,105,190,190)/4 4:(93,396,105,28)/4", 390},
    {"StartButton", 12, "Finally, this is the game\nstart button. To start the game,\nyou will need a brush.",
     "screenshot_stage3.png", "2:(144,5,170,75)/4 3:(205,396,90,28)/4", 390},
    {"TheEnd", 13,
     "Congratulations on finishing\nthe tutorial. We will now end\nthe tutorial and move on to\nselecting "
     "the chapter.",
     "screenshot_stage3.png", "", 390},
};

TEST_F(Tour, EachOkTurnsToTheNextPage) {
  Tutorial2* tour = startTour();
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(framesOf(tour), "");
  for (const Page& p : kPages) {
    SCOPED_TRACE(p.name);
    ASSERT_EQ(tour->step(), p.pressedAt);
    int clicks = effectCount(kClick);
    tp.tap(kTourOk);
    EXPECT_EQ(effectCount(kClick), clicks + 1);
    EXPECT_EQ(tour->step(), p.pressedAt + 1);
    EXPECT_EQ(tour->textLabel()->string(), p.text);
    // The paper must be cut anew for each text, since the wordings differ in size.
    EXPECT_EQ(tour->textBack()->textureRect().size, tour->textLabel()->contentSize());
    EXPECT_EQ(tour->textLabel()->position(), (pf::Point{20, p.textY}));
    EXPECT_EQ(tour->textBack()->position(), tour->textLabel()->position());
    EXPECT_EQ(screenshotsOf(tour), std::string(p.screenshot) + "@160,240 z1");
    // Compares the full set of frames, so frames of the page before must be gone; on pages without
    // a highlight the text is empty.
    EXPECT_EQ(framesOf(tour), p.frames);
    EXPECT_TRUE(tour->okMenu()->isVisible());
    tp.step();
  }
}

TEST_F(Tour, TheLastOkGoesOnceToTheLoadingSceneWithTheSpecialPicture) {
  Tutorial2* tour = startTour();
  for (const Page& p : kPages) {
    ASSERT_EQ(tour->step(), p.pressedAt);
    // No frame is stepped between the presses, so each press must turn the page and leave OK ready
    // by itself.
    tp.tap(kTourOk);
  }
  ASSERT_EQ(tour->step(), 14);
  int clicks = effectCount(kClick);
  tp.tap(kTourOk);
  EXPECT_FALSE(tour->okMenu()->isVisible());
  // The change of scene waits for the next step, so the tour is still there and can be pressed a
  // second time.
  pf::Scene* next = tp.director().pendingScene();
  ASSERT_NE(next, nullptr);
  tour->menuAction(nullptr);  // a second press before the scene changes: the gate is shut, no click
  EXPECT_EQ(effectCount(kClick), clicks + 1);
  // The last press moved the step from 14 to 15; the refused one must not move it again or replace
  // the waiting scene.
  EXPECT_EQ(tour->step(), 15);
  EXPECT_EQ(tp.director().pendingScene(), next);
  EXPECT_EQ(RaziDodeData::sharedInstance()->nextScene, 1);
  tp.step();
  Loading* loading = running<Loading>();
  ASSERT_NE(loading, nullptr);
  // The loading picture is the scene's second child, and the hint below is that picture's single
  // child.
  pf::Node* picture = loading->children()[1];
  EXPECT_EQ(fileOf(picture), "loadingimg_specialMap.png");
  ASSERT_EQ(picture->childCount(), 1u);
  auto* hint = dynamic_cast<pf::TrueTypeLabel*>(picture->children()[0]);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->string(), "A special image appears in every chapter.");
}

}  // namespace
