#include "engine/core/FileUtils.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/File.h"
#include "platform/s3eFile.h"

namespace Vesk {

void CreateRamDirectories(const char* path) {
    if (!path) return;
    // A path that already names "ram://" is taken relative to it.
    if (std::strncmp(path, "ram://", 6) == 0) path += 6;
    char buf[256] = "ram://";
    size_t used = std::strlen(buf);
    for (const char* p = path; *p && used < sizeof(buf) - 1; ++p) {
        if (*p == '/' || *p == '\\') {
            buf[used] = 0;
            s3eFileMakeDirectory(buf);
            s3eFileGetError();
        }
        buf[used++] = *p;
    }
}

void CopyFile(const char* source, const char* target) {
    s3eFileHandle in = s3eFileOpen(source, "rb");
    if (!in) {
        s3eFileGetError();
        return;
    }
    int32_t size = s3eFileGetSize(in);
    std::vector<char> data(size > 0 ? (size_t)size : 0, 0);
    if (size > 0 && s3eFileRead(data.data(), (uint32_t)size, 1, in) != 1) {
        s3eFileGetError();
        s3eFileClose(in);
        return;
    }
    s3eFileHandle out = s3eFileOpen(target, "wb");
    if (!out) {
        s3eFileGetError();
        s3eFileClose(in);
        return;
    }
    if (size > 0 && s3eFileWrite(data.data(), (uint32_t)size, 1, out) != 1) s3eFileGetError();
    s3eFileClose(out);
    s3eFileClose(in);
}

void CopyDirectory(const char* source, const char* target) {
    if (!source || !target) return;
    std::string to(target);
    if (to.empty() || to.back() != '/') to += '/';
    CreateRamDirectories(to.c_str());
    s3eFileList* list = s3eFileListDirectory(source);
    if (!list) {
        s3eFileGetError();
        return;
    }
    std::vector<std::string> names;
    char name[100];
    while (s3eFileListNext(list, name, sizeof(name)) == 0) names.emplace_back(name);
    s3eFileListClose(list);
    s3eFileGetError();
    std::string from(source);
    if (from.empty() || from.back() != '/') from += '/';
    for (const std::string& n : names) {
        std::string s = from + n;
        std::string t = to + n;
        if (s3eFileGetFileInt(s.c_str(), S3E_FILE_ISDIR) == 1) CopyDirectory(s.c_str(), t.c_str());
        else CopyFile(s.c_str(), t.c_str());
    }
}

std::vector<String> ListDirectory(const char* folder) {
    std::vector<String> names;
    s3eFileList* list = s3eFileListDirectory(folder);
    if (!list) {
        s3eFileGetError();
        return names;
    }
    char name[50];
    while (s3eFileListNext(list, name, sizeof(name)) == 0) names.emplace_back(name);
    s3eFileListClose(list);
    s3eFileGetError();
    return names;
}

int RemoveDirectoryTree(const char* hostPath) {
    if (!hostPath) return -1;
    DIR* dir = opendir(hostPath);
    if (!dir) return -1;
    std::vector<std::string> entries;
    while (struct dirent* e = readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
        entries.push_back(std::string(hostPath) + "/" + e->d_name);
    }
    closedir(dir);
    for (const std::string& path : entries) {
        struct stat st;
        // lstat: a link to a folder is removed as a link, never followed out
        // of the tree.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) RemoveDirectoryTree(path.c_str());
        else std::remove(path.c_str());
    }
    return std::remove(hostPath) == 0 ? 1 : 0;
}

void ReadFileToStream(std::stringstream& out, const char* path, const char* mode) {
    out.str(std::string());
    out.clear();
    File file;
    if (file.Open(path, mode, false)) {
        int32_t size = file.GetSize();
        if (size > 0) {
            std::string data((size_t)size, '\0');
            if (file.Read(data.data(), (uint32_t)size)) out.write(data.data(), size);
        }
        file.Close();
    }
    out.seekg(0);
}

void WriteStreamToFile(std::stringstream& stream, const char* path, const char* mode) {
    File file;
    if (!file.Open(path, mode, false)) return;
    std::string data = stream.str();
    std::streamoff end = stream.tellp();
    if (end >= 0 && (size_t)end < data.size()) data.resize((size_t)end);
    if (!data.empty()) file.Write(data.data(), (uint32_t)data.size());
    file.Close();
}

String GetExtension(const String& path) {
    int dot = path.LastIndexOf('.');
    if (dot < 0) return path;
    return path.Substring(dot + 1);
}

}  // namespace Vesk
