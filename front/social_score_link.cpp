/*
 * Passes login checks, score posts and withdrawals on to the three calls held in one replaceable
 * link, which shared() fills from bridge() on first use.
 */
#include "front/social_score_link.h"

#include "social/fb_connector.h"
#include "social/fb_delegator.h"

SocialScoreLink SocialScoreLink::bridge() {
  SocialScoreLink link;
  link.isLogin = [] { return FBConnector::get()->isLogin(); };
  link.sendScore = [](int score, pf::Object* target, SocialAnswerSelector selector) {
    FBConnector::get()->sendScore(score, target, selector);
  };
  link.removeTarget = [](pf::Object* target) { FBDelegator::getInstance()->removeTarget(target); };
  return link;
}

SocialScoreLink& SocialScoreLink::shared() {
  static SocialScoreLink link = bridge();
  // Handed out by reference, so a call replaced here counts for every later user of shared().
  return link;
}

bool SocialScoreLink::post(int score, pf::Object* target, SocialAnswerSelector selector) const {
  // On false the selector is never handed over, so no answer will come.
  if (!loggedIn() || !sendScore) return false;
  sendScore(score, target, selector);
  return true;
}

void SocialScoreLink::withdraw(pf::Object* target) const {
  if (removeTarget) removeTarget(target);
}
