/*
 * Checks how an online account is read and written in its two forms, the public profile and the
 * stored form, and how it reports changes. Accounts are filled from parsed YAML or by setters,
 * written to a configuration tree and often read into a second account for comparison. The public
 * form turns words for colour, gender and online state into numbers and back. Change notices
 * depend on both a listener and the notifyChanges flag.
 */
#include "engine/net/OnlineAccount.h"

#include <gtest/gtest.h>

namespace Vesk {
namespace {

// A suffix is split off only if it ends with a dot, names a known server and leaves some login in
// front. Just the last part counts, so "a.b.dev." gives "a.b" and "dev". Otherwise the text stays
// whole, final dot included, and the server is empty.
TEST(OnlineAccountTest, LoginSplitsAServerSuffix)
{
    struct Case {
        const char* text;
        const char* login;
        const char* server;
    };
    const Case cases[] = {
        {"player.test.", "player", "test"},
        {"player.production.", "player", "production"},
        {"a.b.dev.", "a.b", "dev"},
        {"player.test", "player.test", ""},
        {"player.staging.", "player.staging.", ""},
        {".test.", ".test.", ""},
    };
    for (const Case& c : cases) {
        OnlineAccount account;
        account.SetLogin(c.text);
        EXPECT_STREQ(account.login.CStr(), c.login) << c.text;
        EXPECT_STREQ(account.server.CStr(), c.server) << c.text;
    }
}

TEST(OnlineAccountTest, PublicFormReadsEitherSpelling)
{
    RefPtr<Config> form = ParseYaml(String(
        "userID: 17\nlogin: bob.dev.\ncolor: Cyan\nsex: FEMALE\nlastLoginTime: 5000000000\n"
        "online_state: in_game\nonlineStatus: 0\nsessionID: 9\nonline_sessionid: 4\ngameID: 12\n"));
    ASSERT_TRUE(form);
    OnlineAccount account(form.Get());
    EXPECT_EQ(account.userId, 17);
    EXPECT_EQ(account.login, String("bob"));
    EXPECT_EQ(account.server, String("dev"));
    EXPECT_EQ(account.color, 11);
    EXPECT_EQ(account.gender, 1);
    EXPECT_EQ(account.lastLoginTime, 5000000000ll);
    // The form holds both spellings with different values, which shows the precedence:
    // online_state wins over onlineStatus, and sessionID 9 over online_sessionid 4.
    EXPECT_EQ(account.onlineStatus, kOnlineInGame);
    EXPECT_EQ(account.onlineSessionId, 9);
    EXPECT_EQ(account.gameId, 12);

    RefPtr<Config> written = account.WritePublicConfig();
    OnlineAccount copy(written.Get());
    EXPECT_EQ(copy.login, account.login);
    EXPECT_EQ(copy.color, 11);
    EXPECT_EQ(copy.lastLoginTime, 5000000000ll);
    EXPECT_EQ(copy.onlineStatus, kOnlineInGame);
    EXPECT_EQ(written->GetString("sex", ""), String("Female"));
}

TEST(OnlineAccountTest, StorageFormKeepsNoPasswordDigest)
{
    OnlineAccount account;
    account.SetLogin("carol");
    account.password = "0123456789abcdef0123456789abcdef";
    account.tokenClient = "tc";
    account.products = {"base", "expansion"};
    account.termsAgreement = 0;
    RefPtr<Config> stored = account.WriteStorageConfig();
    EXPECT_FALSE(stored->Has("password"));
    EXPECT_FALSE(stored->Has("password2"));
    String yaml;
    stored->ToYaml(yaml);
    // Searches the whole text as well as the two keys, so a digest stored under some other key
    // would also be found.
    EXPECT_EQ(std::string(yaml.CStr()).find("0123456789abcdef"), std::string::npos);

    OnlineAccount back;
    back.ReadStorageConfig(stored.Get());
    EXPECT_EQ(back.login, String("carol"));
    EXPECT_EQ(back.tokenClient, String("tc"));
    EXPECT_EQ(back.products.size(), 2u);
    EXPECT_EQ(back.termsAgreement, 0);
    // Reading the stored form also turns change notices on; an account that was only constructed
    // has them off.
    EXPECT_TRUE(back.notifyChanges);

    // Missing keys: no percentile gives 0, not the default 100.
    RefPtr<Config> bare = ParseYaml(String("login: dave\n"));
    OnlineAccount sparse;
    sparse.ReadStorageConfig(bare.Get());
    EXPECT_EQ(sparse.topPercents, 0.0f);
    EXPECT_EQ(sparse.gender, 2);
}

TEST(OnlineAccountTest, NamesAndChangeNotices)
{
    // A public profile names its colour, gender and online state in words, in any letter case.
    struct Named {
        const char* yaml;
        int32_t color, gender, state;
    } named[] = {
        {"{color: YeLLow, sex: FEMALE, online_state: IN_GAME}", 4, 1, 2},
        {"{color: mauve, sex: robot, online_state: busy}", 0, 2, 3},
        {"{color: 7, sex: male, online_state: in_lobby}", 7, 0, 0},
    };
    // The second row covers unknown words, each with its own fallback: colour 0, gender 2 and
    // state 3. The third shows that a colour may also be given as a number.
    for (const Named& n : named) {
        OnlineAccount read;
        read.ReadPublicConfig(ParseYaml(String(n.yaml)).Get());
        EXPECT_EQ(n.color, read.color) << n.yaml;
        EXPECT_EQ(n.gender, read.gender) << n.yaml;
        EXPECT_EQ(n.state, read.onlineStatus) << n.yaml;
    }
    OnlineAccount written;
    written.gender = 1;
    written.onlineStatus = 1;
    RefPtr<Config> publicForm = written.WritePublicConfig();
    EXPECT_EQ(String("Female"), publicForm->GetString("sex", ""));
    EXPECT_EQ(String("in_session"), publicForm->GetString("online_state", ""));
    EXPECT_EQ(OnlineAccount::GetServiceKind("steam"), kServiceSteam);
    EXPECT_EQ(OnlineAccount::GetServiceKind("pw"), kServiceOther);
    EXPECT_EQ(OnlineAccount::GetServiceKind("myspace"), kServiceOther);

    // Declared before the account so that it is destroyed after it, and the account's pointer to
    // its listener stays valid throughout.
    struct Counter : OnlineAccount::ChangeListener {
        int count = 0;
        void OnOnlineAccountChanged(OnlineAccount*) override { ++count; }
    } counter;
    OnlineAccount account;
    account.SetChangeListener(&counter);
    account.SetColor(2);
    EXPECT_EQ(counter.count, 0);  // not the game's account yet
    account.notifyChanges = true;
    // Asks for the same colour as the call before and still counts, so a setter reports the call
    // and not a difference in value. With gender and rank score that makes three.
    account.SetColor(2);
    account.SetGender("male");
    account.SetRankScore(5);
    account.SetScoreToNextRank(7);  // does not notify
    EXPECT_EQ(counter.count, 3);
}

}  // namespace
}  // namespace Vesk
