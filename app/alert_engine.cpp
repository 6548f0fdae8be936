/*
 * Sends a dialog request to the host's activity and pairs the later answer with the owner that
 * asked. The two add functions only choose the host method with its JNI signature and pass on to
 * show, which appends an entry to open_ once the host has been called. doAction consumes that
 * entry when the answer comes in, and removeTarget blanks the callbacks of an owner that leaves.
 */
#include "app/alert_engine.h"

#include <algorithm>

#include "app/jni_tasker.h"
#include "platform/base/log.h"

using pf::HostValue;

AlertEngine* AlertEngine::sharedInstance() {
  static AlertEngine* instance = new AlertEngine();
  return instance;
}

bool AlertEngine::show(const char* method, const char* sig, std::vector<HostValue> args, int tag,
                       pf::Object* target, AlertSelector selector) {
  args.push_back(HostValue::integer(tag));
  // Registering comes after the call, so a failed one leaves no entry that would swallow a later
  // answer with the same tag.
  if (!JNITasker::getInstance()->callActivity(method, sig, args)) return false;
  open_.push_back({tag, {target, selector}});
  return true;
}

bool AlertEngine::addSingleAlert(const std::string& title, const std::string& message,
                                 const std::string& button, int tag, pf::Object* target,
                                 AlertSelector selector) {
  return show("addSingleDialog", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
              {HostValue::text(title), HostValue::text(message), HostValue::text(button)}, tag, target,
              selector);
}

bool AlertEngine::addDoubleAlert(const std::string& title, const std::string& message,
                                 const std::string& button1, const std::string& button2, int tag,
                                 pf::Object* target, AlertSelector selector) {
  pf::log("addDoubleAlert tag %d", tag);
  return show(
      "addDoubleDialog", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
      {HostValue::text(title), HostValue::text(message), HostValue::text(button1), HostValue::text(button2)},
      tag, target, selector);
}

void AlertEngine::doAction(int tag, int button) {
  // With tags 5, 7, 5 open, an answer for 5 takes the first entry and leaves 7, 5.
  auto it = std::find_if(open_.begin(), open_.end(), [tag](const OpenDialog& d) { return d.tag == tag; });
  if (it == open_.end()) return;
  // Copied out because erase invalidates the iterator.
  pf::Callback<int, int> cb = it->callback;
  open_.erase(it);  // before the call: the owner may open its next dialog from inside it
  cb(tag, button);
}

void AlertEngine::removeTarget(pf::Object* target) {
  // No early exit: one owner may have several dialogs open.
  for (OpenDialog& d : open_) {
    if (d.callback.target == target) d.callback = {};
  }
}
