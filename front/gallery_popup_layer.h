// The result screen's question whether to see the picture just won in the gallery. It claims
// every touch and hands it to the one of its two buttons that took the touch's beginning; OK calls
// the gallery callback, Cancel the cancel callback, and after either answer nothing more is taken.
// It stays until the answer has replaced the scene.
//
// Rendering thread only.
#pragma once

#include "platform/base/object.h"
#include "platform/scene/layer.h"
#include "ui/question_popup.h"

class GalleryPopupLayer : public QuestionPopup<pf::Layer> {
 public:
  static GalleryPopupLayer* create(pf::Object* galleryTarget, pf::SelVoid galleryFn, pf::Object* cancelTarget,
                                   pf::SelVoid cancelFn);
  bool myInit(pf::Object* galleryTarget, pf::SelVoid galleryFn, pf::Object* cancelTarget,
              pf::SelVoid cancelFn);

  void menuAction(pf::Object* sender);
  void removeSelf();

  bool isAnswered() const { return isAnswered_; }

 private:
  bool isAnswered_ = false;
  pf::Callback<> gallery_;
  pf::Callback<> cancel_;
};
