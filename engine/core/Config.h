#pragma once
// The data tree: reference-counted mappings, sequences and typed scalars.
// Every data file, setting, saved descriptor and message body is one.
//
// Readers never validate: they ask a mapping for a key through a typed
// getter with a default, and the getter converts whatever scalar kind the
// document produced. Text forms (YAML, JSON, XML) give string scalars only;
// code and the binary form give typed scalars.
//
// Mapping keys are kept longest first, equal lengths in ascending unsigned
// byte order (the order of Vesk::String::operator<); every writer uses it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

struct SerializationContext;
class ConfigMapping;
class ConfigSequence;
class ConfigScalar;

// Key order of mappings, usable with C texts without building a String.
struct ConfigKeyLess {
    using is_transparent = void;
    bool operator()(const String& a, const String& b) const { return Less(a.CStr(), a.Length(), b.CStr(), b.Length()); }
    bool operator()(const String& a, const char* b) const;
    bool operator()(const char* a, const String& b) const;
    static bool Less(const char* a, int alen, const char* b, int blen);
};

class Config : public RefCount {
public:
    enum Kind {
        KIND_NONE = 0,
        KIND_SCALAR = 1,  // untyped scalar: handled as a string
        KIND_SEQUENCE = 2,
        KIND_MAPPING = 3,
        KIND_STRING = 4,
        KIND_INT = 5,
        KIND_INT64 = 6,
        KIND_FLOAT = 7,
        KIND_DOUBLE = 8,
        KIND_BOOL = 9,
    };

    using Map = std::map<String, RefPtr<Config>, ConfigKeyLess>;
    using Items = std::vector<RefPtr<Config>>;

    virtual ~Config();
    virtual String ToDebugString() const;
    // Reads or writes a scalar's value alone (no kind); containers only write.
    virtual int Serialize(SerializationContext& ctx) = 0;

    int GetKind() const { return m_kind; }
    const String& GetName() const { return m_name; }
    void SetName(const String& name) { m_name = name; }
    static const char* KindName(int kind);

    bool IsMapping() const { return m_kind == KIND_MAPPING; }
    bool IsSequence() const { return m_kind == KIND_SEQUENCE; }
    bool IsScalar() const { return m_kind == KIND_SCALAR || (m_kind >= KIND_STRING && m_kind <= KIND_BOOL); }
    int GetSize() const;

    // --- mapping access (answers the node itself or a default otherwise) ---
    bool Has(const char* key) const;
    bool HasMapping(const char* key) const;
    bool HasScalar(const char* key) const;
    bool HasSequence(const char* key) const;
    // The child, or this node when it is not a mapping or the key is missing.
    Config* Get(const char* key);
    const Config* Get(const char* key) const;
    Config* Child(const char* key);
    const Config* Child(const char* key) const;
    RefPtr<Config> GetRef(const char* key) const;
    const Map& GetMap() const;
    ConfigMapping* AsMapping();
    const ConfigMapping* AsMapping() const;
    const Items& GetItemsOf(const char* key) const;

    bool GetBool(const char* key, bool defaultValue) const;
    int GetInt(const char* key, int defaultValue) const;
    long long GetInt64(const char* key, long long defaultValue) const;
    float GetFloat(const char* key, float defaultValue) const;
    String GetString(const char* key, const char* defaultValue) const;

    // --- sequence access ---
    Config* GetItem(int index);
    const Config* GetItem(int index) const;
    Config* ItemAt(int index);
    const Config* ItemAt(int index) const;
    bool IsValidIndex(int index) const;
    const Items& GetItems() const;
    ConfigSequence* AsSequence();
    const ConfigSequence* AsSequence() const;

    // --- scalar reading (false, 0 or the empty text on containers) ---
    bool AsBool() const;
    int AsInt() const;
    long long AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    String AsString() const;

    // --- changing ---
    // Mapping: insert or replace; a null child is ignored.
    void Set(const char* key, Config* child);
    void SetString(const char* key, const String& value);
    RefPtr<Config> Remove(const char* key);
    // Sequence: a null child is ignored.
    void Append(Config* child);
    void ClearItems();
    // Scalar setters; no effect on containers.
    void SetString(const String& value);
    void SetString(const char* value);
    void SetInt(int value);
    void SetInt64(long long value);
    void SetFloat(float value);
    void SetBool(bool value);

    // --- text forms ---
    void ToYaml(String& out) const;
    void ToJson(String& out, bool pretty) const;

    // --- binary form ---
    // Node encoding through a context's formatter (needs the serialisation
    // formatter; see ReadNode).
    void WriteNode(SerializationContext& ctx) const;
    // Encodings: 0 none, 1 LZ4, 2 zlib, 3 zlib and cipher; others as 0.
    void ToBinary(String& out, int encoding) const;

    // --- files by name ---
    // Form by the end of the name: "json"/"yaml" text, "xml" XML, else binary.
    static RefPtr<Config> Load(const char* path, int encoding = 1);
    static RefPtr<Config> LoadBinaryFile(const char* path, int encoding);
    // Reads path + ".v2" with encoding 3.
    static RefPtr<Config> LoadBinary(const char* path);
    // The text form's extension and the flag that callers pass change nothing.
    static RefPtr<Config> LoadBinary(const char* path, const char* extension, bool flag) { return LoadBinary(path); }
    // True when path + ".v2" exists, else when the text form exists.
    static bool FileExists(const char* path, const char* extension);

