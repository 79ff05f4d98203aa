#pragma once
// The addresses of the online services the program asks or opens. Each is a
// setting of group "Net" and empty unless configured: no request leaves the
// machine, and no page is opened, for an address nobody set.
#include "engine/core/String.h"

namespace Vesk {

extern const char kAccountServiceSetting[];  // "AccountServiceUrl"
extern const char kNewsServiceSetting[];     // "NewsServiceUrl"
extern const char kPrivacyPolicySetting[];   // "PrivacyPolicyUrl"
extern const char kCommunityPageSetting[];   // "CommunityUrl"
extern const char kMakerSiteSetting[];       // "MakerSiteUrl"

// The setting's text; empty when it is not set.
String GetServiceAddress(const char* setting);

}  // namespace Vesk
