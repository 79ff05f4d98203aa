#pragma once
// A localised string table: the texts of one table in one language, with the
// language's word lists that its bracket expressions draw on. Texts are
// fetched by key; GetString fills the brackets from the caller's arguments.
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

// Marks a number argument that the caller did not give.
constexpr int kTextIntNotGiven = -32100;
constexpr float kTextFloatNotGiven = -32100.0f;

// A player as a text argument: its name and gender. Built from any player
// object with GetName and GetGender, or from null (not given).
struct TextPlayer {
    bool given = false;
    String name;
    int gender = 0;

    TextPlayer() = default;
    TextPlayer(std::nullptr_t) {}
    TextPlayer(const String& playerName, int playerGender) : given(true), name(playerName), gender(playerGender) {}
    template <class P>
        requires requires(P* p) {
            { p->GetName() } -> std::convertible_to<String>;
            { p->GetGender() } -> std::convertible_to<int>;
        }
    TextPlayer(P* player)
    {
        if (player) {
            given = true;
            name = player->GetName();
            gender = player->GetGender();
        }
    }
    template <class P>
        requires std::constructible_from<TextPlayer, P*>
    TextPlayer(const RefPtr<P>& player) : TextPlayer(player.Get())
    {
    }
};

// A list of players as a text argument; built from any list of players.
struct TextPlayerList {
    std::vector<TextPlayer> items;

    TextPlayerList() = default;
    TextPlayerList(std::initializer_list<TextPlayer> list) : items(list) {}
    template <class Range>
        requires requires(const Range& r) {
            r.begin();
            r.end();
            requires std::constructible_from<TextPlayer, decltype(*r.begin())>;
        }
    TextPlayerList(const Range& range)
    {
        for (const auto& player : range) items.emplace_back(player);
    }
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
};

// A gender given as a number (0 male, 1 female, 2 neuter) in place of a player.
struct Gender {
    explicit Gender(int v) : value(v) {}
    int value;
};

// Every argument of a text; what is not set stays "not given".
struct TextArgs {
    TextPlayer p[5];
    int n[5] = {kTextIntNotGiven, kTextIntNotGiven, kTextIntNotGiven, kTextIntNotGiven, kTextIntNotGiven};
    float f[4] = {kTextFloatNotGiven, kTextFloatNotGiven, kTextFloatNotGiven, kTextFloatNotGiven};
    String s[4];
    bool b[4] = {false, false, false, false};
    TextPlayerList vecP;
    std::vector<String> vecS;
};

class StringManager : public RefCount {
public:
    StringManager();
    virtual ~StringManager();

    // Stores the code and rebuilds the word lists; the texts stay.
    void SetLanguage(const String& code);
    // Adds the entries of one YAML table file; false when nothing could be read.
    bool LoadFile(const char* path);
    // The raw text of a key, or the missing-key text.
    String Lookup(const String& key) const;
    // Fills every bracket expression of text from the arguments.
    String Expand(const String& text, const TextArgs& args) const;

    void SetParent(StringManager* table) { parent = table; }
    StringManager* GetParent() const { return parent.Get(); }
    const String& GetLanguage() const { return language; }

    // --- GetString: the text of a key, expanded -------------------------------
    String GetString(const String& key, TextPlayer p, TextPlayer p1, TextPlayer p2, TextPlayer p3, TextPlayer p4,
                     int n, int n1, int n2, int n3, int n4, float f, float f1, float f2, float f3,
                     const String& s, const String& s1, const String& s2, const String& s3,
                     bool b, bool b1, bool b2, bool b3,
                     const TextPlayerList& vecP, const std::vector<String>& vecS) const;

