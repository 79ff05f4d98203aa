// The framework's seat: its palette colour and name by index, the account's
// user id, and the timer made once (a model-only one unless the program
// installs a factory).
#include <gtest/gtest.h>

#include <typeinfo>

#include "engine/session/GameSession.h"
#include "framework/session/SessionPlayers.h"

namespace {

TEST(FrameworkPlayerTest, ColourIndicesNameThePaletteAndOthersAreWhite)
{
    const struct {
        int index;
        const char* name;
        uint32_t packed;  // 0xAABBGGRR
    } cases[] = {
        {1, "red", 0xFF2814FA},    {2, "blue", 0xFFC88200},  {3, "green", 0xFF00C832},  {4, "yellow", 0xFF00DCFF},
        {5, "orange", 0xFF0082FA}, {6, "violet", 0xFFFA48BA}, {7, "black", 0xFF484848}, {8, "white", 0xFFFAFAFA},
        {9, "grey", 0xFFA1A1A1},   {10, "pink", 0xFFBD48FA}, {11, "cyan", 0xFFD4FA48}, {0, "none", 0xFFFFFFFF},
        {12, "none", 0xFFFFFFFF},  {-1, "none", 0xFFFFFFFF},
    };
    Vesk::RefPtr<Duv::Player> player(new Duv::Player(nullptr));
    for (const auto& c : cases) {
        player->SetColorIndex(c.index);
        EXPECT_EQ(c.index, player->GetColorIndex());
        EXPECT_STREQ(c.name, player->GetColorName().CStr()) << c.index;
        EXPECT_EQ(c.packed, player->GetColor()) << c.index;
    }
}

TEST(FrameworkPlayerTest, ANewSeatHasNoAccountAndItsTimerIsMadeOnce)
{
    Vesk::RefPtr<Duv::Player> player(new Duv::Player(nullptr));
    EXPECT_EQ(-1, player->GetUserId());
    EXPECT_EQ(0, player->GetColorIndex());
    player->SetUserId(77);
    EXPECT_EQ(77, player->GetUserId());
    EXPECT_FALSE(player->HasTimer());
    player->EnsureTimer();
    Duv::SeatTimer* first = &player->GetTimer();
    first->SetReserve(30);
    player->EnsureTimer();
    EXPECT_EQ(first, &player->GetTimer());
    EXPECT_EQ(30, player->GetTimer().GetReserve());
}

// The program's factory decides what kind of timer a seat gets; without one
// the seat keeps a model-only timer.
TEST(FrameworkPlayerTest, ASeatsTimerComesFromTheInstalledFactory)
{
    ASSERT_EQ(nullptr, Duv::GetSeatTimerFactory());
    Vesk::RefPtr<Duv::Player> plain(new Duv::Player(nullptr));
    const Duv::SeatTimer& timer = plain->GetTimer();
    EXPECT_TRUE(typeid(timer) == typeid(Duv::SeatTimer));

    static Duv::SeatTimer* made = nullptr;
    Duv::SetSeatTimerFactory([] {
        Vesk::RefPtr<Duv::SeatTimer> t(new Duv::SeatTimer);
        made = t.Get();
        return t;
    });
    Vesk::RefPtr<Duv::Player> other(new Duv::Player(nullptr));
    EXPECT_EQ(made, &other->GetTimer());
    Duv::SetSeatTimerFactory(nullptr);
}

}  // namespace
