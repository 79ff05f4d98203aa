// libFuzzer entry point for the ".icf" settings parser and the command line:
// the text is read into a fresh store as a settings file, then again as a
// command line, and the getters read what was stored.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/s3eConfig.h"
#include "platform/s3eModules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (64u << 10)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    s3eConfigInit();
    const s3eConfigDevice device{"WINDOWS", "WINDOWS_GENERIC", 3, "DESKTOP", "X86"};
    s3eConfigReadText(text.data(), text.size(), device, "fuzz.icf");
    // A command line is one C string: stop at the first NUL
    s3eConfigParseCommandLine(text.c_str());
    char value[S3E_CONFIG_STRING_MAX];
    int32_t number = 0;
    for (const char* group : {"s3e", "commandline", "Assert", "GX", "DUV"}) {
        for (const char* name : {"WinWidth", "MemSize", "DataDirIsRAM", "argv[1]", "a", "QuitAfterFrames"}) {
            s3eConfigGetString(group, name, value);
            s3eConfigGetInt(group, name, &number);
        }
    }
    s3eConfigGetSettingInt("MemSize", 0);
    s3eConfigGetSettingBool("DataDirIsRAM", false);
    s3eConfigTerminate();
    return 0;
}
