// The gift-code popup: the player types a code, the game server checks it ("usegiftcode") and a
// granted code's gold, rubies or brushes are stored at once and announced by a reward popup,
// whose button closes the gift-code popup. A refused code gets its dialog and the popup stays for
// another try. The server's answer is withdrawn when the popup goes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/scene/layer.h"
#include "platform/scene/text_field.h"

namespace pf {
class Menu;
class Sprite;
}  // namespace pf
class TouchSuction;

class GiftCodeLayer : public pf::Layer, public pf::TextFieldDelegate {
 public:
  static constexpr int kTouchPriority = -150;
  static constexpr std::size_t kMaxCodeUnits = 10;  // UTF-16 code units

  // The text as sent: invalid UTF-8 replaced by U+FFFD, then cut to at most 10 UTF-16 units at a
  // character boundary (a character that would be split is dropped whole).
  static std::string cutCode(const std::string& utf8);

  // Builds and shows the popup (the owner creates the layer, runs myInit and adds it).
  bool myInit();
  ~GiftCodeLayer() override;

  void menuAction(pf::Object* sender);
  void resultGiftCode(nlohmann::json reply) const;
  // The reward popup's confirmation: the reward is already stored; closes the popup.
  void getReward();
  void alertAction(int tag, int button);

  void registerTouches() override;
  bool touchBegan(pf::Touch& touch) override;
  void touchMoved(pf::Touch& touch) override;
  void touchEnded(pf::Touch& touch) override;
  void touchCancelled(pf::Touch& touch) override;
  void onExit() override;

  bool onKeyboardOpen(pf::TextField*) override;
  bool onKeyboardClose(pf::TextField*) override;
  bool onInsert(pf::TextField* field, const std::string& utf8) override;

  bool isShown() const { return shown; }
  pf::TextField* textField() const { return textField_; }
  pf::Menu* okMenu() const { return okMenu_; }
  pf::Menu* cancelMenu() const { return cancelMenu_; }
  TouchSuction* overlay() const { return overlay_; }

 private:
  void takeGiftCode(const nlohmann::json& reply);
  void showGiftCodeLayer();
  void endShowGiftCodeLayer();
  void closeGiftCodeLayer();
  void endCloseGiftCodeLayer();
  void removeOverlay();
  void errorDialog(int textKey, int tag);

  bool shown = false;
  pf::Menu* cancelMenu_ = nullptr;
  pf::Menu* okMenu_ = nullptr;
  pf::Sprite* panel_ = nullptr;
  TouchSuction* overlay_ = nullptr;
  pf::TextField* textField_ = nullptr;
  bool keyboardAttached = false;
  std::string giftCategory;
  int giftValue = 0;
  int touchedPart = -1;  // 1 cancel, 2 OK, 3 the text field
  bool closing_ = false;
};
