// The result screen's road to the social network: whether a login answered during this run, the
// post of the player's total score and the withdrawal of the post's answer. By default the social
// bridge (FBConnector, FBDelegator) answers; tests put their own calls in. While a call is empty
// no login is known, nothing is posted and nothing needs withdrawing.
//
// Rendering thread only.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "platform/base/object.h"

// Where the answer of a score post goes: a member of the target taking the answer.
using SocialAnswerSelector = void (pf::Object::*)(nlohmann::json);

struct SocialScoreLink {
  std::function<bool()> isLogin;
  std::function<void(int score, pf::Object* target, SocialAnswerSelector selector)> sendScore;
  std::function<void(pf::Object* target)> removeTarget;

  // The link in use: the bridge's until something else is put in.
  static SocialScoreLink& shared();
  // The calls of the social bridge itself.
  static SocialScoreLink bridge();

  bool loggedIn() const { return isLogin && isLogin(); }
  // Posts when logged in and a post call is plugged in; returns whether it posted.
  bool post(int score, pf::Object* target, SocialAnswerSelector selector) const;
  void withdraw(pf::Object* target) const;
};
