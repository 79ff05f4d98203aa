// Shell execution without a shell: the text is split into an argument
// vector and started with posix_spawnp, so blanks, quotes, ";" or "$(...)"
// in it never reach a command interpreter. Only web and mail addresses go
// to the desktop's opener.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/s3eDevice.h"
#include "platform/s3eOSExec.h"

extern char** environ;

namespace {

bool StartsNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsWebAddress(const std::string& s) {
    if (!(StartsNoCase(s, "http://") || StartsNoCase(s, "https://") || StartsNoCase(s, "mailto:"))) return false;
    for (char c : s)
        if ((unsigned char)c <= ' ' || c == 0x7f) return false;
    return true;
}

constexpr int32_t kWaitLimitMs = 30000;
int32_t g_waitLimitMs = kWaitLimitMs;

// Starts argv[0] with the arguments and waits for it to end, up to the wait
// limit. A program that outlives the limit is killed and reaped, so no
// zombie is left behind.
bool RunAndWait(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    for (int32_t waited = 0; waited < g_waitLimitMs; waited += 10) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) != 127;
        if (r < 0 && errno != EINTR) return false;
        struct timespec ts = {0, 10 * 1000 * 1000};
        nanosleep(&ts, nullptr);
    }
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}

int32_t Execute(const char* text) {
    if (!text || !text[0]) return 1;
    std::string s(text);
    size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 1;
    std::string program, rest;
    if (s[i] == '"') {
        size_t close = s.find('"', i + 1);
        if (close == std::string::npos) return 1;
        program = s.substr(i + 1, close - i - 1);
        rest = s.substr(close + 1);
    } else {
        size_t end = s.find_first_of(" \t", i);
        program = s.substr(i, end == std::string::npos ? std::string::npos : end - i);
        rest = end == std::string::npos ? std::string() : s.substr(end + 1);
    }
    if (program.empty()) return 1;
    if (IsWebAddress(s.substr(i))) return RunAndWait({"xdg-open", s.substr(i)}) ? 0 : 1;

    std::vector<std::string> args{program};
    size_t p = 0;
    while (p < rest.size()) {
        while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
        if (p >= rest.size()) break;
        std::string arg;
        if (rest[p] == '"') {
            size_t close = rest.find('"', p + 1);
            if (close == std::string::npos) close = rest.size();
            arg = rest.substr(p + 1, close - p - 1);
            p = close + 1;
        } else {
            size_t end = rest.find_first_of(" \t", p);
            if (end == std::string::npos) end = rest.size();
            arg = rest.substr(p, end - p);
            p = end;
        }
        args.push_back(arg);
    }
    return RunAndWait(args) ? 0 : 1;
}

}  // namespace

void s3eOSExecSetWaitLimit(int32_t milliseconds) { g_waitLimitMs = milliseconds > 0 ? milliseconds : kWaitLimitMs; }

int32_t s3eOSExecExecute(const char* text, bool quit) {
    int32_t result = Execute(text);
    if (quit) s3eDeviceExit(0);
    return result;
}
