/*
 * Turns a key and a handful of arguments into a finished sentence. Each GetString form packs its
 * arguments into one TextArgs, and the private Fill then looks up the raw text and passes both to
 * Expand. Raw texts come from LoadFile, with the parent table as a fallback. SetLanguage only
 * swaps the word lists, so a change of language also needs the matching texts to be loaded.
 * TextOrKey is the way in for callers that may have no table at all.
 */
#include "engine/core/StringManager.h"
#include "engine/core/MissingNames.h"

#include "engine/core/Config.h"
#include "engine/core/WordLists.h"

namespace Vesk {
namespace {

// Replaces the list with the first count words, so words must hold at least that many entries.
// Clearing first lets the same list be refilled on each change of language.
void Fill(std::vector<String>& list, const char* const* words, int count)
{
    list.clear();
    list.reserve(count);
    for (int i = 0; i < count; ++i) list.emplace_back(words[i]);
}

// Every convenience form below names a few arguments; each one lands in the
// next free slot of its kind, and whatever is not named stays "not given".
class TextArgsPacker {
public:
    // The counter moves on even for a player that is not given, so a null first player still
    // occupies p[0] and the second lands in p[1]. Slots are not range-checked: a form may name at
    // most five players, five numbers and four strings.
    void Add(const TextPlayer& player) { args.p[players++] = player; }
    // Shares the players counter, so genders and players fill the same p slots in the order they
    // are named. The two-argument TextPlayer constructor marks the slot as given.
    void Add(Gender gender) { args.p[players++] = TextPlayer(String(""), gender.value); }
    void Add(int number) { args.n[numbers++] = number; }
    void Add(const String& text) { args.s[strings++] = text; }
    // A list has one slot and no counter; a second list of the same kind would replace the first.
    void Add(const TextPlayerList& list) { args.vecP = list; }
    void Add(const std::vector<String>& list) { args.vecS = list; }

    // Starts with the defaults of TextArgs, which is what keeps unnamed slots "not given".
    TextArgs args;

private:
    int players = 0;
    int numbers = 0;
    int strings = 0;
};

// Overload resolution on Add picks the slot kind, and the comma fold runs left to right, so order
// matters only within a kind. For example (p, n, n1, s) fills p[0], n[0], n[1] and s[0]. There is
// no Add for float or bool: either would convert to int and land in n, so those arguments need the
// full GetString form.
template <class... Args>
TextArgs PackTextArgs(const Args&... values)
{
    TextArgsPacker packer;
    (packer.Add(values), ...);
    return packer.args;
}

}  // namespace

StringManager::StringManager() : language("EN")
{
    // The initialiser above sets only the code; this call fills the word lists, so a new table has
    // English words before anyone chooses a language.
    SetLanguage(String("EN"));
}

StringManager::~StringManager()
{
    parent.Reset();
    texts.clear();
}

void StringManager::SetLanguage(const String& code)
{
    language = code;
    const LanguageWords& words = GetLanguageWords(code.CStr());
    // The Vesk:: is needed: inside a member function plain Fill finds the private
    // StringManager::Fill, which hides the list helper of the same name.
    Vesk::Fill(subjectPronouns, words.subjectPronouns, kGenderCount);
    Vesk::Fill(objectPronouns, words.objectPronouns, kGenderCount);
    Vesk::Fill(possessivePronouns, words.possessivePronouns, kGenderCount);
    Vesk::Fill(numberWords, words.numberWords, kNumberWordCount);
    Vesk::Fill(ordinalWords, words.ordinalWords, kOrdinalCount);
    // French ordinals also vary by gender and have lists of their own. They are filled only for
    // the exact code "FR"; any other code leaves them untouched.
    if (code == "FR") {
        Vesk::Fill(frenchMasculineOrdinals, GetFrenchMasculineOrdinals(), kOrdinalCount);
        Vesk::Fill(frenchFeminineOrdinals, GetFrenchFeminineOrdinals(), kOrdinalCount);
    }
}

// Entries merge into texts: a key already present takes the new value, so files loaded later win.
// False means no tree came back; a tree that is not a mapping adds nothing yet still returns true.
bool StringManager::LoadFile(const char* path)
{
    RefPtr<Config> tree = LoadYamlFile(path);
    if (!tree) return false;
    if (tree->IsMapping()) {
        for (const auto& [key, child] : tree->GetMap()) {
            // A null or nested value is stored as an empty text. The key then exists, so Lookup
            // returns that empty text instead of asking the parent.
            texts[key] = (child && child->IsScalar()) ? child->AsString() : String("");
        }
    }
    return true;
}

// The table's own text wins over the parent's. The search goes one level up only, straight into
// the parent's map, so a grandparent is not asked and a miss is noted once.
String StringManager::Lookup(const String& key) const
{
    auto it = texts.find(key);
    if (it != texts.end()) return it->second;
    if (parent) {
        auto pit = parent->texts.find(key);
        if (pit != parent->texts.end()) return pit->second;
    }
    // A miss gives a visible sentence, not an empty text: key "menu_ok" yields "There is no string
    // with key: menu_ok".
    MissingNames::Note("string", key.CStr());
    String missing("There is no string with key: ");
    missing += key;
    return missing;
}

// All GetString forms end here. The missing-key sentence goes through Expand as well, just like a
// real text.
String StringManager::Fill(const String& key, const TextArgs& args) const
{
    return Expand(Lookup(key), args);
}

// The full form, and the only GetString that can set floats, flags, n[4] or players beyond p[1].
// Values are copied slot by slot without a check, so a caller marks an unused number with
// kTextIntNotGiven or kTextFloatNotGiven and an unused player with nullptr.
String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, TextPlayer p2, TextPlayer p3,
                                TextPlayer p4, int n, int n1, int n2, int n3, int n4, float f, float f1, float f2,
                                float f3, const String& s, const String& s1, const String& s2, const String& s3,
                                bool b, bool b1, bool b2, bool b3, const TextPlayerList& vecP,
                                const std::vector<String>& vecS) const
{
    TextArgs a;
    a.p[0] = p, a.p[1] = p1, a.p[2] = p2, a.p[3] = p3, a.p[4] = p4;
    a.n[0] = n, a.n[1] = n1, a.n[2] = n2, a.n[3] = n3, a.n[4] = n4;
    a.f[0] = f, a.f[1] = f1, a.f[2] = f2, a.f[3] = f3;
    a.s[0] = s, a.s[1] = s1, a.s[2] = s2, a.s[3] = s3;
    a.b[0] = b, a.b[1] = b1, a.b[2] = b2, a.b[3] = b3;
    a.vecP = vecP;
    a.vecS = vecS;
    return Fill(key, a);
}

