/*
 * Reads the values of a description node and puts them on a component in two passes. Apply stores
 * the component that ApplyGeometry later works on. The readers try the accepted notations in turn
 * and fall back to a fixed default when none fits, so the passes test for the key first wherever a
 * default would overwrite something. Sizes given in words are worked out from the parent and the
 * component as they are at that moment, so running the geometry pass again can give another
 * result.
 */
#include "framework/ui/loader/BasicComponentSetter.h"

#include <algorithm>

#include "framework/ui/loader/ComponentsLoader.h"

namespace Duv {

namespace {

// Null stands for a missing node, a node that is not a mapping and an absent key alike, so callers
// need a single test for "not given".
const Vesk::Config* Child(const Vesk::Config* node, const char* key)
{
    return node && node->IsMapping() && node->Has(key) ? node->Get(key) : nullptr;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A pair cut off by the end of the text counts as unreadable: in "12f" the pair at 2 lacks its
// second digit (2 + 1 >= 3) and gives 255. A full pair such as "1f" gives 1 * 16 + 15 = 31.
uint8_t HexPair(const char* text, int length, int at)
{
    if (at + 1 >= length) return 255;
    const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
    return hi < 0 || lo < 0 ? 255 : uint8_t(hi * 16 + lo);
}

// Clamped before the narrowing, so 300 becomes 255 instead of wrapping to 44; a null node gives 0.
uint8_t Byte(const Vesk::Config* value) { return uint8_t(std::clamp(value ? value->AsInt() : 0, 0, 255)); }

bool IsWord(const Vesk::Config* value, const char* word) { return value && value->IsScalar() && value->AsString() == word; }

}  // namespace

Color4 ReadColorNode(const Vesk::Config* value)
{
    const Color4 white{255, 255, 255, 255};
    if (!value) return white;
    if (value->IsScalar()) {
        const Vesk::String text = value->AsString();
        const char* s = text.CStr();
        int length = text.Length();
        // The length shrinks with the pointer so that the end test in HexPair still fits the text
        // after the "#".
        if (length > 0 && s[0] == '#') ++s, --length;
        // Text carries no alpha: digits after the sixth are not read. "#ff8000" gives 255, 128, 0
        // with alpha 255.
        return {HexPair(s, length, 0), HexPair(s, length, 2), HexPair(s, length, 4), 255};
    }
    // A list of fewer than three items passes both this test and the mapping test below and ends
    // as white.
    if (value->IsSequence() && value->GetSize() >= 3) {
        const Vesk::Config::Items& items = value->GetItems();
        return {Byte(items[0]), Byte(items[1]), Byte(items[2]), items.size() >= 4 ? Byte(items[3]) : uint8_t(255)};
    }
    if (value->IsMapping() && value->Has("r") && value->Has("g") && value->Has("b")) {
        return {Byte(value->Get("r")), Byte(value->Get("g")), Byte(value->Get("b")),
                value->Has("a") ? Byte(value->Get("a")) : uint8_t(255)};
    }
    return white;
}

BasicComponentSetter::BasicComponentSetter(Vesk::Config* node) : m_node(node) {}

BasicComponentSetter::~BasicComponentSetter() = default;

Color4 BasicComponentSetter::ReadColor(const char* key) const { return ReadColorNode(Child(m_node, key)); }

Vec4f BasicComponentSetter::ReadVec4(const char* key) const
{
    const Vesk::Config* v = Child(m_node, key);
    if (!v) return {};
    if (v->IsSequence() && v->GetSize() >= 4) {
        const Vesk::Config::Items& items = v->GetItems();
        return {items[0]->AsFloat(), items[1]->AsFloat(), items[2]->AsFloat(), items[3]->AsFloat()};
    }
    if (v->IsMapping() && v->Has("x") && v->Has("y") && v->Has("z"))
        return {v->Get("x")->AsFloat(), v->Get("y")->AsFloat(), v->Get("z")->AsFloat(), v->GetFloat("w", 0)};
    if (v->IsScalar()) {
        const float f = v->AsFloat();
        return {f, f, f, f};
    }
    return {};
}

Vec2f BasicComponentSetter::ReadScale() const
{
    const Vesk::Config* v = Child(m_node, "scale");
    if (!v) return {1, 1};
    // Tested before the general scalar case, because the word is a scalar too and would otherwise
    // be read as a number. Without a loader the factor is 1.
    if (IsWord(v, "uiScale")) {
        const float s = m_loader ? m_loader->GetUIScale() : 1.0f;
        return {s, s};
    }
    if (v->IsScalar()) return {v->AsFloat(), v->AsFloat()};
    if (v->IsSequence() && v->GetSize() >= 2) return {v->ItemAt(0)->AsFloat(), v->ItemAt(1)->AsFloat()};
    if (v->IsMapping() && v->Has("w") && v->Has("h")) return {v->Get("w")->AsFloat(), v->Get("h")->AsFloat()};
    return {1, 1};
}

Vec2f BasicComponentSetter::ReadSize(Component* component, const char* key) const
{
    const Vesk::Config* v = Child(m_node, key);
    if (!v || !component) return {};
    Component* parent = component->GetParent();
    // Without a parent the word "parent" gives a side of 0.
    auto parentSide = [parent](bool width) { return parent ? (width ? parent->GetWidth() : parent->GetHeight()) : 0.0f; };
    if (v->IsSequence() && v->GetSize() >= 2) {
        auto side = [&](const Vesk::Config* item, bool width) {
            if (IsWord(item, "parent")) return parentSide(width);
            // The size as scaled at this moment: a width of 200 at scale 0.5 gives 100.
            // ApplyGeometry sets the node's own "scale" only after the size, so a first pass still
            // sees the earlier scale.
            if (IsWord(item, "this"))
                return width ? component->GetWidth() * component->GetScaleX()
                             : component->GetHeight() * component->GetScaleY();
            return item->AsFloat();
        };
        return {side(v->ItemAt(0), true), side(v->ItemAt(1), false)};
    }
    if (v->IsMapping() && v->Has("w") && v->Has("h")) {
        // Only "parent" is a word here; "this" reads as the number 0.
        auto side = [&](const Vesk::Config* item, bool width) {
            return IsWord(item, "parent") ? parentSide(width) : item->AsFloat();
        };
        return {side(v->Get("w"), true), side(v->Get("h"), false)};
    }
    return {};
}

void BasicComponentSetter::ApplyPosition(Component* component) const
{
    const Vesk::Config* v = Child(m_node, "position");
    if (!v || !component) return;
    const Vesk::Config* x = nullptr;
    const Vesk::Config* y = nullptr;
    if (v->IsSequence() && v->GetSize() >= 2) {
        x = v->ItemAt(0);
        y = v->ItemAt(1);
    } else if (v->IsMapping() && v->Has("x") && v->Has("y")) {
        x = v->Get("x");
        y = v->Get("y");
    } else if (IsWord(v, "center")) {
        component->CenterHorizontally();
        component->CenterVertically();
        return;
    } else {
        return;
    }
    // Each axis is set on its own and the other is passed back unchanged. For ["center", 40] x is
    // centred first, then y becomes 40 with the centred x read back from the component.
    if (IsWord(x, "center")) component->CenterHorizontally();
    else component->SetPosition(x->AsFloat(), component->GetY());
    if (IsWord(y, "center")) component->CenterVertically();
    else component->SetPosition(component->GetX(), y->AsFloat());
}

void BasicComponentSetter::Apply(Component* component)
{
    if (!component) return;
    m_component = component;
    const Vesk::Config* node = m_node;
    if (const Vesk::Config* name = Child(node, "name")) component->SetName(name->AsString());
    // ReadColor answers white for an absent key too; without this test a node that names no colour
    // would turn its component white.
    if (Child(node, "color")) component->SetColor(ReadColor("color"));
    if (const Vesk::Config* visible = Child(node, "visible")) component->SetVisible(visible->AsBool());
    if (const Vesk::Config* margin = Child(node, "extended_all")) {
        const float m = margin->AsFloat();
        component->SetExtensionMargins(m, m, m, m);
    }
}

void BasicComponentSetter::ApplyGeometry()
{
    Component* component = m_component;
    if (!component) return;
    const Vesk::Config* node = m_node;
    if (const Vesk::Config* byCenter = Child(node, "is_by_center")) component->SetByCenter(byCenter->AsBool());
    ApplyPosition(component);
    // An absent "size" must leave the component alone, but ReadSize would report it as (0, 0). A
    // "size" that is present in an unknown form does apply (0, 0).
    if (Child(node, "size")) {
        const Vec2f size = ReadSize(component, "size");
        component->ApplySize(size.x, size.y);
    }
    if (Child(node, "scale")) {
        const Vec2f scale = ReadScale();
        component->SetScale(scale.x, scale.y);
    }
    if (const Vesk::Config* rotation = Child(node, "rotation")) component->SetRotation(rotation->AsFloat());
}

}  // namespace Duv
