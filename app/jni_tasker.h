// Calls into the host's activity: ads, store pages, review, purchases, prices and dialogs.
// Every call looks the method up by class, name and signature; a method the host lacks is not
// called, and a call that would register an answer then registers nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/in_app_delegator.h"
#include "app/url_delegator.h"
#include "platform/host/host_runtime.h"

class JNITasker {
 public:
  static constexpr const char* kActivityClass = "com.nuvoka.lib.QVActivityBase";

  // The first call builds the bridge, which fetches the activity.
  static JNITasker* getInstance();

  void setJNI(const std::string& className);
  void releaseJNI();

  void callJava_simple(const std::string& methodName);  // setAD, hideAdmob, showReview, showMoreApps
  void callJava_openApp(const std::string& packageId);
  // The host's price text; "0" when the method is missing or answers null or "".
  std::string callJava_getPrice(const std::string& productId);
  // The request's key, or 0 when nothing was sent (and nothing registered).
  int callJava_buyItem(const std::string& productId, pf::Object* target, InAppSelector selector);
  int callJava_getDataFromURL(const std::string& url, pf::Object* target, URLSelector selector);
  int callJava_addWebView(const std::string& url, int x, int y, int width, int height, pf::Object* target,
                          URLSelector selector);
  void callJava_moveWebView(int x, int y);

  // Any method of the activity. False when there is no activity or no such method (nothing sent).
  bool callActivity(const std::string& method, const std::string& sig, const std::vector<pf::HostValue>& args,
                    pf::HostValue* answer = nullptr);
  bool hasActivityMethod(const std::string& method, const std::string& sig) const;

  const std::string& className() const { return className_; }
  bool hasActivity() const { return activity_ != 0; }

 private:
  JNITasker() = default;
  // Registers the answer (after the lookup succeeded) and sends its key as the last argument.
  int sendKeyed(const std::string& method, const char* sig, std::vector<pf::HostValue> args,
                const std::function<int()>& registerAnswer);

  std::string className_;
  pf::HostRef activity_ = 0;
};