// Gender is a type of its own with an explicit constructor, so a bare number is never taken for
// one: GetString(key, 1) sets n[0], while GetString(key, Gender(1)) sets p[0].
String StringManager::GetString(const String& key, Gender gender) const
{
    return Fill(key, PackTextArgs(gender));
}

String StringManager::GetString(const String& key, Gender gender, int n) const
{
    return Fill(key, PackTextArgs(gender, n));
}

String StringManager::GetString(const String& key, const String& s, Gender gender, Gender gender1) const
{
    return Fill(key, PackTextArgs(s, gender, gender1));
}

// --- convenience forms: the named arguments, everything else not given ---

String StringManager::GetString(const String& key) const
{
    // An empty pack is valid for the comma fold and gives all defaults; the text is still
    // expanded.
    return Fill(key, PackTextArgs());
}

String StringManager::GetString(const String& key, const String& s) const
{
    return Fill(key, PackTextArgs(s));
}

String StringManager::GetString(const String& key, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(s, s1));
}

String StringManager::GetString(const String& key, const String& s, const String& s1, const String& s2) const
{
    return Fill(key, PackTextArgs(s, s1, s2));
}

// Four strings use up TextArgs::s; a form with a fifth would need that array to grow first.
String StringManager::GetString(const String& key, const String& s, const String& s1, const String& s2, const String& s3) const
{
    return Fill(key, PackTextArgs(s, s1, s2, s3));
}

// The pointer is made a String before packing, so it takes the next s slot.
String StringManager::GetString(const String& key, const char* s) const
{
    return Fill(key, PackTextArgs(String(s)));
}

String StringManager::GetString(const String& key, const char* s, const char* s1) const
{
    return Fill(key, PackTextArgs(String(s), String(s1)));
}

// Gives the same arguments as the (n, s) form below: with 3 as the number, both set n[0] to 3 and
// s[0] to s.
String StringManager::GetString(const String& key, const String& s, int n) const
{
    return Fill(key, PackTextArgs(s, n));
}

String StringManager::GetString(const String& key, const String& s, const String& s1, int n) const
{
    return Fill(key, PackTextArgs(s, s1, n));
}

String StringManager::GetString(const String& key, const String& s, TextPlayer p) const
{
    return Fill(key, PackTextArgs(s, p));
}

String StringManager::GetString(const String& key, const String& s, TextPlayer p, TextPlayer p1) const
{
    return Fill(key, PackTextArgs(s, p, p1));
}

// The list goes whole into vecP; p[0] stays not given, even for a list of one player.
String StringManager::GetString(const String& key, const String& s, const TextPlayerList& vecP) const
{
    return Fill(key, PackTextArgs(s, vecP));
}

String StringManager::GetString(const String& key, const TextPlayerList& vecP) const
{
    return Fill(key, PackTextArgs(vecP));
}

String StringManager::GetString(const String& key, const std::vector<String>& vecS) const
{
    return Fill(key, PackTextArgs(vecS));
}

// The value -32100 cannot be told from an argument that was left out, because it is the marker
// itself.
String StringManager::GetString(const String& key, int n) const
{
    return Fill(key, PackTextArgs(n));
}

