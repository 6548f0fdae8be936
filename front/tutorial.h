// The first start's swipe tutorial: on a miniature field the player swipes right, up, left and
// down as told, a demonstration cursor draws the line and captures an area, then the player swipes
// along the held area's edge and taps to stop. It advances with an OK button and goes on to the
// screenshot tour (Tutorial2). It stores nothing and does not answer the back key.
//
// Steps: 0 until it enters the stage, then 1 to 18. OK acts at steps 1, 2, 11, 12, 13, 16 and 18;
// a swipe is awaited at steps 3 (right), 5 (up), 7 (left), 9 (down) and 14 (left along the edge),
// the tap at step 17; steps 4, 6, 8, 10 and 15 run the demo cursor on its own.
//
// Rendering thread only.
#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/layer.h"

namespace pf {
class Menu;
class Scene;
class Sprite;
class TrueTypeLabel;
}  // namespace pf

enum GestureCode {
  kGesture_none = 0,  // nothing awaited
  kGesture_right = 1,
  kGesture_up = 2,
  kGesture_left = 3,
  kGesture_down = 4,
  kGesture_tap = 5,  // a touch that ended without a recognised swipe
};

class Tutorial : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr float kSwipeLength = 30;  // a drag must be longer than this to be a swipe
  // Touches are taken only inside 0 < x < width, 0 < y < height (below the ad slot).
  static constexpr float kAreaWidth = 320, kAreaHeight = 430;

  enum ChildTag {
    kTag_back = 1,
    kTag_beforeArea = 2,
    kTag_afterArea = 3,
    kTag_rightLine = 4,
    kTag_upLine = 5,
    kTag_leftLine = 6,
    kTag_downLine = 7,
    kTag_cursor = 8,
    kTag_hand = 11,
    kTag_arrow = 12,
    kTag_blinkUp = 13,
    kTag_blinkLeft = 14,
    kTag_text = 15,
    kTag_ok = 16,
  };

  // A new scene holding a new tutorial; null when the layer cannot be built.
  static pf::Scene* scene();
  static Tutorial* create();
  bool init() override;
  void onEnter() override;

  void registerTouches() override;  // kTouchPriority, swallowing
  // A touch that begins outside the area is left to others, so a drag is always measured from
  // its own start.
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;

  void menuAction(pf::Object* sender);  // the OK button
  void gestureAction(int code);         // a recognised swipe or tap (GestureCode)

  // The demo cursor's runs, every frame.
  void rightMoveAction(float dt);
  void upMoveAction(float dt);
  void leftMoveAction(float dt);
  void downMoveAction(float dt);
  void movingAction(float dt);  // the loop along the held area's edge
  // The demo hand back at its start, once per round of its demonstration.
  void backFirstRight();
  void backFirstUp();
  void backFirstLeft();
  void backFirstDown();

  int step() const { return step_; }
  bool isOkGateOpen() const { return okGate_; }
  pf::Sprite* cursor() const { return cursor_; }
  pf::Sprite* aura() const { return aura_; }
  pf::TrueTypeLabel* textLabel() const { return textLabel_; }
  pf::Sprite* textBack() const { return textBack_; }
  pf::Menu* okMenu() const { return okMenu_; }

 private:
  void setText(int key);
  void startDemo(int demo);  // index into the demonstration table
  void backFirst(int demo);
  void startMove(int move);  // index into the move table
  void runMove(int move);
  void finishMove(int move);
  void capture();
  void addBlinkingArrows();

  int step_ = 0;
  bool okGate_ = false;
  bool gestureTaken_ = false;
  pf::Point touchStart_;
  pf::TrueTypeLabel* textLabel_ = nullptr;
  pf::Sprite* textBack_ = nullptr;
  pf::Menu* okMenu_ = nullptr;
  pf::Sprite* cursor_ = nullptr;
  pf::Sprite* aura_ = nullptr;
  int moveCount_[4] = {};  // frames of the right, up, left and down runs
  int loopCount_ = 0;      // frame of the edge loop, 1 to 638
};
