// A game object that keeps the host's answers it is handed, and whether the last one came on the
// thread that made it.
#pragma once

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/object.h"

class AnswerRecorder : public pf::Object {
 public:
  void alertAction(int tag, int button) {
    alerts.emplace_back(tag, button);
    noteThread();
  }
  void bought(const std::string& data, int value) {
    purchases.emplace_back(data, value);
    noteThread();
  }
  void urlData(const std::string& data) {
    urls.push_back(data);
    noteThread();
  }

  std::thread::id mainThread = std::this_thread::get_id();
  bool onMainThread = false;
  std::vector<std::pair<int, int>> alerts;
  std::vector<std::pair<std::string, int>> purchases;
  std::vector<std::string> urls;

 private:
  void noteThread() { onMainThread = std::this_thread::get_id() == mainThread; }
};
