// The result screen's question whether to see the picture just won in the gallery. It claims
// every touch and hands it to the one of its two buttons that took the touch's beginning; OK calls
// the gallery callback, Cancel the cancel callback, and after either answer nothing more is taken.
// It stays until the answer has replaced the scene.
//
// Rendering thread only.
#pragma once

#include "platform/base/object.h"
#include "platform/scene/layer.h"

namespace pf {
class Menu;
}

class GalleryPopupLayer : public pf::Layer {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr int kOkTag = 1;
  static constexpr int kCancelTag = 2;

  static GalleryPopupLayer* create(pf::Object* galleryTarget, pf::SelVoid galleryFn, pf::Object* cancelTarget,
                                   pf::SelVoid cancelFn);
  bool myInit(pf::Object* galleryTarget, pf::SelVoid galleryFn, pf::Object* cancelTarget,
              pf::SelVoid cancelFn);

  void menuAction(pf::Object* sender);
  void removeSelf();

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;

  pf::Menu* okMenu() const { return okMenu_; }
  pf::Menu* cancelMenu() const { return cancelMenu_; }
  bool isAnswered() const { return isAnswered_; }

 private:
  pf::Menu* touched() const;

  pf::Menu* okMenu_ = nullptr;  // children of the case
  pf::Menu* cancelMenu_ = nullptr;
  int touchedMenu_ = 0;  // 0 none, 1 OK, 2 Cancel
  bool isAnswered_ = false;
  pf::Callback<> gallery_;
  pf::Callback<> cancel_;
};
