/*
 * Keeps one program-wide pointer to the object that turns table names and keys into text, and
 * implements the variant that reads string tables. That variant asks its lookup function for the
 * table on every call; without a function or a table, its text calls hand back the key itself.
 * Formatted text is made in two steps, first the raw text and then the expansion of its arguments.
 */
#include "game/rules/cards/CardTexts.h"

#include <cstring>

#include "engine/core/StringManager.h"

namespace Zov {

// GetString puts its number into TextArgs unchanged, so both markers for an absent number must be
// equal.
static_assert(CardTextSource::kNoNumber == Vesk::kTextIntNotGiven);

namespace {
CardTextSource* s_source = nullptr;
}

CardTextSource* GetCardTextSource() { return s_source; }

void SetCardTextSource(CardTextSource* source) { s_source = source; }

Vesk::String CardTextSource::FormatString(const char* table, const Vesk::String& key, const Vesk::TextArgs& args)
{
    return GetString(table, key, args.n[0], args.s[0]);
}

Vesk::String StringTableCardTexts::FormatString(const char* table, const Vesk::String& key, const Vesk::TextArgs& args)
{
    Vesk::StringManager* strings = m_lookup ? m_lookup(table) : nullptr;
    return strings ? strings->Expand(strings->Lookup(key), args) : key;
}

bool CardTextSource::HasKey(const char* table, const Vesk::String& key)
{
    if (!HasTable(table)) return false;
    const Vesk::String text = Lookup(table, key);
    // The 29 characters compared are the message's fixed part; the rest of the text does not
    // matter.
    return !text.IsEmpty() && std::strncmp(text.CStr(), "There is no string with key: ", 29) != 0;
}

bool StringTableCardTexts::HasKey(const char* table, const Vesk::String& key)
{
    const Vesk::StringManager* strings = m_lookup ? m_lookup(table) : nullptr;
    // A key held only by a parent table counts as present too.
    for (; strings; strings = strings->GetParent())
        if (strings->texts.count(key) != 0) return true;
    return false;
}

bool StringTableCardTexts::HasTable(const char* table) { return m_lookup && m_lookup(table) != nullptr; }

Vesk::String StringTableCardTexts::Lookup(const char* table, const Vesk::String& key)
{
    Vesk::StringManager* strings = m_lookup ? m_lookup(table) : nullptr;
    return strings ? strings->Lookup(key) : key;
}

Vesk::String StringTableCardTexts::GetString(const char* table, const Vesk::String& key, int n, const Vesk::String& s)
{
    Vesk::StringManager* strings = m_lookup ? m_lookup(table) : nullptr;
    if (!strings) return key;
    Vesk::TextArgs args;
    args.n[0] = n;  // kNoNumber is the tables' own "not given"
    args.s[0] = s;
    return strings->Expand(strings->Lookup(key), args);
}

}  // namespace Zov
