// Host dialogs with one or two buttons. The host answers with the dialog's tag and the pressed
// button (0 the first, 1 the second).
//
// Each open dialog keeps its own entry, in opening order, so the answer of one dialog reaches the
// owner of that dialog even when several are open; an answer takes its entry out. An owner that
// leaves before its dialog is answered withdraws with removeTarget; the withdrawn entry stays in
// place (without a target) to absorb that dialog's answer, so it cannot reach a later dialog of the
// same tag.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/host/host_runtime.h"
#include "platform/scene/node.h"

using AlertSelector = void (pf::Object::*)(int tag, int button);

class AlertEngine : public pf::Node {
 public:
  static AlertEngine* sharedInstance();

  // False when the host has no such dialog (nothing shown, nothing registered).
  bool addSingleAlert(const std::string& title, const std::string& message, const std::string& button,
                      int tag, pf::Object* target, AlertSelector selector);
  bool addDoubleAlert(const std::string& title, const std::string& message, const std::string& button1,
                      const std::string& button2, int tag, pf::Object* target, AlertSelector selector);

  // The host's answer: the oldest open dialog of tag is taken out and its owner called.
  // An answer for no open dialog of that tag is dropped.
  void doAction(int tag, int button);

  void removeTarget(pf::Object* target);

  std::size_t openDialogs() const { return open_.size(); }

 private:
  AlertEngine() = default;
  bool show(const char* method, const char* sig, std::vector<pf::HostValue> args, int tag, pf::Object* target,
            AlertSelector selector);

  struct OpenDialog {
    int tag;
    pf::Callback<int, int> callback;
  };
  std::vector<OpenDialog> open_;  // opening order
};
