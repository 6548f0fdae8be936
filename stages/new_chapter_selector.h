// The world map of chapter select: five lands side by side on a node that scrolls sideways, each
// with its chapter buttons, star ratings, the player marker and the bobbing arrow on the chapter to
// play next; edge arrows point at that chapter while it is out of view. The map is dragged or
// flicked, coasts, and springs back at both ends. A button opens the chapter popup.
//
// The map reads the save when it is built and never writes it. Rendering thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/geometry.h"
#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"

class DataStorageHub;
class FBMessageManager;
class PointToArrow;

namespace pf {
class Menu;
class Renderer;
}  // namespace pf

// One land picture with the buttons of its four chapters. Skips drawing while off screen.
class LandMap : public pf::Sprite {
 public:
  // Null when the land picture cannot be had.
  static LandMap* create(int land, int state, pf::Object* menuTarget, pf::SelObj menuSelector,
                         pf::Object* arrowTarget, pf::SelNode arrowSelector);
  bool myInit(int land, int state, pf::Object* menuTarget, pf::SelObj menuSelector, pf::Object* arrowTarget,
              pf::SelNode arrowSelector);
  void addMenu(const std::string& label, int chapter, pf::Point position, pf::Object* target,
               pf::SelObj selector);
  void visit(pf::Renderer& r) override;

  // The chapter the next-chapter arrow marks, from the save.
  static int nextChapter(DataStorageHub* hub);

  pf::Menu* button(int chapter) const;  // null when the land does not show it
  int land() const { return land_; }
  int state() const { return state_; }

  int lastSelectedChapter = 0;
  int arrowChapter = 0;
  pf::Point screenSpan;  // x: left edge, y: right edge, in screen x at the last drawing pass

 private:
  DataStorageHub* hub_ = nullptr;
  pf::Callback<pf::Node*> setArrow_;
  int land_ = 0;
  int state_ = 0;
};

// The scrolling node: the five lands and the notice of lands to come.
class InnerMap : public pf::Node {
 public:
  static InnerMap* create(pf::Object* menuTarget, pf::SelObj menuSelector, pf::Object* arrowTarget,
                          pf::SelNode arrowSelector);
  bool myInit(pf::Object* menuTarget, pf::SelObj menuSelector, pf::Object* arrowTarget,
              pf::SelNode arrowSelector);
  static pf::Point getLandMapPosition(int land);  // the centre of land 1..5

  LandMap* land(int j) const;           // null when its picture could not be had
  int landState(int j) const;           // 0 locked, 1 normal, 2 hard chapters shown
  pf::Menu* button(int chapter) const;  // the chapter's button on whichever land shows it

 private:
  DataStorageHub* hub_ = nullptr;
  LandMap* lands_[5] = {};
  int states_[5] = {};
};

class NewChapterSelector : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr float kLeftEnd = 0;       // innerMap x showing the left end
  static constexpr float kRightEnd = -1320;  // innerMap x showing the right end

  static NewChapterSelector* create(pf::Object* owner, pf::Object* owner2);
  bool myInit(pf::Object* owner, pf::Object* owner2);

  // Withdraws the server answers of the message manager and the social callbacks of both owners.
  void removeDelegator();
  // Scrolls to the chapter's place (chapters without one keep the map where it is).
  void initOffset(int chapter);
  void menuAction(pf::Object* sender);  // a chapter button: opens its popup
  void replaceAction();                 // the popup's OK, before the scene changes
  void setArrow(pf::Node* node);        // the next-chapter arrow the edge arrows point at

  void moveAnimation(float dt);       // inertia
  void moveAnimationLeft(float dt);   // spring back to the left end
  void moveAnimationRight(float dt);  // spring back to the right end

  void onExit() override;           // every way out withdraws the callbacks
  void registerTouches() override;  // kTouchPriority, not swallowing
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  InnerMap* innerMap() { return innerMap_; }
  PointToArrow* pointToArrow() { return pointToArrow_; }
  pf::Node* arrowTarget() const { return arrowTarget_; }

  // Screen y of the band in which the map is dragged, edges included.
  static bool inDragBand(float y) { return y >= 150 && y <= 430; }

  pf::Object* leaveTarget = nullptr;
  pf::SelVoid leaveSelector = nullptr;
  FBMessageManager* messageManager = nullptr;
  pf::Object* callbackOwner = nullptr;
  pf::Object* callbackOwner2 = nullptr;

  float lastTouchX = 0;
  float touchStartX = 0;
  uint64_t touchStartTime = 0;  // the touch's monotonic microseconds
  float flickSpeed = 0;         // points per frame, positive moves the map right
  bool isMoving = false;

 private:
  void aimEdgeArrows();
  void dragTo(float touchX);
  void flickRelease(const pf::Touch& touch);
  void springBackIfOut();
  void stopMoving();
  void moveBy(float dx);
  void release(pf::Touch& touch);

  InnerMap* innerMap_ = nullptr;
  PointToArrow* pointToArrow_ = nullptr;
  pf::Node* arrowTarget_ = nullptr;
  bool beganInBand_ = false;  // the latest touch began in the band: it drags and may flick
};
