#pragma once
// Built-in word lists per language: pronouns by gender, number words 0..20 and
// ordinals 0..30. They feed the pronoun, number-word and ordinal brackets of
// the localised texts; they are not read from the language files.
namespace Vesk {

constexpr int kGenderCount = 3;      // 0 male, 1 female, 2 neuter
constexpr int kNumberWordCount = 21; // 0..20
constexpr int kOrdinalCount = 31;    // 0 ("none") ..30

struct LanguageWords {
    const char* subjectPronouns[kGenderCount];
    const char* objectPronouns[kGenderCount];
    const char* possessivePronouns[kGenderCount];
    const char* numberWords[kNumberWordCount];
    const char* ordinalWords[kOrdinalCount];
};

// The lists of a language code: "DE", "FR" and "ZH" by exact (case-sensitive)
// match, English for every other code.
const LanguageWords& GetLanguageWords(const char* code);

// The gendered French ordinal lists (31 entries each), used only for "FR".
const char* const* GetFrenchMasculineOrdinals();
const char* const* GetFrenchFeminineOrdinals();

}  // namespace Vesk
