// The popup a chapter button of the world map opens. An opened chapter shows its boss, its star
// and score totals and OK, which stores the choice and replaces the scene with stage select. A
// chapter not yet opened shows its price in gold and Unlock, which pays and turns the popup into the
// opened form in place. Close removes it at once. It takes every touch while open and forwards
// each to the menu that took its beginning; taps during the pop-in do nothing.
// Rendering thread only.
#pragma once

#include "platform/scene/layer.h"

class DataStorageHub;

namespace pf {
class Menu;
class Sprite;
}  // namespace pf

class ChapterPopup : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -200;
  enum MenuTag { kClose = 1, kOk = 2, kUnlock = 3 };

  // The gold a chapter costs to unlock (chapters 11 to 20).
  static int unlockPrice(int chapter) { return chapter * 2000 - 20000; }

  static ChapterPopup* create(int chapter, pf::Object* okTarget, pf::SelVoid okSelector);
  bool myInit(int chapter, pf::Object* okTarget, pf::SelVoid okSelector);
  ~ChapterPopup() override;  // a dialog still open answers nobody

  void menuAction(pf::Object* sender);
  void endAnimation();
  void alertAction(int tag, int button);

  void registerTouches() override;  // kTouchPriority, swallowing
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  int chapter() const { return chapter_; }
  bool isAnimating() const { return isAnimating_; }
  pf::Sprite* body() const { return body_; }
  pf::Sprite* bossCase() const { return bossCase_; }
  pf::Sprite* infoPanel() const { return infoPanel_; }
  pf::Menu* closeMenu() const { return closeMenu_; }
  pf::Menu* actionMenu() const { return actionMenu_; }
  int touchedMenu() const { return touchedMenu_; }

 private:
  void addBoss();
  void addOkForm(const char* starFont);
  void addLockedForm();
  void unlock();

  DataStorageHub* hub_ = nullptr;
  pf::Sprite* infoPanel_ = nullptr;
  pf::Menu* closeMenu_ = nullptr;
  pf::Menu* actionMenu_ = nullptr;
  int touchedMenu_ = 0;  // 0 none, 1 closeMenu_, 2 actionMenu_ holds the touch
  int chapter_ = 0;
  pf::Sprite* body_ = nullptr;
  pf::Sprite* bossCase_ = nullptr;
  pf::Callback<> ok_;
  bool isAnimating_ = false;
};
