// Texts of the rules transactions.
#include "game/rules/transactions/TransactionText.h"

#include <string>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

// Gathers the arguments of a log text and turns a key plus arguments into the finished line. The
// adders fill fixed slots and return the object, so calls chain; order counts inside a group,
// while players, numbers and texts stay independent of each other. FormatGameText then hands the
// slots to the string table, or falls back to Describe when no table is installed. The remaining
// functions are small formatters for signed numbers, colour elements, ages and trace ids.
GameTextArgs& GameTextArgs::P(const Player* player)
{
    if (m_players < 5) m_args.p[m_players++] = GetTransactionEnvironment().GetTextPlayer(player);
    return *this;
}

GameTextArgs& GameTextArgs::N(int value)
{
    // A sixth number is dropped without a report, because the counter is also the index of the
    // next free slot and must not pass the array's end.
    if (m_numbers < 5) m_args.n[m_numbers++] = value;
    return *this;
}

GameTextArgs& GameTextArgs::S(const Vesk::String& text)
{
    if (m_texts < 4) m_args.s[m_texts++] = text;
    return *this;
}

GameTextArgs& GameTextArgs::Players(const std::vector<Player*>& players)
{
    // A second call replaces the list instead of extending it. The flag below is set even for an
    // empty list, which Describe then writes as "|[]".
    m_args.vecP.items.clear();
    for (const Player* player : players) m_args.vecP.items.push_back(GetTransactionEnvironment().GetTextPlayer(player));
    m_playerList = true;
    return *this;
}

GameTextArgs& GameTextArgs::Texts(const std::vector<Vesk::String>& texts)
{
    m_args.vecS = texts;
    m_textList = true;
    return *this;
}

// The output follows the groups, not the calls: players, numbers, texts, then the two lists. For
// example N(2).S("x").P(player) gives "|name|2|x".
Vesk::String GameTextArgs::Describe() const
{
    Vesk::String out("");
    for (int i = 0; i < m_players; ++i) {
        out += "|";
        // A slot whose player is not marked as given still prints "-", so the later arguments keep
        // their positions.
        out += m_args.p[i].given ? m_args.p[i].name : Vesk::String("-");
    }
    for (int i = 0; i < m_numbers; ++i) {
        out += "|";
        out += m_args.n[i];
    }
    for (int i = 0; i < m_texts; ++i) {
        out += "|";
        out += m_args.s[i];
    }
    if (m_playerList) {
        out += "|[";
        for (size_t i = 0; i < m_args.vecP.items.size(); ++i) {
            if (i) out += ",";
            out += m_args.vecP.items[i].given ? m_args.vecP.items[i].name : Vesk::String("-");
        }
        out += "]";
    }
    if (m_textList) {
        out += "|[";
        for (size_t i = 0; i < m_args.vecS.size(); ++i) {
            if (i) out += ",";
            out += m_args.vecS[i];
        }
        out += "]";
    }
    return out;
}

Vesk::String FormatGameText(const char* key, const GameTextArgs& args)
{
    Vesk::StringManager* table = GetTransactionEnvironment().GetGameStrings();
    if (!table) return Vesk::String(key) + args.Describe();
    return table->Expand(table->Lookup(Vesk::String(key)), args.Get());
}

Vesk::String FormatSignedNumber(int value)
{
    return value >= 0 ? Vesk::String::Format("+%d", value) : Vesk::String::Format("%d", value);
}

Vesk::String WrapInColor(const Vesk::String& text, const Vesk::String& color)
{
    const Vesk::String open = Vesk::String("<div color='") + color + Vesk::String("'>");
    const std::string s(text.CStr(), size_t(text.Length()));
    const size_t first = s.find('@');
    if (first == std::string::npos) return open + text + Vesk::String("</div>");
    // The text before the mark stays outside the element. With the colour red, "a @b@ c" becomes
    // "a <div color='red'>b</div> c".
    std::string out = s.substr(0, first) + open.CStr();
    const size_t second = s.find('@', first + 1);
    if (second == std::string::npos) {
        out += s.substr(first + 1);
        out += "</div>";
    } else {
        out += s.substr(first + 1, second - first - 1);
        out += "</div>";
        // Everything after the second mark is copied unchanged, including a further "@".
        out += s.substr(second + 1);
    }
    return Vesk::String(out.c_str());
}

Vesk::String GetAgeText(int age) { return FormatGameText(Vesk::String::Format("age%d", age).CStr()); }

int TraceValue(const CardDefinition* card) { return card ? card->GetStatId() : 0; }
int TraceValue(const MilitaryCardDefinition* card) { return card ? card->GetStatId() : 0; }

}  // namespace Zov
