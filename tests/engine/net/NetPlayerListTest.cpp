// The online users of a session: reading the lobby's list (defaults, order,
// seats handed down chains of replacements) and writing it back.
#include "engine/net/NetPlayerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Vesk::NetPlayerInfo;
using Vesk::RefPtr;

// Callers use .Get() on the returned temporary inside the call to ReadNetPlayerList. The tree
// lives until that statement ends, so the list has to keep hold of the slots and results that the
// tests look at later.
RefPtr<Vesk::Config> Yaml(const std::string& text)
{
    return Vesk::ParseYaml(text.data(), int(text.size()));
}

// Copies the ordered set into a vector so that tests can index it; the set's order is kept.
std::vector<NetPlayerInfo> Entries(const Vesk::NetPlayerList::Entries& set)
{
    return std::vector<NetPlayerInfo>(set.begin(), set.end());
}

// Gives -1 both for an entry without a slot and for a slot without an id.
int SeatOf(const NetPlayerInfo& info)
{
    return info.slot ? info.slot->GetInt("id", -1) : -1;
}

TEST(NetPlayerListTest, ReadsEveryKeyWithItsDefault)
{
    RefPtr<Vesk::NetPlayerList> list = Vesk::ReadNetPlayerList(
        Yaml("- {userID: 5, type: 2, login: ann, avatar: a.png, color: Red, email: a@x, isMale: false,\n"
             "   is_ai: true, left_game: true, timeout_in: 5000000000, result_config: '{score: 7}', slot: {id: 3}}\n"
             "- {userID: 9, color: nothing}\n"
             "- 42\n"
             "- {userID: 11}\n")
            .Get());
    const auto current = Entries(list->current);
    // Four items give three entries, because 42 is not a mapping and is skipped.
    ASSERT_EQ(3u, current.size());
    const NetPlayerInfo& ann = current[0];
    EXPECT_EQ(5, ann.userId);
    EXPECT_EQ(2, ann.type);
    EXPECT_STREQ("ann", ann.login.CStr());
    EXPECT_STREQ("a.png", ann.avatar.CStr());
    // Colour names match in any letter case: "Red" gives 1. An unknown name gives 0, and a missing
    // key gives the default 3.
    EXPECT_EQ(1, ann.colour);
    EXPECT_STREQ("a@x", ann.email.CStr());
    EXPECT_FALSE(ann.isMale);
    EXPECT_TRUE(ann.isAI);
    EXPECT_TRUE(ann.leftGame);
    // Larger than 32 bits can hold, so the value must stay 64-bit from the text to the field.
    EXPECT_EQ(5000000000LL, ann.timeoutIn);
    ASSERT_TRUE(ann.result);
    // result_config is a quoted string in the list, and reading parses that text into a tree of
    // its own.
    EXPECT_EQ(7, ann.result->GetInt("score", 0));
    EXPECT_EQ(3, SeatOf(ann));
    EXPECT_EQ(0, current[1].colour);  // an unknown colour name
    const NetPlayerInfo& plain = current[2];
    EXPECT_EQ(3, plain.colour);
    EXPECT_TRUE(plain.isMale);
    EXPECT_FALSE(plain.slot);
    EXPECT_EQ(0, plain.replacementFor);
    EXPECT_TRUE(list->replaced.empty());

    EXPECT_TRUE(Vesk::ReadNetPlayerList(nullptr)->current.empty());
}

// An entry sorts by replacementFor if it has one and by its own id otherwise. User 40 therefore
// sorts as 10, ahead of 20, and on that tie the real user 10 goes first. The second entry for 10
// is dropped, so its login never appears.
TEST(NetPlayerListTest, OrderedByTheUserEachEntryRepresents)
{
    RefPtr<Vesk::NetPlayerList> list = Vesk::ReadNetPlayerList(
        Yaml("- {userID: 30}\n- {userID: 40, replacementFor: 10}\n- {userID: 10}\n- {userID: 20}\n"
             "- {userID: 10, login: again}\n")
            .Get());
    std::vector<int> order;
    for (const NetPlayerInfo& info : list->current) order.push_back(info.userId);
    // User 10 first, then the entry standing in for him; a repeated entry is kept once.
    EXPECT_EQ((std::vector<int>{10, 40, 20, 30}), order);
    EXPECT_STREQ("", Entries(list->current)[0].login.CStr());
}

