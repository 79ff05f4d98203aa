/*
 * Computes MD5 digests through libgcrypt, either in one call or piece by piece over a context that
 * owns a library handle. The handle is opened by whichever of the init, update or final calls
 * comes first, then reset for each reuse until the destructor closes it.
 */
#include "engine/core/Hash.h"

#include <cstring>
#include <gcrypt.h>

namespace Vesk {

void EnsureGcryptReady()
{
    // The static's initialiser runs once even when several threads arrive together, and a
    // libgcrypt setup finished earlier elsewhere is left as it is.
    static const bool ready = [] {
        if (!gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P)) {
            gcry_check_version(nullptr);
            gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
            gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        }
        return true;
    }();
    (void)ready;
}

Md5Context::~Md5Context()
{
    if (handle) gcry_md_close(static_cast<gcry_md_hd_t>(handle));
}

void Md5Init(Md5Context& ctx)
{
    EnsureGcryptReady();
    if (ctx.handle) {
        gcry_md_reset(static_cast<gcry_md_hd_t>(ctx.handle));
        return;
    }
    gcry_md_hd_t h = nullptr;
    if (gcry_md_open(&h, GCRY_MD_MD5, 0) == 0) ctx.handle = h;
}

void Md5Update(Md5Context& ctx, const void* data, int length)
{
    if (!ctx.handle) Md5Init(ctx);
    if (ctx.handle && data && length > 0) gcry_md_write(static_cast<gcry_md_hd_t>(ctx.handle), data, size_t(length));
}

void Md5Final(Md5Context& ctx, unsigned char digest[16])
{
    if (!ctx.handle) Md5Init(ctx);
    // Without a handle the digest is sixteen zero bytes, so the output is never left unset.
    if (!ctx.handle) {
        std::memset(digest, 0, 16);
        return;
    }
    auto h = static_cast<gcry_md_hd_t>(ctx.handle);
    std::memcpy(digest, gcry_md_read(h, GCRY_MD_MD5), 16);
    gcry_md_reset(h);
}

void Md5(const void* data, int length, unsigned char digest[16])
{
    EnsureGcryptReady();
    gcry_md_hash_buffer(GCRY_MD_MD5, digest, data ? data : "", length > 0 ? size_t(length) : 0);
}

}  // namespace Vesk
