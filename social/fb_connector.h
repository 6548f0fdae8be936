// The bridge to the host's social network. So far only what the loading picture needs: whether an
// account is linked.
#pragma once

#include <string>

#include "platform/scene/node.h"

class FBConnector : public pf::Node {
 public:
  // The user-default key of the linked account's user id.
  static constexpr const char* kUserIdKey = "FBuserID";

  // The first call creates the bridge with the social network's application id.
  static FBConnector* get();

  // True when the stored user id is not empty (an account is linked).
  bool isUsed() const;
  const std::string& appID() const { return appID_; }

 private:
  FBConnector() = default;
  std::string appID_;
};
