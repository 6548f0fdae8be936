// Stage select: the chosen chapter's five stages with their stars and locks, the stage info
// panel, the pocket with the shop buttons, the brush widget, Back and Start. Start spends a brush
// (a picture stage below three stars first shows the gallery notice), plays the brush animation,
// stores the choice and goes through the loading scene into the play.
//
// Chapter select is reached through the loading scene's builder of its code, so that the scene
// that is built there is the game's one place for it. Rendering thread only.
#pragma once

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "ui/popup_animation_base.h"

class BrushTime;
class ShopLayer;
class TouchSuction;
class ViewingInfo;

namespace pf {
class BitmapLabel;
class Menu;
class Scene;
}  // namespace pf

// One stage picture with its road piece and, when open, its stars.
class StageImg : public pf::Sprite {
 public:
  static StageImg* create(int chapter, int stage, bool opened);
  bool myInit(int chapter, int stage, bool opened);
  // The picture file of a stage.
  static std::string pictureOf(int chapter, int stage, bool opened);
  int starCount() const { return stars_; }  // filled stars shown

 private:
  int stars_ = 0;
};

using StageSelectorCallback = void (pf::Object::*)(int);

class StageSelector : public pf::Layer {
 public:
  static StageSelector* create(int chapter, pf::Object* owner, StageSelectorCallback callback);
  bool myInit(int chapter);
  void menuAction(pf::Object* sender);
  void setOffset(int stage);
  void initOffset(int stage);
  void initMenu();
  void enableMenu();

  int mode = 1;  // 1 taps act, 2 popup: ignored
  int currentStage() const { return stage_; }
  pf::Node* pictures() const { return pictures_; }
  pf::Node* buttons() const { return buttons_; }
  StageImg* picture(int stage) const;
  pf::Menu* button(int stage) const;

 private:
  pf::Callback<int> owner_;
  pf::Node* pictures_ = nullptr;
  pf::Node* buttons_ = nullptr;
  int stage_ = 1;
  int chapter_ = 1;
};

class ThreeStarNoti : public PopupAnimationBase {
 public:
  static constexpr int kTouchPriority = -180;
  static ThreeStarNoti* create(int chapter, int stage, pf::Object* target, pf::SelVoid selector);
  bool myInit(int chapter, int stage, pf::Object* target, pf::SelVoid selector);
  void menuAction(pf::Object* sender);
  void removeSelf() override;

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;
  pf::Menu* okMenu() const { return ok_; }

 private:
  pf::Menu* ok_ = nullptr;
  bool claimed_ = false;
  pf::Callback<> owner_;
};

class StageSetting : public pf::Layer {
 public:
  enum MenuTag { kStart = 1, kBack = 2, kShopRuby = 3, kShopGold = 4, kShopBrush = 5 };
  enum AlertTag { kAlertServer = 0, kAlertExit = 1, kAlertStore = 2, kAlertReview = 3 };
  static constexpr int kBrushZ = 14;

  static pf::Scene* scene();
  static StageSetting* create();
  bool init() override;
  ~StageSetting() override;
  void onEnter() override;
  void onBackKey() override;

  void menuAction(pf::Object* sender);
  void startAction(bool ok);
  void startBrushMove();
  void stopBrushMove();
  void alertAction(int tag, int button);
  void openShop(int tab);
  void buyBrush(int count);
  void removeAd();
  void goChapter();
  void changedStage(int stage);
  void changePopupMode();
  void changeNormalMode();
  void checkLoaded(float dt);

  // Whether a stage is one whose three-star clear wins a gallery picture.
  static bool isPictureStage(int chapter, int stage);

  bool isAccepting() const { return accepting_; }
  int chapter() const { return chapter_; }
  StageSelector* selector() const { return selector_; }
  ViewingInfo* info() const { return info_; }
  BrushTime* brushTime() const { return brush_; }
  ShopLayer* shop() const;  // while open
  pf::Menu* startMenu() const { return start_; }
  pf::BitmapLabel* rubyLabel() const { return ruby_; }
  pf::BitmapLabel* goldLabel() const { return gold_; }
  bool isBlocked() const { return blocker_ != nullptr; }

 private:
  void unregisterPocket();
  void addBrushTime();
  void replaceWithChapterSelect();
  void removeBlocker();

  bool accepting_ = true;
  int chapter_ = 1;
  StageSelector* selector_ = nullptr;
  pf::Menu* start_ = nullptr;
  pf::Node* loading_ = nullptr;
  ViewingInfo* info_ = nullptr;
  pf::BitmapLabel* ruby_ = nullptr;
  pf::BitmapLabel* gold_ = nullptr;
  BrushTime* brush_ = nullptr;
  pf::Ref<ShopLayer> shop_;  // the last opened; open while it has a parent
  TouchSuction* blocker_ = nullptr;
};
