// Binary form of the data tree: the node encoding over any formatter, and the
// document encodings (none, LZ4, zlib, zlib + Twofish-CFB).
#include <lz4.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gcrypt.h>

#include "engine/core/Compression.h"
#include "engine/core/Config.h"
#include "engine/core/Hash.h"
#include "engine/core/Serialization.h"

namespace Vesk {

namespace {

// Kinds outside 1 to 9 mark an absent node: Write stores the bare kind for them, and Read returns
// null without raising an error.
inline bool IsNodeKind(int kind) { return kind >= 1 && kind <= 9; }

// ---- node I/O through a context's formatter --------------------------------

struct CtxIO {
    // Held by reference, so the context must outlive this object. Its writing flag picks the
    // direction of the fixed-size values and of a text's length, while WriteText and ReadText fix
    // the direction of the characters themselves; the flag must therefore agree with the method
    // called.
    SerializationContext& ctx;
    // Nonzero once the formatter or a limit has failed. Read's callers need it to tell a broken
    // stream from an absent node, as both come back as null.
    int error = 0;
    ReadBudget* budget = nullptr;

    bool Int(int32_t& v) { ctx.formatter->SerializeInt(error, &v, ctx.writing); return error == 0; }
    bool Int64(int64_t& v) { ctx.formatter->SerializeInt64(error, &v, ctx.writing); return error == 0; }
    bool Float(float& v) { ctx.formatter->SerializeFloat(error, &v, ctx.writing); return error == 0; }
    bool Double(double& v) { ctx.formatter->SerializeDouble(error, &v, ctx.writing); return error == 0; }
    bool Bool(bool& v) { ctx.formatter->SerializeBool(error, &v, ctx.writing); return error == 0; }
    bool WriteText(const String& s)
    {
        int32_t n = s.Length();
        if (!Int(n)) return false;
        const char* p = s.CStr();
        for (int32_t i = 0; i < n; ++i) {
            char c = p[i];
            ctx.formatter->SerializeChar(error, &c, true);
            if (error) return false;
        }
        return true;
    }
    // The formatter may not know its size (bit streams), so nothing is
    // reserved from a stored length: bytes are taken one by one and a short
    // stream fails at its end.
    bool Fits(int32_t) { return true; }
    // The target is assigned only after the last byte has arrived, so a short stream leaves it as
    // it was. A negative length runs no loop and gives an empty text.
    bool ReadText(String& s)
    {
        int32_t n = 0;
        if (!Int(n)) return false;
        std::string bytes;
        for (int32_t i = 0; i < n; ++i) {
            char c = 0;
            ctx.formatter->SerializeChar(error, &c, false);
            if (error) return false;
            bytes.push_back(c);
        }
        s.Assign(bytes.data(), int(bytes.size()));
        return true;
    }
};

// ---- node I/O over a memory block (the document encoding) ------------------

struct MemWriter {
    std::string out;
    // On a little-endian host the value's bytes land at the low end of bits and go out lowest
    // first: the int32 258 becomes 02 01 00 00. MemReader::Raw undoes exactly this, so the two
    // must change together.
    template <class T>
    void Raw(T v)
    {
        unsigned char b[sizeof(T)];
        uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof(T));
        for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(bits >> (8 * i));
        out.append(reinterpret_cast<const char*>(b), sizeof(T));
    }
    // These take references and return bool only to match CtxIO, so that the codec's templates
    // compile against either; appending to the string reports no failure.
    bool Int(int32_t& v) { Raw(v); return true; }
    bool Int64(int64_t& v) { Raw(v); return true; }
    bool Float(float& v) { Raw(v); return true; }
    bool Double(double& v) { Raw(v); return true; }
    bool Bool(bool& v) { out.push_back(v ? 1 : 0); return true; }
    bool WriteText(const String& s)
    {
        int32_t n = s.Length();
        Raw(n);
        out.append(s.CStr(), size_t(n));
        return true;
    }
};

struct MemReader {
    // The next unread byte of a block owned by the caller. It advances together with left, and p +
    // left stays at the block's end until a short read sets left to zero.
    const unsigned char* p;
    size_t left;
    int error = 0;
    ReadBudget* budget = nullptr;

