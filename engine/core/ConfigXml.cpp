// XML into a data tree (read only). Elements become mappings keyed by their
// attributes and child elements; repeated names become sequences; element
// text is not part of the tree.
#include <pugixml.hpp>

#include <string>

#include "engine/core/Config.h"
#include "engine/core/ConfigLog.h"
#include "engine/core/ConfigXml.h"

namespace Vesk {

namespace {

// Converts a node and its subtree recursively. Null means either a node type with no place in the
// tree, such as text, or too much nesting; only the latter sets tooDeep, which the caller has to
// check.
RefPtr<Config> Convert(const pugi::xml_node& node, int depth, bool& tooDeep)
{
    if (depth >= kConfigMaxDepth) {
        tooDeep = true;
        return nullptr;
    }
    switch (node.type()) {
    case pugi::node_document: {
        RefPtr<Config> m(new ConfigMapping);
        // Only the first child is taken, stored under its own name. The default parse options drop
        // declarations and comments, so this is the root element.
        pugi::xml_node first = node.first_child();
        if (first) {
            RefPtr<Config> child = Convert(first, depth + 1, tooDeep);
            if (child) m->Set(first.name(), child.Get());
        }
        return m;
    }
    case pugi::node_element: {
        RefPtr<Config> m(new ConfigMapping);
        // Attributes go in first and share their names with child elements: for an element with
        // attribute b="1" and a child b, the entry b becomes a sequence of the text "1" and the
        // child's mapping.
        for (pugi::xml_attribute a : node.attributes()) m->Set(a.name(), new ConfigScalar(a.value()));
        for (pugi::xml_node c : node.children()) {
            const char* name = c.name();
            RefPtr<Config> held = m->GetRef(name);
            // With three item elements, the first is stored as a plain mapping, the second
            // replaces it with a sequence of both, and the third is appended here.
            if (held && held->IsSequence()) {
                RefPtr<Config> child = Convert(c, depth + 1, tooDeep);
                if (child) held->Append(child.Get());
            } else if (held) {
                // The returned reference keeps the first value alive while it moves from the
                // mapping into the new sequence.
                RefPtr<Config> removed = m->Remove(name);
                RefPtr<Config> seq(new ConfigSequence);
                seq->Append(removed.Get());
                RefPtr<Config> child = Convert(c, depth + 1, tooDeep);
                if (child) seq->Append(child.Get());
                m->Set(name, seq.Get());
            } else {
                RefPtr<Config> child = Convert(c, depth + 1, tooDeep);
                if (child) m->Set(name, child.Get());
            }
            // Stops at the first child that is too deep, and the partly filled mapping is dropped.
            if (tooDeep) return nullptr;
        }
        return m;
    }
    default:
        return nullptr;
    }
}

RefPtr<Config> FromDocument(const pugi::xml_document& doc, const char* source)
{
    bool tooDeep = false;
    // The document itself uses depth 0, so the root element starts at 1.
    RefPtr<Config> root = Convert(doc, 0, tooDeep);
    if (tooDeep) {
        LogConfigError("XML nested too deeply", source);
        return nullptr;
    }
    return root;
}

RefPtr<Config> ParseBuffer(const char* data, size_t length, const char* source)
{
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(data, length, pugi::parse_default, pugi::encoding_auto);
    if (result.status != pugi::status_ok) {
        std::string detail = std::string(source ? source : "text") + ": " + result.description() + " at offset " +
                             std::to_string(result.offset);
        LogConfigError("XML not read", detail.c_str());
        return nullptr;
    }
    return FromDocument(doc, source);
}

}  // namespace

// Unlike a parsed document, the result is the node's own content without an entry for its name.
// Nesting that is too deep gives null and no log line.
RefPtr<Config> FromXmlNode(const pugi::xml_node& node)
{
    bool tooDeep = false;
    RefPtr<Config> result = Convert(node, 0, tooDeep);
    return tooDeep ? RefPtr<Config>() : result;
}

RefPtr<Config> ParseXml(const char* data, int length) { return ParseXmlNamed(data, length, nullptr); }

RefPtr<Config> ParseXmlNamed(const char* data, int length, const char* source)
{
    // Also keeps a negative length from turning into a huge size_t below.
    if (!data || length <= 0) {
        LogConfigError("XML not read", source ? source : "empty text");
        return nullptr;
    }
    return ParseBuffer(data, size_t(length), source);
}

}  // namespace Vesk
