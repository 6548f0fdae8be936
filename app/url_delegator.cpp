/*
 * Builds the one URLDelegator on first use and keeps it.
 */
#include "app/url_delegator.h"

URLDelegator* URLDelegator::sharedInstance() {
  static URLDelegator* instance = new URLDelegator();
  return instance;
}