    template <class T>
    bool Raw(T& v)
    {
        // Zeroing left makes every later Raw call fail too, so a caller that goes on after an
        // error cannot pick up stray bytes.
        if (left < sizeof(T)) {
            error = 1;
            left = 0;
            return false;
        }
        uint64_t bits = 0;
        for (size_t i = 0; i < sizeof(T); ++i) bits |= uint64_t(p[i]) << (8 * i);
        std::memcpy(&v, &bits, sizeof(T));
        p += sizeof(T);
        left -= sizeof(T);
        return true;
    }
    bool Int(int32_t& v) { return Raw(v); }
    bool Int64(int64_t& v) { return Raw(v); }
    bool Float(float& v) { return Raw(v); }
    bool Double(double& v) { return Raw(v); }
    bool Bool(bool& v)
    {
        uint8_t b = 0;
        if (!Raw(b)) return false;
        v = b != 0;
        return true;
    }
    // Both callers pass a positive count. A negative one would convert to a huge size_t and be
    // refused.
    bool Fits(int32_t n) { return size_t(n) <= left; }
    bool ReadText(String& s)
    {
        int32_t n = 0;
        if (!Int(n)) return false;
        // Zero and negative lengths both read as an empty text and take no bytes beyond the length
        // itself.
        if (n < 1) {
            s.Assign("");
            return true;
        }
        // Must come before the bytes are touched: a length of 10 with 6 bytes left sets the error
        // instead of reading past the block.
        if (!Fits(n)) {
            error = 1;
            return false;
        }
        s.Assign(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= size_t(n);
        return true;
    }
};

}  // namespace

// Reads and writes nodes; a friend of ConfigScalar for its payload.
struct ConfigBinaryCodec {
    template <class IO>
    static bool ScalarValue(IO& io, ConfigScalar& s, bool writing);
    template <class IO>
    static bool Write(IO& io, const Config& node);
    template <class IO>
    static RefPtr<Config> Read(IO& io, int depth);
    static ConfigScalar* NewScalar(int kind);
};

}  // namespace Vesk

