// Device properties. The build presents itself to the layers above as the
// desktop platform (OS number 3, "WINDOWS", "Windows Desktop") so that every
// desktop branch and ".icf" OS block applies; properties that describe the
// machine (architecture, kernel version, processors, locale, process) are
// read from Linux.
#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/s3eDevice.h"
#include "platform/s3eError.h"
#include "platform/s3eModules.h"

namespace {
// Shared by every text that goes through Copy, so a pointer from s3eDeviceGetString holds only
// until the next such query. Texts longer than 63 characters are cut to fit.
char g_text[64];
int32_t g_softKeyLeft = 0;
int32_t g_softKeyRight = 1;

struct ArchName {
    const char* name;
    const char* family;
};
// The architecture number is the index into this table, so entries must keep their places:
// MachineArch's 9, 11, 12 and 15 land on "X86", "AMD64", "ARMv7-A" and "ARMv8-A_AARCH64". A new
// entry goes at the end.
const ArchName kArch[] = {
    {"ARMv4T", "ARM"},  {"ARMv4", "UNKNOWN"},   {"ARMv5T", "ARM"},  {"ARMv5TE", "ARM"},
    {"ARMv5TEJ", "ARM"}, {"ARMv6", "ARM"},      {"ARMv6K", "ARM"},  {"ARMv6T2", "ARM"},
    {"ARMv6Z", "ARM"},  {"X86", "X86"},         {"PPC", "POWERPC"}, {"AMD64", "X86_64"},
    {"ARMv7-A", "ARM"}, {"", "UNKNOWN"},        {"ARMv8-A", "ARM"}, {"ARMv8-A_AARCH64", "AARCH64"},
    {"NACLX86_64", "NACLX86_64"},
};

// -1 is MachineArch's answer for an unknown target and has a name of its own; other numbers
// outside the table give an empty text.
const char* ArchNameOf(int32_t arch) {
    if (arch == -1) return "UNKNOWN";
    if (arch >= 0 && arch < (int32_t)(sizeof kArch / sizeof kArch[0])) return kArch[arch].name;
    return "";
}

// Fixed when the program is built, not read from the running machine: a 32-bit x86 build reports 9
// on a 64-bit processor too.
int32_t MachineArch() {
#if defined(__x86_64__)
    return 11;
#elif defined(__aarch64__)
    return 15;
#elif defined(__i386__)
    return 9;
#elif defined(__arm__)
    return 12;
#else
    return -1;
#endif
}

// Needs both leading numbers of the release text: "5.15.0-91" gives 5 and 15, and the rest is
// ignored.
bool KernelVersion(int& major, int& minor) {
    struct utsname u {};
    if (uname(&u) != 0) return false;
    return std::sscanf(u.release, "%d.%d", &major, &minor) == 2;
}

// "en_US.UTF-8@euro" → "en_US".
std::string Locale() {
    const char* v = std::getenv("LC_ALL");
    // An LC_ALL that is set but empty counts as unset, so LANG still gets its turn.
    if (!v || !*v) v = std::getenv("LANG");
    std::string s = v ? v : "";
    size_t cut = s.find_first_of(".@");
    if (cut != std::string::npos) s.erase(cut);
    return s;
}

int32_t Processors() {
    // The environment variable overrides the system's count. atoi gives 0 for a text that is no
    // number, which then falls through to sysconf.
    if (const char* env = std::getenv("NUMBER_OF_PROCESSORS")) {
        int n = std::atoi(env);
        if (n > 0) return n;
    }
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure; callers get at least one processor in every case.
    return n > 0 ? (int32_t)n : 1;
}

int32_t ScreenDpi() {
    float d = 0, h = 0, v = 0;
    // The display is asked only once SDL video is running. The result is the mean of the
    // horizontal and vertical values, with the fraction dropped; 96 stands in when there is no
    // answer.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayDPI(0, &d, &h, &v) == 0) return (int32_t)((h + v) / 2);
    return 96;
}

const char* Copy(const std::string& s) {
    std::snprintf(g_text, sizeof g_text, "%s", s.c_str());
    return g_text;
}

// Edges are numbered 0 to 3 and move on by one for each step of the blit direction, wrapping
// round: edge 3 with direction 2 gives (3 + 2) % 4 = 1. A direction outside 1 to 3 leaves the edge
// alone.
int32_t TurnEdge(int32_t edge) {
    int32_t dir = s3eSurfaceGetBlitDirection();
    return (dir >= 1 && dir <= 3) ? (edge + dir) % 4 : edge;
}

// Matched on the first two letters only. Two codes may share a number, as "iw" and "he" do with
// 47.
const struct {
    const char* code;
    int32_t number;
} kLanguages[] = {
    {"en", 1},  {"fr", 2},  {"de", 3},  {"es", 4},  {"it", 5},  {"pt", 6},  {"nl", 7},  {"tr", 8},  {"hr", 9},
    {"cs", 10}, {"da", 11}, {"fi", 12}, {"hu", 13}, {"no", 14}, {"pl", 15}, {"ru", 16}, {"sr", 17}, {"sk", 18},
    {"sl", 19}, {"sv", 20}, {"uk", 21}, {"el", 22}, {"ja", 23}, {"zn", 25}, {"ko", 26}, {"is", 27}, {"th", 29},
    {"af", 30}, {"sq", 31}, {"am", 32}, {"ar", 33}, {"hy", 34}, {"az", 35}, {"tl", 36}, {"be", 37}, {"bn", 38},
    {"bg", 39}, {"my", 40}, {"ca", 41}, {"et", 42}, {"gd", 44}, {"ka", 45}, {"gu", 46}, {"iw", 47}, {"he", 47},
    {"hi", 48}, {"in", 49}, {"ga", 50}, {"kn", 51}, {"kk", 52}, {"lo", 54}, {"lv", 55}, {"lt", 56}, {"mk", 57},
    {"ms", 58}, {"ml", 59}, {"mr", 60}, {"mo", 61}, {"mn", 62}, {"pa", 63}, {"ro", 64}, {"so", 66}, {"sw", 67},
    {"tg", 68}, {"ta", 69}, {"bo", 71}, {"tk", 73}, {"ur", 74}, {"uz", 75}, {"vi", 76}, {"cy", 77}, {"zu", 78},
};
}  // namespace

