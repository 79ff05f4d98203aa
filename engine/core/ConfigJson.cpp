// The data tree as JSON text. Documents from servers are read with
// RapidJSON (the YAML reader refuses surrogate-pair escapes such as emoji).
#include <cstdio>
#include <cstring>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

#include "engine/core/Config.h"

namespace Vesk {

namespace {

template <class Writer>
void WriteValue(Writer& w, const Config& node)
{
    switch (node.GetKind()) {
    case Config::KIND_SCALAR:
    case Config::KIND_STRING: {
        String text = node.AsString();
        w.String(text.CStr(), rapidjson::SizeType(text.Length()));
        break;
    }
    case Config::KIND_SEQUENCE:
        w.StartArray();
        for (const auto& child : node.GetItems())
            if (child->GetKind() != Config::KIND_NONE) WriteValue(w, *child);
        w.EndArray();
        break;
    case Config::KIND_MAPPING:
        w.StartObject();
        for (const auto& [key, child] : node.GetMap()) {
            if (child->GetKind() == Config::KIND_NONE) continue;
            w.Key(key.CStr(), rapidjson::SizeType(key.Length()));
            WriteValue(w, *child);
        }
        w.EndObject();
        break;
    case Config::KIND_INT: w.Int(node.AsInt()); break;
    case Config::KIND_INT64: w.Int64(node.AsInt64()); break;
    case Config::KIND_FLOAT:
    case Config::KIND_DOUBLE: {
        // JSON has no NaN or infinity; null keeps the text well formed.
        double d = node.AsDouble();
        if (std::isfinite(d)) w.Double(d);
        else w.Null();
        break;
    }
    case Config::KIND_BOOL: w.Bool(node.AsBool()); break;
    default: w.Null(); break;
    }
}

}  // namespace

void Config::ToJson(String& out, bool pretty) const
{
    rapidjson::StringBuffer buffer;
    if (pretty) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
        w.SetIndent(' ', 4);
        WriteValue(w, *this);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
        WriteValue(w, *this);
    }
    out.Assign(buffer.GetString(), int(buffer.GetSize()));
}

namespace {

// Scalars become text, as from the other text forms.
RefPtr<Config> FromJsonValue(const rapidjson::Value& value, int depth, ReadBudget* budget)
{
    if (depth > kConfigMaxDepth) return nullptr;
    if (budget && !budget->TakeNode()) return nullptr;
    if (value.IsObject()) {
        RefPtr<Config> mapping(new ConfigMapping);
        for (auto it = value.MemberBegin(); it != value.MemberEnd(); ++it) {
            RefPtr<Config> child = FromJsonValue(it->value, depth + 1, budget);
            if (!child) return nullptr;
            // Keys are names without NUL: a key with an escaped one would be
            // cut short and could stand for another, so the document is refused.
            const size_t keyLength = it->name.GetStringLength();
            if (std::memchr(it->name.GetString(), 0, keyLength)) return nullptr;
            const String key(it->name.GetString(), 0, int(keyLength));
            mapping->Set(key.CStr(), child.Get());
        }
        return mapping;
    }
    if (value.IsArray()) {
        RefPtr<Config> sequence(new ConfigSequence);
        for (const rapidjson::Value& item : value.GetArray()) {
            RefPtr<Config> child = FromJsonValue(item, depth + 1, budget);
            if (!child) return nullptr;
            sequence->Append(child.Get());
        }
        return sequence;
    }
    if (value.IsString()) return RefPtr<Config>(new ConfigScalar(String(value.GetString(), 0, int(value.GetStringLength()))));
    if (value.IsBool()) return RefPtr<Config>(new ConfigScalar(value.GetBool() ? "true" : "false"));
    if (value.IsNull()) return RefPtr<Config>(new ConfigScalar(""));
    char text[40];
    if (value.IsInt64()) std::snprintf(text, sizeof(text), "%lld", (long long)value.GetInt64());
    else if (value.IsUint64()) std::snprintf(text, sizeof(text), "%llu", (unsigned long long)value.GetUint64());
    else std::snprintf(text, sizeof(text), "%.17g", value.GetDouble());
    return RefPtr<Config>(new ConfigScalar(text));
}

}  // namespace

RefPtr<Config> ParseJson(const char* data, int length) { return ParseJson(data, length, nullptr); }

RefPtr<Config> ParseJson(const char* data, int length, ReadBudget* budget)
{
    if (!data || length < 0) return nullptr;
    // The parser's own values take some 16 bytes per text byte at most: the
    // text's length bounds them, the budget the tree made from them.
    if (budget && !budget->TakeBytes(size_t(length))) return nullptr;
    // The parser takes a NUL byte for the end of the text, so "123" and a NUL
    // would pass; no JSON text holds a raw NUL.
    if (std::memchr(data, 0, size_t(length))) return nullptr;
    // One whole byte-order mark may lead; the parser would also skip the first
    // bytes of a cut one, or a second one, neither of which JSON allows.
    if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        length -= 3;
    }
    if (length > 0 && static_cast<unsigned char>(data[0]) == 0xEF) return nullptr;
    rapidjson::Document document;
    // Iterative: a deeply nested document must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(data, size_t(length));
    if (document.HasParseError()) return nullptr;
    return FromJsonValue(document, 0, budget);
}

}  // namespace Vesk