namespace Vesk {

// The type of the constructor argument selects the kind, so 0, 0LL and 0.0f are not
// interchangeable. ScalarValue later asks the new object for its kind to decide how many bytes to
// take, so a wrong choice here would shift everything read after it.
ConfigScalar* ConfigBinaryCodec::NewScalar(int kind)
{
    switch (kind) {
    case Config::KIND_SCALAR:
    case Config::KIND_STRING: return new ConfigScalar("");
    case Config::KIND_INT: return new ConfigScalar(0);
    case Config::KIND_INT64: return new ConfigScalar(0LL);
    case Config::KIND_FLOAT: return new ConfigScalar(0.0f);
    case Config::KIND_DOUBLE: return ConfigScalar::MakeDouble(0.0);
    case Config::KIND_BOOL: return new ConfigScalar(false);
    default: return nullptr;
    }
}

// Moves one payload without its kind, in either direction. Each fixed-size case loads the current
// value into a local and passes it by reference: a writer stores it, a reader overwrites it, and
// only then does the setter run. A failed read therefore leaves the scalar unchanged. The kind of
// s must be set beforehand.
template <class IO>
bool ConfigBinaryCodec::ScalarValue(IO& io, ConfigScalar& s, bool writing)
{
    switch (s.GetKind()) {
    case Config::KIND_SCALAR:
    case Config::KIND_STRING: {
        if (writing) {
            // MemReader has no WriteText and MemWriter no ReadText. The requires test drops the
            // call for an IO type that lacks it, so one template serves all three; the unsupported
            // direction falls through to false.
            if constexpr (requires { io.WriteText(*s.m_value.text); }) return io.WriteText(*s.m_value.text);
        } else {
            if constexpr (requires { io.ReadText(*s.m_value.text); }) {
                String text;
                if (!io.ReadText(text)) return false;
                s.SetString(text);
                return true;
            }
        }
        return false;
    }
    case Config::KIND_INT: {
        int32_t v = s.AsInt();
        if (!io.Int(v)) return false;
        if (!writing) s.SetInt(v);
        return true;
    }
    case Config::KIND_INT64: {
        int64_t v = s.AsInt64();
        if (!io.Int64(v)) return false;
        if (!writing) s.SetInt64(v);
        return true;
    }
    case Config::KIND_FLOAT: {
        float v = s.AsFloat();
        if (!io.Float(v)) return false;
        if (!writing) s.SetFloat(v);
        return true;
    }
    case Config::KIND_DOUBLE: {
        double v = s.AsDouble();
        if (!io.Double(v)) return false;
        if (!writing) {
            s.ClearText();
            s.m_kind = Config::KIND_DOUBLE;
            s.m_value.d = v;
        }
        return true;
    }
    case Config::KIND_BOOL: {
        bool v = s.AsBool();
        if (!io.Bool(v)) return false;
        if (!writing) s.SetBool(v);
        return true;
    }
    default:
        return true;
    }
}

// Writes depth first: the kind, then a count and the children, or a scalar's payload. Mapping
// entries put the key's text, which has no kind of its own, before the child. Through MemWriter, a
// sequence holding the int 5 takes four int32 values, 16 bytes: sequence kind, 1, int kind, 5.
// Read depends on this exact order.
template <class IO>
bool ConfigBinaryCodec::Write(IO& io, const Config& node)
{
    int32_t kind = node.GetKind();
    if (!io.Int(kind)) return false;
    if (!IsNodeKind(kind)) return true;
    if (node.IsSequence()) {
        const auto& items = node.GetItems();
        int32_t n = int32_t(items.size());
        if (!io.Int(n)) return false;
        for (const auto& child : items)
            if (!Write(io, *child)) return false;
        return true;
    }
    if (node.IsMapping()) {
        const auto& map = node.GetMap();
        int32_t n = int32_t(map.size());
        if (!io.Int(n)) return false;
        for (const auto& [key, child] : map) {
            if (!io.WriteText(key)) return false;
            if (!Write(io, *child)) return false;
        }
        return true;
    }
    // The cast only lets both directions share ScalarValue; with writing set it calls no setter,
    // so the node is not changed.
    return ScalarValue(io, const_cast<ConfigScalar&>(static_cast<const ConfigScalar&>(node)), true);
}

// Mirrors Write. Null means either an absent node or a failure, and only io.error tells them
// apart, so callers have to check it before they use the result.
template <class IO>
RefPtr<Config> ConfigBinaryCodec::Read(IO& io, int depth)
{
    int32_t kind = 0;
    if (!io.Int(kind)) return nullptr;
    if (!IsNodeKind(kind)) return nullptr;
    // Charged before anything is allocated for the node, so an exhausted budget stops the read at
    // once. Without a budget the number of nodes is not counted.
    if (io.budget && !io.budget->TakeNode()) {
        io.error = 1;
        return nullptr;
    }
    // Both kinds carry the same text payload, so they are read alike.
    if (kind == Config::KIND_SCALAR) kind = Config::KIND_STRING;
    if (kind == Config::KIND_SEQUENCE || kind == Config::KIND_MAPPING) {
        // Bounds the recursion. The root is at depth 0, so containers may sit at depths 0 to
        // kConfigMaxDepth - 1, and a scalar may still sit one level below the last of them.
        if (depth >= kConfigMaxDepth) {
            io.error = 1;
            return nullptr;
        }
        int32_t n = 0;
        if (!io.Int(n)) return nullptr;
        // Each element needs at least its 4-byte kind (or key length).
        if (n > 0 && !io.Fits(n)) {
            // A cheap early refusal that compares the count with the bytes left: with 8 bytes left
            // a count of 9 stops here. A count of 8 passes, and then runs out of data at the third
            // element at the latest.
            io.error = 1;
            return nullptr;
        }
        if (kind == Config::KIND_SEQUENCE) {
            RefPtr<Config> seq(new ConfigSequence);
            for (int32_t i = 0; i < n; ++i) {
                RefPtr<Config> child = Read(io, depth + 1);
                // Tests the error and not the child, because an absent element also gives null and
                // the loop has to go on to the next one.
                if (io.error) return nullptr;
                seq->Append(child.Get());
            }
            return seq;
        }
        RefPtr<Config> map(new ConfigMapping);
        for (int32_t i = 0; i < n; ++i) {
            String key;
            // ReadText sets io.error whenever it returns false, so the enclosing levels see the
            // failure and unwind as well.
            if (!io.ReadText(key)) return nullptr;
            RefPtr<Config> child = Read(io, depth + 1);
            if (io.error) return nullptr;
            map->Set(key.CStr(), child.Get());
        }
        return map;
    }
    RefPtr<Config> scalar(NewScalar(kind));
    if (!ScalarValue(io, static_cast<ConfigScalar&>(*scalar), false)) return nullptr;
    return scalar;
}

// ---- members working through a context --------------------------------------

void Config::WriteNode(SerializationContext& ctx) const
{
    if (!ctx.formatter) return;
    CtxIO io{ctx};
    ConfigBinaryCodec::Write(io, *this);
}

RefPtr<Config> ReadNode(SerializationContext& ctx, ReadBudget* budget)
{
    if (!ctx.formatter) return nullptr;
    // Starts with no error and hands on the budget, which may be null for an unlimited number of
    // nodes.
    CtxIO io{ctx, 0, budget};
    RefPtr<Config> node = ConfigBinaryCodec::Read(io, 0);
    if (io.error) return nullptr;
    return node;
}

ConfigScalar::ConfigScalar(SerializationContext& ctx, int kind) : Config(KIND_STRING)
{
    // Starts as a valid empty string, so the setters below work on a complete object. An unknown
    // kind keeps this string.
    m_value.text = new String("");
    switch (kind) {
    case KIND_SCALAR:
    case KIND_STRING: break;
    case KIND_INT: SetInt(0); break;
    case KIND_INT64: SetInt64(0); break;
    case KIND_FLOAT: SetFloat(0); break;
    case KIND_DOUBLE:
        ClearText();
        m_kind = KIND_DOUBLE;
        m_value.d = 0.0;
        break;
    case KIND_BOOL: SetBool(false); break;
    default: break;
    }
    // Has to come after the switch, since the kind set there decides which payload is moved. If a
    // read fails, the default value from the switch remains.
    Serialize(ctx);
}

int ConfigScalar::Serialize(SerializationContext& ctx)
{
    if (!ctx.formatter) return 1;
    CtxIO io{ctx};
    // Falls back to 1 so that a failure never looks like the 0 that means success.
    if (!ConfigBinaryCodec::ScalarValue(io, *this, ctx.writing)) return io.error ? io.error : 1;
    return 0;
}

int ConfigMapping::Serialize(SerializationContext& ctx)
{
    // Write only: the entries' keys and their own values, without kinds.
    if (!ctx.formatter || !ctx.writing) return 1;
    CtxIO io{ctx};
    int32_t n = int32_t(m_map.size());
    if (!io.Int(n)) return io.error;
    for (auto& [key, child] : m_map) {
        if (!io.WriteText(key)) return io.error;
        // Writes the child's payload without its kind, so this stream differs from WriteNode's and
        // ReadNode cannot take it back.
        if (int rc = child->Serialize(ctx)) return rc;
    }
    return 0;
}

int ConfigSequence::Serialize(SerializationContext& ctx)
{
    // Reading is refused because the stream holds no kinds, and so nothing tells which children to
    // create.
    if (!ctx.formatter || !ctx.writing) return 1;
    CtxIO io{ctx};
    int32_t n = int32_t(m_items.size());
    if (!io.Int(n)) return io.error;
    for (auto& child : m_items)
        if (int rc = child->Serialize(ctx)) return rc;
    return 0;
}

// ---- cipher of encoding 3 ---------------------------------------------------

namespace {

struct CipherKey {
    unsigned char key[32];
    unsigned char iv[16];
    // Until this is set, key and iv hold indeterminate bytes and must not be used.
    bool ready = false;
};

// One record for the whole process, created on first use. InitConfigCipher replaces it, which
// affects every later read and write with encoding 3.
CipherKey& TheCipher()
{
    static CipherKey cipher;
    return cipher;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Demands exactly two digits per byte; "3c" gives 3 * 16 + 12 = 60. A bad digit stops the loop
// with the earlier bytes already written, so callers should parse into a scratch buffer.
bool ParseHex(const String& text, unsigned char* out, int bytes)
{
    if (text.Length() != bytes * 2) return false;
    const char* p = text.CStr();
    for (int i = 0; i < bytes; ++i) {
        int hi = HexValue(p[2 * i]), lo = HexValue(p[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<unsigned char>(hi * 16 + lo);
    }
    return true;
}

const CipherKey& PreparedCipher()
{
    CipherKey& c = TheCipher();
    // Loads the default settings on first use. If they do not parse, ready stays false and the
    // next call tries again, which is why RunCipher checks it once more.
    if (!c.ready) InitConfigCipher();
    return c;
}

// Twofish-256 in CFB mode (128-bit feedback), starting from the IV each call.
bool RunCipher(std::string& bytes, bool encrypt)
{
    EnsureGcryptReady();
    const CipherKey& c = PreparedCipher();
    if (!c.ready) return false;
    gcry_cipher_hd_t h = nullptr;
    if (gcry_cipher_open(&h, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_CFB, 0)) return false;
    // The gcrypt calls return zero on success. The handle is closed below whether or not these
    // succeed.
    bool ok = gcry_cipher_setkey(h, c.key, sizeof c.key) == 0 && gcry_cipher_setiv(h, c.iv, sizeof c.iv) == 0;
    // Works in place, as CFB needs no padding and keeps the length. Empty input skips the cipher
    // call and counts as success. After a failure the contents of bytes should not be used.
    if (ok && !bytes.empty()) {
        auto* p = reinterpret_cast<unsigned char*>(bytes.data());
        ok = (encrypt ? gcry_cipher_encrypt(h, p, bytes.size(), nullptr, 0)
                      : gcry_cipher_decrypt(h, p, bytes.size(), nullptr, 0)) == 0;
    }
    gcry_cipher_close(h);
    return ok;
}

bool Zlib(const std::string& in, std::string& out, bool compress, size_t maxOutput = SIZE_MAX)
{
    unsigned char* buf = nullptr;
    int len = 0;
    // The smaller of the caller's bound and the global limit; it applies to inflating only.
    const int limit = int(std::min(maxOutput, size_t(GetZlibOutputLimit())));
    bool ok = compress ? ZlibCompress(in.data(), int(in.size()), buf, len)
                       : ZlibUncompress(in.data(), int(in.size()), buf, len, limit);
    if (ok) out.assign(reinterpret_cast<const char*>(buf), size_t(len));
    // The helper allocates buf and this function owns it afterwards. It starts as null, so freeing
    // is harmless if nothing was allocated.
    std::free(buf);
    return ok;
}

// LZ4 blocks carry no length. Grow the output until the block fits, up to
// LZ4's largest ratio, so trees that compress very well still read back, and
// never past the zlib output limit, which bounds the memory a damaged or
// hostile file can take.
bool Lz4Decode(const std::string& in, std::string& out, size_t maxOutput = SIZE_MAX)
{
    if (in.empty() || in.size() > size_t(LZ4_MAX_INPUT_SIZE)) return false;
    const size_t maxOut =
        std::min({in.size() * 255 + 64, size_t(LZ4_MAX_INPUT_SIZE), size_t(GetZlibOutputLimit()), maxOutput});
    // Starts at ten times the input and then grows fourfold. For 100 bytes of input, with the
    // other limits out of reach, maxOut is 25564 and the sizes tried are 1000, 4000, 16000 and
    // 25564.
    size_t cap = std::min(in.size() * 10, maxOut);
    for (;;) {
        out.resize(cap);
        // A negative result does not say whether the buffer was too small or the block is damaged,
        // so a damaged block is retried at each size before it is refused.
        int n = LZ4_decompress_safe(in.data(), out.data(), int(in.size()), int(cap));
        if (n >= 0) {
            out.resize(size_t(n));
            return true;
        }
        // Tested before growing, so the attempt at exactly maxOut is still made.
        if (cap >= maxOut) return false;
        cap = std::min(cap * 4, maxOut);
    }
}

}  // namespace

// Defaults in the form ParseHex requires: 64 digits for the 32-byte key and 32 digits for the
// 16-byte IV.
ConfigCipherSettings::ConfigCipherSettings()
    : keyHex("6b1f3a9c52e04d8817a6c3f09e2d5b744f8a1c6e3b9d0725c4e81f6a2d7b3095"),
      ivHex("3c7e19a4d2f05b8e61c9a70f2e4d8b13")
{
}

bool InitConfigCipher(const ConfigCipherSettings& settings)
{
    // Both texts are parsed into a local first, so a malformed key or IV returns false and leaves
    // the cipher in use untouched.
    CipherKey fresh;
    if (!ParseHex(settings.keyHex, fresh.key, 32) || !ParseHex(settings.ivHex, fresh.iv, 16)) return false;
    fresh.ready = true;
    TheCipher() = fresh;
    return true;
}

// ---- documents ----------------------------------------------------------------

void Config::ToBinary(String& out, int encoding) const
{
    MemWriter w;
    int32_t version = 1;
    w.Int(version);
    ConfigBinaryCodec::Write(w, *this);
    std::string& plain = w.out;

    switch (encoding) {
    case 1: {
        // LZ4's worst-case size for this input, so data that does not compress still has room.
        std::string packed(size_t(LZ4_compressBound(int(plain.size()))), '\0');
        int n = LZ4_compress_default(plain.data(), packed.data(), int(plain.size()), int(packed.size()));
        if (n > 0) {
            out.Assign(packed.data(), n);
            return;
        }
        break;
    }
    case 2:
    case 3: {
        std::string packed;
        // Compression comes first because encrypted bytes hardly compress; FromBinary undoes the
        // steps in reverse order. Encoding 2 stops after zlib.
        if (Zlib(plain, packed, true) && (encoding == 2 || RunCipher(packed, true))) {
            out.Assign(packed.data(), int(packed.size()));
            return;
        }
        break;
    }
    default:
        break;
    }
    out.Assign(plain.data(), int(plain.size()));
}

RefPtr<Config> FromBinary(const String& data, int encoding, ReadBudget* budget)
{
    // A private copy, since decrypting overwrites its input and the caller's data is const.
    std::string bytes(data.CStr(), size_t(data.Length()));
    std::string plain;
    // Nothing inflates past what the budget has left.
    const size_t limit = budget ? budget->bytes : SIZE_MAX;
    switch (encoding) {
    case 1:
        if (!Lz4Decode(bytes, plain, limit)) return nullptr;
        break;
    case 2:
        if (!Zlib(bytes, plain, false, limit)) return nullptr;
        break;
    case 3:
        if (!RunCipher(bytes, false) || !Zlib(bytes, plain, false, limit)) return nullptr;
        break;
    default:
        plain.swap(bytes);
        break;
    }
    // Charges the size after unpacking, which is what occupies memory. Plain data, which no
    // decoder has bounded, is held to the budget here as well.
    if (budget && !budget->TakeBytes(plain.size())) return nullptr;
    // Points into plain, which therefore has to stay alive and unchanged until the tree is built.
    MemReader r{reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), 0, budget};
    int32_t version = 0;
    // Takes the four version bytes in front of the root node; shorter data fails here.
    if (!r.Int(version)) return nullptr;
    RefPtr<Config> root = ConfigBinaryCodec::Read(r, 0);
    if (r.error) return nullptr;
    return root;
}

}  // namespace Vesk
