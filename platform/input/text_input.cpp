/*
 * Passes typed text and backspaces to the one attached client, and drops them when there is none.
 */
#include "platform/input/text_input.h"

namespace pf {

TextInput& TextInput::shared() {
  static TextInput input;
  return input;
}

void TextInput::attach(TextInputClient* client) {
  if (client == client_) return;
  TextInputClient* previous = client_;
  // Set before the call below, so a previous client that detaches itself in keyboardTaken() does
  // not disconnect the new one.
  client_ = client;
  if (previous) previous->keyboardTaken();
}

void TextInput::detach(TextInputClient* client) {
  if (client && client == client_) client_ = nullptr;
}

void TextInput::type(const std::string& utf8) {
  if (client_ && !utf8.empty()) client_->insertText(utf8);
}

void TextInput::backspace() {
  if (client_) client_->deleteBackward();
}

}  // namespace pf
