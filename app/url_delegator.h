// URL and web-view answers: sendDataFromURL and sendWebViewData carry the request's key back.
#pragma once

#include <string>

#include "app/dele_sel.h"

using URLSelector = void (pf::Object::*)(const std::string& data);

class URLDelegator : public DeleSelTable<const std::string&> {
 public:
  static URLDelegator* sharedInstance();

  // Takes the entry of key out and calls it once; an unknown key is dropped.
  void sendData(const std::string& data, int key) { answer(key, data); }

 private:
  URLDelegator() = default;
};
