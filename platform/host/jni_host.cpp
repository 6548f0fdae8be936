/*
 * Turns class, method and signature strings into JNI calls and their results into HostValue. Each
 * call passes through the same steps: EnvScope finds or attaches the thread's environment,
 * LocalFrame bounds the local references, findClass() and findMethod() consult the caches, and the
 * signature decides how arguments and result are converted. The caches are shared by all threads
 * under m_, which is not held while Java code is called. Pending Java exceptions are cleared
 * before the thread makes further lookups, as most JNI functions may not be called with one
 * pending.
 */
#include "platform/host/jni_host.h"

#include <utf8.h>

#include <iterator>

#include "platform/base/log.h"

namespace pf {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Counts nested attachThread() calls on this thread, so only the outermost detachThread() can
// detach it.
thread_local int tAttachDepth = 0;
// Stays false on a thread that was attached before the first attachThread(), so detachThread()
// leaves that thread attached.
thread_local bool tAttachedByUs = false;

// The thread's environment for the length of one call: attached here when it was not.
class EnvScope {
 public:
  explicit EnvScope(JavaVM* vm) : vm_(vm) {
    // Already attached, by Java, by attachThread() or by an outer scope: detach_ stays false, so
    // the destructor leaves the thread as it was.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env_), kJniVersion) == JNI_OK) return;
    env_ = nullptr;
    JavaVMAttachArgs a{kJniVersion, const_cast<char*>("qv-native"), nullptr};
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), &a) == JNI_OK) {
      detach_ = true;
    } else {
      env_ = nullptr;
      log("host: cannot attach the thread");
    }
  }
  ~EnvScope() {
    if (detach_) vm_->DetachCurrentThread();
  }
  EnvScope(const EnvScope&) = delete;
  EnvScope& operator=(const EnvScope&) = delete;
  JNIEnv* env() const { return env_; }

 private:
  JavaVM* vm_;
  JNIEnv* env_ = nullptr;
  bool detach_ = false;
};

// Local references made during one call are freed with it (the rendering thread may stay inside
// one native frame for a long time).
class LocalFrame {
 public:
  explicit LocalFrame(JNIEnv* env) : env_(env), pushed_(env->PushLocalFrame(32) == 0) {}
  ~LocalFrame() {
    // Popped only if the push succeeded, otherwise this would free the local references of the
    // frame below.
    if (pushed_) env_->PopLocalFrame(nullptr);
  }
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;
  bool ok() const { return pushed_; }

 private:
  JNIEnv* env_;
  bool pushed_;
};

// "a.b.C" becomes "a/b/C", the form FindClass needs. The cache keys use it too, so both spellings
// share one entry.
std::string jniName(std::string cls) {
  for (char& c : cls) {
    if (c == '.') c = '/';
  }
  return cls;
}

// Clears a pending Java exception and logs it; true when there was one.
bool clearException(JNIEnv* env, const std::string& where) {
  if (!env->ExceptionCheck()) return false;
  // The throwable is fetched before the clear, which would lose it, and the clear comes before the
  // lookups below, which may not run with an exception pending.
  jthrowable t = env->ExceptionOccurred();
  env->ExceptionClear();
  std::string text = "?";
  jclass oc = env->FindClass("java/lang/Object");
  jmethodID ts = oc ? env->GetMethodID(oc, "toString", "()Ljava/lang/String;") : nullptr;
  if (t && ts) {
    auto s = static_cast<jstring>(env->CallObjectMethod(t, ts));
    // toString() is Java code and may throw as well; the log then shows "?" as the text.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (s) {
      text = javaString(env, s);
    }
  }
  // Catches what a failed lookup of Object or toString left behind, so the caller gets the thread
  // back with nothing pending.
  if (env->ExceptionCheck()) env->ExceptionClear();
  log("host: %s threw %s", where.c_str(), text.c_str());
  return true;
}

// A method signature: argument kinds and the return kind, one letter each ('L' for any object).
struct Signature {
  std::vector<char> args;
  char ret = 0;
  bool ok = false;
};

