/*
 * Edits a label's text from keyboard input, with a delegate that can refuse opening, closing,
 * inserting and deleting. Accepted edits end in setString, and shownText chooses between text and
 * placeholder. open_ follows attaching to and detaching from the shared TextInput.
 */
#include "platform/scene/text_field.h"

#include "platform/scene/made.h"

namespace pf {

TextField* TextField::create(const std::string& placeholder, Size box, HAlign align, const std::string& font,
                             float size) {
  return made<TextField>(
      [&](TextField& f) { return f.initWithPlaceholder(placeholder, box, align, font, size); });
}

bool TextField::initWithPlaceholder(const std::string& placeholder, Size box, HAlign align,
                                    const std::string& font, float size) {
  // Stored first, so shownText() has it should the label ask during initWithString.
  placeholder_ = placeholder;
  return initWithString("", font, size, box, align, VAlign::Center);
}

TextField::~TextField() {
  TextInput::shared().detach(this);
}

bool TextField::openKeyboard() {
  if (open_) return true;
  if (delegate_ && delegate_->onKeyboardOpen(this)) return false;
  open_ = true;
  TextInput::shared().attach(this);
  return true;
}

bool TextField::closeKeyboard() {
  if (!open_) return true;
  if (delegate_ && delegate_->onKeyboardClose(this)) return false;
  open_ = false;
  TextInput::shared().detach(this);
  return true;
}

void TextField::setPlaceholder(const std::string& p) {
  placeholder_ = p;
  // The string itself has not changed, so the new placeholder needs its own layout.
  layout();
}

void TextField::insertText(const std::string& utf8) {
  if (utf8.empty()) return;
  if (delegate_ && delegate_->onInsert(this, utf8)) return;
  setString(text() + utf8);  // the text as the delegate left it
}

void TextField::deleteBackward() {
  std::string t = text();
  if (t.empty()) return;
  if (delegate_ && delegate_->onDeleteBackward(this)) return;
  t = text();  // the delegate may have changed it
  if (t.empty()) return;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte. For "aé", bytes 61 C3
  // A9, cut goes from 2 to 1 and "a" remains.
  std::size_t cut = t.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  setString(t.substr(0, cut));
}

void TextField::onExit() {
  open_ = false;
  TextInput::shared().detach(this);
  TrueTypeLabel::onExit();
}

const std::string& TextField::shownText() const {
  return text().empty() ? placeholder_ : text();
}

}  // namespace pf
