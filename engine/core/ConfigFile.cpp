// Loading and saving data trees by file name through the platform's files.
// The form follows the end of the name; ".v2" user files are binary with
// encoding 3 and count before their text form.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/ConfigLog.h"
#include "engine/core/FileUtils.h"
#include "platform/s3eConfig.h"
#include "platform/s3eFile.h"

namespace Vesk {

namespace {

// Only the path is folded to lower case, so tail must be given in lower case. For "A.XML" and
// "xml" the comparison starts at index 5 - 3 = 2.
bool EndsWithNoCase(const char* path, const char* tail)
{
    size_t n = std::strlen(path), t = std::strlen(tail);
    if (n < t) return false;
    for (size_t i = 0; i < t; ++i) {
        char c = path[n - t + i];
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
        if (c != tail[i]) return false;
    }
    return true;
}

bool ReadWholeFile(const char* path, const char* mode, std::string& bytes)
{
    s3eFileHandle file = s3eFileOpen(path, mode);
    if (!file) return false;
    int32_t size = s3eFileGetSize(file);
    bytes.clear();
    // An empty file still returns true with no bytes, which leaves the verdict to the parser;
    // false means only that the file did not open.
    if (size > 0) {
        bytes.resize(size_t(size));
        // Shrinks to what was really read. The element size is 1, so the returned count is in
        // bytes.
        bytes.resize(s3eFileRead(bytes.data(), 1, uint32_t(size), file));
    }
    s3eFileClose(file);
    return true;
}

bool WriteWholeFile(const char* path, const char* data, size_t length)
{
    if (SaveFileAtomically(path, data, length)) return true;
    LogConfigError("not saved (the previous file is kept)", path);
    return false;
}

// Every missing folder level of a file name on the writable drive.
void CreateFolders(const char* path)
{
    std::string name = path;
    std::string drive = "ram://";
    size_t sep = name.find("://");
    if (sep != std::string::npos) {
        drive = name.substr(0, sep + 3);
        name = name.substr(sep + 3);
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '/' && name[i] != '\\') continue;
        // A leading separator would give an empty folder name, just the drive.
        if (i == 0) continue;
        std::string folder = drive + name.substr(0, i);
        if (!s3eFileCheckExists(folder.c_str())) s3eFileMakeDirectory(folder.c_str());
    }
}

// Shared by loading, saving and the existence check, so that all three agree on the name.
std::string BinaryName(const char* path) { return std::string(path) + ".v2"; }

}  // namespace

RefPtr<Config> LoadYamlFile(const char* path)
{
    std::string bytes;
    if (!path || !ReadWholeFile(path, "r", bytes)) return nullptr;
    RefPtr<Config> root = ParseYamlNamed(bytes.data(), int(bytes.size()), path);
    if (!root) LogConfigError("no tree read", path);
    return root;
}

RefPtr<Config> LoadXml(const char* path)
{
    std::string bytes;
    if (!path || !ReadWholeFile(path, "rb", bytes)) return nullptr;
    // No log line here, because ParseXmlNamed has already logged the reason when it returns null.
    return ParseXmlNamed(bytes.data(), int(bytes.size()), path);
}

RefPtr<Config> Config::Load(const char* path, int encoding)
{
    if (!path) return nullptr;
    // JSON files go through the YAML reader too. The encoding matters only for the binary form at
    // the end.
    if (EndsWithNoCase(path, "json") || EndsWithNoCase(path, "yaml")) return LoadYamlFile(path);
    if (EndsWithNoCase(path, "xml")) return LoadXml(path);
    return LoadBinaryFile(path, encoding);
}

RefPtr<Config> Config::LoadBinaryFile(const char* path, int encoding)
{
    std::string bytes;
    if (!path || !ReadWholeFile(path, "rb", bytes)) return nullptr;
    String data;
    data.Assign(bytes.data(), int(bytes.size()));
    RefPtr<Config> root = FromBinary(data, encoding);
    if (!root) LogConfigError("binary tree not read (truncated, damaged or wrong encoding)", path);
    return root;
}

RefPtr<Config> Config::LoadBinary(const char* path)
{
    if (!path) return nullptr;
    // Encoding 3 has to match the one SaveBinary writes, since the file does not record its
    // encoding.
    return LoadBinaryFile(BinaryName(path).c_str(), 3);
}

// For "profile" and "yaml" this tries profile.v2 first and then profile.yaml. With a null or empty
// extension the second test uses the path as it is.
bool Config::FileExists(const char* path, const char* extension)
{
    if (!path) return false;
    if (s3eFileCheckExists(BinaryName(path).c_str())) return true;
    std::string text = path;
    if (extension && *extension) {
        text += ".";
        text += extension;
    }
    return s3eFileCheckExists(text.c_str());
}

bool Config::Save(const char* path, int encoding) const
{
    if (!path) return false;
    // For JSON the encoding only selects the layout: 0 gives indented text, any other value
    // compact text.
    if (EndsWithNoCase(path, "json")) return SaveJson(path, encoding == 0);
    if (EndsWithNoCase(path, "yaml")) return SaveYaml(path);
    return SaveBinaryFile(path, encoding);
}

bool Config::SaveJson(const char* path, bool pretty) const
{
    if (!path) return false;
    String text;
    ToJson(text, pretty);
    return WriteWholeFile(path, text.CStr(), size_t(text.Length()));
}

bool Config::SaveYaml(const char* path) const
{
    if (!path) return false;
    String text;
    ToYaml(text);
    if (text.Length() == 0) return false;  // not expressible as YAML; the old file stays
    return WriteWholeFile(path, text.CStr(), size_t(text.Length()));
}

bool Config::SaveBinaryFile(const char* path, int encoding) const
{
    if (!path) return false;
    String bytes;
    ToBinary(bytes, encoding);
    return WriteWholeFile(path, bytes.CStr(), size_t(bytes.Length()));
}

ConfigCipherSettings ConfigCipherSettings::FromPlatformConfig()
{
    ConfigCipherSettings settings;
    char value[S3E_CONFIG_STRING_MAX] = {0};
    // The key and the IV are looked up separately, and a failed lookup keeps the built-in default
    // for that one alone.
    if (s3eConfigGetString("DUV", "ConfigCipherKey", value) == S3E_RESULT_SUCCESS) settings.keyHex = value;
    // Empties the buffer so that the second lookup does not start out with the key's text.
    value[0] = 0;
    if (s3eConfigGetString("DUV", "ConfigCipherIV", value) == S3E_RESULT_SUCCESS) settings.ivHex = value;
    return settings;
}

bool Config::SaveBinary(const char* path) const
{
    if (!path) return false;
    std::string name = BinaryName(path);
    // Must precede the save, which does not create folders itself.
    CreateFolders(name.c_str());
    return SaveBinaryFile(name.c_str(), 3);
}

}  // namespace Vesk
