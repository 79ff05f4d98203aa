#pragma once
// Web addresses that come from a server (tournament pages, other games,
// account pages) reach the system browser only as "https://" addresses on
// an allowed host: the account service's host and the hosts of the setting
// [Net] LinkHosts (comma-separated). They go through the platform's open
// call, which starts no shell.
#include <cstdint>

#include "engine/core/String.h"

namespace Duv {

// The account service's address: [Net] AccountServiceUrl, or, when the game
// server's name is not "production", [Net] TestAccountServiceUrl when set.
Vesk::String AccountServiceAddress(const Vesk::String& serverName);

// The host of an "https://" address ("" for any other address or one with
// blanks or control characters).
Vesk::String HttpsHost(const Vesk::String& url);
bool IsAllowedLink(const Vesk::String& url);
// Hands an allowed address to the browser; false when refused or it failed.
bool OpenAllowedLink(const Vesk::String& url);

// Tests watch what is opened instead of starting a browser.
using LinkOpener = int32_t (*)(const char* url, bool quit);
void SetAllowedLinkOpener(LinkOpener opener);

}  // namespace Duv
