// Expansion of the bracket expressions of localised texts ("[p]", "[n(1:A|2:B)]",
// "[vecP(, | and )]", "[img(coin)*n]" ...).
//
// Text substituted from arguments (player names, text arguments, numbers and
// words) is final: it is never scanned again, so a player called "[p]" shows
// as typed and a text argument cannot make the expansion run forever. Only
// pieces taken from the template itself (choices, thresholds, keyed entries)
// are scanned again, and each such piece is shorter than the expression it
// replaces, so every expansion ends.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/StringManager.h"
#include "platform/s3eDevice.h"

namespace Vesk {
namespace {

int s_platformOsOverride = -1;

constexpr const char* kUnknown = "???";
constexpr const char* kWrongKey = "--wrong Key in code--";

enum OsNumber { kOsWindows = 3, kOsMac = 13, kOsIos = 14, kOsAndroid = 18 };

struct Result {
    std::string text;
    bool fromTemplate = false;  // scanned again when true
    bool capitalise = false;    // the expression accepts a capital
};

Result Literal(std::string text, bool capitalise = false) { return {std::move(text), false, capitalise}; }
Result Template(std::string text, bool capitalise = false) { return {std::move(text), true, capitalise}; }
Result Nothing() { return {}; }

std::string Str(const String& s) { return std::string(s.CStr(), size_t(s.Length())); }

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Index of a trailing argument digit: "" → 0, "1".."max" → 1..max, else -1.
int SuffixIndex(std::string_view suffix, int max)
{
    if (suffix.empty()) return 0;
    if (suffix.size() == 1 && suffix[0] >= '1' && suffix[0] <= '0' + max) return suffix[0] - '0';
    return -1;
}

// "prefix" + optional digit + "suffix" → that digit's index, or -1.
int MatchIndexed(std::string_view key, std::string_view prefix, std::string_view suffix, int max)
{
    if (!StartsWith(key, prefix) || key.size() < prefix.size() + suffix.size()) return -1;
    if (key.substr(key.size() - suffix.size()) != suffix) return -1;
    return SuffixIndex(key.substr(prefix.size(), key.size() - prefix.size() - suffix.size()), max);
}

// Content of an opening form: the text after the opening, less the key's last character.
std::string Content(std::string_view key, size_t openLength)
{
    if (key.size() <= openLength + 1) return std::string();
    return std::string(key.substr(openLength, key.size() - openLength - 1));
}

std::string FormatFloat(double value)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
}

// Choice list: cut at every "|"; a trailing "|" adds no empty piece.
std::vector<std::string> ChoicePieces(const std::string& content, size_t size)
{
    std::vector<std::string> pieces;
    std::string_view rest(content);
    while (!rest.empty()) {
        size_t bar = rest.find('|');
        if (bar == std::string_view::npos) {
            pieces.emplace_back(rest);
            break;
        }
        pieces.emplace_back(rest.substr(0, bar));
        rest = rest.substr(bar + 1);
    }
    if (pieces.size() < size) pieces.resize(size);
    return pieces;
}

// Leading blanks, optional sign, digits; anything else reads as 0. Only the
// part strtol can read is copied, so reading an entry's key costs the key.
int ReadInt(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string s(text.substr(0, end));
    return int(std::strtol(s.c_str(), nullptr, 10));
}

// The next position of a character at or after a point that only moves
// forward: a search runs again only once the point has passed the last one
// found, so finding every next one along a text costs its length once.
class NextOf {
public:
    NextOf(std::string_view text, char c) : m_text(text), m_c(c) {}
    size_t From(size_t at)
    {
        if (!m_searched || (m_found != std::string_view::npos && m_found < at)) {
            m_found = m_text.find(m_c, at);
            m_searched = true;
        }
        return m_found;
    }

private:
    std::string_view m_text;
    char m_c;
    size_t m_found = std::string_view::npos;
    bool m_searched = false;
};

// Threshold list: "n:text|n:text". A key's colon may stand past its "|" (the
// key then reads through it and the text is empty), as it always did.
std::map<int, std::string> ThresholdEntries(const std::string& content)
{
    std::map<int, std::string> entries;
    const std::string_view text(content);
    NextOf bars(text, '|'), colons(text, ':');
    size_t at = 0;
    while (at < text.size()) {
        const size_t bar = bars.From(at);
        const size_t colon = colons.From(at);
        if (bar == std::string_view::npos) {
            if (colon != std::string_view::npos) entries[ReadInt(text.substr(at, colon - at))] = std::string(text.substr(colon + 1));
            break;
        }
        const int key = colon == std::string_view::npos ? ReadInt(std::string_view()) : ReadInt(text.substr(at, colon - at));
        const size_t textStart = colon == std::string_view::npos ? at : colon + 1;
        entries[key] = textStart <= bar ? std::string(text.substr(textStart, bar - textStart)) : std::string();
        at = bar + 1;
    }
    return entries;
}

Result ChooseThreshold(const std::string& content, int number)
{
    auto entries = ThresholdEntries(content);
    auto it = entries.upper_bound(number);
    if (it == entries.begin()) return Template(std::string(), true);
    return Template(std::prev(it)->second, true);
}

// End of the bracket group opened at `open` (the index of its "]"), or npos.
size_t GroupEnd(std::string_view s, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '[') ++depth;
        else if (s[i] == ']' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// GroupEnd on a text kept back to front: from the "[" at index open down to
// its "]" (that index), or npos.
size_t GroupEndBackwards(std::string_view reversed, size_t open)
{
    int depth = 0;
    for (size_t i = open + 1; i-- > 0;) {
        if (reversed[i] == '[') ++depth;
        else if (reversed[i] == ']' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// Keyed list: "key:text|key:text"; a "|" inside a nested bracket group does
// not cut. The text of the last entry whose key is wanted, if any; a key's
// colon may stand past its "|" (the key then reads through it and the text
// is empty), as it always did.
std::optional<std::string> FindKeyed(const std::string& content, std::string_view wanted)
{
    std::optional<std::string> found;
    const std::string_view text(content);
    NextOf bars(text, '|'), opens(text, '['), colons(text, ':');
    size_t at = 0;
    while (at < text.size()) {
        size_t pos = at;
        size_t bar;
        for (;;) {
            bar = bars.From(pos);
            const size_t open = opens.From(pos);
            if (open != std::string_view::npos && (bar == std::string_view::npos || open < bar)) {
                const size_t close = GroupEnd(text, open);
                if (close == std::string_view::npos) {
                    bar = std::string_view::npos;
                    break;
                }
                pos = close + 1;
                continue;
            }
            break;
        }
        const size_t colon = colons.From(at);
        const std::string_view key = colon == std::string_view::npos ? std::string_view() : text.substr(at, colon - at);
        const size_t textStart = colon == std::string_view::npos ? at : colon + 1;
        if (bar == std::string_view::npos) {
            if (key == wanted) found = std::string(text.substr(std::min(textStart, text.size())));
            break;
        }
        if (key == wanted)
            found = textStart <= bar ? std::string(text.substr(textStart, bar - textStart)) : std::string();
        at = bar + 1;
    }
    return found;
}

// "b(" for argument 0, "b1(" … for the others.
std::string Opening(const char* letter, int index)
{
    std::string open(letter);
    if (index > 0) open += char('0' + index);
    open += '(';
    return open;
}

bool IsDesktop(int os) { return os == kOsWindows || os == kOsMac; }
bool IsMobile(int os) { return os == kOsIos || os == kOsAndroid; }

class Expander {
public:
    Expander(const StringManager& table, const TextArgs& args) : m_table(table), m_args(args) {}

    // Bytes an expansion may read and write in all: far above any real text,
    // it bounds time and memory of nested lists and repeated images, which
    // otherwise grow exponentially with the text's length. Past it, the rest
    // of the text is left out.
    static constexpr size_t kBudget = size_t(1) << 22;

    std::string Run(const std::string& text) const
    {
        // The text still to read is kept back to front: taking its start
        // and putting a template's piece before it each cost only the bytes
        // they move, so a long text expands in time linear in its length.
        std::string rest(text.rbegin(), text.rend());
        std::string out;
        // Positions from the start of the text still to read.
        const auto at = [&](size_t reversed) { return rest.size() - 1 - reversed; };
        for (;;) {
            if (m_spent > kBudget) return out;
            const size_t lastOpen = rest.rfind('[');
            const size_t lastClose = rest.rfind(']');
            if (lastOpen == std::string::npos || lastClose == std::string::npos || at(lastClose) < at(lastOpen)) {
                out.append(rest.rbegin(), rest.rend());
                return out;
            }
            const size_t open = at(lastOpen);
            size_t close = GroupEndBackwards(rest, lastOpen);
            close = close == std::string::npos ? rest.size() - 1 : at(close);
            // The expression's key, and the text before it as it stands.
            std::string key(rest.rbegin() + long(open) + 1, rest.rbegin() + long(close));
            out.append(rest.rbegin(), rest.rbegin() + long(open));
            rest.resize(rest.size() - close - 1);
            Result r = Evaluate(key);
            m_spent += key.size() + r.text.size() + 2;
            if (r.fromTemplate)
                rest.append(r.text.rbegin(), r.text.rend());
            else
                out += r.text;
        }
    }

private:
    Result Evaluate(std::string key) const
    {
        bool capital = false;
        if (!key.empty() && key[0] >= 'A' && key[0] <= 'Z') {
            key[0] = char(key[0] - 'A' + 'a');
            capital = true;
        }
        Result r = Select(key);
        if (capital && r.capitalise && !r.text.empty() && r.text[0] >= 'a' && r.text[0] <= 'z')
            r.text[0] = char(r.text[0] - 'a' + 'A');
        return r;
    }

    const TextPlayer& Player(int i) const { return m_args.p[i]; }
    bool NumberGiven(int i) const { return m_args.n[i] != kTextIntNotGiven; }

    Result Word(const std::vector<String>& list, int index) const
    {
        if (index < 0 || size_t(index) >= list.size()) return Literal(kUnknown);
        return Literal(Str(list[size_t(index)]), true);
    }

    Result NumberWord(const std::vector<String>& list, int arg) const
    {
        if (!NumberGiven(arg)) return Literal(kUnknown);
        return Word(list, m_args.n[arg]);
    }

    Result Pronoun(const std::vector<String>& list, int arg) const
    {
        if (!Player(arg).given) return Literal(kUnknown);
        return Word(list, Player(arg).gender);
    }

    // Every expression that needs the number n…n4: forms "n", "+n", "ns", "ne", "ner".
    Result NumberForm(std::string_view key) const
    {
        int i;
        if ((i = MatchIndexed(key, "+n", "", 4)) >= 0) {
            if (!NumberGiven(i)) return Literal(kUnknown);
            int v = m_args.n[i];
            return Literal(v > 0 ? std::string(1, '+').append(std::to_string(v)) : std::to_string(v));
        }
        if ((i = MatchIndexed(key, "n", "", 4)) >= 0)
            return Literal(NumberGiven(i) ? std::to_string(m_args.n[i]) : kUnknown);
        if ((i = MatchIndexed(key, "n", "s", 4)) >= 0) {
            if (!NumberGiven(i)) return Literal(kUnknown);
            int v = m_args.n[i];
            return Literal(v == 0 || v > 1 ? "s" : "");
        }
        if ((i = MatchIndexed(key, "n", "er", 4)) >= 0) {
            if (!NumberGiven(i)) return Literal(kUnknown);
            return Literal(m_args.n[i] > 1 ? "er" : "");
        }
        if ((i = MatchIndexed(key, "n", "e", 4)) >= 0) {
            if (!NumberGiven(i)) return Literal(kUnknown);
            return Literal(m_args.n[i] > 1 ? "e" : "");
        }
        if (key == "nn" || key == "nen") {
            if (!NumberGiven(0)) return Literal(kUnknown);
            return Literal(m_args.n[0] > 1 ? std::string(key.substr(1)) : "");
        }
        return Nothing();
    }

    Result Image(std::string_view key) const
    {
        static const char* const kSuffixes[] = {")*n1", ")*n2", ")*n3", ")*n4", ")*n"};
        static const int kArgs[] = {1, 2, 3, 4, 0};
        int count = 1;
        size_t drop = 1;
        for (int k = 0; k < 5; ++k) {
            if (key.find(kSuffixes[k]) != std::string_view::npos) {
                int v = m_args.n[kArgs[k]];
                count = (v == kTextIntNotGiven || v < 0) ? 1 : v;
                drop = std::strlen(kSuffixes[k]);
                break;
            }
        }
        if (count == 0) return Literal("");
        std::string name;
        size_t open = StartsWith(key, "img(") ? 4 : StartsWith(key, "i(") ? 2 : 0;
        if (open && key.size() >= open + drop) name = std::string(key.substr(open, key.size() - open - drop));
        std::string element = "<img src='" + name + "' height='f' />";
        count = int(std::min<size_t>(size_t(count), kBudget / element.size() + 1));
        std::string out;
        out.reserve(element.size() * size_t(count));
        for (int k = 0; k < count; ++k) out += element;
        return Literal(std::move(out));
    }

    Result Joined(const std::string& content, const std::vector<std::string>& items) const
    {
        if (items.empty()) return Literal(kUnknown);
        auto pieces = ChoicePieces(content, 2);
        // Separators come from the template: their own brackets are filled first.
        // The last separator stands whenever its piece is written at all, even
        // if its own brackets then fill to nothing.
        std::string separator = Run(pieces[0]);
        std::string last = Run(pieces[1]);
        std::string out;
        for (size_t k = 0; k < items.size(); ++k) {
            if (k > 0) out += (k + 1 == items.size() && !pieces[1].empty()) ? last : separator;
            out += items[k];
            // Separators that are lists themselves double the text per level.
            if (m_spent + out.size() > kBudget) break;
        }
        return Literal(std::move(out));
    }

    Result Select(const std::string& keyText) const
    {
        std::string_view key(keyText);
        int i;
        if (StartsWith(key, "i")) return Image(key);

        if (StartsWith(key, "s") && key.size() < 3) {
            if ((i = MatchIndexed(key, "s", "", 3)) < 0) return Nothing();
            return m_args.s[i].IsEmpty() ? Literal(kUnknown) : Literal(Str(m_args.s[i]), true);
        }
        if (StartsWith(key, "sgn(")) {
            std::string name = Content(key, 4);
            double value;
            bool given;
            std::string_view nm(name);
            if ((i = MatchIndexed(nm, "n", "", 4)) >= 0) {
                value = m_args.n[i];
                given = NumberGiven(i);
            } else if ((i = MatchIndexed(nm, "f", "", 3)) >= 0) {
                value = m_args.f[i];
                given = m_args.f[i] != kTextFloatNotGiven;
            } else {
                return Nothing();
            }
            if (!given) return Literal(kUnknown);
            return Literal(value < 0 ? "-" : value > 0 ? "+" : "");
        }
        for (int k = 0; k < 4; ++k) {
            std::string open = Opening("s", k);
            if (!StartsWith(key, open)) continue;
            const String& arg = m_args.s[k];
            if (arg.IsEmpty()) return Nothing();
            const std::optional<std::string> entry = FindKeyed(Content(key, open.size()), Str(arg));
            if (!entry || entry->empty()) return Literal(kWrongKey);
            return Template(*entry, true);
        }

        if (StartsWith(key, "rnum")) {
            if (key != "rnum") return Nothing();
            return NumberWord(m_table.numberWords, 0);
        }
        if (StartsWith(key, "num")) {
            if ((i = MatchIndexed(key, "numthfrm", "", 4)) >= 0) return NumberWord(m_table.frenchMasculineOrdinals, i);
            if ((i = MatchIndexed(key, "numthfrf", "", 4)) >= 0) return NumberWord(m_table.frenchFeminineOrdinals, i);
            if ((i = MatchIndexed(key, "numth", "", 4)) >= 0) return NumberWord(m_table.ordinalWords, i);
            if ((i = MatchIndexed(key, "num", "", 4)) >= 0) return NumberWord(m_table.numberWords, i);
            return Nothing();
        }
        if (StartsWith(key, "he")) {
            if ((i = MatchIndexed(key, "he", "", 3)) >= 0) return Pronoun(m_table.subjectPronouns, i);
            return Nothing();
        }
        if (StartsWith(key, "his")) {
            if ((i = MatchIndexed(key, "his", "", 3)) >= 0) return Pronoun(m_table.possessivePronouns, i);
            return Nothing();
        }
        if (StartsWith(key, "him")) {
            if ((i = MatchIndexed(key, "him", "", 3)) >= 0) return Pronoun(m_table.objectPronouns, i);
            return Nothing();
        }

        if ((i = MatchIndexed(key, "a", "", 4)) >= 0) {
            if (!Player(i).given) return Literal(kUnknown);
            return Literal(Player(i).gender == 1 ? "a" : "");
        }
        if ((i = MatchIndexed(key, "p", "", 4)) >= 0) {
            if (!Player(i).given) return Literal(kUnknown);
            return Literal(Str(Player(i).name), true);
        }
        if ((i = MatchIndexed(key, "+f", "", 3)) >= 0) {
            float v = m_args.f[i];
            if (v == kTextFloatNotGiven) return Literal(kUnknown);
            if (v == 0.0f) return Literal(FormatFloat(0.0));
            return Literal(v > 0 ? std::string(1, '+').append(FormatFloat(v)) : FormatFloat(v));
        }
        if ((i = MatchIndexed(key, "f", "", 3)) >= 0) {
            float v = m_args.f[i];
            return Literal(v == kTextFloatNotGiven ? std::string(kUnknown) : FormatFloat(v));
        }

        for (int k = 0; k < 4; ++k) {
            std::string open = Opening("b", k);
            if (!StartsWith(key, open)) continue;
            auto pieces = ChoicePieces(Content(key, open.size()), 2);
            return Template(m_args.b[k] ? pieces[0] : pieces[1], true);
        }
        for (int k = 0; k < 5; ++k) {
            std::string open = Opening("g", k);
            if (!StartsWith(key, open)) continue;
            if (!Player(k).given) return Literal(kUnknown);
            auto pieces = ChoicePieces(Content(key, open.size()), 3);
            int g = Player(k).gender;
            if (g < 0 || size_t(g) >= pieces.size()) return Literal(kUnknown);
            return Template(pieces[size_t(g)], true);
        }
        for (int k = 0; k < 5; ++k) {
            std::string open = Opening("n", k);
            if (!StartsWith(key, open)) continue;
            if (!NumberGiven(k)) return Literal(kUnknown);
            return ChooseThreshold(Content(key, open.size()), m_args.n[k]);
        }
        if (StartsWith(key, "vecPn(")) return ChooseThreshold(Content(key, 6), int(m_args.vecP.size()));
        if (StartsWith(key, "vecSn(")) return ChooseThreshold(Content(key, 6), int(m_args.vecS.size()));
        if (StartsWith(key, "vecP(")) {
            std::vector<std::string> names;
            for (const TextPlayer& p : m_args.vecP.items) names.push_back(Str(p.name));
            return Joined(Content(key, 5), names);
        }
        if (StartsWith(key, "vecS(")) {
            std::vector<std::string> items;
            for (const String& s : m_args.vecS) items.push_back(Str(s));
            return Joined(Content(key, 5), items);
        }
        if (StartsWith(key, "vplatform(")) {
            int os = GetTextPlatformOs();
            const char* wanted = os == kOsWindows ? "win" : os == kOsMac ? "osx" : os == kOsIos ? "ios"
                               : os == kOsAndroid ? "android" : nullptr;
            if (!wanted) return Literal(kUnknown);
            const std::string content = Content(key, 10);
            std::optional<std::string> entry = FindKeyed(content, wanted);
            if (!entry && os == kOsMac) entry = FindKeyed(content, "mac");
            if (!entry) entry = FindKeyed(content, "else");
            if (!entry) return Literal(kUnknown);
            return Template(*entry);
        }
        if (StartsWith(key, "v(")) {
            int os = GetTextPlatformOs();
            auto pieces = ChoicePieces(Content(key, 2), 3);
            if (IsDesktop(os)) return Template(pieces[1]);
            if (IsMobile(os)) return Template(pieces[0]);
            return Literal(kUnknown);
        }
        return NumberForm(key);
    }

    const StringManager& m_table;
    const TextArgs& m_args;
    mutable size_t m_spent = 0;
};

}  // namespace

String StringManager::Expand(const String& text, const TextArgs& args) const
{
    std::string result = Expander(*this, args).Run(Str(text));
    String out;
    out.Assign(result.data(), int(result.size()));
    return out;
}

int GetTextPlatformOs()
{
    if (s_platformOsOverride >= 0) return s_platformOsOverride;
    return s3eDeviceGetInt(S3E_DEVICE_OS);
}

void SetTextPlatformOsOverride(int os) { s_platformOsOverride = os; }

}  // namespace Vesk