    // Every save replaces the file whole (a temporary file beside it, synced,
    // then renamed over it) on the writable drive; false when it failed, and
    // then the previous file is untouched.
    bool Save(const char* path, int encoding = 1) const;
    bool SaveJson(const char* path, bool pretty) const;
    bool SaveYaml(const char* path) const;
    bool SaveBinaryFile(const char* path, int encoding) const;
    // Writes path + ".v2" with encoding 3 on "ram://", making its folders.
    bool SaveBinary(const char* path) const;

protected:
    explicit Config(int kind) : m_kind(kind) {}
    Config(const Config& other) : RefCount(), m_name(other.m_name), m_kind(other.m_kind) {}
    Config& operator=(const Config&) = delete;

    String m_name;
    int32_t m_kind = KIND_NONE;

    friend class ConfigScalar;
};

class ConfigMapping : public Config {
public:
    ConfigMapping();
    // Copies the key map; the children are shared, not copied.
    explicit ConfigMapping(const Config& source);
    ~ConfigMapping() override;
    int Serialize(SerializationContext& ctx) override;

    Map& Entries() { return m_map; }
    const Map& Entries() const { return m_map; }

private:
    Map m_map;
};

class ConfigSequence : public Config {
public:
    ConfigSequence();
    ~ConfigSequence() override;
    int Serialize(SerializationContext& ctx) override;

    Items& Elements() { return m_items; }
    const Items& Elements() const { return m_items; }

private:
    Items m_items;
};

class ConfigScalar : public Config {
public:
    explicit ConfigScalar(const String& text);
    explicit ConfigScalar(const char* text);
    explicit ConfigScalar(int value);
    explicit ConfigScalar(long long value);
    explicit ConfigScalar(float value);
    explicit ConfigScalar(bool value);
    // A scalar of the given kind whose value is read at once through ctx.
    ConfigScalar(SerializationContext& ctx, int kind);
    ~ConfigScalar() override;
    int Serialize(SerializationContext& ctx) override;

    // Used by the binary reader: a double or other typed scalar.
    static ConfigScalar* MakeDouble(double value);

private:
    friend class Config;
    friend struct ConfigScalarAccess;
    friend struct ConfigBinaryCodec;
    void ClearText();

    union {
        String* text;
        int32_t i;
        int64_t ll;
        float f;
        double d;
        bool b;
    } m_value;
};

// --- free operations of the text and binary forms ---

// What documents from outside may cost as they are read: the bytes they are
// read from (text, or what a compressed form inflates to) and the nodes they
// make, some 200 bytes of memory each. A reader takes what it uses and
// yields nothing once it would overdraw the budget; several documents may
// share one (the messages of one packet). Without a budget nothing is
// counted.
struct ReadBudget {
    size_t bytes = SIZE_MAX;
    size_t nodes = SIZE_MAX;

    bool TakeBytes(size_t n)
    {
        if (n > bytes) return false;
        bytes -= n;
        return true;
    }
    bool TakeNode()
    {
        if (nodes == 0) return false;
        --nodes;
        return true;
    }
};

// YAML or JSON text in memory; null when nothing was parsed (or the budget,
// when given, ran out).
RefPtr<Config> ParseYaml(const String& text);
RefPtr<Config> ParseYaml(const char* data, int length);
RefPtr<Config> ParseYaml(const char* data, int length, ReadBudget* budget);
// A document from outside (a server's reply, or a text within one) that may
// make at most maxNodes nodes.
RefPtr<Config> ParseBoundedYaml(const String& text, size_t maxNodes);
// One JSON document (servers' replies); null when it does not parse, nests
// deeper than the readers accept or overdraws the budget.
RefPtr<Config> ParseJson(const char* data, int length);
RefPtr<Config> ParseJson(const char* data, int length, ReadBudget* budget);
// Parses a file opened through the platform's file interface.
RefPtr<Config> LoadYamlFile(const char* path);
// XML file into a mapping keyed by the root element's name; null on failure.
RefPtr<Config> LoadXml(const char* path);
// XML text in memory, same conversion as LoadXml.
RefPtr<Config> ParseXml(const char* data, int length);

// Reads one node through a context's formatter; null for kinds outside 1..9.
RefPtr<Config> ReadNode(SerializationContext& ctx, ReadBudget* budget = nullptr);
// Decodes a binary document; null when it does not decode. With a budget,
// its plain bytes (after inflating) and its nodes are taken from it.
RefPtr<Config> FromBinary(const String& data, int encoding, ReadBudget* budget = nullptr);

// Deepest nesting the readers accept; deeper documents are refused.
constexpr int kConfigMaxDepth = 256;

// The cipher of encoding 3 keeps ".v2" user files from casual editing only:
// its key is shipped with the program, so it is obfuscation, not protection.
// Never store a secret in a ".v2" file on the strength of it.
struct ConfigCipherSettings {
    // 64 hex digits (32-byte Twofish key) and 32 hex digits (16-byte IV).
    String keyHex;
    String ivHex;
    ConfigCipherSettings();  // the defaults every ".v2" file is written with
    // The defaults, overridden by the ".icf" settings "ConfigCipherKey" and
    // "ConfigCipherIV" of group "DUV" where present.
    static ConfigCipherSettings FromPlatformConfig();
};
// Prepares the cipher of encoding 3 once, before any data is loaded.
// Answers false (keeping the previous key) when the settings are malformed.
bool InitConfigCipher(const ConfigCipherSettings& settings = ConfigCipherSettings());

}  // namespace Vesk
