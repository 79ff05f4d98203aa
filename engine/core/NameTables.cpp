/*
 * Translates between numbers and names through constant tables and fixed comparisons, and reads
 * device facts through the s3e platform calls. Numbers outside a table give a fallback, and the
 * name parsers lower-case their input before comparing. Platform naming takes two steps: OS number
 * and surface size become a kind, and the kind becomes a name. Overloads with arguments work on
 * the values given, while those without fetch them from the device. The only state that changes is
 * the notch flag.
 */
#include "engine/core/NameTables.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/s3eConfig.h"
#include "platform/s3eDevice.h"
#include "platform/s3eMachineId.h"
#include "platform/s3eSurface.h"

namespace Vesk {
namespace {

struct ColorEntry {
    const char* name;
    int r, g, b;
};

// The colour number is the row plus one, so red is 1 and cyan is 11, which leaves 0 for no match.
// Names must stay in lower case because ParseColor compares them with lowered text.
const ColorEntry kColors[] = {
    {"red", 250, 20, 40},     {"blue", 0, 130, 200},   {"green", 50, 200, 0},   {"yellow", 255, 220, 0},
    {"orange", 250, 130, 0},  {"violet", 186, 72, 250}, {"black", 72, 72, 72},   {"white", 250, 250, 250},
    {"grey", 161, 161, 161},  {"pink", 250, 72, 189},  {"cyan", 72, 250, 212},
};
constexpr int kColorCount = int(sizeof kColors / sizeof kColors[0]);

// Indexed from 0, unlike the colours and languages. GetStoreName has the last index, 6, written
// out, so a new store needs that bound raised too.
const char* const kStores[] = {"Appstore", "GooglePlay", "Amazon", "WindowsStore", "Steam", "Jex", "Humble"};

const char* const kLanguages[] = {
    "ENGLISH", "FRENCH", "GERMAN", "SPANISH", "ITALIAN", "PORTUGUESE", "DUTCH", "TURKISH", "CROATIAN", "CZECH",
    "DANISH", "FINNISH", "HUNGARIAN", "NORWEGIAN", "POLISH", "RUSSIAN", "SERBIAN", "SLOVAK", "SLOVENIAN",
    "SWEDISH", "UKRAINIAN", "GREEK", "JAPANESE", "SIMPL_CHINESE", "TRAD_CHINESE", "KOREAN", "ICELANDIC",
    "FLEMISH", "THAI", "AFRIKAANS", "ALBANIAN", "AMHARIC", "ARABIC", "ARMENIAN", "AZERBAIJANI", "TAGALOG",
    "BELARUSSIAN", "BENGALI", "BULGARIAN", "BURMESE", "CATALAN", "ESTONIAN", "FARSI", "GAELIC", "GEORGIAN",
    "GUJARATI", "HEBREW", "HINDI", "INDONESIAN", "IRISH", "KANNADA", "KAZAKH", "KHMER", "LAO", "LATVIAN",
    "LITHUANIAN", "MACEDONIAN", "MALAY", "MALAYALAM", "MARATHI", "MOLDOVIAN", "MONGOLIAN", "PUNJABI", "ROMANIAN",
    "SINHALESE", "SOMALI", "SWAHILI", "TAJIK", "TAMIL", "TELUGU", "TIBETAN", "TIGRINYA", "TURKMEN", "URDU",
    "UZBEK", "VIETNAMESE", "WELSH", "ZULU"};
constexpr int kLanguageCount = int(sizeof kLanguages / sizeof kLanguages[0]);
// Stops the build when a row is added or lost, since that could shift the name of every later
// language number.
static_assert(kLanguageCount == 78);

const char* const kNotchedIphones[] = {"iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone11,4", "iPhone11,6",
                                       "iPhone11,8", "iPhone12,1", "iPhone12,3", "iPhone12,5"};

bool s_screenNotch = false;

String Lowered(const String& text)
{
    String copy(text.CStr());
    copy.ToLower();
    return copy;
}

String DeviceText(int property)
{
    // A null answer becomes an empty String here, so the getters built on this need no check of
    // their own.
    const char* text = s3eDeviceGetString(property);
    return String(text ? text : "");
}

}  // namespace

uint32_t MakeColor(int r, int g, int b, int a)
{
    // The masks keep each component inside its own byte: 256 wraps to 0 instead of spilling into
    // the next one. The table's red (250, 20, 40) with alpha 255 packs to 0xFF2814FA.
    return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16 | uint32_t(a & 255) << 24;
}

String GetColorName(int color)
{
    return String(color >= 1 && color <= kColorCount ? kColors[color - 1].name : "none");
}

uint32_t GetColorValue(int color)
{
    // Unknown numbers give full opaque white, which differs from the table's own white of 250 per
    // component.
    if (color < 1 || color > kColorCount) return 0xFFFFFFFFu;
    const ColorEntry& c = kColors[color - 1];
    return MakeColor(c.r, c.g, c.b);
}

int ParseColor(const String& name)
{
    String lower = Lowered(name);
    for (int i = 0; i < kColorCount; ++i)
        if (lower == kColors[i].name) return i + 1;
    return 0;
}

uint32_t ParseHexColor(const String& hex)
{
    const char* text = hex.CStr();
    if (*text == '#') ++text;
    // These presets survive wherever sscanf stops early: "#10" gives red 16 with green and blue
    // still 255.
    unsigned r = 255, g = 255, b = 255;
    std::sscanf(text, "%02x%02x%02x", &r, &g, &b);
    return MakeColor(int(r), int(g), int(b));
}

String GetGenderName(int gender) { return String(gender == 0 ? "Male" : gender == 1 ? "Female" : "Unknown"); }

int ParseGender(const String& name)
{
    String lower = Lowered(name);
    if (lower == "male") return 0;
    if (lower == "female") return 1;
    return 2;
}

String GetOnlineStateName(int state)
{
    // ParseOnlineState uses the same numbers, so 0 to 2 survive a round trip and any other state
    // comes back as 3.
    switch (state) {
    case 0: return String("in_lobby");
    case 1: return String("in_session");
    case 2: return String("in_game");
    default: return String("offline");
    }
}

int ParseOnlineState(const String& name)
{
    String lower = Lowered(name);
    if (lower == "in_lobby") return 0;
    if (lower == "in_session") return 1;
    if (lower == "in_game") return 2;
    return 3;
}

String GetStoreName(int store) { return String(store >= 0 && store <= 6 ? kStores[store] : "unknown"); }

String GetDeviceLanguageName(int language)
{
    return String(language >= 1 && language <= kLanguageCount ? kLanguages[language - 1] : "UNKNOWN");
}

String GetDeviceLanguageName() { return GetDeviceLanguageName(s3eDeviceGetInt(S3E_DEVICE_LANGUAGE)); }

int GetPlatformKind(int osNumber, int width, int height)
{
    switch (osNumber) {
    // Either orientation counts, and both limits are strict: 2048 by 1536 gives 1 and so does 1536
    // by 2048, but 1136 by 640 gives 0.
    case 14: return ((width > 960 && height > 640) || (height > 960 && width > 640)) ? 1 : 0;
    case 18: return 2;
    case 23: return 4;
    case 4:
    case 11: return 6;
    case 19: return 7;
    case 3: return 8;
    case 13: return 9;
    default: return -1;
    }
}

String GetPlatformKindName(int kind)
{
    // The position is the kind number, so the order must agree with the values GetPlatformKind
    // returns.
    static const char* const kNames[] = {"iphone", "ipad", "android", "bada", "qnx",
                                         "symbian", "windows phone", "webOS", "windows", "OSX"};
    return String(kind >= 0 && kind <= 9 ? kNames[kind] : "unsupported");
}

int GetPlatformKind()
{
    return GetPlatformKind(s3eDeviceGetInt(S3E_DEVICE_OS), s3eSurfaceGetInt(S3E_SURFACE_WIDTH),
                           s3eSurfaceGetInt(S3E_SURFACE_HEIGHT));
}

String GetOSName() { return GetPlatformKindName(GetPlatformKind()); }

String GetDeviceLocale() { return DeviceText(20); }
String GetDeviceIdentity() { return DeviceText(2); }
String GetDeviceText21() { return DeviceText(21); }
String GetOsVersionText() { return DeviceText(13); }
String GetTimeZoneName() { return DeviceText(31); }

String GetSystemName()
{
    std::string name = GetOsVersionText().CStr();
    // Without a space, find returns npos and substr keeps the whole text. "Linux 6.1" is cut to
    // "Linux" and lowered below.
    name = name.substr(0, name.find(' '));
    // The cast matters because tolower is undefined for negative values other than EOF, which a
    // plain char can hold.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    // The fallback name is not lowered, so it can be "OSX".
    return name.empty() ? GetOSName() : String(name.c_str());
}

String GetAppVersion()
{
    char value[S3E_CONFIG_STRING_MAX] = "";
    s3eConfigGetString("S3E", "SysAppVersion", value);
    return String(value);
}

String GetDeviceId()
{
    char id[512] = "";
    // Passes the buffer's capacity in; id starts as an empty text, so a call that writes nothing
    // yields an empty identity.
    unsigned int size = sizeof id;
    s3eGetMachineGuid(id, &size);
    return String(id);
}

bool IsWideAspect(int width, int height)
{
    if (height == 0) return false;
    // 1920 by 1080 is about 1.78 and not wide, while 2160 by 1080 is 2.0 and wide.
    return float(width) / float(height) >= 1.8f;
}

bool IsWideScreen() { return IsWideAspect(s3eSurfaceGetInt(S3E_SURFACE_WIDTH), s3eSurfaceGetInt(S3E_SURFACE_HEIGHT)); }

bool HasScreenNotch()
{
    int os = s3eDeviceGetInt(S3E_DEVICE_OS);
    // On OS 14 the device identity must equal a listed model exactly, and the stored flag is
    // ignored. On OS 18 only the flag decides, and other systems report no notch.
    if (os == 14) {
        String identity = GetDeviceIdentity();
        for (const char* model : kNotchedIphones)
            if (identity == model) return true;
        return false;
    }
    return os == 18 && s_screenNotch;
}

void SetScreenNotchFlag(bool hasNotch) { s_screenNotch = hasNotch; }

}  // namespace Vesk
