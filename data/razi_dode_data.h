// The run-time state the scenes hand to each other. Only the members the play field reads so far.
#pragma once

#include "platform/base/object.h"

class DataStorageHub;

class RaziDodeData : public pf::Object {
 public:
  static RaziDodeData* sharedInstance();

  DataStorageHub* hub = nullptr;
  bool isHardMode = false;  // the selected chapter is above 10

 private:
  RaziDodeData() = default;
};