// Reads one type at i and moves i past it. For "[[I" the recursion reads the element type only to
// find its end, and the whole array counts as one 'L'. On false, i may already have moved, so the
// caller has to give up.
bool readType(const std::string& s, size_t& i, char& kind) {
  if (i >= s.size()) return false;
  char c = s[i];
  if (c == '[') {
    while (i < s.size() && s[i] == '[') ++i;
    char inner = 0;
    if (!readType(s, i, inner)) return false;
    kind = 'L';
    return true;
  }
  if (c == 'L') {
    size_t end = s.find(';', i);
    if (end == std::string::npos) return false;
    i = end + 1;
    kind = 'L';
    return true;
  }
  if (std::string("ZBCSIJV").find(c) == std::string::npos) return false;  // no float, double
  ++i;
  kind = c;
  return true;
}

// "(I[BLjava/lang/String;)V" gives args I, L, L and ret V. Every early return leaves ok false, so
// call() refuses the signature instead of passing a wrong argument array to Java.
Signature parseSignature(const std::string& sig) {
  Signature out;
  if (sig.empty() || sig[0] != '(') return out;
  size_t i = 1;
  while (i < sig.size() && sig[i] != ')') {
    char k = 0;
    if (!readType(sig, i, k) || k == 'V') return out;
    out.args.push_back(k);
  }
  if (i >= sig.size()) return out;
  ++i;
  // Text after the return type makes the signature invalid.
  if (!readType(sig, i, out.ret) || i != sig.size()) return out;
  // These are the return kinds call() has a branch for; a method returning byte, char or short is
  // refused.
  out.ok = std::string("VZIJL").find(out.ret) != std::string::npos;
  return out;
}

// Fills the union member that matches the declared kind, and returns false when the value cannot
// be passed as that kind. Null and None both become a Java null for an object parameter, but
// neither fits a primitive one.
bool toJava(JNIEnv* env, char kind, const HostValue& v, jvalue& out) {
  if (kind == 'L') {
    if (v.kind == HostValue::Text) {
      std::u16string u = utf8ToUtf16(v.s);
      out.l = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
      return out.l != nullptr;
    }
    out.l = nullptr;
    return v.kind == HostValue::Null || v.kind == HostValue::None;
  }
  if (v.kind != HostValue::Int) return false;
  switch (kind) {
    case 'Z':
      out.z = v.i != 0;
      break;
    case 'B':
      // The narrowing casts keep the low bits: 200 passed as a byte arrives as -56.
      out.b = static_cast<jbyte>(v.i);
      break;
    case 'C':
      out.c = static_cast<jchar>(v.i);
      break;
    case 'S':
      out.s = static_cast<jshort>(v.i);
      break;
    case 'J':
      out.j = v.i;
      break;
    default:
      out.i = v.i;
      break;
  }
  return true;
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& s) {
  std::string valid;
  // The unchecked conversion below does not verify its input, so invalid bytes have to be replaced
  // first.
  utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(valid));
  std::u16string out;
  utf8::unchecked::utf8to16(valid.begin(), valid.end(), std::back_inserter(out));
  return out;
}

std::string utf16ToUtf8(const std::u16string& s) {
  std::u16string paired;
  paired.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    bool high = c >= 0xD800 && c <= 0xDBFF;
    bool low = c >= 0xDC00 && c <= 0xDFFF;
    // A high surrogate followed by a low one is copied as a pair, and ++i skips the second half.
    // D83D DE00 stays as it is and becomes four UTF-8 bytes, while D83D alone becomes U+FFFD,
    // which takes three.
    if (high && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      paired.push_back(c);
      paired.push_back(s[++i]);
    } else if (high || low) {
      paired.push_back(u'\uFFFD');
    } else {
      paired.push_back(c);
    }
  }
  std::string out;
  utf8::unchecked::utf16to8(paired.begin(), paired.end(), std::back_inserter(out));
  return out;
}

