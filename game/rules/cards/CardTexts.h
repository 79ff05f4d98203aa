#pragma once
// Where card names and card texts come from. The rules code only knows table
// names and keys; the game object installs a source over its localised string
// tables at start-up. Without a source the names fall back to the identifiers
// and keyed texts are empty, which keeps the rules and their tests usable
// without a user interface.
#include <functional>

#include "engine/core/String.h"

namespace Vesk {
class StringManager;
struct TextArgs;
}  // namespace Vesk

namespace Zov {

class CardTextSource {
public:
    // A number argument that is not given.
    static constexpr int kNoNumber = -32100;

    virtual ~CardTextSource() = default;

    // Whether the game has a string table of that name ("civNames",
    // "milNames", "gameStrings", ...).
    virtual bool HasTable(const char* table) = 0;
    // The raw text of a key, with no in-text function expanded.
    virtual Vesk::String Lookup(const char* table, const Vesk::String& key) = 0;
    // The text of a key with its placeholders filled: one number n (kNoNumber
    // when not given) and one text s (empty when not given).
    virtual Vesk::String GetString(const char* table, const Vesk::String& key,
                                   int n = kNoNumber, const Vesk::String& s = Vesk::String("")) = 0;
    // The text of a key with every argument a table text can name (players,
    // numbers, texts). A source without them fills the first number and text.
    virtual Vesk::String FormatString(const char* table, const Vesk::String& key, const Vesk::TextArgs& args);
    // Whether the table has the key; asking is no use of a missing name.
    virtual bool HasKey(const char* table, const Vesk::String& key);
};

// A source over localised string tables, found by table name through a
// function of the game (null when the game has no such table).
class StringTableCardTexts : public CardTextSource {
public:
    using TableLookup = std::function<Vesk::StringManager*(const char* table)>;
    explicit StringTableCardTexts(TableLookup lookup) : m_lookup(std::move(lookup)) {}

    bool HasTable(const char* table) override;
    Vesk::String Lookup(const char* table, const Vesk::String& key) override;
    Vesk::String GetString(const char* table, const Vesk::String& key, int n = kNoNumber,
                           const Vesk::String& s = Vesk::String("")) override;
    Vesk::String FormatString(const char* table, const Vesk::String& key, const Vesk::TextArgs& args) override;
    bool HasKey(const char* table, const Vesk::String& key) override;

private:
    TableLookup m_lookup;
};

// The installed source, or null. The caller keeps ownership.
CardTextSource* GetCardTextSource();
void SetCardTextSource(CardTextSource* source);

// Table names read by the card definitions.
constexpr const char* kCivilNamesTable = "civNames";
constexpr const char* kMilitaryNamesTable = "milNames";
constexpr const char* kGameStringsTable = "gameStrings";

}  // namespace Zov
