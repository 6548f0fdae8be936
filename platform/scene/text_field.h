// The text input field: a TrueType label that shows its placeholder while empty and takes typed
// text while it has the keyboard.
#pragma once

#include <string>

#include "platform/input/text_input.h"
#include "platform/scene/labels.h"

namespace pf {

class TextField;

// The delegate is asked before each step; answering true refuses it.
struct TextFieldDelegate {
  virtual ~TextFieldDelegate() = default;
  virtual bool onKeyboardOpen(TextField*) { return false; }
  virtual bool onKeyboardClose(TextField*) { return false; }
  // May rewrite the field's text; the insertion then goes into the rewritten text.
  virtual bool onInsert(TextField*, const std::string& /*utf8*/) { return false; }
  virtual bool onDeleteBackward(TextField*) { return false; }
};

class TextField : public TrueTypeLabel, public TextInputClient {
 public:
  static TextField* create(const std::string& placeholder, Size box, HAlign align, const std::string& font,
                           float size);
  virtual bool initWithPlaceholder(const std::string& placeholder, Size box, HAlign align,
                                   const std::string& font, float size);
  ~TextField() override;

  void setDelegate(TextFieldDelegate* d) { delegate_ = d; }  // not owned
  TextFieldDelegate* delegate() const { return delegate_; }

  bool openKeyboard();   // false when refused
  bool closeKeyboard();  // false when refused; true when it was not open
  bool isKeyboardOpen() const { return open_; }

  void setText(const std::string& text) { setString(text); }
  const std::string& text() const { return string(); }
  void setPlaceholder(const std::string& p);
  const std::string& placeholder() const { return placeholder_; }

  void insertText(const std::string& utf8) override;
  void deleteBackward() override;  // one code point
  void keyboardTaken() override { open_ = false; }

  void onExit() override;  // the keyboard goes with the field, without asking

 protected:
  const std::string& shownText() const override;
  bool wrapsLines() const override { return false; }  // one line, however long

 private:
  TextFieldDelegate* delegate_ = nullptr;
  std::string placeholder_;
  bool open_ = false;
};

}  // namespace pf
