// The dispatcher's deferred minion: a 180-frame charge at a point, whose end sends
// "CP_createSubCumber" for the point's cell (by rounding) and calls the caller back; a hit on the
// boss cancels it like any charge and calls the caller back too. Rendering thread only.
#pragma once

#include "platform/scene/node.h"
#include "play/int_geometry.h"

class CreateSubCumberOtherAction : public pf::Node {
 public:
  static constexpr int kChargeFrames = 180;
  static CreateSubCumberOtherAction* create(IntPoint cell, pf::Object* target, pf::SelVoid done,
                                            pf::Object* cancelTarget, pf::SelVoid cancel);
  void afterAction();
  void cancelAction();

  IntPoint cell;

 private:
  pf::Callback<> done_, cancel_;
};
