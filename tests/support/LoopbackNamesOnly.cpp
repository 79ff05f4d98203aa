// No test looks up a name that is not the loopback's: such a lookup fails
// the test that made it and finds nothing, so no request of a test leaves
// the machine (and no test waits on a name server). Linked into every test
// program, it stands in for the C library's getaddrinfo, which libcurl and
// the rest call.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <strings.h>

#include <cstring>
#include <string>

namespace {

bool IsLoopbackName(const char* node)
{
    const size_t length = std::strlen(node);
    const auto endsWith = [&](const char* suffix) {
        const size_t n = std::strlen(suffix);
        return length >= n && strcasecmp(node + length - n, suffix) == 0;
    };
    if (strcasecmp(node, "localhost") == 0 || strcasecmp(node, "localhost.") == 0 || endsWith(".localhost") ||
        endsWith(".localhost."))
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, node, &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, node, &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

}  // namespace

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result)
{
    if (node && !IsLoopbackName(node)) {
        ADD_FAILURE() << "a test looked up the name \"" << node << "\", which is not the loopback's";
        return EAI_NONAME;
    }
    static const Lookup real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return real ? real(node, service, hints, result) : EAI_FAIL;
}
