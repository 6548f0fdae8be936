// The social network's answers: callbacks parked under integer keys that travel with the host
// requests, the lists the host streams piece by piece, and the three answer entries.
//
// Keys start at 1 and are never reused. An answer takes its registration out and calls it once;
// an answer for a key nobody waits for (never registered, answered, or withdrawn by removeTarget)
// calls nothing. Rendering thread only; the post* entries may be called from any thread and run
// the answer on the rendering thread in its next frame.
//
// What a caller is handed:
// - an answer that is not a JSON object or has no integer "error" arrives as a failure, with
//   "error" set to kMalformedAnswer, so an empty or cut answer never reads as "error" 0;
// - a login answer changes the player's identity only when "error" is 0 and "user" has a valid
//   "id"; any other login answer arrives as a failure and leaves the identity as it was;
// - a request or invitation answer carries in "id" the friend the request went to;
// - a list arrives whole at its "end": at most kMaxListPieces objects, in arrival order, without
//   pieces whose ids are not valid; names are made safe to show.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/base/object.h"

using FBSelector = void (pf::Object::*)(nlohmann::json);

// fbSel(&ChapterSetting::fbLogined) turns a member of a class derived from pf::Object into a selector.
template <class T>
FBSelector fbSel(void (T::*m)(nlohmann::json)) {
  return static_cast<FBSelector>(m);
}

class FBDelegator {
 public:
  struct DeleSel {
    pf::Object* target = nullptr;  // not retained; null: nobody waits
    FBSelector selector = nullptr;
    explicit operator bool() const { return target && selector; }
  };

  static constexpr int kMalformedAnswer = -1;
  static constexpr std::size_t kMaxListPieces = 500;

  static FBDelegator* getInstance();

  // Registers under the next key and returns it. friendID: the friend a request goes to.
  int addDeleSel(pf::Object* target, FBSelector selector, const std::string& friendID = "");
  DeleSel getDeleSel(int key) const;  // an empty one when the key is not registered
  void removeTarget(pf::Object* target);

  // True for an answer whose "error" is the integer 0.
  static bool succeeded(const nlohmann::json& answer);

  // The answer entries (rendering thread).
  void sendFBSingleData(const std::string& text, int key);
  void sendFBArrayData(const std::string& text, int key);  // "start", one object per call, "end"
  void sendFBLoginInfo(const std::string& text, int key);

  // The same from any thread.
  static void postSingleData(std::string text, int key);
  static void postArrayData(std::string text, int key);
  static void postLoginInfo(std::string text, int key);

  int lastKey() const { return lastKey_; }
  std::size_t pending() const { return delegates.size(); }
  std::size_t bufferedLists() const { return listBuffer.size(); }

 private:
  FBDelegator() = default;
  DeleSel take(int key);  // takes the registration out (empty when none)

  std::map<int, DeleSel> delegates;
  std::map<int, std::string> requestedFriends_;
  std::set<int> overfull_;  // lists that reached the cap (logged once)
  int lastKey_ = 0;
  nlohmann::json listBuffer = nlohmann::json::object();  // decimal key -> array being streamed
};
