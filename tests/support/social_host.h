// The social network's host methods (login, logout, scores, requests, invites) provided on a test
// platform, and the social helper bound to them.
#pragma once

namespace pf {
class TestPlatform;
}

inline constexpr const char* kSocialClass = "com.nuvoka.lib.FBConnectorBase";

void provideSocialHost(pf::TestPlatform& tp);