    String GetString(const String& key) const;
    String GetString(const String& key, const String& s) const;
    String GetString(const String& key, const String& s, const String& s1) const;
    String GetString(const String& key, const String& s, const String& s1, const String& s2) const;
    String GetString(const String& key, const String& s, const String& s1, const String& s2, const String& s3) const;
    String GetString(const String& key, const char* s) const;
    String GetString(const String& key, const char* s, const char* s1) const;
    String GetString(const String& key, const String& s, int n) const;
    String GetString(const String& key, const String& s, const String& s1, int n) const;
    String GetString(const String& key, const String& s, TextPlayer p) const;
    String GetString(const String& key, const String& s, TextPlayer p, TextPlayer p1) const;
    String GetString(const String& key, const String& s, const TextPlayerList& vecP) const;
    String GetString(const String& key, const TextPlayerList& vecP) const;
    String GetString(const String& key, const std::vector<String>& vecS) const;
    String GetString(const String& key, int n) const;
    String GetString(const String& key, int n, const String& s) const;
    String GetString(const String& key, int n, const String& s, const String& s1) const;
    String GetString(const String& key, int n, const String& s, const String& s1, const String& s2) const;
    String GetString(const String& key, int n, const String& s, const String& s1, const String& s2, const String& s3) const;
    String GetString(const String& key, int n, int n1) const;
    String GetString(const String& key, int n, int n1, const String& s) const;
    String GetString(const String& key, int n, int n1, const String& s, const String& s1) const;
    String GetString(const String& key, int n, int n1, const String& s, const String& s1, const String& s2) const;
    String GetString(const String& key, int n, int n1, const TextPlayerList& vecP) const;
    String GetString(const String& key, int n, int n1, int n2) const;
    String GetString(const String& key, int n, int n1, int n2, int n3) const;
    String GetString(const String& key, TextPlayer p) const;
    String GetString(const String& key, TextPlayer p, const String& s) const;
    String GetString(const String& key, TextPlayer p, const String& s, const String& s1) const;
    String GetString(const String& key, TextPlayer p, const String& s, const String& s1, const String& s2) const;
    String GetString(const String& key, TextPlayer p, const String& s, const String& s1, const String& s2, const String& s3) const;
    String GetString(const String& key, TextPlayer p, const String& s, const TextPlayerList& vecP) const;
    String GetString(const String& key, TextPlayer p, const TextPlayerList& vecP) const;
    String GetString(const String& key, TextPlayer p, const std::vector<String>& vecS) const;
    String GetString(const String& key, TextPlayer p, int n) const;
    String GetString(const String& key, TextPlayer p, int n, const String& s) const;
    String GetString(const String& key, TextPlayer p, int n, const String& s, const String& s1) const;
    String GetString(const String& key, TextPlayer p, int n, const String& s, const String& s1, const String& s2) const;
    String GetString(const String& key, TextPlayer p, int n, const std::vector<String>& vecS) const;
    String GetString(const String& key, TextPlayer p, int n, int n1) const;
    String GetString(const String& key, TextPlayer p, int n, int n1, const String& s) const;
    String GetString(const String& key, TextPlayer p, int n, int n1, const String& s, const String& s1) const;
    String GetString(const String& key, TextPlayer p, int n, int n1, int n2) const;
    String GetString(const String& key, TextPlayer p, int n, int n1, int n2, const String& s) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, const String& s) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, const String& s, const String& s1) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, int n) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, int n, const String& s) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, int n, const std::vector<String>& vecS) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1, const String& s) const;
    String GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1, int n2, int n3) const;

    // Gender forms: a nameless player of each given gender stands in for p (and p1).
    String GetString(const String& key, Gender gender) const;
    String GetString(const String& key, Gender gender, int n) const;
    String GetString(const String& key, const String& s, Gender gender, Gender gender1) const;

    // --- fields ---------------------------------------------------------------
    String language;
    std::vector<String> subjectPronouns;
    std::vector<String> objectPronouns;
    std::vector<String> possessivePronouns;
    std::vector<String> numberWords;
    std::vector<String> ordinalWords;
    std::vector<String> frenchMasculineOrdinals;
    std::vector<String> frenchFeminineOrdinals;
    std::map<String, String> texts;
    RefPtr<StringManager> parent;

private:
    String Fill(const String& key, const TextArgs& args) const;
};

// The operating-system number the platform brackets ("v(", "vplatform(")
// decide by; answers the device's unless a test has fixed one (-1 clears it).
int GetTextPlatformOs();
void SetTextPlatformOsOverride(int os);

// The filled text of a key in a table, or the key itself, noted as missing,
// when there is no table or no such key: a screen shows the key rather than
// a sentence about it.
String TextOrKey(const StringManager* table, const char* key, const TextArgs& args = TextArgs());

}  // namespace Vesk
