// The stage info panel of stage select: three views in a ring (1 the stage's boss and minion
// elements, 2 the element hexagon, 3 the pets) slid by a horizontal swipe of more than 50 points,
// and a right-hand part showing the selected element (icon, level badge, circling missile) and
// the selected pet. Every choice is stored when it is made.
//
// A stage change that arrives during a slide waits for the slide's end and is then shown.
// Rendering thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"

class DataStorageHub;
class PetPocket;
class PetPocketCell;

namespace pf {
class DigitLabel;
class Menu;
}  // namespace pf

enum ViewOffset {
  kViewOffset_preview = 1,
  kViewOffset_elemental = 2,
  kViewOffset_pet = 3,
};

// The level badge of an element: a picture with the level's digits beside it.
class LevelImg : public pf::Sprite {
 public:
  static LevelImg* create(int level);
  bool myInit(int level);
  int level() const { return level_; }
  pf::DigitLabel* digits() const { return digits_; }

 private:
  int level_ = 0;
  pf::DigitLabel* digits_ = nullptr;
};

class ViewingInfo : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -160;
  static constexpr float kSwipe = 50;
  static constexpr float kSlideStart = 275;
  static constexpr float kSlideStep = 25;
  static constexpr float kPanelRadiusBasic = 14;
  static constexpr float kPanelRadiusUpgrade = 20.2f;
  // Children of the right-hand part.
  enum RightTag { kRightIcon = 1, kRightPet = 2, kRightPreview = 3 };
  // Children of view 1.
  enum PreviewTag { kBoss = 21, kMinion = 22, kSecondMinion = 23 };
  // Children of view 3.
  enum PetViewTag {
    kPetPicture = 15,
    kPetName = 16,
    kBuyMenu = 17,
    kMixMenu = 18,
    kDelMenu = 19,
    kPetList = 20
  };
  // Item tags of view 3's buttons.
  enum PetButton { kBuyItem = 13, kMixItem = 14, kDelItem = 15 };

  // The word of an element in picture names; empty outside 0..6.
  static std::string elementWord(int element);
  // Pictures of view 1 for a stage; empty where none is shown.
  struct PreviewPictures {
    std::string boss, minion, secondMinion;
  };
  static PreviewPictures previewPictures(int chapter, int stage);
  // The name key of a pet code; 0 (no text) outside 0..5.
  static int petNameKey(int petCode);
  // The animated big picture of a pet code; an empty sprite outside 0..5.
  static pf::Sprite* getPetDetailSprite(int petCode);
  // The codes of list row r: slot numbers, -1 for empty slots, or the single -2 of the add row.
  static std::vector<int> rowCodes(int petCount, int openRows, int row);
  // The element the elemental view's hint bounces above in a chapter.
  static int hintedElement(int chapter);

  static ViewingInfo* create(int chapter, int stage);
  bool myInit(int chapter, int stage);
  void setOwner(pf::Object* owner, pf::SelVoid popupOpen, pf::SelVoid popupClose);

  void onEnter() override;
  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;

  void setMain(int view);
  void initMain(int view);
  void setMainInner(int view, pf::Node* node);
  void initRight();
  void moveAnimationLeft(float dt);
  void moveAnimationRight(float dt);
  void menuAction(pf::Object* sender);
  void goShop();
  // The scene's stage change: view 1 of the stage.
  void changeStage(int stage);

  // The elemental view.
  void showPopup(int element);
  void popupBuySuccess();
  void popupGoShop();
  void popupCloseAction();

  // The pet view.
  void setRecentPet(int code, pf::Node* view);
  PetPocketCell* createPetPocketCell(pf::Node* node);
  void selectPet(int slot);
  void buyPet();
  void delPet();
  void addSlot();

  int mode = 1;  // 1 idle, 2 a slide or an upgrade popup; the scene writes it in popup mode
  pf::Node* currentView() const { return current_; }
  pf::Node* incomingView() const { return incoming_; }
  pf::Node* rightPart() const { return right_; }
  int viewOffset() const { return viewOffset_; }
  int stage() const { return stage_; }
  int selectedElement() const { return selectedElement_; }
  int selectedPet() const { return selectedPet_; }
  PetPocket* petList() const;
  pf::Point touchStart() const { return touchStart_; }

 private:
  void buildPreview(pf::Node* node);
  void refreshPreview();
  void storeStage();
  void buildElemental(pf::Node* node);
  void buildPet(pf::Node* node);
  void addEdges(pf::Node* node);
  void addElementSlot();
  void addRightPet();
  void refreshPetView();
  void showBuyMenu();
  void startSlide(int view, float from, pf::SelFloat step);
  void endSlide(pf::SelFloat step);
  void moveViews(float dx);
  int elementLevel(int element);

  pf::Object* owner_ = nullptr;
  pf::SelVoid popupOpen_ = nullptr;
  pf::SelVoid popupClose_ = nullptr;
  pf::Node* current_ = nullptr;
  pf::Node* incoming_ = nullptr;
  pf::Node* right_ = nullptr;
  int chapter_ = 1;
  int stage_ = 1;
  int viewOffset_ = kViewOffset_preview;
  int selectedElement_ = 0;
  int selectedPet_ = 0;
  int popupElement_ = 0;
  bool stagePending_ = false;
  DataStorageHub* hub_ = nullptr;
  pf::Point touchStart_{-200, -200};
};