std::string javaString(JNIEnv* env, jstring s) {
  if (!s) return {};
  jsize n = env->GetStringLength(s);
  std::u16string u(static_cast<size_t>(n), u'\0');
  // GetStringRegion copies the characters into u, so there is nothing to release afterwards.
  if (n > 0) env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
  return utf16ToUtf8(u);
}

JniHost::JniHost(JavaVM* vm) : vm_(vm) {}

void JniHost::preloadClasses(const std::vector<std::string>& names) {
  EnvScope s(vm_);
  if (!s.env()) return;
  for (const std::string& n : names) {
    // One frame per name, so a long list does not pile up local references.
    LocalFrame f(s.env());
    if (!findClass(s.env(), n)) log("host: class %s not found", n.c_str());
  }
}

// Returns a global reference that the cache owns: callers must not delete it, and it outlives
// their LocalFrame. A class that is not found is not stored, so a later call looks for it again.
jclass JniHost::findClass(JNIEnv* env, const std::string& cls) {
  std::string name = jniName(cls);
  {
    std::lock_guard<std::mutex> g(m_);
    auto it = classes_.find(name);
    if (it != classes_.end()) return it->second;
  }
  // Looked up without the lock, so two threads may both get here for one class; the emplace below
  // keeps a single reference.
  jclass local = env->FindClass(name.c_str());
  if (!local) {
    env->ExceptionClear();  // NoClassDefFoundError: the class is missing (or not visible from here)
    return nullptr;
  }
  auto global = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  std::lock_guard<std::mutex> g(m_);
  auto [it, added] = classes_.emplace(name, global);
  if (!added) env->DeleteGlobalRef(global);  // another thread was first
  return it->second;
}

JniHost::Method JniHost::findMethod(JNIEnv* env, jclass clazz, const std::string& cls,
                                    const std::string& method, const std::string& sig) {
  auto key = std::make_tuple(jniName(cls), method, sig);
  {
    std::lock_guard<std::mutex> g(m_);
    auto it = methods_.find(key);
    if (it != methods_.end()) return it->second;
  }
  Method m;
  // Instance methods are tried first, then static ones. The error from the first lookup must be
  // cleared before the second may run.
  m.id = env->GetMethodID(clazz, method.c_str(), sig.c_str());
  if (!m.id) {
    env->ExceptionClear();  // NoSuchMethodError
    m.id = env->GetStaticMethodID(clazz, method.c_str(), sig.c_str());
    m.isStatic = m.id != nullptr;
    if (!m.id) env->ExceptionClear();
  }
  std::lock_guard<std::mutex> g(m_);
  methods_[key] = m;  // a class's methods never change, so a miss is kept too
  return m;
}

HostRef JniHost::activity(const std::string& cls) {
  EnvScope s(vm_);
  JNIEnv* env = s.env();
  if (!env) return 0;
  LocalFrame f(env);
  if (!f.ok()) return 0;
  jclass c = findClass(env, cls);
  if (!c) return 0;
  Method m = findMethod(env, c, cls, "getActivity", "()Ljava/lang/Object;");
  // findMethod() also accepts an instance method, which cannot be called without an object.
  if (!m.id || !m.isStatic) return 0;
  jobject a = env->CallStaticObjectMethod(c, m.id);
  if (clearException(env, cls + ".getActivity") || !a) return 0;
  std::lock_guard<std::mutex> g(m_);
  std::vector<jobject>& held = activities_[jniName(cls)];
  for (jobject h : held) {
    // References to one object can differ in value, so they are compared with IsSameObject. The
    // same activity thus gets the same HostRef each time, and no further global reference is made
    // for it.
    if (env->IsSameObject(h, a)) return reinterpret_cast<HostRef>(h);
  }
  jobject global = env->NewGlobalRef(a);
  held.push_back(global);
  return reinterpret_cast<HostRef>(global);
}

bool JniHost::has(const std::string& cls, const std::string& method, const std::string& sig) {
  EnvScope s(vm_);
  JNIEnv* env = s.env();
  if (!env) return false;
  LocalFrame f(env);
  jclass c = f.ok() ? findClass(env, cls) : nullptr;
  return c && findMethod(env, c, cls, method, sig).id != nullptr;
}

