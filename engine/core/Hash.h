#pragma once
// MD5 digest (RFC 1321), for the hexadecimal digests of strings. Not for security.
#include <cstdint>

namespace Vesk {

struct Md5Context {
    void* handle = nullptr;  // the digest library's running state
    Md5Context() = default;
    ~Md5Context();
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;
};

// Sets the context to the initial state (drops any previous one).
void Md5Init(Md5Context& ctx);
void Md5Update(Md5Context& ctx, const void* data, int length);
// Writes the 16-byte digest; the context is then back at its initial state.
void Md5Final(Md5Context& ctx, unsigned char digest[16]);
void Md5(const void* data, int length, unsigned char digest[16]);

// Makes sure libgcrypt is initialised (once per process).
void EnsureGcryptReady();

}  // namespace Vesk
