#include "front/social_score_link.h"

SocialScoreLink& SocialScoreLink::shared() {
  static SocialScoreLink link;
  return link;
}

bool SocialScoreLink::post(int score, pf::Object* target, SocialAnswerSelector selector) const {
  if (!loggedIn() || !sendScore) return false;
  sendScore(score, target, selector);
  return true;
}

void SocialScoreLink::withdraw(pf::Object* target) const {
  if (removeTarget) removeTarget(target);
}
