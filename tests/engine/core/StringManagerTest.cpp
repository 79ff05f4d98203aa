#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StringManager.h"
#include "platform/s3eFile.h"
#include "platform/s3eModules.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FileDrives.h"

using Vesk::Gender;
using Vesk::RefPtr;
using Vesk::String;
using Vesk::StringManager;

namespace {

// Stands in for the session's player: a name and a gender.
struct FakePlayer {
    String name;
    // Index into the word lists: 0 is the masculine and 1 the feminine, as in Gender(1) giving
    // "She" below.
    int gender;
    String GetName() { return name; }
    int GetGender() const { return gender; }
};

class StringTableFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module has to be running before the drive is mapped, because the mapping is meant
        // for this test's own file module.
        civtest::BeginOwnFileModule();
        s3eFileSetDrivePath("rom://", dir.Path().c_str());
    }
    void TearDown() override { civtest::EndOwnFileModule(); }
    std::string Write(const std::string& name, const std::string& yaml)
    {
        civtest::WriteFile(dir / name, yaml);
        return "rom://" + name;
    }
    civtest::TempDir dir;
};

std::string S(const String& s) { return s.CStr(); }

TEST_F(StringTableFiles, LoadsKeysAndLaterFilesOverride)
{
    RefPtr<StringManager> table = new StringManager;
    ASSERT_TRUE(table->LoadFile(Write("a_EN.yaml", "hello: Hello [p]\nsame: first\nnested:\n  x: 1\n").c_str()));
    // The value needs its quotes: a colon followed by a space would otherwise start a nested
    // mapping in YAML.
    ASSERT_TRUE(table->LoadFile(Write("b_EN.yaml", "same: second\nother: \"quoted: [n]\"\n").c_str()));
    EXPECT_EQ(S(table->Lookup("hello")), "Hello [p]");
    EXPECT_EQ(S(table->Lookup("same")), "second");
    EXPECT_EQ(S(table->Lookup("other")), "quoted: [n]");
    EXPECT_EQ(S(table->Lookup("nested")), "");  // a mapping as value gives the empty text
    // Keys are matched with their case, so "Hello" does not find "hello".
    EXPECT_EQ(S(table->Lookup("Hello")), "There is no string with key: Hello");
}

TEST_F(StringTableFiles, ScalarsKeepTheirTextAsWritten)
{
    RefPtr<StringManager> table = new StringManager;
    // Values that a YAML reader could turn into a float, a boolean, an octal number or an integer
    // beyond 32 bits. The table must keep the characters, since 1.50 would otherwise come back as
    // 1.5 and 007 as 7.
    ASSERT_TRUE(table->LoadFile(Write("s_EN.yaml", "num: 1.50\nflag: yes\nzero: 007\nbig: 12345678901234\n").c_str()));
    EXPECT_EQ(S(table->Lookup("num")), "1.50");
    EXPECT_EQ(S(table->Lookup("flag")), "yes");
    EXPECT_EQ(S(table->Lookup("zero")), "007");
    EXPECT_EQ(S(table->Lookup("big")), "12345678901234");
}

TEST_F(StringTableFiles, UnreadableOrOddFilesLeaveTheTable)
{
    RefPtr<StringManager> table = new StringManager;
    table->LoadFile(Write("a_EN.yaml", "k: v\n").c_str());
    EXPECT_FALSE(table->LoadFile("rom://missing_EN.yaml"));
    // A list at the top level is valid YAML, so the load succeeds, but it has no keys and adds
    // nothing.
    EXPECT_TRUE(table->LoadFile(Write("seq_EN.yaml", "- a\n- b\n").c_str()));
    // The open bracket is a syntax error; the "k" in this file must not replace the one loaded
    // before.
    EXPECT_FALSE(table->LoadFile(Write("bad_EN.yaml", "k: [unclosed\n").c_str()));
    EXPECT_EQ(table->texts.size(), 1u);
    EXPECT_EQ(S(table->Lookup("k")), "v");
}

TEST(StringManager, MissingKeysShowTheKey)
{
    RefPtr<StringManager> table = new StringManager;
    EXPECT_EQ(S(table->GetString("no_such_key")), "There is no string with key: no_such_key");
    // The missing-key text is expanded like any other text.
    EXPECT_EQ(S(table->GetString("count [n]", 4)), "There is no string with key: count 4");
}