String StringManager::GetString(const String& key, int n, const String& s) const
{
    return Fill(key, PackTextArgs(n, s));
}

String StringManager::GetString(const String& key, int n, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(n, s, s1));
}

String StringManager::GetString(const String& key, int n, const String& s, const String& s1, const String& s2) const
{
    return Fill(key, PackTextArgs(n, s, s1, s2));
}

String StringManager::GetString(const String& key, int n, const String& s, const String& s1, const String& s2, const String& s3) const
{
    return Fill(key, PackTextArgs(n, s, s1, s2, s3));
}

String StringManager::GetString(const String& key, int n, int n1) const
{
    return Fill(key, PackTextArgs(n, n1));
}

String StringManager::GetString(const String& key, int n, int n1, const String& s) const
{
    return Fill(key, PackTextArgs(n, n1, s));
}

String StringManager::GetString(const String& key, int n, int n1, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(n, n1, s, s1));
}

String StringManager::GetString(const String& key, int n, int n1, const String& s, const String& s1, const String& s2) const
{
    return Fill(key, PackTextArgs(n, n1, s, s1, s2));
}

String StringManager::GetString(const String& key, int n, int n1, const TextPlayerList& vecP) const
{
    return Fill(key, PackTextArgs(n, n1, vecP));
}

String StringManager::GetString(const String& key, int n, int n1, int n2) const
{
    return Fill(key, PackTextArgs(n, n1, n2));
}

String StringManager::GetString(const String& key, int n, int n1, int n2, int n3) const
{
    return Fill(key, PackTextArgs(n, n1, n2, n3));
}

String StringManager::GetString(const String& key, TextPlayer p) const
{
    return Fill(key, PackTextArgs(p));
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s) const
{
    return Fill(key, PackTextArgs(p, s));
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(p, s, s1));
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const String& s1, const String& s2) const
{
    return Fill(key, PackTextArgs(p, s, s1, s2));
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const String& s1, const String& s2, const String& s3) const
{
    return Fill(key, PackTextArgs(p, s, s1, s2, s3));
}

// Here p[0] and vecP are set separately; the single player is not added to the list.
String StringManager::GetString(const String& key, TextPlayer p, const String& s, const TextPlayerList& vecP) const
{
    return Fill(key, PackTextArgs(p, s, vecP));
}

String StringManager::GetString(const String& key, TextPlayer p, const TextPlayerList& vecP) const
{
    return Fill(key, PackTextArgs(p, vecP));
}

String StringManager::GetString(const String& key, TextPlayer p, const std::vector<String>& vecS) const
{
    return Fill(key, PackTextArgs(p, vecS));
}

String StringManager::GetString(const String& key, TextPlayer p, int n) const
{
    return Fill(key, PackTextArgs(p, n));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const String& s) const
{
    return Fill(key, PackTextArgs(p, n, s));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(p, n, s, s1));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const String& s, const String& s1, const String& s2) const
{
    return Fill(key, PackTextArgs(p, n, s, s1, s2));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const std::vector<String>& vecS) const
{
    return Fill(key, PackTextArgs(p, n, vecS));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1) const
{
    return Fill(key, PackTextArgs(p, n, n1));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, const String& s) const
{
    return Fill(key, PackTextArgs(p, n, n1, s));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(p, n, n1, s, s1));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, int n2) const
{
    return Fill(key, PackTextArgs(p, n, n1, n2));
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, int n2, const String& s) const
{
    return Fill(key, PackTextArgs(p, n, n1, n2, s));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1) const
{
    return Fill(key, PackTextArgs(p, p1));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, const String& s) const
{
    return Fill(key, PackTextArgs(p, p1, s));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, const String& s, const String& s1) const
{
    return Fill(key, PackTextArgs(p, p1, s, s1));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n) const
{
    return Fill(key, PackTextArgs(p, p1, n));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, const String& s) const
{
    return Fill(key, PackTextArgs(p, p1, n, s));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, const std::vector<String>& vecS) const
{
    return Fill(key, PackTextArgs(p, p1, n, vecS));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1) const
{
    return Fill(key, PackTextArgs(p, p1, n, n1));
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1, const String& s) const
{
    return Fill(key, PackTextArgs(p, p1, n, n1, s));
}

// Four numbers are the most a convenience form names, reaching n[3].
String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1, int n2, int n3) const
{
    return Fill(key, PackTextArgs(p, p1, n, n1, n2, n3));
}

// A null key gives an unset String and notes nothing. Otherwise the key must be in this table's
// own texts: one held only by the parent comes back as the key, although Lookup would have found
// it.
String TextOrKey(const StringManager* table, const char* key, const TextArgs& args)
{
    if (!key) return String();
    // Checked before Lookup, which would answer a miss with its sentence instead of the bare key.
    // The key is returned without being expanded.
    if (!table || table->texts.count(String(key)) == 0) {
        MissingNames::Note("string", key);
        return String(key);
    }
    return table->Expand(table->Lookup(String(key)), args);
}

}  // namespace Vesk
