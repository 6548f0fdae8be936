// The pet shop popup: add a row of three pet slots (20000 gold), buy a pet egg (15000 gold) and
// watch it hatch, or delete the selected pet. The owner's ok callback runs after the action.
//
// What a purchase changes in the save (gold, pet count, the new pet's slot, the selection) goes to
// the file in one write, before any animation. The egg is refused when every opened slot is
// filled; a deletion is refused unless 2 <= selected slot <= pet count, and never selects below 1.
//
// Rendering thread only.
#pragma once

#include "platform/scene/sprite.h"
#include "ui/popup_animation_base.h"

namespace pf {
class Menu;
}

enum t_PSPL_Type {
  kPSPL_addSlot = 1,
  kPSPL_buyEgg = 2,
  kPSPL_deletePet = 3,
};

// The growing bar under the hatching egg, shown through a clipping rectangle.
class EggBar : public pf::Sprite {
 public:
  static constexpr int kLastFrame = 81;  // the step after it ends the bar

  static EggBar* create();
  bool myInit();
  void start(pf::Sprite* shaker, pf::Object* owner, pf::SelVoid callback);
  void myAction(float dt);
  void visit(pf::Renderer& r) override;

  pf::Rect clip() const { return clip_; }
  int frames() const { return frames_; }

 private:
  pf::Rect clip_{72, 101, 5, 14};
  float pixelScale_ = 1;
  pf::Size offset_;
  int frames_ = 0;
  pf::Sprite* shaker_ = nullptr;
  pf::Callback<> done_;
};

class PetShopPopupLayer : public PopupAnimationBase {
 public:
  static constexpr int kTouchPriority = -180;
  static constexpr int kOkTag = 1;
  static constexpr int kCancelTag = 2;
  static constexpr int kSlotPrice = 20000;
  static constexpr int kEggPrice = 15000;
  // Children of the case by tag.
  enum CaseTag { kPet = 1, kEgg, kCaption, kOkMenu, kCancelMenu, kBarBack, kBar, kShaker };

  // The big picture of a pet code (0..5) with its frame size; null file outside.
  struct PetPicture {
    const char* file;
    float w, h;
  };
  static const PetPicture* bigPicture(int petCode);
  // The name key of a pet hatched from an egg (1..5); 0 outside.
  static int nameKey(int petCode);

  static PetShopPopupLayer* create(int kind, pf::Object* owner, pf::SelVoid ok, pf::SelVoid goShop);
  bool myInit(int kind, pf::Object* owner, pf::SelVoid ok, pf::SelVoid goShop);
  ~PetShopPopupLayer() override;

  void menuAction(pf::Object* sender);
  void alertAction(int tag, int button);
  void addDelPetIndex(int slot);
  void buyActionFinal();
  void buyActionEnd();
  void removeSelf() override;
  void endPopAnimation() override;

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  int kind() const { return kind_; }
  bool isEggBought() const { return eggBought_; }
  int drawnPet() const { return drawnPet_; }
  pf::Sprite* caseSprite() const { return case_; }
  pf::Menu* okMenu() const { return okMenu_; }
  pf::Menu* cancelMenu() const { return cancelMenu_; }

 private:
  void shortOfGold();
  bool buyEgg();
  bool deletePet();
  pf::Menu* touchedMenu() const;

  int kind_ = kPSPL_addSlot;
  pf::Callback<> ok_;
  pf::Callback<> goShop_;
  pf::Sprite* case_ = nullptr;
  pf::Menu* okMenu_ = nullptr;
  pf::Menu* cancelMenu_ = nullptr;
  int touched_ = 0;
  bool eggBought_ = false;
  int drawnPet_ = 0;
};

// A sprite of a pet picture running its three frames, or null.
pf::Sprite* animatedPet(const char* file, float w, float h);
