/*
 * Turns a mark-up string into the tree of nodes that layout and drawing work on. The string is
 * wrapped and parsed by pugixml, then Build walks the XML recursively, choosing a node for each
 * piece and appending the children in document order. Spans and images read their attributes in
 * the order written, and names that are not recognised are skipped. Nothing is measured here;
 * nodes only record what was asked for. The colour, file name and escaping helpers are also open
 * to other callers.
 */
#include "engine/app/text/TextMarkup.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <pugixml.hpp>

#include "engine/app/text/TextResources.h"
#include "engine/core/Encodings.h"

namespace Vesk {
namespace text {

namespace {

// An exact, case-sensitive match against up to three spellings; the optional ones may be null.
bool Is(const char* name, const char* a, const char* b = nullptr, const char* c = nullptr)
{
    return std::strcmp(name, a) == 0 || (b && std::strcmp(name, b) == 0) || (c && std::strcmp(name, c) == 0);
}

// Text that does not start with a number reads as 0.
float ParseFloat(const char* value) { return float(std::strtod(value, nullptr)); }

// Leading digits (with a sign); trailing text such as "%" is ignored.
int32_t ParseInt(const char* value) { return int32_t(std::strtol(value, nullptr, 10)); }

void ColorToFloats(uint32_t c, float out[4])
{
    // The lowest byte, red, comes first; a byte of 0x80 becomes about 0.502.
    for (int i = 0; i < 4; ++i) out[i] = float((c >> (8 * i)) & 0xFF) / 255.0f;
}

// A padding: "N%" is a percentage of the image's width (integer part, at
// most 15 characters before the "%"), anything else font pixels.
void ParsePadding(const char* value, int32_t& pixels, int32_t& percent)
{
    size_t length = std::strlen(value);
    // Only one of the two outputs is written: "50%" sets the percentage to 50 and "12px" sets the
    // pixels to 12, while the other keeps its value.
    if (length > 0 && value[length - 1] == '%') {
        std::string number(value, std::min<size_t>(length - 1, 15));
        percent = ParseInt(number.c_str());
    } else {
        pixels = ParseInt(value);
    }
}

// The distance-field values a span may give.
struct DivNumber {
    const char* shortName;
    const char* longName;
    // A member pointer, so one loop can fill any of these fields.
    float DivNode::*field;
    // The bit added to the span's mask, which tells a value that was written from one left at its
    // default.
    uint8_t given;
};
const DivNumber kDivNumbers[] = {
    {"oo", "sdfoutlineoffset", &DivNode::outlineOffset, DivNode::kOutlineOffset},
    {"o", "sdfoffset", &DivNode::offset, DivNode::kOffset},
    {"c1", "sdfcontrast1", &DivNode::contrast1, DivNode::kContrast1},
    {"c2", "sdfcontrast2", &DivNode::contrast2, DivNode::kContrast2},
};

RefPtr<Node> MakeDiv(const pugi::xml_node& element)
{
    RefPtr<DivNode> div = new DivNode;
    for (const pugi::xml_attribute& a : element.attributes()) {
        const char* name = a.name();
        const char* value = a.value();
        if (Is(name, "c", "color")) {
            div->color = ParseMarkupColor(value);
            div->hasColor = true;
        } else if (Is(name, "f", "font")) {
            TextResources* resources = GetTextResources();
            Font* font = resources ? resources->GetMarkupFont(value) : nullptr;
            // An unknown font, or no resources at all, leaves the span's font as it was.
            if (font) div->font = font;
        } else if (Is(name, "oc", "sdfoutlinecolor")) {
            ColorToFloats(ParseMarkupColor(value), div->outlineColor);
            div->given |= DivNode::kOutlineColor;
        } else {
            for (const DivNumber& n : kDivNumbers) {
                if (Is(name, n.shortName, n.longName)) {
                    div.Get()->*n.field = ParseFloat(value);
                    div->given |= n.given;
                }
            }
        }
    }
    return div;
}

RefPtr<Node> MakeImg(const pugi::xml_node& element)
{
    RefPtr<ImgNode> img = new ImgNode;
    TextResources* resources = GetTextResources();
    // In order: a source sets the size, so a height given before it is lost.
    for (const pugi::xml_attribute& a : element.attributes()) {
        const char* name = a.name();
        const char* value = a.value();
        if (Is(name, "s", "src", "source")) {
            // A refused name skips just this attribute, and the node stays in the tree without
            // that source.
            if (!IsDataFileName(value) || !resources) continue;
            img->SetSource(resources->GetMarkupImage(value), resources->IsLowResolution());
        } else if (Is(name, "v", "valign")) {
            // The numbers 1 to 4 match Text::VAlign; an unknown word gives 0.
            img->vAlign = Is(value, "l", "line") || Is(value, "base", "baseline") ? 1
                          : Is(value, "t", "top")                                ? 2
                          : Is(value, "m", "middle")                             ? 3
                          : Is(value, "b", "bottom")                             ? 4
                                                                                 : 0;
        } else if (Is(name, "c", "color")) {
            if (Is(value, "i", "inherit")) {
                img->colorMode = ImgNode::kInheritColor;
            } else if (Is(value, "d", "default")) {
                img->colorMode = ImgNode::kDefaultColor;
            } else {
                img->colorMode = ImgNode::kExplicitColor;
                img->color = ParseMarkupColor(value);
            }
        } else if (Is(name, "h", "height")) {
            if (Is(value, "f", "fit")) {
                img->fit = true;
            } else {
                Glyph& image = img->GetImage();
                // The offset must follow the height: "24" gives a height of 24 and an offset of
                // -24.
                image.height = int16_t(ParseInt(value));
                image.yOffset = int16_t(-image.height);
            }
        } else if (Is(name, "pl", "paddingl", "paddingleft")) {
            ParsePadding(value, img->paddingLeft, img->paddingLeftPercent);
        } else if (Is(name, "pr", "paddingr", "paddingright")) {
            ParsePadding(value, img->paddingRight, img->paddingRightPercent);
        }
    }
    return img;
}

RefPtr<Node> Build(const pugi::xml_node& x)
{
    RefPtr<Node> node;
    if (x.type() == pugi::node_pcdata || x.type() == pugi::node_cdata) {
        const char* value = x.value();
        size_t length = std::strlen(value);
        // An empty piece becomes a plain node, so a TextNode made here always has at least one
        // character.
        node = length ? RefPtr<Node>(new TextNode(value, length)) : RefPtr<Node>(new Node);
    } else if (x.type() == pugi::node_element) {
        const char* name = x.name();
        if (Is(name, "div", "font")) node = MakeDiv(x);
        else if (Is(name, "br")) node = new BrNode;
        else if (Is(name, "img")) node = MakeImg(x);
        else if (Is(name, "n")) node = new NbspNode;
        else node = new Node;
        // Done for every element, whatever its name, so text inside an unknown tag is kept. Build
        // answers null for other XML node types, and those are left out.
        for (const pugi::xml_node& child : x.children())
            if (RefPtr<Node> c = Build(child)) node->AppendChild(c);
    }
    return node;
}

}  // namespace

uint32_t ParseMarkupColor(const char* value)
{
    size_t length = value ? std::strlen(value) : 0;
    // Also covers null, whose length is taken as 0.
    if (length < 6) return 0xFFFFFFFFu;
    uint32_t v = 0;
    for (const char* p = value; *p; ++p) {
        char c = *p;
        uint32_t digit;
        if (c >= '0' && c <= '9') digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f') digit = uint32_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') digit = uint32_t(c - 'A' + 10);
        else break;
        // Beyond eight digits the earliest ones are shifted out, so the last eight count.
        v = (v << 4) | digit;
    }
    // "FF8000" gives 255, 128, 0 with alpha 255, and "80FF8000" the same colour with alpha 128.
    // The length is that of the whole string, not of the digits read.
    uint8_t a = length == 6 ? 255 : uint8_t(v >> 24);
    uint8_t r = uint8_t(v >> 16), g = uint8_t(v >> 8), b = uint8_t(v);
    return MakeColor(r, g, b, a);
}

bool IsDataFileName(const char* name)
{
    if (!name || !*name) return false;
    const char* path = name;
    // The prefix is taken off first, because its own colon would otherwise fail the test below.
    if (std::strncmp(name, "rom://", 6) == 0 || std::strncmp(name, "ram://", 6) == 0) path = name + 6;
    else if (std::strstr(name, ":")) return false;  // a web address, another drive or a device name
    if (path[0] == '/' || path[0] == '\\') return false;
    // No step may climb out of the drive.
    const char* p = path;
    while (*p) {
        // Each step between slashes of either kind is compared whole, so "a/../b" is refused while
        // "a..b" is an ordinary name.
        const char* end = p + std::strcspn(p, "/\\");
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
        // Without a further slash this lands on the terminator and ends the loop.
        p = *end ? end + 1 : end;
    }
    return true;
}

String EscapeMarkup(const char* text)
{
    // An empty text stays unset, as the mark-up callers have always had it.
    if (!text || !*text) return String();
    return EscapedXml(text);
}

RefPtr<Node> ParseMarkup(const char* markup, size_t length)
{
    std::string wrapped;
    // Seven is the length of the opening and closing wrapper tags together.
    wrapped.reserve(length + 7);
    // XML needs an element at the top, and plain text has none of its own. A null string becomes
    // an empty wrapper, which still yields a tree.
    wrapped += "<r>";
    wrapped.append(markup ? markup : "", markup ? length : 0);
    wrapped += "</r>";
    pugi::xml_document doc;
    // On null, Text::Layout shows the string as plain text. The default parse options drop text
    // made only of white space, so a lone space between two tags does not reach the tree.
    if (!doc.load_buffer(wrapped.data(), wrapped.size(), pugi::parse_default, pugi::encoding_auto)) return nullptr;
    // Every top-level node counts, should the text close the wrapper early.
    RefPtr<Node> root = new Node;
    // The wrapper is built like any unknown element, so the content normally sits two levels below
    // the returned root.
    for (const pugi::xml_node& top : doc.children())
        if (RefPtr<Node> node = Build(top)) root->AppendChild(node);
    return root;
}

}  // namespace text
}  // namespace Vesk
