// Calls into the host's social class. Every keyed call looks its method up first: a method the
// host lacks is not called and registers nothing (its caller is never answered). Otherwise the
// caller's callback is parked in FBDelegator under a new key, which goes to the host last.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host_runtime.h"
#include "social/fb_delegator.h"

class FBJniHelper {
 public:
  static constexpr const char* kHostClass = "com.nuvoka.lib.FBConnectorBase";

  static FBJniHelper* getInstance();  // the first call runs setJNI
  // Fetches the host's social object through the class's static getActivity; none when missing.
  void setJNI();
  bool hasActivity() const { return activity_ != 0; }

  void callJava_simple(const std::string& method);  // "()V"
  // Each returns the request's key, or 0 when nothing was sent.
  int callJava_fblogin(pf::Object* target, FBSelector selector);
  int callJava_fbscores(const std::string& appId, const std::string& userId, pf::Object* target,
                        FBSelector selector);
  int callJava_fbgetreuqests(const std::string& userId, pf::Object* target, FBSelector selector);
  int callJava_removeRequest(const std::string& requestId, pf::Object* target, FBSelector selector);
  int callJava_sendRequest(const std::string& friendId, const std::string& message, const std::string& data,
                           pf::Object* target, FBSelector selector);
  int callJava_sendInvite(const std::string& friendId, const std::string& appName, const std::string& message,
                          const std::string& text4, const std::string& text5, pf::Object* target,
                          FBSelector selector);
  int callJava_fbsendscore(const std::string& userId, int score, pf::Object* target, FBSelector selector);

 private:
  FBJniHelper() = default;
  int sendKeyed(const char* method, const char* sig, std::vector<pf::HostValue> args, pf::Object* target,
                FBSelector selector, const std::string& friendId = "");

  pf::HostRef activity_ = 0;
};
