// YAML (and JSON, which is read as YAML) into a data tree, and the tree back
// to YAML text. Every scalar read from text is a string scalar.
#include <yaml.h>

#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/core/Config.h"
#include "engine/core/ConfigLog.h"

namespace Vesk {

namespace {

// Turns libyaml's events into Config nodes, with one reader per parse. ReadStream takes the
// top-level events and ReadCollection recurses into sequences and mappings. Once m_failed is set,
// Next hands out no more events and the recursion unwinds.
class YamlReader {
public:
    YamlReader(yaml_parser_t& parser, ReadBudget* budget) : m_parser(parser), m_budget(budget) {}

    // Gives the root of the last document in the stream, since each document start drops the
    // earlier root. A parser error after a finished document leaves that root in place and sets
    // m_failed. For "a: 1", "---", "b: 2" the result is the mapping with b.
    RefPtr<Config> ReadStream()
    {
        RefPtr<Config> root;
        for (;;) {
            yaml_event_t ev;
            if (!Next(ev)) break;
            // Kept aside because yaml_event_delete wipes the event before the end-of-stream test
            // below.
            yaml_event_type_t type = ev.type;
            if (type == YAML_DOCUMENT_START_EVENT) {
                root.Reset();
                m_anchors.clear();  // anchors mean something within their document only
            } else if (type == YAML_SCALAR_EVENT) {
                root = MakeScalar(ev);
                if (!root) {
                    yaml_event_delete(&ev);
                    break;
                }
            } else if (type == YAML_SEQUENCE_START_EVENT || type == YAML_MAPPING_START_EVENT) {
                root = ReadCollection(ev, 0);
                if (!root) {
                    yaml_event_delete(&ev);
                    break;
                }
            }
            yaml_event_delete(&ev);
            if (type == YAML_STREAM_END_EVENT) break;
        }
        return root;
    }

    bool Failed() const { return m_failed; }

private:
    // Failure is sticky: a failed parse, a spent budget or too much depth stops all further
    // parsing. On false the event holds nothing to delete.
    bool Next(yaml_event_t& ev)
    {
        if (m_failed || !yaml_parser_parse(&m_parser, &ev)) {
            m_failed = true;
            return false;
        }
        return true;
    }

    // A node may be made only while the budget has one left.
    bool TakeNode()
    {
        if (!m_budget || m_budget->TakeNode()) return true;
        m_overBudget = true;
        m_failed = true;
        return false;
    }

    RefPtr<Config> MakeScalar(const yaml_event_t& ev)
    {
        if (!TakeNode()) return nullptr;
        RefPtr<Config> s(new ConfigScalar(reinterpret_cast<const char*>(ev.data.scalar.value)));
        Register(ev.data.scalar.anchor, s);
        return s;
    }

    void Register(const yaml_char_t* anchor, const RefPtr<Config>& node)
    {
        // Keyed by the name hash, like the engine's other name tables. The
        // registry holds a count so an alias never meets a freed node.
        if (anchor) m_anchors[String::HashText(reinterpret_cast<const char*>(anchor), 5381)] = node;
    }

    RefPtr<Config> Alias(const yaml_event_t& ev)
    {
        auto it = m_anchors.find(String::HashText(reinterpret_cast<const char*>(ev.data.alias.anchor), 5381));
        // An alias shares the anchored node instead of copying it. An unknown name gives null,
        // which ReadCollection leaves out of the tree rather than treating it as an error.
        return it == m_anchors.end() ? RefPtr<Config>() : it->second;
    }