const char* s3eDeviceArchFamily(int32_t arch) {
    if (arch >= 0 && arch < (int32_t)(sizeof kArch / sizeof kArch[0])) return kArch[arch].family;
    return "UNKNOWN";
}

void s3eDeviceSetSoftKeyEdges(int32_t left, int32_t right) {
    g_softKeyLeft = left;
    g_softKeyRight = right;
}

int32_t s3eDeviceLanguageFromLocale(const char* locale) {
    // Sixteen bytes are enough, since nothing past the seventh character is compared; a longer
    // locale is cut without harm.
    char text[16];
    std::snprintf(text, sizeof text, "%s", locale ? locale : "");
    size_t len = std::strlen(text);
    // Chinese is settled before the table because its number depends on what follows the
    // separator: "zh_TW" and "zh-Hant" give 25, while "zh_CN" and a bare "zh" give 24.
    if (len >= 2 && strncasecmp(text, "zh", 2) == 0) {
        if (len >= 5) {
            const char* rest = text + 3;
            if (strncasecmp(rest, "tw", 2) == 0 || strncasecmp(rest, "cht", 3) == 0 || strncasecmp(rest, "hant", 4) == 0)
                return 25;
        }
        return 24;
    }
    if (len < 2) return 0;
    for (const auto& l : kLanguages)
        if (strncasecmp(text, l.code, 2) == 0) return l.number;
    return 0;
}

int32_t s3eDeviceGetInt(int32_t property) {
    switch (property) {
    case 0: return 3;
    case 1: return 3000;
    case 2: return 2;
    case 4: return s3eDeviceLanguageFromLocale(Locale().c_str());
    // This and the soft key edges below are worked out at the time of the query, so callers should
    // ask again after a change rather than keep the number.
    case 5: return s3eDeviceCurrentState();
    case 6:
    case 7:
        s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return -1 * 1024;
    case 8: return MachineArch();
    case 9: return 0x42800;
    case 10: return 100;
    case 11: return 0;
    case 13: {
        int major = 0, minor = 0;
        if (!KernelVersion(major, minor)) {
            s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_UNAVAILABLE, S3E_ERR_PRIORITY_WARN);
            return 0;
        }
        // Major number in the high half, minor in the low: kernel 5.15 gives 0x5000F. A return of
        // 0 means the version could not be read.
        return (major << 16) | (minor & 0xFFFF);
    }
    case 15: case 22: case 23: case 27: return 0;
    case 16: case 34: case 42: return 1;
    case 17: return TurnEdge(g_softKeyLeft);
    case 18: return TurnEdge(g_softKeyRight);
    case 19: return 0x90000;
    case 28: return Processors();
    case 33: return (int32_t)getpid();
    case 38:
        s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_UNSUPPORTED, S3E_ERR_PRIORITY_WARN);
        return -1;
    case 39:
    case 40: return ScreenDpi();
    default:
        s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return -1;
    }
}

// Never returns null: an unknown or unsupported property records an error and gives an empty text.
const char* s3eDeviceGetString(int32_t property) {
    switch (property) {
    // Only the architecture name and the two version texts are constants;
    // every other text goes through the shared buffer.
    case 0: return Copy("WINDOWS");
    case 2: return Copy("Windows Desktop");
    case 3: return Copy("");
    case 8: return ArchNameOf(MachineArch());
    case 9: return "4.40.0";
    case 13: {
        int major = 0, minor = 0;
        // Unlike the integer form, a failure here still returns a text, built from whatever was
        // parsed, after recording the error.
        if (!KernelVersion(major, minor)) s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_UNAVAILABLE, S3E_ERR_PRIORITY_WARN);
        char buf[64];
        std::snprintf(buf, sizeof buf, "Linux %d.%d", major, minor);
        return Copy(buf);
    }
    case 14: {
        // The running kernel's name for the machine, whereas property 8 names the architecture the
        // program was built for.
        struct utsname u {};
        return Copy(uname(&u) == 0 ? u.machine : "");
    }
    case 19: return "9.0.0 []";
    case 20: return Copy(Locale());
    case 31:
    case 36:
    case 37: {
        // tzset fills tzname and daylight from the TZ setting, so it has to run before they are
        // read.
        tzset();
        if (property == 31) return Copy(daylight ? tzname[1] : tzname[0]);
        return Copy(tzname[property == 36 ? 0 : 1]);
    }
    case 38:
        s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_UNSUPPORTED, S3E_ERR_PRIORITY_WARN);
        return Copy("");
    default:
        s3eErrorSet(S3E_DEVICE_DEVICE, S3E_ERR_PARAM, S3E_ERR_PRIORITY_WARN);
        return Copy("");
    }
}
