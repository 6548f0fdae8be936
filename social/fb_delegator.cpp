/*
 * Matches answers from the host with the callbacks parked under their keys. The post entries move
 * an answer to the rendering thread, where the matching send method takes the registration out,
 * checks the JSON and calls the target. Streamed lists collect in listBuffer between "start" and
 * "end", and a login answer also updates FBConnector before its caller hears of it. Registrations,
 * requested friends and list buffers share the same keys, so they have to be cleaned up together.
 */
#include "social/fb_delegator.h"

#include "platform/app/director.h"
#include "platform/base/log.h"
#include "social/fb_connector.h"
#include "social/social_text.h"

using nlohmann::json;

namespace {

// The answer as a JSON object with an integer "error"; anything else becomes a failure.
json readAnswer(const std::string& text) {
  // The last argument turns off exceptions: broken text comes back as a discarded value.
  json answer = json::parse(text, nullptr, false);
  if (answer.is_discarded() || !answer.is_object()) return json{{"error", FBDelegator::kMalformedAnswer}};
  auto error = answer.find("error");
  // The type matters as well as the presence: "error": "0" or 0.0 is not an integer and becomes
  // kMalformedAnswer. The other members are kept.
  if (error == answer.end() || !error->is_number_integer()) answer["error"] = FBDelegator::kMalformedAnswer;
  return answer;
}

std::string textOf(const json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A person ("user" or "from") of a list piece: an object with a valid id; its name made safe.
bool checkPerson(json& piece, const char* member) {
  auto it = piece.find(member);
  // A missing person is no fault; one that is present must be an object with a valid id, or the
  // whole piece is refused.
  if (it == piece.end()) return true;
  if (!it->is_object() || !social::isValidId(textOf(*it, "id"))) return false;
  auto name = it->find("name");
  if (name != it->end() && name->is_string()) *name = social::safeName(name->get<std::string>());
  return true;
}

bool checkPiece(json& piece) {
  if (!piece.is_object()) return false;
  auto id = piece.find("id");
  // An id may be absent, but a present one must be a string: {"id": 5} is refused.
  if (id != piece.end() && !(id->is_string() && social::isValidId(id->get<std::string>()))) return false;
  return checkPerson(piece, "user") && checkPerson(piece, "from");
}

}  // namespace

FBDelegator* FBDelegator::getInstance() {
  static FBDelegator* instance = new FBDelegator();
  return instance;
}

int FBDelegator::addDeleSel(pf::Object* target, FBSelector selector, const std::string& friendID) {
  // The counter rises before use, so the first key is 1 and 0 stays free to mean that no request
  // was made.
  delegates[++lastKey_] = DeleSel{target, selector};
  if (!friendID.empty()) requestedFriends_[lastKey_] = friendID;
  return lastKey_;
}

FBDelegator::DeleSel FBDelegator::getDeleSel(int key) const {
  auto it = delegates.find(key);
  return it == delegates.end() ? DeleSel() : it->second;
}

FBDelegator::DeleSel FBDelegator::take(int key) {
  DeleSel d = getDeleSel(key);
  // Taken out before the caller runs the callback, so a repeated answer finds nothing and the
  // callback may register or withdraw targets freely. The requested friend is left for the caller
  // to erase.
  delegates.erase(key);
  // A list still being streamed under this key has nobody left to go to.
  listBuffer.erase(std::to_string(key));
  return d;
}

void FBDelegator::removeTarget(pf::Object* target) {
  for (auto it = delegates.begin(); it != delegates.end();) {
    if (it->second.target != target) {
      ++it;
      continue;
    }
    requestedFriends_.erase(it->first);
    listBuffer.erase(std::to_string(it->first));  // its later pieces find no list
    // Erasing invalidates the iterator, so the loop goes on from the one that erase returns. A
    // target may hold several keys, and all of them go.
    it = delegates.erase(it);
  }
}

bool FBDelegator::succeeded(const json& answer) {
  if (!answer.is_object()) return false;
  auto error = answer.find("error");
  return error != answer.end() && error->is_number_integer() && error->get<long long>() == 0;
}

void FBDelegator::sendFBSingleData(const std::string& text, int key) {
  DeleSel d = take(key);
  std::string friendID;
  // Done before the check for a waiting target, so the friend's entry goes even if nobody is left
  // to call.
  if (auto it = requestedFriends_.find(key); it != requestedFriends_.end()) {
    friendID = it->second;
    requestedFriends_.erase(it);
  }
  if (!d) return;
  json answer = readAnswer(text);
  if (!friendID.empty()) {
    std::string answered = textOf(answer, "id");
    if (succeeded(answer) && answered != friendID)
      pf::log("FBDelegator: a request to %s was answered for \"%s\"", friendID.c_str(), answered.c_str());
    // Set on failures too: a request to "123" answered with just an error still tells the caller
    // that it concerned "123".
    answer["id"] = friendID;
  }
  (d.target->*d.selector)(std::move(answer));
}

void FBDelegator::sendFBArrayData(const std::string& text, int key) {
  std::string name = std::to_string(key);
  // The bare words "start" and "end" are not valid JSON, so they cannot be mistaken for a piece.
  if (text == "start") {
    overfull_.erase(key);
    // A list gets a buffer only while someone waits for it; without one its pieces are dropped
    // below. A repeated "start" empties the list.
    if (getDeleSel(key)) listBuffer[name] = json::array();
    return;
  }
  if (text == "end") {
    json list = json::array();
    if (auto it = listBuffer.find(name); it != listBuffer.end()) {
      // The list must be moved out before take(), which erases the buffer under this key. An "end"
      // without a "start" delivers an empty array.
      list = std::move(*it);
      listBuffer.erase(it);
    }
    overfull_.erase(key);
    DeleSel d = take(key);
    requestedFriends_.erase(key);
    if (d) (d.target->*d.selector)(std::move(list));
    return;
  }
  auto it = listBuffer.find(name);
  if (it == listBuffer.end()) return;  // a list that was never started, or already ended
  if (it->size() >= kMaxListPieces) {
    // With 500 pieces held, the next is dropped before parsing. insert reports true for the first
    // one only, so an overlong list is logged once.
    if (overfull_.insert(key).second) pf::log("FBDelegator: list %d is over %zu pieces", key, kMaxListPieces);
    return;
  }
  json piece = json::parse(text, nullptr, false);
  if (piece.is_discarded() || !checkPiece(piece)) {
    pf::log("FBDelegator: a piece of list %d was refused", key);
    return;
  }
  it->push_back(std::move(piece));
}

void FBDelegator::sendFBLoginInfo(const std::string& text, int key) {
  DeleSel d = take(key);
  requestedFriends_.erase(key);
  if (!d) return;  // nobody waits: the identity stays as it is
  json answer = readAnswer(text);
  if (succeeded(answer)) {
    // Points into answer, so the safe name written through it is also what the caller receives.
    json* user = nullptr;
    if (auto it = answer.find("user"); it != answer.end() && it->is_object()) user = &*it;
    std::string id = user ? textOf(*user, "id") : std::string();
    if (social::isValidId(id)) {
      std::string name = social::safeName(textOf(*user, "name"));
      (*user)["name"] = name;
      // The identity is stored before the callback runs, so the caller can already read it from
      // FBConnector.
      FBConnector::get()->setUser(id);
      FBConnector::get()->setUserName(name);
    } else {
      pf::log("FBDelegator: a login answer without a valid user id counts as failed");
      // The host said 0, but without a usable id the caller must not see success, so the error is
      // overwritten.
      answer["error"] = kMalformedAnswer;
    }
  }
  (d.target->*d.selector)(std::move(answer));
}

void FBDelegator::postSingleData(std::string text, int key) {
  // The text is moved into the task because it must outlive this call. The key is looked up when
  // the task runs, so a target removed in the meantime is not called.
  pf::Director::shared()->post(
      [text = std::move(text), key] { FBDelegator::getInstance()->sendFBSingleData(text, key); });
}

void FBDelegator::postArrayData(std::string text, int key) {
  pf::Director::shared()->post(
      [text = std::move(text), key] { FBDelegator::getInstance()->sendFBArrayData(text, key); });
}

void FBDelegator::postLoginInfo(std::string text, int key) {
  pf::Director::shared()->post(
      [text = std::move(text), key] { FBDelegator::getInstance()->sendFBLoginInfo(text, key); });
}