    // Called with the start event (owned by the caller).
    RefPtr<Config> ReadCollection(const yaml_event_t& start, int depth)
    {
        // The outermost collection has depth 0, so a limit of N accepts N nested collections and
        // fails on the next. The check also bounds this recursion on the call stack.
        if (depth >= kConfigMaxDepth) {
            m_tooDeep = true;
            m_failed = true;
            return nullptr;
        }
        if (!TakeNode()) return nullptr;
        bool isMap = start.type == YAML_MAPPING_START_EVENT;
        const yaml_char_t* anchorRaw = isMap ? start.data.mapping_start.anchor : start.data.sequence_start.anchor;
        std::string anchor = anchorRaw ? reinterpret_cast<const char*>(anchorRaw) : "";
        RefPtr<Config> node = isMap ? RefPtr<Config>(new ConfigMapping) : RefPtr<Config>(new ConfigSequence);
        String key;
        bool expectValue = false;
        for (;;) {
            yaml_event_t ev;
            if (!Next(ev)) return nullptr;
            RefPtr<Config> child;
            bool produced = false;
            bool done = false;
            bool bad = false;
            switch (ev.type) {
            case YAML_SCALAR_EVENT:
                // In a mapping, a scalar that arrives while no value is awaited is the key. Keys
                // are plain text and take nothing from the node budget.
                if (isMap && !expectValue) {
                    key = reinterpret_cast<const char*>(ev.data.scalar.value);
                    expectValue = true;
                } else {
                    child = MakeScalar(ev);
                    // Failure is noted, not returned at once, so that the event is released below
                    // first.
                    if (m_failed) bad = true;
                    produced = true;
                }
                break;
            case YAML_SEQUENCE_START_EVENT:
            case YAML_MAPPING_START_EVENT:
                child = ReadCollection(ev, depth + 1);
                if (m_failed) bad = true;
                produced = true;
                break;
            case YAML_ALIAS_EVENT:
                child = Alias(ev);
                produced = true;
                break;
            case YAML_MAPPING_END_EVENT:
                if (isMap) done = true;
                else bad = true;
                break;
            case YAML_SEQUENCE_END_EVENT:
                if (!isMap) done = true;
                else bad = true;
                break;
            default:
                bad = true;
                break;
            }
            yaml_event_delete(&ev);
            if (bad) return nullptr;
            if (done) break;
            if (produced) {
                if (isMap) {
                    // A null child comes from an alias with no registered node; the key is then
                    // absent, not mapped to null.
                    if (child) node->Set(key.CStr(), child.Get());
                    expectValue = false;
                } else if (child) {
                    node->Append(child.Get());
                }
            }
        }
        // Registered only once complete, so an alias inside the collection cannot find the
        // collection itself and the tree never contains a cycle.
        if (!anchor.empty()) Register(reinterpret_cast<const yaml_char_t*>(anchor.c_str()), node);
        return node;
    }

    yaml_parser_t& m_parser;
    // Not owned; null means no limit on nodes.
    ReadBudget* m_budget;
    std::unordered_map<uint32_t, RefPtr<Config>> m_anchors;
    bool m_failed = false;
    // This flag and the next only record why m_failed was set, so that Parse can choose what to
    // log.
    bool m_tooDeep = false;
    bool m_overBudget = false;

public:
    bool TooDeep() const { return m_tooDeep; }
    bool OverBudget() const { return m_overBudget; }
};

// Runs the reader over a parser that already has its input and logs why a read failed. A spent
// budget gives null without a log entry. After a parser error a root may still come back, and the
// log wording tells the two cases apart.
RefPtr<Config> Parse(yaml_parser_t& parser, const char* source, ReadBudget* budget)
{
    YamlReader reader(parser, budget);
    RefPtr<Config> root = reader.ReadStream();
    if (reader.OverBudget()) return nullptr;
    if (reader.Failed()) {
        std::string detail = source ? source : "text";
        if (reader.TooDeep()) {
            detail += ": nested too deeply";
        } else if (parser.problem) {
            detail += ": ";
            detail += parser.problem;
            detail += " at line " + std::to_string(parser.problem_mark.line + 1);
        }
        LogConfigError(root ? "YAML error after the document" : "YAML not read", detail.c_str());
    }
    return root;
}

int WriteToString(void* data, unsigned char* buffer, size_t size)
{
    static_cast<std::string*>(data)->append(reinterpret_cast<const char*>(buffer), size);
    return 1;
}

// The emitter takes over the event and destroys it even when the call fails, so callers do not
// delete what they pass here.
bool Emit(yaml_emitter_t& em, yaml_event_t& ev) { return yaml_emitter_emit(&em, &ev) != 0; }

// Emits a node and its descendants depth first, stopping at the first failure. ToYaml supplies the
// stream and document events around it. No anchors are written, so a node shared by two parents
// comes out twice.
bool EmitNode(yaml_emitter_t& em, const Config& node)
{
    yaml_event_t ev;
    if (node.IsMapping()) {
        yaml_mapping_start_event_initialize(&ev, nullptr, nullptr, 1, YAML_ANY_MAPPING_STYLE);
        if (!Emit(em, ev)) return false;
        for (const auto& [key, child] : node.GetMap()) {
            // The initialiser refuses text that is not UTF-8 and leaves the event unset.
            if (!yaml_scalar_event_initialize(&ev, nullptr, nullptr,
                                              reinterpret_cast<const yaml_char_t*>(key.CStr()), key.Length(),
                                              1, 0, YAML_ANY_SCALAR_STYLE))
                return false;
            if (!Emit(em, ev) || !EmitNode(em, *child)) return false;
        }
        yaml_mapping_end_event_initialize(&ev);
        return Emit(em, ev);
    }
    if (node.IsSequence()) {
        yaml_sequence_start_event_initialize(&ev, nullptr, nullptr, 1, YAML_ANY_SEQUENCE_STYLE);
        if (!Emit(em, ev)) return false;
        for (const auto& child : node.GetItems())
            if (!EmitNode(em, *child)) return false;
        yaml_sequence_end_event_initialize(&ev);
        return Emit(em, ev);
    }
    String text = node.AsString();
    if (!yaml_scalar_event_initialize(&ev, nullptr, nullptr, reinterpret_cast<const yaml_char_t*>(text.CStr()),
                                      text.Length(), 1, 0, YAML_ANY_SCALAR_STYLE))
        return false;
    return Emit(em, ev);
}

}  // namespace

RefPtr<Config> ParseYaml(const String& text) { return ParseYaml(text.CStr(), text.Length()); }

RefPtr<Config> ParseYaml(const char* data, int length) { return ParseYamlNamed(data, length, nullptr); }

namespace {

// Null or empty input gives null with no log entry. The bytes are charged to the budget before a
// parser exists, so a refusal has nothing to release.
RefPtr<Config> ParseText(const char* data, int length, const char* source, ReadBudget* budget)
{
    if (!data || length <= 0) return nullptr;
    if (budget && !budget->TakeBytes(size_t(length))) return nullptr;
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) return nullptr;
    // libyaml keeps the pointer instead of copying the text, so data must stay valid until Parse
    // returns.
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(data), size_t(length));
    RefPtr<Config> root = Parse(parser, source, budget);
    yaml_parser_delete(&parser);
    return root;
}

}  // namespace

