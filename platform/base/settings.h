// Settings of the build that can be overridden at run time.
//
// Each setting has a name and a default. The environment variable QV_<NAME> (upper case)
// overrides the default; set() overrides both (tests, the desktop runner). Secret settings are
// never logged or listed with their values.
#pragma once

#include <string>

namespace pf::settings {

// Known names and their defaults.
inline constexpr const char* kServerBase = "server_base";          // game server scheme + host
inline constexpr const char* kSecretKey = "secret_key";            // 8 bytes, shared with the server
inline constexpr const char* kSaveKey = "save_key";                // 16 hex digits: the save-file key
inline constexpr const char* kSocialAppId = "social_app_id";       // the social network's application id
inline constexpr const char* kPictureHost = "picture_host";        // the social network's picture host
inline constexpr const char* kReplyCapBytes = "reply_cap_bytes";   // largest accepted server reply
inline constexpr const char* kServerTimeout = "server_timeout_s";  // whole-transfer time-out, seconds
inline constexpr const char* kPictureTime = "picture_time_s";      // one picture transfer's time-out, seconds

std::string get(const std::string& name);
long getInt(const std::string& name);  // 0 when the text is not a number
void set(const std::string& name, const std::string& value);
void reset();  // forget every set() (tests)
bool isSecret(const std::string& name);

}  // namespace pf::settings
