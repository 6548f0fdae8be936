// Purchase answers: the host's sendInAppData carries the key of the buyItem request back.
#pragma once

#include <string>

#include "app/dele_sel.h"

// The shop's callback gets (data, value): the product id and the host's result value.
using InAppSelector = void (pf::Object::*)(const std::string& data, int value);

class InAppDelegator : public DeleSelTable<const std::string&, int> {
 public:
  static InAppDelegator* sharedInstance();

  // The answer of key: takes the entry out and calls it once; an unknown key is dropped.
  void sendInAppData(const std::string& data, int value, int key) { answer(key, data, value); }

 private:
  InAppDelegator() = default;
};
