/*
 * Calls methods of the host's activity by name and JNI signature. Calls that expect an answer go
 * through sendKeyed, which registers the callback with FBDelegator and passes its key as the last
 * argument; callJava_simple sends no key and expects nothing back. The activity is looked up once,
 * when the single instance is made, and calls without it do nothing.
 */
#include "social/fb_jni_helper.h"

using pf::HostValue;

namespace {

// The host's signatures, the callback key always last.
constexpr const char* kLoginSig = "(I)V";
constexpr const char* kScoresSig = "(Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kOneTextSig = "(Ljava/lang/String;I)V";  // fb_getrequest, fb_removeRequest
constexpr const char* kRequestSig = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kInviteSig =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";
constexpr const char* kScoreSig = "(Ljava/lang/String;II)V";

}  // namespace

FBJniHelper* FBJniHelper::getInstance() {
  static FBJniHelper* instance = [] {
    auto* h = new FBJniHelper();
    // Runs before the instance is handed out, so callers never see it without its activity lookup
    // done.
    h->setJNI();
    return h;
  }();
  return instance;
}

void FBJniHelper::setJNI() {
  activity_ = pf::host().activity(kHostClass);
}

void FBJniHelper::callJava_simple(const std::string& method) {
  // The method is looked up first, and one the host lacks is skipped silently.
  if (activity_ && pf::host().has(kHostClass, method, "()V"))
    pf::host().call(activity_, kHostClass, method, "()V", {});
}

int FBJniHelper::sendKeyed(const char* method, const char* signature, std::vector<HostValue> args,
                           pf::Object* target, FBSelector selector, const std::string& friendId) {
  // Checked before registering, so a call that cannot be made leaves no callback waiting. On 0 the
  // selector will never run, and the caller has to handle that itself.
  if (!activity_ || !pf::host().has(kHostClass, method, signature)) return 0;
  // Registration comes before the call because the host needs the key to name its answer.
  int key = FBDelegator::getInstance()->addDeleSel(target, selector, friendId);
  // Appended after the caller's values, which puts it where the signatures expect it. The vector
  // was passed by value, so this changes no one else's list.
  args.push_back(HostValue::integer(key));
  pf::host().call(activity_, kHostClass, method, signature, args);
  return key;
}

int FBJniHelper::callJava_fblogin(pf::Object* target, FBSelector selector) {
  return sendKeyed("fb_login", kLoginSig, {}, target, selector);
}

int FBJniHelper::callJava_fbscores(const std::string& appId, const std::string& userId, pf::Object* target,
                                   FBSelector selector) {
  // The application id goes first and the user id second. Both are strings, so the signature would
  // not reveal a swap.
  return sendKeyed("fb_getscores", kScoresSig, {HostValue::text(appId), HostValue::text(userId)}, target,
                   selector);
}

int FBJniHelper::callJava_fbgetreuqests(const std::string& userId, pf::Object* target, FBSelector selector) {
  // The quoted name is what the host is searched for. A misspelling there compiles, but the lookup
  // fails and the request returns 0.
  return sendKeyed("fb_getrequest", kOneTextSig, {HostValue::text(userId)}, target, selector);
}

int FBJniHelper::callJava_removeRequest(const std::string& requestId, pf::Object* target,
                                        FBSelector selector) {
  return sendKeyed("fb_removeRequest", kOneTextSig, {HostValue::text(requestId)}, target, selector);
}

int FBJniHelper::callJava_sendRequest(const std::string& friendId, const std::string& message,
                                      const std::string& data, pf::Object* target, FBSelector selector) {
  // friendId is passed twice: as a value for the host, and to the registration so that the answer
  // can be tied to this friend.
  return sendKeyed("fb_sendRequest", kRequestSig,
                   {HostValue::text(friendId), HostValue::text(message), HostValue::text(data)}, target,
                   selector, friendId);
}

int FBJniHelper::callJava_sendInvite(const std::string& friendId, const std::string& appName,
                                     const std::string& message, const std::string& text4,
                                     const std::string& text5, pf::Object* target, FBSelector selector) {
  // Five texts in the host's order, then the key. As with a request, the friend is also kept with
  // the registration.
  return sendKeyed("fb_sendInvite", kInviteSig,
                   {HostValue::text(friendId), HostValue::text(appName), HostValue::text(message),
                    HostValue::text(text4), HostValue::text(text5)},
                   target, selector, friendId);
}

int FBJniHelper::callJava_fbsendscore(const std::string& userId, int score, pf::Object* target,
                                      FBSelector selector) {
  return sendKeyed("fb_sendScore", kScoreSig, {HostValue::text(userId), HostValue::integer(score)}, target,
                   selector);
}
