/*
 * Decides which web addresses may be handed to the system browser, and which account service
 * address the game uses. The checks run through HttpsHost, which reduces an address to a
 * lower-case host name; IsAllowedLink compares that host with the account service hosts and the
 * configured list, and OpenAllowedLink passes the address on only after this check. The host list
 * is read again on each check, and the one piece of state kept is the replaceable opener.
 */
#include "framework/services/social/SafeLinks.h"

#include <cctype>
#include <string>

#include "engine/net/ServiceAddresses.h"
#include "platform/s3eConfig.h"
#include "platform/s3eOSExec.h"

namespace Duv {

namespace {

LinkOpener g_opener = nullptr;

std::string Setting(const char* name)
{
    char text[S3E_CONFIG_STRING_MAX] = {};
    return s3eConfigGetString("Net", name, text) == S3E_RESULT_SUCCESS ? std::string(text) : std::string();
}

std::string Lower(std::string text)
{
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

Vesk::String AccountServiceAddress(const Vesk::String& serverName)
{
    if (!(serverName == "production")) {
        const std::string test = Setting("TestAccountServiceUrl");
        if (!test.empty()) return test.c_str();
    }
    return Vesk::GetServiceAddress(Vesk::kAccountServiceSetting);
}

Vesk::String HttpsHost(const Vesk::String& url)
{
    const std::string text = url.CStr();
    if (Lower(text.substr(0, 8)) != "https://") return Vesk::String();
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7F) return Vesk::String();
    std::string host = text.substr(8, text.find_first_of("/?#", 8) - 8);
    // No user part: "https://allowed.host@elsewhere/" goes elsewhere.
    if (host.empty() || host.find('@') != std::string::npos) return Vesk::String();
    const size_t colon = host.find(':');
    if (colon != std::string::npos) host.resize(colon);
    return Lower(host).c_str();
}

bool IsAllowedLink(const Vesk::String& url)
{
    const std::string host = HttpsHost(url).CStr();
    // An unset test address also gives an empty host, so an empty one must not reach the
    // comparison below.
    if (host.empty()) return false;
    if (host == HttpsHost(Vesk::GetServiceAddress(Vesk::kAccountServiceSetting)).CStr() ||
        host == HttpsHost(Setting("TestAccountServiceUrl").c_str()).CStr())
        return true;
    const std::string list = Setting("LinkHosts");
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = list.find(',', start);
        std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        while (!entry.empty() && entry.front() == ' ') entry.erase(entry.begin());
        while (!entry.empty() && entry.back() == ' ') entry.pop_back();
        // Whole names are compared: an entry admits no subdomains, and one written with a port or
        // scheme never matches.
        if (!entry.empty() && Lower(entry) == host) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

bool OpenAllowedLink(const Vesk::String& url)
{
    if (!IsAllowedLink(url)) return false;
    return (g_opener ? g_opener : &s3eOSExecExecute)(url.CStr(), false) == 0;
}

void SetAllowedLinkOpener(LinkOpener opener) { g_opener = opener; }

}  // namespace Duv
