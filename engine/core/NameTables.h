#pragma once
// Fixed vocabularies (player colours, genders, online states, stores, device
// languages, platforms) as number <-> name, and descriptors of the device
// sent with analytics and support reports.
#include <cstdint>

#include "engine/core/String.h"

namespace Vesk {

// Colour words: red in the lowest byte, then green, blue, alpha.
uint32_t MakeColor(int r, int g, int b, int a = 255);

String GetColorName(int color);
uint32_t GetColorValue(int color);
int ParseColor(const String& name);       // case-insensitive; 0 when unknown
uint32_t ParseHexColor(const String& hex);  // "#rrggbb"; unread components stay 255

String GetGenderName(int gender);
int ParseGender(const String& name);  // "male" 0, "female" 1, else 2
String GetOnlineStateName(int state);
int ParseOnlineState(const String& name);  // unknown texts are 3 ("offline")
String GetStoreName(int store);
String GetDeviceLanguageName();
String GetDeviceLanguageName(int language);

int GetPlatformKind();
String GetOSName();
// The kind for an operating-system number and a surface size (iOS tells
// tablets from phones by size).
int GetPlatformKind(int osNumber, int width, int height);
String GetPlatformKindName(int kind);

String GetDeviceLocale();
String GetDeviceIdentity();
String GetDeviceText21();
String GetOsVersionText();
// The system the program runs on, in lower case ("linux"): the first word of
// the system's version text. GetOSName names the platform the build presents
// itself as to the layers above and to the servers.
String GetSystemName();
String GetTimeZoneName();
String GetAppVersion();
// The machine identity; empty when it cannot be read.
String GetDeviceId();

bool IsWideScreen();
bool IsWideAspect(int width, int height);  // width / height >= 1.8
bool HasScreenNotch();
void SetScreenNotchFlag(bool hasNotch);

}  // namespace Vesk
