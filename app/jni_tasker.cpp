/*
 * Sends calls to the host's activity, each only after a lookup of the method has succeeded. Calls
 * that need no later answer go through callActivity, which can return a value at once. Requests
 * answered later go through sendKeyed, which files the callback in InAppDelegator or URLDelegator
 * and sends its key along. After releaseJNI the activity is 0, so the lookup fails for every call
 * until setJNI fetches one again.
 */
#include "app/jni_tasker.h"

namespace {

using pf::HostValue;

constexpr const char* kVoid = "()V";

}  // namespace

JNITasker* JNITasker::getInstance() {
  // Running setJNI inside the static's initialiser makes it happen once, before any caller gets
  // the instance.
  static JNITasker* instance = [] {
    auto* t = new JNITasker();
    t->setJNI(kActivityClass);
    return t;
  }();
  return instance;
}

void JNITasker::setJNI(const std::string& className) {
  className_ = className;
  activity_ = pf::host().activity(className);  // 0 when getActivity is missing or answers null
}

void JNITasker::releaseJNI() {
  activity_ = 0;
}

bool JNITasker::hasActivityMethod(const std::string& method, const std::string& sig) const {
  // The zero test comes first, so the host is not asked without an activity.
  return activity_ != 0 && pf::host().has(className_, method, sig);
}

bool JNITasker::callActivity(const std::string& method, const std::string& sig,
                             const std::vector<HostValue>& args, HostValue* answer) {
  if (!hasActivityMethod(method, sig)) return false;
  HostValue v = pf::host().call(activity_, className_, method, sig, args);
  // On a false return the caller's answer is left untouched.
  if (answer) *answer = std::move(v);
  return true;
}

void JNITasker::callJava_simple(const std::string& methodName) {
  // The result is dropped, so a missing method passes silently.
  callActivity(methodName, kVoid, {});
}

void JNITasker::callJava_openApp(const std::string& packageId) {
  callActivity("openApp", "(Ljava/lang/String;)V", {HostValue::text(packageId)});
}

std::string JNITasker::callJava_getPrice(const std::string& productId) {
  HostValue v;
  // The return value can be ignored: when nothing is called, v stays as constructed and ends in
  // the "0" below.
  callActivity("getPrice", "(Ljava/lang/String;)Ljava/lang/String;", {HostValue::text(productId)}, &v);
  if (v.kind != HostValue::Text || v.s.empty()) return "0";
  return v.s;
}

int JNITasker::sendKeyed(const std::string& method, const char* sig, std::vector<HostValue> args,
                         const std::function<int()>& registerAnswer) {
  // Checked before registering, as an entry for a request that was never sent would wait for an
  // answer that cannot come.
  if (!hasActivityMethod(method, sig)) return 0;
  // The key has to exist before the call because it travels with it. Table keys start at 1, which
  // leaves 0 free to mean not sent.
  int key = registerAnswer();
  args.push_back(HostValue::integer(key));
  pf::host().call(activity_, className_, method, sig, args);
  return key;
}

int JNITasker::callJava_buyItem(const std::string& productId, pf::Object* target, InAppSelector selector) {
  return sendKeyed("buyItem", "(Ljava/lang/String;I)V", {HostValue::text(productId)},
                   [&] { return InAppDelegator::sharedInstance()->addDeleSel(target, selector); });
}

int JNITasker::callJava_getDataFromURL(const std::string& url, pf::Object* target, URLSelector selector) {
  return sendKeyed("getDataFromURL", "(Ljava/lang/String;I)V", {HostValue::text(url)},
                   [&] { return URLDelegator::sharedInstance()->addDeleSel(target, selector); });
}

int JNITasker::callJava_addWebView(const std::string& url, int x, int y, int width, int height,
                                   pf::Object* target, URLSelector selector) {
  // Of the five I's, four are the position and size below and the fifth is the appended key.
  return sendKeyed("addWebView", "(Ljava/lang/String;IIIII)V",
                   {HostValue::text(url), HostValue::integer(x), HostValue::integer(y),
                    HostValue::integer(width), HostValue::integer(height)},
                   [&] { return URLDelegator::sharedInstance()->addDeleSel(target, selector); });
}

void JNITasker::callJava_moveWebView(int x, int y) {
  // No answer is expected, so no key is sent.
  callActivity("moveWebView", "(II)V", {HostValue::integer(x), HostValue::integer(y)});
}
