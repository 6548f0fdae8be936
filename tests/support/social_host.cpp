/*
 * Registers the social methods with their JNI signatures, then binds the helper, so the methods
 * are already there when setJNI runs. Each method returns nothing, and all but fb_logout take an
 * integer as their last argument.
 */
#include "tests/support/social_host.h"

#include "platform/testing/test_platform.h"
#include "social/fb_jni_helper.h"

void provideSocialHost(pf::TestPlatform& tp) {
  const char* methods[][2] = {
      {"fb_login", "(I)V"},
      {"fb_logout", "()V"},
      {"fb_getscores", "(Ljava/lang/String;Ljava/lang/String;I)V"},
      {"fb_getrequest", "(Ljava/lang/String;I)V"},
      {"fb_removeRequest", "(Ljava/lang/String;I)V"},
      {"fb_sendRequest", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
      {"fb_sendInvite",
       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"},
      {"fb_sendScore", "(Ljava/lang/String;II)V"},
  };
  for (auto& m : methods) tp.host().provide(kSocialClass, m[0], m[1]);
  FBJniHelper::getInstance()->setJNI();
}
