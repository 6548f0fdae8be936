// The screenshot tour that follows the swipe tutorial: pictures of the chapter-select and
// stage-select screens with highlight frames around the parts its texts explain, one OK press per
// page. Its last OK goes on to chapter select through the loading scene, with the loading picture
// of type 1. It stores nothing and does not answer the back key.
//
// Steps: 1 while built, 2 on entering; OK at steps 2 to 14 turns the page; 15 after the last.
//
// Rendering thread only.
#pragma once

#include "platform/scene/layer.h"

namespace pf {
class Menu;
class Scene;
class Sprite;
class TrueTypeLabel;
}  // namespace pf

class Tutorial2 : public pf::Layer {
 public:
  enum ChildTag {
    kTag_screenshot = 1,  // frames use the tags 2 to 5
    kTag_text = 6,
    kTag_ok = 7,
  };

  // A new scene holding a new tour; null when the layer cannot be built.
  static pf::Scene* scene();
  static Tutorial2* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;  // empties the texture cache

  void menuAction(pf::Object* sender);  // the OK button

  int step() const { return step_; }
  bool isOkGateOpen() const { return okGate_; }
  pf::TrueTypeLabel* textLabel() const { return textLabel_; }
  pf::Sprite* textBack() const { return textBack_; }
  pf::Menu* okMenu() const { return okMenu_; }

 private:
  void setText(int key);

  int step_ = 0;
  bool okGate_ = false;
  pf::TrueTypeLabel* textLabel_ = nullptr;
  pf::Sprite* textBack_ = nullptr;
  pf::Menu* okMenu_ = nullptr;
};
