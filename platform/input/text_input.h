// Typed text. One client at a time has the keyboard; typed text and backspaces go to it. The
// desktop window and tests feed it; the router never owns its client.
#pragma once

#include <string>

namespace pf {

struct TextInputClient {
  virtual ~TextInputClient() = default;
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  virtual void keyboardTaken() {}  // another client took the keyboard
};

class TextInput {
 public:
  static TextInput& shared();

  void attach(TextInputClient* client);  // the previous client hears keyboardTaken()
  void detach(TextInputClient* client);  // only when it is the one attached
  TextInputClient* attached() const { return client_; }

  void type(const std::string& utf8);  // ignored without a client
  void backspace();
  void reset() { client_ = nullptr; }

 private:
  TextInputClient* client_ = nullptr;
};

}  // namespace pf