// The seat of user 1 goes to 2 and on to 3, who ends up with seat 1. Those who passed it on, 1 and
// 2, move to the replaced set, while user 4 keeps his own seat.
TEST(NetPlayerListTest, SeatPassesDownTheChainOfReplacements)
{
    RefPtr<Vesk::NetPlayerList> list = Vesk::ReadNetPlayerList(
        Yaml("- {userID: 1, slot: {id: 1}}\n"
             "- {userID: 2, replacementFor: 1}\n"
             "- {userID: 3, replacementFor: 2}\n"
             "- {userID: 4, slot: {id: 2}}\n")
            .Get());
    const auto current = Entries(list->current);
    ASSERT_EQ(2u, current.size());
    EXPECT_EQ(3, current[0].userId);
    EXPECT_EQ(1, SeatOf(current[0]));
    EXPECT_EQ(4, current[1].userId);
    EXPECT_EQ(2, SeatOf(current[1]));
    std::vector<int> replaced;
    for (const NetPlayerInfo& info : list->replaced) replaced.push_back(info.userId);
    EXPECT_EQ((std::vector<int>{1, 2}), replaced);
}

// Following the replacements leads from 1 to 2 and back to 1, so the walk has to notice a user it
// has already met or it would not end.
TEST(NetPlayerListTest, UsersReplacingEachOtherInACircleEndTheChain)
{
    RefPtr<Vesk::NetPlayerList> list = Vesk::ReadNetPlayerList(
        Yaml("- {userID: 1, replacementFor: 2, slot: {id: 1}}\n- {userID: 2, replacementFor: 1}\n").Get());
    // Reading ends, with both users counted as replaced.
    EXPECT_TRUE(list->current.empty());
    EXPECT_EQ(2u, list->replaced.size());
}

TEST(NetPlayerListTest, WritesTheCurrentUsersOnly)
{
    RefPtr<Vesk::NetPlayerList> list = Vesk::ReadNetPlayerList(
        Yaml("- {userID: 1, slot: {id: 1}, color: red}\n- {userID: 2, replacementFor: 1, login: bob,"
             " timeout_in: 9, is_ai: true}\n")
            .Get());
    RefPtr<Vesk::Config> written = Vesk::WriteNetPlayerList(*list);
    ASSERT_TRUE(written->IsSequence());
    ASSERT_EQ(1, written->GetSize());
    const Vesk::Config* bob = written->GetItem(0);
    EXPECT_EQ(2, bob->GetInt("userID", 0));
    EXPECT_STREQ("bob", bob->GetString("login", "").CStr());
    EXPECT_TRUE(bob->GetBool("isMale", false));
    // Bob inherited this seat and it is written in his own entry. The missing replacementFor
    // therefore does no harm when the list is read again.
    EXPECT_EQ(1, bob->Get("slot")->GetInt("id", 0));
    // These three are written even when they are empty. The keys checked next are left out
    // although bob was read with a timeout and as an AI, so writing and reading back loses those
    // values.
    for (const char* key : {"type", "avatar", "email"}) EXPECT_TRUE(bob->Has(key)) << key;
    for (const char* key : {"color", "replacementFor", "timeout_in", "is_ai", "left_game", "result_config"})
        EXPECT_FALSE(bob->Has(key)) << key;

    // Read again, the list is the same.
    RefPtr<Vesk::NetPlayerList> again = Vesk::ReadNetPlayerList(written.Get());
    ASSERT_EQ(1u, again->current.size());
    EXPECT_EQ(2, again->current.begin()->userId);
}

}  // namespace
