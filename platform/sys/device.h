// What the device reports about itself: its language as two lower-case letters ("en", "ko", ...).
#pragma once

#include <string>

namespace pf {

std::string deviceLanguage();  // read on every call; "en" until set
void setDeviceLanguage(const std::string& code);

}  // namespace pf
