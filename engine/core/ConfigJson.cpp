// The data tree as JSON text (reading JSON goes through the YAML reader).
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

}  // namespace Vesk