HostValue JniHost::call(HostRef obj, const std::string& cls, const std::string& method,
                        const std::string& sig, const std::vector<HostValue>& args) {
  EnvScope s(vm_);
  JNIEnv* env = s.env();
  if (!env) return {};
  LocalFrame f(env);
  if (!f.ok()) return {};
  jclass c = findClass(env, cls);
  if (!c) return {};
  Method m = findMethod(env, c, cls, method, sig);
  // An instance method needs an object. For a static method obj is ignored, whatever its value.
  if (!m.id || (!m.isStatic && obj == 0)) return {};
  std::string where = cls + "." + method;
  Signature p = parseSignature(sig);
  if (!p.ok || p.args.size() != args.size()) {
    log("host: %s: cannot pass %zu arguments as %s", where.c_str(), args.size(), sig.c_str());
    return {};
  }
  // One element more than needed, so data() points at a real element even when there are no
  // arguments.
  std::vector<jvalue> jv(args.size() + 1);
  for (size_t i = 0; i < args.size(); ++i) {
    if (!toJava(env, p.args[i], args[i], jv[i])) {
      log("host: %s: argument %zu does not fit %s", where.c_str(), i + 1, sig.c_str());
      return {};
    }
  }
  auto o = reinterpret_cast<jobject>(obj);
  const jvalue* a = jv.data();
  HostValue out;
  switch (p.ret) {
    case 'V':
      m.isStatic ? env->CallStaticVoidMethodA(c, m.id, a) : env->CallVoidMethodA(o, m.id, a);
      break;
    case 'Z':
      out = HostValue::integer(m.isStatic ? env->CallStaticBooleanMethodA(c, m.id, a)
                                          : env->CallBooleanMethodA(o, m.id, a));
      break;
    case 'L': {
      jobject r = m.isStatic ? env->CallStaticObjectMethodA(c, m.id, a) : env->CallObjectMethodA(o, m.id, a);
      // The checks below are JNI calls too, so they are skipped with an exception pending;
      // clearException() after the switch deals with it.
      if (env->ExceptionCheck()) break;
      jclass str = findClass(env, "java/lang/String");
      // A null result gives Null and a String gives Text. An object of another class leaves out as
      // None, the same as no answer.
      if (!r) {
        out = HostValue::null();
      } else if (str && env->IsInstanceOf(r, str)) {
        out = HostValue::text(javaString(env, static_cast<jstring>(r)));
      }
      break;
    }
    case 'J':
      // HostValue holds an int, so only the low 32 bits of the long are kept.
      out = HostValue::integer(static_cast<int>(m.isStatic ? env->CallStaticLongMethodA(c, m.id, a)
                                                           : env->CallLongMethodA(o, m.id, a)));
      break;
    default:  // int
      out = HostValue::integer(m.isStatic ? env->CallStaticIntMethodA(c, m.id, a)
                                          : env->CallIntMethodA(o, m.id, a));
      break;
  }
  // After an exception the value in out means nothing, so it is dropped.
  if (clearException(env, where)) return {};
  return out;
}

void JniHost::attachThread() {
  // The depth grows even if attaching fails below, so each detachThread() still pairs with its
  // attachThread(). Once the thread is attached here, EnvScope finds its environment and does not
  // attach and detach on every call.
  if (tAttachDepth++ > 0) return;
  JNIEnv* env = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) return;  // a Java thread
  JavaVMAttachArgs a{kJniVersion, const_cast<char*>("qv-worker"), nullptr};
  tAttachedByUs = vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), &a) == JNI_OK;
}

void JniHost::detachThread() {
  // A detach without an attach is ignored, and an inner one only lowers the depth: after two
  // attaches the first detach does nothing more.
  if (tAttachDepth == 0 || --tAttachDepth > 0) return;
  if (tAttachedByUs) vm_->DetachCurrentThread();
  tAttachedByUs = false;
}

}  // namespace pf
