/*
 * Implements the in-memory side of the data tree: looking up children, converting scalars between
 * kinds, changing nodes and printing them. Each operation first tests the node's kind and only
 * then casts to the mapping, sequence or scalar class, so a call on the wrong kind gives a neutral
 * answer instead of failing. Typed getters by key go through Get, which answers the node itself
 * for a missing child, and then through the matching As conversion. Scalars keep their value in a
 * union that m_kind describes, so kind and value must change together.
 */
#include "engine/core/Config.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Vesk {

// ---------------------------------------------------------------- key order

bool ConfigKeyLess::Less(const char* a, int alen, const char* b, int blen)
{
    // Length decides before content, so "bb" sorts ahead of "a", and "ab" ahead of "ac". The other
    // overloads come through here too, which keeps lookups by C text in step with the order in
    // which the map was built.
    if (alen != blen) return alen > blen;
    if (alen == 0) return false;
    return std::memcmp(a, b, size_t(alen)) < 0;
}

bool ConfigKeyLess::operator()(const String& a, const char* b) const
{
    // A null key is looked up as the empty key, the same rule as SafeKey.
    if (!b) b = "";
    return Less(a.CStr(), a.Length(), b, int(std::strlen(b)));
}

bool ConfigKeyLess::operator()(const char* a, const String& b) const
{
    if (!a) a = "";
    return Less(a, int(std::strlen(a)), b.CStr(), b.Length());
}

// ------------------------------------------------------------ shared views

namespace {

// Lets the accessors return a reference even when the node has no map; being static, it outlives
// any caller's use of it.
const Config::Map& EmptyMap()
{
    static const Config::Map empty;
    return empty;
}

const Config::Items& EmptyItems()
{
    static const Config::Items empty;
    return empty;
}

ConfigMapping* EmptyMapping()
{
    // The initialiser runs once, even when several threads arrive together, and later calls share
    // the same node. The reference taken here stops a caller's temporary RefPtr from destroying
    // it.
    static ConfigMapping* empty = [] {
        auto* m = new ConfigMapping;
        m->AddRef();  // never released: lives to process exit
        return m;
    }();
    return empty;
}

ConfigSequence* EmptySequence()
{
    static ConfigSequence* empty = [] {
        auto* s = new ConfigSequence;
        s->AddRef();
        return s;
    }();
    return empty;
}

inline const char* SafeKey(const char* key) { return key ? key : ""; }

// Decimal reading: white space, optional sign, digits; clamps to the limits.
template <class T>
T ReadDecimal(const char* p, T lo, T hi)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    // The magnitude allowed depends on the sign: for int it is 2147483647, or 2147483648 after a
    // minus. Adding 1 to lo before negating avoids overflow, since -INT_MIN does not fit in an
    // int.
    unsigned long long limit = negative ? (unsigned long long)(-(lo + 1)) + 1 : (unsigned long long)hi;
    unsigned long long v = 0;
    bool over = false;
    while (*p >= '0' && *p <= '9') {
        unsigned d = unsigned(*p++ - '0');
        if (!over) {
            // Tests before multiplying, so v never passes limit. With limit 2147483647 and v at
            // 214748364, a next digit 7 gives (limit - 7) / 10 = 214748364 and is accepted, while
            // 8 gives 214748363 and sets over. The remaining digits are then skipped without being
            // counted.
            if (v > (limit - d) / 10) over = true;
            else v = v * 10 + d;
        }
    }
    if (over) return negative ? lo : hi;
    // Negates v - 1 and then subtracts 1, so the lowest value is reached without an overflow on
    // the way: 2147483648 becomes -2147483647 - 1.
    if (negative) return v == 0 ? T(0) : T(-(long long)(v - 1) - 1);
    return T(v);
}