RefPtr<Config> ParseYaml(const char* data, int length, ReadBudget* budget)
{
    return ParseText(data, length, nullptr, budget);
}

// Gives null when the text needs more than maxNodes nodes. Collections and values count, keys and
// aliases do not: "{a: 1, b: 2}" takes 3, one mapping and two scalars.
RefPtr<Config> ParseBoundedYaml(const String& text, size_t maxNodes)
{
    ReadBudget budget;
    budget.nodes = maxNodes;
    return ParseText(text.CStr(), text.Length(), nullptr, &budget);
}

RefPtr<Config> ParseYamlNamed(const char* data, int length, const char* source)
{
    return ParseText(data, length, source, nullptr);
}

// Writes this node as one whole document. libyaml requires the events in this order, and each ok
// test stops further emission after a failure. If anything fails, out ends up empty.
void Config::ToYaml(String& out) const
{
    std::string text;
    yaml_emitter_t em;
    if (!yaml_emitter_initialize(&em)) {
        out.Assign("");
        return;
    }
    yaml_emitter_set_canonical(&em, 0);
    yaml_emitter_set_unicode(&em, 1);
    yaml_emitter_set_output(&em, WriteToString, &text);
    yaml_event_t ev;
    bool ok = true;
    yaml_stream_start_event_initialize(&ev, YAML_UTF8_ENCODING);
    ok = ok && Emit(em, ev);
    yaml_document_start_event_initialize(&ev, nullptr, nullptr, nullptr, 0);
    ok = ok && Emit(em, ev);
    ok = ok && EmitNode(em, *this);
    yaml_document_end_event_initialize(&ev, 0);
    ok = ok && Emit(em, ev);
    yaml_stream_end_event_initialize(&ev);
    ok = ok && Emit(em, ev);
    yaml_emitter_flush(&em);
    if (!ok) {
        // A half-written document would save as a shorter tree: give nothing.
        LogConfigError("YAML not written", em.problem);
        text.clear();
    }
    yaml_emitter_delete(&em);
    out.Assign(text.data(), int(text.size()));
}

}  // namespace Vesk