TEST(StringManager, ParentAnswersOnlyItsOwnTexts)
{
    RefPtr<StringManager> grand = new StringManager;
    grand->texts[String("deep")] = String("from grandparent");
    RefPtr<StringManager> parent = new StringManager;
    parent->texts[String("shared")] = String("from parent");
    parent->SetParent(grand);
    RefPtr<StringManager> child = new StringManager;
    child->texts[String("shared")] = String("from child");
    child->SetParent(parent);
    EXPECT_EQ(S(child->Lookup("shared")), "from child");
    // With its own entry gone, the child has to ask its parent for "shared".
    child->texts.clear();
    EXPECT_EQ(S(child->Lookup("shared")), "from parent");
    // The search goes one level up and stops: "deep" exists in the grandparent, yet the child
    // reports it missing.
    EXPECT_EQ(S(child->Lookup("deep")), "There is no string with key: deep");
}

TEST(StringManager, LanguagesChooseTheirWordLists)
{
    RefPtr<StringManager> table = new StringManager;
    EXPECT_EQ(S(table->language), "EN");
    EXPECT_EQ(S(table->numberWords[3]), "three");
    EXPECT_TRUE(table->frenchMasculineOrdinals.empty());
    table->SetLanguage("FR");
    EXPECT_EQ(S(table->subjectPronouns[1]), "elle");
    EXPECT_EQ(table->frenchMasculineOrdinals.size(), 31u);
    EXPECT_EQ(table->frenchFeminineOrdinals.size(), 31u);
    // Codes are compared with their case: "FR" above chose the French lists, while "fr" gets the
    // English ones. A fresh table for each code keeps one choice from showing in the next.
    for (const char* code : {"EN", "CS", "de", "fr"}) {
        RefPtr<StringManager> other = new StringManager;
        other->SetLanguage(code);
        EXPECT_EQ(S(other->numberWords[20]), "twenty") << code;
        EXPECT_TRUE(other->frenchFeminineOrdinals.empty()) << code;
    }
}

TEST(StringManager, GetStringFormsPassTheirArguments)
{
    RefPtr<StringManager> table = new StringManager;
    auto set = [&](const char* key, const char* text) { table->texts[String(key)] = String(text); };
    set("s", "[s]/[s1]/[s2]/[s3]");  // "???" stands for each missing text
    set("mix", "[p]:[p1]:[n]:[n1]:[s]");
    set("list", "[vecP(, | and )]");
    set("texts", "[vecS(+)]");
    set("gender", "[He] [g(m|f|n)] [a] [p]|");
    set("two", "[s]: [he] and [he1]");
    FakePlayer ann{String("Ann"), 1}, bob{String("Bob"), 0};

    EXPECT_EQ(S(table->GetString("s", "a")), "a/???" "/???" "/???");
    EXPECT_EQ(S(table->GetString("s", "a", "b")), "a/b/???" "/???");
    EXPECT_EQ(S(table->GetString("s", String("a"), String("b"), String("c"), String("d"))), "a/b/c/d");
    EXPECT_EQ(S(table->GetString("mix", &ann, &bob, 3, 4, String("x"))), "Ann:Bob:3:4:x");
    // Arguments fill the tokens by type, not by place: the one player goes to [p] and the one
    // number to [n], which leaves [p1] and [n1] without a value.
    EXPECT_EQ(S(table->GetString("mix", &ann, 3, String("x"))), "Ann:???:3:???:x");
    EXPECT_EQ(S(table->GetString("mix", 3, 4)), "???:???:3:4:???");
    // A null player counts as no player at all.
    EXPECT_EQ(S(table->GetString("mix", static_cast<FakePlayer*>(nullptr))), "???:???:???:???:???");
    std::vector<FakePlayer*> players{&ann, &bob};
    // The token holds two separators, one between names and one before the last; with two names
    // only the last is used.
    EXPECT_EQ(S(table->GetString("list", players)), "Ann and Bob");
    EXPECT_EQ(S(table->GetString("texts", std::vector<String>{String("x"), String("y")})), "x+y");
    EXPECT_EQ(S(table->GetString("gender", Gender(1))), "She f a |");
    EXPECT_EQ(S(table->GetString("gender", Gender(0), 2)), "He m  |");
    // The plain token takes the first gender and the one numbered 1 takes the second.
    EXPECT_EQ(S(table->GetString("two", String("Pair"), Gender(1), Gender(0))), "Pair: she and he");
}

}  // namespace
