// Other users as the client knows them: one shared account per user, the
// lobby's lists adding users without refreshing them, relation records
// refreshing them, the status line, and how long ago a last login was,
// counted in UTC whatever the local zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "framework/lobby/LobbyMessages.h"
#include "framework/services/social/UsersData.h"
#include "tests/framework/services/SocialServicesFixture.h"

namespace {

using Vesk::RefPtr;
using namespace socialtest;

RefPtr<Vesk::StringManager> Table()
{
    RefPtr<Vesk::StringManager> table(new Vesk::StringManager);
    table->texts = {{"less_than_minute", "just now"},   {"minutes_ago", "[n] min ago"},
                    {"hours_ago", "[n] h ago"},         {"days_ago", "[n] d ago"},
                    {"more_than_month", "long ago"},    {"at_unknown_time", "unknown"},
                    {"march_short", "Mar"},             {"status_last_online", "Last online"},
                    {"status_lobby", "In the lobby"},   {"status_in_session", "In a game"},
                    {"status_menu", "In the menus"},    {"status_now_playing", "Playing "},
                    {"embermark_app_name", "Embermark"}};
    return table;
}

// Seconds since 1970 of a UTC calendar time.
int64_t Utc(int year, int month, int day, int hour = 12)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    return int64_t(timegm(&t));
}

TEST(FormatTimeAgoTest, EachSpanHasItsWords)
{
    RefPtr<Vesk::StringManager> table = Table();
    const int64_t now = Utc(2024, 6, 15) * 1000;
    const struct {
        int64_t secondsAgo;
        const char* text;
    } cases[] = {{59, "just now"},       {60, "1 min ago"},        {3599, "59 min ago"}, {3600, "1 h ago"},
                 {86399, "23 h ago"},    {86400, "1 d ago"},       {2551391, "29 d ago"}, {2551392, "long ago"},
                 {31536000, "long ago"}, {-5, "unknown"}};
    for (const auto& c : cases)
        EXPECT_EQ(Vesk::String(c.text), Duv::FormatTimeAgo(now - c.secondsAgo * 1000, table.Get(), now))
            << c.secondsAgo;
    // From a month to a year: the date, with the year when it is another.
    EXPECT_EQ(Vesk::String(" 5. Mar"), Duv::FormatTimeAgo(Utc(2024, 3, 5) * 1000, table.Get(), now));
    EXPECT_EQ(Vesk::String(" 5. Mar 2023"),
              Duv::FormatTimeAgo(Utc(2023, 3, 5) * 1000, table.Get(), Utc(2024, 2, 1) * 1000));
    // Just past the month and just short of the year.
    EXPECT_EQ(0, std::string(Duv::FormatTimeAgo(now - 2551393000LL, table.Get(), now).CStr()).rfind(" ", 0));
    EXPECT_EQ(0, std::string(Duv::FormatTimeAgo(now - 31535999000LL, table.Get(), now).CStr()).rfind(" ", 0));
}

TEST(FormatTimeAgoTest, TheLocalZoneChangesNothing)
{
    // A login two hours ago west of UTC read as local midnight came out in
    // the future ("unknown"), and a date near midnight on the wrong day.
    RefPtr<Vesk::StringManager> table = Table();
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    for (const char* zone : {"America/New_York", "Asia/Tokyo", "UTC"}) {
        setenv("TZ", zone, 1);
        tzset();
        const int64_t now = Utc(2024, 6, 15, 1) * 1000;
        EXPECT_EQ(Vesk::String("2 h ago"), Duv::FormatTimeAgo(now - 7200 * 1000, table.Get(), now)) << zone;
        EXPECT_EQ(Vesk::String(" 5. Mar"), Duv::FormatTimeAgo(Utc(2024, 3, 5, 0) * 1000, table.Get(), now)) << zone;
    }
    if (saved) setenv("TZ", previous.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(UsersDataTest, ListsAddUsersOnceAndRelationsRefreshThem)
{
    RefPtr<Duv::UsersData> users(new Duv::UsersData(nullptr, 2));
    RefPtr<Vesk::NetMessage> lists = Reply(Duv::kLobbyGetListResponseTypeName,
                                           "{session_list: {open_sessions: [{users: [{userID: 7, login: cat}, {login: nobody}]}]}}");
    users->OnNetMessage(lists.Get());
    ASSERT_TRUE(users->FindUser(7));
    EXPECT_TRUE(users->FindUser(0)) << "a user without an id is kept under 0";
    RefPtr<Vesk::NetMessage> renamed =
        Reply(Duv::kLobbyGetListResponseTypeName, "{session_list: {running_sessions: [{users: [{userID: 7, login: kitty}]}]}}");
    users->OnNetMessage(renamed.Get());
    EXPECT_EQ(Vesk::String("cat"), users->FindUser(7)->login) << "a list does not refresh";
    // A relation's account does, in the one record every holder shares.
    RefPtr<Vesk::OnlineAccount> held = users->FindUser(7);
    Duv::UserRelation relation;
    relation.ReadFromConfig(Vesk::ParseYaml(Vesk::String("{targetID: 7, onlineAccount: {userID: 7, login: kitty}}")).Get());
    EXPECT_EQ(held.Get(), relation.account.Get());
    EXPECT_EQ(Vesk::String("kitty"), held->login);
    EXPECT_FALSE(users->AddOrUpdateUser(Vesk::ParseYaml(Vesk::String("{login: x}")).Get()));
}

TEST(UsersDataTest, StatusLines)
{
    RefPtr<Vesk::StringManager> table = Table();
    RefPtr<Duv::UsersData> users(new Duv::UsersData(nullptr, 2));
    const auto status = [&](const char* account) {
        RefPtr<Vesk::OnlineAccount> added = users->AddOrUpdateUser(Vesk::ParseYaml(Vesk::String(account)).Get());
        return std::string(users->GetStatusText(added->userId, table.Get()).CStr());
    };
    EXPECT_EQ("In the menus", status("{userID: 1, online_state: in_game, online_gameid: 2}"));
    EXPECT_EQ("In the lobby", status("{userID: 1, online_state: in_lobby, online_gameid: 2}"));
    EXPECT_EQ("In a game", status("{userID: 1, online_state: in_session, online_gameid: 2}"));
    EXPECT_EQ("Playing Embermark", status("{userID: 1, online_state: in_lobby, online_gameid: 1}"));
    EXPECT_EQ("Playing ", status("{userID: 1, online_state: in_lobby, online_gameid: 7}"));
    const std::string offline = status("{userID: 1, online_state: offline, lastLoginTime: 0}");
    EXPECT_EQ(0u, offline.rfind("Last online", 0)) << offline;
    EXPECT_EQ("", std::string(users->GetStatusText(99, table.Get()).CStr())) << "not cached";
}

}  // namespace
