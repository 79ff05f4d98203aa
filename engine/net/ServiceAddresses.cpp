/*
 * Looks up an address by setting name in the platform configuration; a null name or a failed
 * lookup gives an empty String, so callers have one case to check.
 */
#include "engine/net/ServiceAddresses.h"

#include "platform/s3eConfig.h"

namespace Vesk {

const char kAccountServiceSetting[] = "AccountServiceUrl";
const char kNewsServiceSetting[] = "NewsServiceUrl";
const char kPrivacyPolicySetting[] = "PrivacyPolicyUrl";
const char kCommunityPageSetting[] = "CommunityUrl";
const char kMakerSiteSetting[] = "MakerSiteUrl";

String GetServiceAddress(const char* setting)
{
    char text[S3E_CONFIG_STRING_MAX] = {};
    if (!setting || s3eConfigGetString("Net", setting, text) != S3E_RESULT_SUCCESS) return String();
    return String(text);
}

}  // namespace Vesk
