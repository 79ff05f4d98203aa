#include "engine/core/StringManager.h"

#include "engine/core/Config.h"
#include "engine/core/WordLists.h"

namespace Vesk {
namespace {

void Fill(std::vector<String>& list, const char* const* words, int count)
{
    list.clear();
    list.reserve(count);
    for (int i = 0; i < count; ++i) list.emplace_back(words[i]);
}

}  // namespace

StringManager::StringManager() : language("EN")
{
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
    Vesk::Fill(subjectPronouns, words.subjectPronouns, kGenderCount);
    Vesk::Fill(objectPronouns, words.objectPronouns, kGenderCount);
    Vesk::Fill(possessivePronouns, words.possessivePronouns, kGenderCount);
    Vesk::Fill(numberWords, words.numberWords, kNumberWordCount);
    Vesk::Fill(ordinalWords, words.ordinalWords, kOrdinalCount);
    if (code == "FR") {
        Vesk::Fill(frenchMasculineOrdinals, GetFrenchMasculineOrdinals(), kOrdinalCount);
        Vesk::Fill(frenchFeminineOrdinals, GetFrenchFeminineOrdinals(), kOrdinalCount);
    }
}

bool StringManager::LoadFile(const char* path)
{
    RefPtr<Config> tree = LoadYamlFile(path);
    if (!tree) return false;
    if (tree->IsMapping()) {
        for (const auto& [key, child] : tree->GetMap()) {
            texts[key] = (child && child->IsScalar()) ? child->AsString() : String("");
        }
    }
    return true;
}

String StringManager::Lookup(const String& key) const
{
    auto it = texts.find(key);
    if (it != texts.end()) return it->second;
    if (parent) {
        auto pit = parent->texts.find(key);
        if (pit != parent->texts.end()) return pit->second;
    }
    String missing("There is no string with key: ");
    missing += key;
    return missing;
}

String StringManager::Fill(const String& key, const TextArgs& args) const
{
    return Expand(Lookup(key), args);
}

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

String StringManager::GetString(const String& key, Gender gender) const
{
    TextArgs a;
    a.p[0] = TextPlayer(String(""), gender.value);
    return Fill(key, a);
}

String StringManager::GetString(const String& key, Gender gender, int n) const
{
    TextArgs a;
    a.p[0] = TextPlayer(String(""), gender.value);
    a.n[0] = n;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, Gender gender, Gender gender1) const
{
    TextArgs a;
    a.s[0] = s;
    a.p[0] = TextPlayer(String(""), gender.value);
    a.p[1] = TextPlayer(String(""), gender1.value);
    return Fill(key, a);
}

// --- convenience forms: the named arguments, everything else not given ---

String StringManager::GetString(const String& key) const
{
    TextArgs a;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s) const
{
    TextArgs a;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, const String& s1) const
{
    TextArgs a;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, const String& s1, const String& s2) const
{
    TextArgs a;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, const String& s1, const String& s2, const String& s3) const
{
    TextArgs a;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    a.s[3] = s3;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const char* s) const
{
    TextArgs a;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const char* s, const char* s1) const
{
    TextArgs a;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, int n) const
{
    TextArgs a;
    a.s[0] = s;
    a.n[0] = n;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, const String& s1, int n) const
{
    TextArgs a;
    a.s[0] = s;
    a.s[1] = s1;
    a.n[0] = n;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, TextPlayer p) const
{
    TextArgs a;
    a.s[0] = s;
    a.p[0] = p;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, TextPlayer p, TextPlayer p1) const
{
    TextArgs a;
    a.s[0] = s;
    a.p[0] = p;
    a.p[1] = p1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const String& s, const TextPlayerList& vecP) const
{
    TextArgs a;
    a.s[0] = s;
    a.vecP = vecP;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const TextPlayerList& vecP) const
{
    TextArgs a;
    a.vecP = vecP;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, const std::vector<String>& vecS) const
{
    TextArgs a;
    a.vecS = vecS;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n) const
{
    TextArgs a;
    a.n[0] = n;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, const String& s) const
{
    TextArgs a;
    a.n[0] = n;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, const String& s, const String& s1) const
{
    TextArgs a;
    a.n[0] = n;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, const String& s, const String& s1, const String& s2) const
{
    TextArgs a;
    a.n[0] = n;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, const String& s, const String& s1, const String& s2, const String& s3) const
{
    TextArgs a;
    a.n[0] = n;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    a.s[3] = s3;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1, const String& s) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1, const String& s, const String& s1) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1, const String& s, const String& s1, const String& s2) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1, const TextPlayerList& vecP) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    a.vecP = vecP;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1, int n2) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    a.n[2] = n2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, int n, int n1, int n2, int n3) const
{
    TextArgs a;
    a.n[0] = n;
    a.n[1] = n1;
    a.n[2] = n2;
    a.n[3] = n3;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p) const
{
    TextArgs a;
    a.p[0] = p;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const String& s1) const
{
    TextArgs a;
    a.p[0] = p;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const String& s1, const String& s2) const
{
    TextArgs a;
    a.p[0] = p;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const String& s1, const String& s2, const String& s3) const
{
    TextArgs a;
    a.p[0] = p;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    a.s[3] = s3;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const String& s, const TextPlayerList& vecP) const
{
    TextArgs a;
    a.p[0] = p;
    a.s[0] = s;
    a.vecP = vecP;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const TextPlayerList& vecP) const
{
    TextArgs a;
    a.p[0] = p;
    a.vecP = vecP;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, const std::vector<String>& vecS) const
{
    TextArgs a;
    a.p[0] = p;
    a.vecS = vecS;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const String& s, const String& s1) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const String& s, const String& s1, const String& s2) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.s[0] = s;
    a.s[1] = s1;
    a.s[2] = s2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, const std::vector<String>& vecS) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.vecS = vecS;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.n[1] = n1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.n[1] = n1;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, const String& s, const String& s1) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.n[1] = n1;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, int n2) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.n[1] = n1;
    a.n[2] = n2;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, int n, int n1, int n2, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.n[0] = n;
    a.n[1] = n1;
    a.n[2] = n2;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, const String& s, const String& s1) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.s[0] = s;
    a.s[1] = s1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.n[0] = n;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.n[0] = n;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, const std::vector<String>& vecS) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.n[0] = n;
    a.vecS = vecS;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.n[0] = n;
    a.n[1] = n1;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1, const String& s) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.n[0] = n;
    a.n[1] = n1;
    a.s[0] = s;
    return Fill(key, a);
}

String StringManager::GetString(const String& key, TextPlayer p, TextPlayer p1, int n, int n1, int n2, int n3) const
{
    TextArgs a;
    a.p[0] = p;
    a.p[1] = p1;
    a.n[0] = n;
    a.n[1] = n1;
    a.n[2] = n2;
    a.n[3] = n3;
    return Fill(key, a);
}

}  // namespace Vesk
