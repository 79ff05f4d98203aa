/*
 * Holds the word tables as constant data and picks one by language code. The position in an array
 * is the number or gender meant, so ordinalWords[3] is "third" in English and "dritte" in German,
 * and slot 0 has the wording for none. French has two further ordinal lists by gender, built from
 * the same macros as its general one. The tables have static storage, so the references and
 * pointers handed out stay valid for the whole run and must not be freed.
 */
#include "engine/core/WordLists.h"

#include <cstring>

namespace Vesk {
namespace {

// The initialisers follow the member order of LanguageWords. Leaving out a word still compiles,
// but it moves the later words of that array down by one and leaves a null pointer in the last
// slot; one word too many does not compile.
const LanguageWords kEnglish = {
    {"he", "she", "it"},
    {"him", "her", "it"},
    {"his", "her", "its"},
    {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
     "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
     "nineteen", "twenty"},
    {"none", "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth",
     "tenth", "eleventh", "twelfth", "thirteenth", "fourteenth", "fifteenth", "sixteenth",
     "seventeenth", "eighteenth", "nineteenth", "twentieth", "twenty-first", "twenty-second",
     "twenty-third", "twenty-fourth", "twenty-fifth", "twenty-sixth", "twenty-seventh",
     "twenty-eighth", "twenty-ninth", "thirtieth"},
};

// Zero reads "keine" as English reads "no" ("keine Karten"); the ordinals
// carry no stray blanks.
const LanguageWords kGerman = {
    {"er", "sie", "es"},
    {"ihn", "ihr", "es"},
    {"sein", "ihr", "ihre"},
    {"keine", "eins", "zwei", "drei", "vier", "fünf", "sechs", "sieben", "acht", "neun", "zehn",
     "elf", "zwölf", "dreizehn", "vierzehn", "fünfzehn", "sechzehn", "siebzehn", "achtzehn",
     "neunzehn", "zwanzig"},
    {"keine", "erste", "zweite", "dritte", "vierte", "fünfte", "sechste", "siebte", "achte",
     "neunte", "zehnte", "elfte", "zwölfte", "dreizehnte", "vierzehnte", "fünfzehnte",
     "sechzehnte", "siebzehnte", "achtzehnte", "neunzehnte", "zwanzigste", "einundzwanzigste",
     "zweiundzwanzigste", "dreiundzwanzigste", "vierundzwanzigste", "fünfundzwanzigste",
     "sechsundzwanzigste", "siebenundzwanzigste", "achtundzwanzigste", "neunundzwanzigste",
     "dreißigste"},
};

// These 19 entries read the same in the three French lists. With the two words before them, number
// 21 and the nine entries of the next macro they make the 31 of kOrdinalCount.
#define FRENCH_ORDINALS_2_TO_20                                                                    \
    "deuxième", "troisième", "quatrième", "cinquième", "sixième", "septième", "huitième",          \
        "neuvième", "dixième", "onzième", "douzième", "treizième", "quatorzième", "quinzième",     \
        "seizième", "dix-septième", "dix-huitième", "dix-neuvième", "vingtième"
// Number 21 stays outside both macros because kFrench writes it with blanks and the gendered lists
// with hyphens.
#define FRENCH_ORDINALS_22_TO_30                                                                   \
    "vingt-deuxième", "vingt-troisième", "vingt-quatrième", "vingt-cinquième", "vingt-sixième",    \
        "vingt-septième", "vingt-huitième", "vingt-neuvième", "trentième"

// The feminine possessive is "sa".
const LanguageWords kFrench = {
    {"il", "elle", "ça"},
    {"lui", "elle", "ce"},
    {"son", "sa", "son"},
    {"non", "un", "deux", "trois", "quatre", "cinq", "six", "sept", "huit", "neuf", "dix", "onze",
     "douze", "treize", "quatorze", "quinze", "seize", "dix-sept", "dix-huit", "dix-neuf",
     "vingt"},
    {"aucun", "premier", FRENCH_ORDINALS_2_TO_20, "vingt et unième", FRENCH_ORDINALS_22_TO_30},
};

const char* const kFrenchMasculine[kOrdinalCount] = {
    "aucun", "premier", FRENCH_ORDINALS_2_TO_20, "vingt-et-unième", FRENCH_ORDINALS_22_TO_30};
// Differs from the masculine list only in entries 0 and 1.
const char* const kFrenchFeminine[kOrdinalCount] = {
    "aucune", "première", FRENCH_ORDINALS_2_TO_20, "vingt-et-unième", FRENCH_ORDINALS_22_TO_30};

// Thirty is "第三十".
const LanguageWords kChinese = {
    {"他", "她", "它"},
    {"他", "她", "它"},
    {"他的", "她的", "它的"},
    {"没有", "一个", "二个", "三个", "四个", "五个", "六", "七", "八", "九", "十", "十一", "十二",
     "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十"},
    {"没有", "第一个", "第二个", "第三个", "第四个", "第五个", "第六", "第七", "第八", "第九",
     "第十", "第十一", "第十二", "第十三", "第十四", "第十五", "第十六", "第十七", "第十八",
     "第十九", "第二十", "第二十一", "第二十二", "第二十三", "第二十四", "第二十五", "第二十六",
     "第二十七", "第二十八", "第二十九", "第三十"},
};

}  // namespace

const LanguageWords& GetLanguageWords(const char* code)
{
    // A null code skips the comparisons, since strcmp must not get one, and ends at English, as
    // does a lower-case "de".
    if (code) {
        if (std::strcmp(code, "DE") == 0) return kGerman;
        if (std::strcmp(code, "FR") == 0) return kFrench;
        if (std::strcmp(code, "ZH") == 0) return kChinese;
    }
    return kEnglish;
}

// The pointer carries no length, so the caller must keep the index within 0 to 30.
const char* const* GetFrenchMasculineOrdinals() { return kFrenchMasculine; }
const char* const* GetFrenchFeminineOrdinals() { return kFrenchFeminine; }

}  // namespace Vesk
