/*
 * Holds the one purchase answer table, built on first use and never deleted.
 */
#include "app/in_app_delegator.h"

InAppDelegator* InAppDelegator::sharedInstance() {
  static InAppDelegator* instance = new InAppDelegator();
  return instance;
}