// Converting a double outside T's range to an integer is undefined, so NaN becomes 0 and the rest
// is clamped before the cast; 2.9 gives 2 and -2.9 gives -2. For long long the upper limit rounds
// up to 2^63 as a double, which is why equality must clamp as well.
template <class T>
T TruncateToward0(double v)
{
    if (std::isnan(v)) return 0;
    double t = std::trunc(v);
    if (t <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (t >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return T(t);
}

}  // namespace


// ------------------------------------------------------------------- nodes

Config::~Config() = default;

const char* Config::KindName(int kind)
{
    switch (kind) {
    case KIND_SCALAR: return "scalar";
    case KIND_SEQUENCE: return "sequence";
    case KIND_MAPPING: return "mapping";
    case KIND_STRING: return "string";
    case KIND_INT: return "int";
    case KIND_INT64: return "long long int";
    case KIND_FLOAT: return "float";
    case KIND_DOUBLE: return "double";
    case KIND_BOOL: return "bool";
    default: return "invalid";
    }
}

// Containers count their direct children only, not the whole subtree; a scalar counts as 1.
int Config::GetSize() const
{
    if (IsScalar()) return 1;
    if (IsMapping()) return int(static_cast<const ConfigMapping*>(this)->Entries().size());
    if (IsSequence()) return int(static_cast<const ConfigSequence*>(this)->Elements().size());
    return 0;
}

ConfigMapping::ConfigMapping() : Config(KIND_MAPPING) {}
// GetMap answers the shared empty map when source is not a mapping, so any node is accepted. The
// base copy brings over the name and also source's kind, hence the kind set in the body.
ConfigMapping::ConfigMapping(const Config& source) : Config(source), m_map(source.GetMap())
{
    m_kind = KIND_MAPPING;
}
ConfigMapping::~ConfigMapping() = default;

ConfigSequence::ConfigSequence() : Config(KIND_SEQUENCE) {}
ConfigSequence::~ConfigSequence() = default;

ConfigScalar::ConfigScalar(const String& text) : Config(KIND_STRING)
{
    m_value.text = new String(text);
}
ConfigScalar::ConfigScalar(const char* text) : Config(KIND_STRING)
{
    m_value.text = new String(text ? text : "");
}
ConfigScalar::ConfigScalar(int value) : Config(KIND_INT) { m_value.i = value; }
ConfigScalar::ConfigScalar(long long value) : Config(KIND_INT64) { m_value.ll = value; }
ConfigScalar::ConfigScalar(float value) : Config(KIND_FLOAT) { m_value.f = value; }
ConfigScalar::ConfigScalar(bool value) : Config(KIND_BOOL) { m_value.b = value; }

// Starts as an int scalar, which owns no text, so the kind and the union member can be overwritten
// without freeing anything.
ConfigScalar* ConfigScalar::MakeDouble(double value)
{
    auto* s = new ConfigScalar(0);
    s->m_kind = KIND_DOUBLE;
    s->m_value.d = value;
    return s;
}

ConfigScalar::~ConfigScalar() { ClearText(); }

// Only the two text kinds own a heap String; for the others the union holds a plain number or bool
// that must not be deleted. The decision rests on the current m_kind, so setters must call this
// before they change the kind.
void ConfigScalar::ClearText()
{
    if (m_kind == KIND_STRING || m_kind == KIND_SCALAR) {
        delete m_value.text;
        m_value.text = nullptr;
    }
}

// ---------------------------------------------------------- mapping access

bool Config::Has(const char* key) const
{
    return IsMapping() && static_cast<const ConfigMapping*>(this)->Entries().count(SafeKey(key)) != 0;
}

bool Config::HasMapping(const char* key) const
{
    const Config* c = Get(key);
    // Get answers this node for a missing key, and this node is itself a mapping, so without the
    // first test each missing key would seem to hold one.
    return c != this && c->IsMapping();
}

bool Config::HasScalar(const char* key) const
{
    const Config* c = Get(key);
    return c != this && c->IsScalar();
}

bool Config::HasSequence(const char* key) const
{
    const Config* c = Get(key);
    return c != this && c->IsSequence();
}

Config* Config::Get(const char* key)
{
    return const_cast<Config*>(static_cast<const Config*>(this)->Get(key));
}

// Never answers null for a missing key, so calls can be chained without checks. A missing step
// stays on the same node: Get("a")->GetInt("x", 5) without an "a" looks for "x" right here. Where
// absence matters, use Has or compare the result with the node.
const Config* Config::Get(const char* key) const
{
    if (!IsMapping()) return this;
    const Map& map = static_cast<const ConfigMapping*>(this)->Entries();
    auto it = map.find(SafeKey(key));
    return it == map.end() ? this : it->second.Get();
}

Config* Config::Child(const char* key) { return Get(key); }
const Config* Config::Child(const char* key) const { return Get(key); }

// Unlike Get, tells a missing child apart by a null result, and the returned reference keeps the
// child alive even if it is later removed from the mapping.
RefPtr<Config> Config::GetRef(const char* key) const
{
    if (!IsMapping()) return nullptr;
    const Map& map = static_cast<const ConfigMapping*>(this)->Entries();
    auto it = map.find(SafeKey(key));
    return it == map.end() ? RefPtr<Config>() : it->second;
}

const Config::Map& Config::GetMap() const
{
    return IsMapping() ? static_cast<const ConfigMapping*>(this)->Entries() : EmptyMap();
}

ConfigMapping* Config::AsMapping()
{
    return IsMapping() ? static_cast<ConfigMapping*>(this) : EmptyMapping();
}

const ConfigMapping* Config::AsMapping() const
{
    return IsMapping() ? static_cast<const ConfigMapping*>(this) : EmptyMapping();
}

const Config::Items& Config::GetItemsOf(const char* key) const
{
    const Config* c = Get(key);
    if (c == this || !c->IsSequence()) return EmptyItems();
    return c->GetItems();
}

bool Config::GetBool(const char* key, bool defaultValue) const
{
    const Config* c = Get(key);
    return (c != this && c->IsScalar()) ? c->AsBool() : defaultValue;
}

// The default covers a missing key or a child that is a container, not text that fails to convert:
// "abc" under the key gives 0, whatever the default.
int Config::GetInt(const char* key, int defaultValue) const
{
    const Config* c = Get(key);
    return (c != this && c->IsScalar()) ? c->AsInt() : defaultValue;
}

long long Config::GetInt64(const char* key, long long defaultValue) const
{
    const Config* c = Get(key);
    return (c != this && c->IsScalar()) ? c->AsInt64() : defaultValue;
}

float Config::GetFloat(const char* key, float defaultValue) const
{
    const Config* c = Get(key);
    return (c != this && c->IsScalar()) ? c->AsFloat() : defaultValue;
}

String Config::GetString(const char* key, const char* defaultValue) const
{
    const Config* c = Get(key);
    if (c != this && c->IsScalar()) return c->AsString();
    return String(defaultValue ? defaultValue : "");
}

// --------------------------------------------------------- sequence access

Config* Config::GetItem(int index)
{
    return const_cast<Config*>(static_cast<const Config*>(this)->GetItem(index));
}

// Follows the rule of Get: an index out of range, or a node that is not a sequence, answers the
// node itself.
const Config* Config::GetItem(int index) const
{
    if (!IsValidIndex(index)) return this;
    return static_cast<const ConfigSequence*>(this)->Elements()[size_t(index)].Get();
}

Config* Config::ItemAt(int index) { return GetItem(index); }
const Config* Config::ItemAt(int index) const { return GetItem(index); }

bool Config::IsValidIndex(int index) const
{
    // The cast to unsigned turns a negative index into a huge one, so -1 becomes 4294967295 and a
    // single comparison covers both ends.
    return IsSequence() && unsigned(index) < static_cast<const ConfigSequence*>(this)->Elements().size();
}

const Config::Items& Config::GetItems() const
{
    return IsSequence() ? static_cast<const ConfigSequence*>(this)->Elements() : EmptyItems();
}

ConfigSequence* Config::AsSequence()
{
    return IsSequence() ? static_cast<ConfigSequence*>(this) : EmptySequence();
}

const ConfigSequence* Config::AsSequence() const
{
    return IsSequence() ? static_cast<const ConfigSequence*>(this) : EmptySequence();
}

// --------------------------------------------------------- scalar reading

namespace {
// An unchecked cast: callers must have tested IsScalar first, as the As methods and the setters
// do.
inline const ConfigScalar* Scalar(const Config* c) { return static_cast<const ConfigScalar*>(c); }
}  // namespace

// ConfigScalar names this struct as a friend, which lets the methods of the base class reach the
// private union and ClearText of the derived one.
struct ConfigScalarAccess {
    static const decltype(ConfigScalar::m_value)& Value(const Config* c) { return Scalar(c)->m_value; }
    static decltype(ConfigScalar::m_value)& Value(Config* c) { return static_cast<ConfigScalar*>(c)->m_value; }
    static void ClearText(Config* c) { static_cast<ConfigScalar*>(c)->ClearText(); }
};

bool Config::AsBool() const
{
    if (!IsScalar()) return false;
    const auto& v = ConfigScalarAccess::Value(this);
    switch (m_kind) {
    case KIND_SCALAR:
    case KIND_STRING: return v.text->ToBool();
    case KIND_INT: return v.i != 0;
    case KIND_INT64: return v.ll != 0;
    // Values very close to zero count as false: 1e-8f is false and 0.001f is true. NaN is false
    // too, since its comparison fails.
    case KIND_FLOAT: return std::fabs(v.f) >= 1.1920929e-7f;
    case KIND_DOUBLE: return std::fabs(v.d) >= 2.220446049250313e-16;
    case KIND_BOOL: return v.b;
    default: return false;
    }
}

int Config::AsInt() const
{
    if (!IsScalar()) return 0;
    const auto& v = ConfigScalarAccess::Value(this);
    switch (m_kind) {
    case KIND_SCALAR:
    case KIND_STRING: return ReadDecimal<int>(v.text->CStr(), INT_MIN, INT_MAX);
    case KIND_INT: return v.i;
    // Keeps the low 32 bits instead of clamping, so a stored 4294967297 reads as 1, while the same
    // number held as text reads as 2147483647.
    case KIND_INT64: return int(uint32_t(uint64_t(v.ll)));
    case KIND_FLOAT: return TruncateToward0<int>(v.f);
    case KIND_DOUBLE: return TruncateToward0<int>(v.d);
    case KIND_BOOL: return v.b ? 1 : 0;
    default: return 0;
    }
}

long long Config::AsInt64() const
{
    if (!IsScalar()) return 0;
    const auto& v = ConfigScalarAccess::Value(this);
    switch (m_kind) {
    case KIND_SCALAR:
    case KIND_STRING: return ReadDecimal<long long>(v.text->CStr(), LLONG_MIN, LLONG_MAX);
    case KIND_INT: return v.i;
    case KIND_INT64: return v.ll;
    case KIND_FLOAT: return TruncateToward0<long long>(v.f);
    case KIND_DOUBLE: return TruncateToward0<long long>(v.d);
    case KIND_BOOL: return v.b ? 1 : 0;
    default: return 0;
    }
}

float Config::AsFloat() const
{
    if (!IsScalar()) return 0.0f;
    const auto& v = ConfigScalarAccess::Value(this);
    switch (m_kind) {
    case KIND_SCALAR:
    // strtod takes the longest numeric start of the text and gives 0 when there is none, so "1.5x"
    // reads as 1.5 and "abc" as 0.
    case KIND_STRING: return float(std::strtod(v.text->CStr(), nullptr));
    case KIND_INT: return float(v.i);
    case KIND_INT64: return float(double(v.ll));
    case KIND_FLOAT: return v.f;
    case KIND_DOUBLE: return float(v.d);
    case KIND_BOOL: return v.b ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

double Config::AsDouble() const
{
    if (!IsScalar()) return 0.0;
    const auto& v = ConfigScalarAccess::Value(this);
    switch (m_kind) {
    case KIND_SCALAR:
    case KIND_STRING: return std::strtod(v.text->CStr(), nullptr);
    case KIND_INT: return double(v.i);
    // Whole numbers beyond 2^53 may be rounded here, as a double has no more exact digits; use
    // AsInt64 for large ids.
    case KIND_INT64: return double(v.ll);
    case KIND_FLOAT: return double(v.f);
    case KIND_DOUBLE: return v.d;
    case KIND_BOOL: return v.b ? 1.0 : 0.0;
    default: return 0.0;
    }
}

String Config::AsString() const
{
    if (!IsScalar()) return String("");
    const auto& v = ConfigScalarAccess::Value(this);
    // Large enough for the longest "%f" result: the greatest double has 309 digits before the
    // point, and the sign, the point and six decimals bring it to 317 characters.
    char buf[512];
    switch (m_kind) {
    case KIND_SCALAR:
    case KIND_STRING: return *v.text;
    case KIND_INT: std::snprintf(buf, sizeof buf, "%d", v.i); break;
    case KIND_INT64: std::snprintf(buf, sizeof buf, "%lli", (long long)v.ll); break;
    // Writes six decimals, so the text does not always read back as the same value: 0.5f becomes
    // "0.500000", but 1e-7f becomes "0.000000".
    case KIND_FLOAT: std::snprintf(buf, sizeof buf, "%f", double(v.f)); break;
    case KIND_DOUBLE: std::snprintf(buf, sizeof buf, "%lf", v.d); break;
    case KIND_BOOL: return String(v.b ? "y" : "n");
    default: return String("");
    }
    return String(buf);
}

// ---------------------------------------------------------------- changing

void Config::Set(const char* key, Config* child)
{
    if (!child || !IsMapping()) return;
    Map& map = static_cast<ConfigMapping*>(this)->Entries();
    auto it = map.find(SafeKey(key));
    // Replaces the child under the existing key; the old child lives on only if someone else holds
    // a reference to it.
    if (it != map.end()) it->second.Assign(child);
    else map.emplace(String(SafeKey(key)), RefPtr<Config>(child));
}

void Config::SetString(const char* key, const String& value)
{
    if (!IsMapping()) return;
    Map& map = static_cast<ConfigMapping*>(this)->Entries();
    auto it = map.find(SafeKey(key));
    // Changes the existing scalar in place instead of replacing it, so whoever shares that child,
    // such as a ConfigMapping copied from this one, sees the new text as well.
    if (it != map.end()) it->second->SetString(value);
    else map.emplace(String(SafeKey(key)), RefPtr<Config>(new ConfigScalar(value)));
}

RefPtr<Config> Config::Remove(const char* key)
{
    if (!IsMapping()) return nullptr;
    Map& map = static_cast<ConfigMapping*>(this)->Entries();
    auto it = map.find(SafeKey(key));
    if (it == map.end()) return nullptr;
    // The reference is moved out before the entry is erased; otherwise erasing could release the
    // last one and destroy the child that is to be returned.
    RefPtr<Config> child = std::move(it->second);
    map.erase(it);
    return child;
}

void Config::Append(Config* child)
{
    if (!child || !IsSequence()) return;
    static_cast<ConfigSequence*>(this)->Elements().emplace_back(child);
}

void Config::ClearItems()
{
    if (!IsSequence()) return;
    // Move out first: releasing a child must not see a half-cleared list.
    Items old;
    old.swap(static_cast<ConfigSequence*>(this)->Elements());
}

void Config::SetString(const String& value)
{
    if (!IsScalar()) return;
    // The copy is made before the old text is freed, because value may refer to that very text; if
    // the allocation throws, the node is also still unchanged.
    String* fresh = new String(value);
    ConfigScalarAccess::ClearText(this);
    m_kind = KIND_STRING;
    ConfigScalarAccess::Value(this).text = fresh;
}

void Config::SetString(const char* value) { SetString(String(value ? value : "")); }

// The scalar takes on the new kind whatever it held before, so a text scalar becomes an int
// scalar. The old text must go first, while m_kind still says there is one, and before the union
// is overwritten.
void Config::SetInt(int value)
{
    if (!IsScalar()) return;
    ConfigScalarAccess::ClearText(this);
    m_kind = KIND_INT;
    ConfigScalarAccess::Value(this).i = value;
}

void Config::SetInt64(long long value)
{
    if (!IsScalar()) return;
    ConfigScalarAccess::ClearText(this);
    m_kind = KIND_INT64;
    ConfigScalarAccess::Value(this).ll = value;
}

void Config::SetFloat(float value)
{
    if (!IsScalar()) return;
    ConfigScalarAccess::ClearText(this);
    m_kind = KIND_FLOAT;
    ConfigScalarAccess::Value(this).f = value;
}

void Config::SetBool(bool value)
{
    if (!IsScalar()) return;
    ConfigScalarAccess::ClearText(this);
    m_kind = KIND_BOOL;
    ConfigScalarAccess::Value(this).b = value;
}

// -------------------------------------------------------------- debug text

String Config::ToDebugString() const
{
    String base("type=");
    base += KindName(m_kind);
    if (IsScalar()) {
        String out("(");
        out += base;
        out += ") ";
        out += AsString();
        return out;
    }
    if (IsMapping()) {
        String out("(");
        out += base;
        out += ") BEGINMAP\n";
        // Entries come in key order, longest keys first, not in the order of insertion. Children
        // are used without a null test, which relies on Set ignoring null ones.
        for (const auto& [key, child] : GetMap()) {
            out += key;
            out += ": ";
            out += child->ToDebugString();
            out += "\n";
        }
        out += "ENDMAP";
        return out;
    }
    if (IsSequence()) {
        String out("(");
        out += base;
        out += ") BEGINSEQ\n";
        int i = 0;
        for (const auto& child : GetItems()) {
            out += i++;
            out += ": ";
            out += child->ToDebugString();
            out += "\n";
        }
        out += "ENDSEQ";
        return out;
    }
    // Reached only for a kind that is neither scalar nor container, where KindName gives
    // "invalid".
    return base;
}

}  // namespace Vesk
