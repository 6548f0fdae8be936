/*
 * Builds a popup's picture, question and two buttons, then routes touches to the buttons by hand.
 * touchBegan offers the touch to OK first and to Cancel second and stores the taker in
 * touchedMenu_. Later calls for that touch go to that menu alone, until its end or cancellation
 * clears the field.
 */
#include "ui/question_popup.h"

#include "data/razi_dode_data.h"
#include "platform/app/director.h"
#include "platform/scene/labels.h"
#include "platform/scene/menu.h"
#include "platform/scene/sprite.h"

namespace {

pf::Menu* buttonMenu(const std::string& name, int tag, pf::Object* target, pf::SelObj fn) {
  pf::ImageItem* item =
      pf::ImageItem::create("ien_" + name + "_normal.png", "ien_" + name + "_selected.png", target, fn);
  if (!item) return nullptr;
  item->setTag(tag);
  return pf::Menu::create(item);
}

}  // namespace

template <class Base>
void QuestionPopup<Base>::buildCase(const std::string& casePicture, const std::string& question,
                                    pf::Object* target, pf::SelObj fn) {
  touchedMenu_ = 0;
  pf::Node* popupCase = pf::Sprite::create(casePicture);
  if (!popupCase) popupCase = pf::Node::create();
  popupCase->setPosition(160, 215);
  this->addChild(popupCase);
  pf::TrueTypeLabel* text = pf::TrueTypeLabel::create(question, RaziDodeData::getFont(), 13, {175, 70},
                                                      pf::HAlign::Left, pf::VAlign::Top);
  if (text) {
    // The label hangs from its top left corner, so a longer question grows downward from y 138.
    text->setAnchor({0, 1});
    text->setPosition(25, 138);
    popupCase->addChild(text);
  }
  okMenu_ = buttonMenu("ok", kOkTag, target, fn);
  if (okMenu_) {
    okMenu_->setPosition(162, 36);
    popupCase->addChild(okMenu_);
  }
  cancelMenu_ = buttonMenu("cancel", kCancelTag, target, fn);
  if (cancelMenu_) {
    cancelMenu_->setPosition(62, 36);
    popupCase->addChild(cancelMenu_);
  }
}

template <class Base>
void QuestionPopup<Base>::registerTouches() {
  pf::Director::shared()->touches().add(this, kTouchPriority, true);
}

template <class Base>
pf::Menu* QuestionPopup<Base>::touched() const {
  return touchedMenu_ == 1 ? okMenu_ : touchedMenu_ == 2 ? cancelMenu_ : nullptr;
}

template <class Base>
bool QuestionPopup<Base>::touchBegan(pf::Touch& touch) {
  if (okMenu_ && okMenu_->touchBegan(touch))
    touchedMenu_ = 1;
  else if (cancelMenu_ && cancelMenu_->touchBegan(touch))
    touchedMenu_ = 2;
  else
    touchedMenu_ = 0;
  // Claimed even when both buttons refuse it; touched() then gives null and the later calls do
  // nothing.
  return true;
}

template <class Base>
void QuestionPopup<Base>::touchMoved(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchMoved(touch);
}

template <class Base>
void QuestionPopup<Base>::touchEnded(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchEnded(touch);
  touchedMenu_ = 0;
}

template <class Base>
void QuestionPopup<Base>::touchCancelled(pf::Touch& touch) {
  if (pf::Menu* m = touched()) m->touchCancelled(touch);
  touchedMenu_ = 0;
}

// The template bodies are in this .cpp, so another Base needs its own instantiation here or it
// will not link.
template class QuestionPopup<pf::Layer>;
template class QuestionPopup<PopupAnimationBase>;
