// The game's profile fields and the rating prompt's rhythm.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/profile/GameProfile.h"
#include "platform/s3eTimer.h"

namespace {

// Checks a profile's fields through save and load, the rules for asking the player to rate the
// game, and the store's change reports. The rating tests go through the profile's custom data:
// recorded results and the time of the last question go in, and ShouldAskForRating reads them and
// moves the waiting limit on. That call changes state, so the order of calls within a step
// matters.
constexpr int64_t kDay = 86400000;

TEST(GameProfileTest, FieldsKeepTheirDefaultsAndSurviveTheRecord)
{
    Zov::Profiles store;
    Vesk::RefPtr<Duv::Profile> made = store.CreateProfile("Ann");
    auto* fresh = dynamic_cast<Zov::Profile*>(made.Get());
    ASSERT_TRUE(fresh);
    Vesk::RefPtr<Vesk::Config> record = fresh->Save();
    // The fallback of -1 tells a missing field from a saved 0.
    EXPECT_EQ(0, record->GetInt("scenario_type", -1)) << "a new profile saves its scenario type";
    EXPECT_EQ(3, record->GetInt("turn_replay_ai", -1));
    EXPECT_EQ(1, record->GetInt("turn_replay_hotseat", -1));

    // The four replay settings each get a different value, so two fields swapped in saving or
    // loading would show.
    fresh->SetTurnReplayAI(Zov::kReplayOnTap);
    fresh->SetTurnReplayAsync(Zov::kReplayInstant);
    fresh->SetTurnReplayLive(Zov::kReplayMedium);
    fresh->SetTurnReplayHotseat(Zov::kReplayMediumInfo);
    fresh->SetTurnNotification(Zov::kNotifyNone);
    fresh->SetLastColonisationDigital(true);
    fresh->SetScenarioType(2);
    Zov::Profile loaded;
    loaded.Load(fresh->Save().Get());
    EXPECT_EQ(Vesk::String("Ann"), loaded.GetName());
    EXPECT_EQ(Zov::kReplayOnTap, loaded.GetTurnReplayAI());
    EXPECT_EQ(Zov::kReplayInstant, loaded.GetTurnReplayAsync());
    EXPECT_EQ(Zov::kReplayMedium, loaded.GetTurnReplayLive());
    EXPECT_EQ(Zov::kReplayMediumInfo, loaded.GetTurnReplayHotseat());
    EXPECT_EQ(Zov::kNotifyNone, loaded.GetTurnNotification());
    EXPECT_TRUE(loaded.GetLastColonisationDigital());
    EXPECT_EQ(2, loaded.GetScenarioType());

    // A record of the framework alone gives the game's defaults.
    Zov::Profile plain;
    plain.Load(Duv::Profile("Bea").Save().Get());
    EXPECT_EQ(Zov::kReplayMediumInfo, plain.GetTurnReplayAsync());
    EXPECT_EQ(Zov::kReplayFast, plain.GetTurnReplayLive());
    EXPECT_EQ(Zov::kNotifyLoud, plain.GetTurnNotification());
}

TEST(GameProfileTest, TheRatingPromptComesAfterWinsWithGrowingPauses)
{
    Zov::Profile profile("Ann");
    // Steps: a game's result, how many days ago the last question was
    // (negative: leave it), and whether to ask now.
    struct Step {
        bool won;
        double daysSinceLastAsked;
        bool ask;
    };
    const Step steps[] = {
        {true, -1, true},    // the first win asks at once
        {false, 3, false},   // never right after a loss
        {true, 1.5, false},  // two wins, but two days must pass
        {true, 2.5, true},   // three wins, two days: asks, next after four days
        {true, 3, false},
        {true, 4.5, true},
    };
    int i = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(i++);
        profile.RecordGameResult(step.won);
        // The stamp is moved back after the result is recorded and before the question, so the
        // wait is tested without real time passing: 1.5 days is 129600000 ms ago.
        if (step.daysSinceLastAsked >= 0)
            profile.GetCustomData()->Set(
                "rate_attempt_timestamp",
                new Vesk::ConfigScalar(static_cast<long long>(s3eTimerGetUTC() -
                                                              int64_t(step.daysSinceLastAsked * double(kDay)))));
        // Must run before the next check, because asking uses up the win even when the answer is
        // no, as in the third step.
        EXPECT_EQ(step.ask, profile.ShouldAskForRating());
        EXPECT_FALSE(profile.WasLastGameWon()) << "one question per win at most";
    }
    EXPECT_EQ(5, profile.GetCustomData()->GetInt("games_won", 0));
    EXPECT_EQ(1, profile.GetCustomData()->GetInt("games_lost", 0));
    // The limit doubles with each question asked: 2 days after the first step, 4 after the fourth,
    // 8 after the sixth. Refused steps leave it alone, so 3 days fails against 4 and 4.5 passes.
    EXPECT_EQ(8, profile.GetCustomData()->GetInt("rate_days_limit", 0));
}

TEST(GameProfileTest, AnAnsweredPromptNeverComesAgain)
{
    // Each key is set alone, since either one is enough to silence the prompt.
    for (const char* key : {"has_rated", "do_not_want_rate"}) {
        SCOPED_TRACE(key);
        Zov::Profile profile("Ann");
        profile.SetCustomData(new Vesk::ConfigMapping());
        profile.GetCustomData()->Set(key, new Vesk::ConfigScalar(true));
        // A first win would otherwise ask at once, so the refusal below can only come from the
        // key.
        profile.RecordGameResult(true);
        EXPECT_FALSE(profile.ShouldAskForRating());
        EXPECT_TRUE(profile.WasLastGameWon()) << "the question does not consume the win";
    }
}

TEST(GameProfileTest, TheStoreMakesGameProfilesAndReportsChanges)
{
    // Static because the reporting lambda captures nothing; cleared next, since it outlives a
    // single run of the test.
    static std::string reported;
    reported.clear();
    Zov::Profiles::SetReport([](const char* code, const Duv::Profile& profile) {
        reported += std::string(code) + ":" + profile.GetName().CStr() + " ";
    });
    Zov::Profiles store;
    Vesk::RefPtr<Duv::Profile> ann = store.CreateProfile("Ann");
    Vesk::RefPtr<Duv::Profile> bea = store.CreateProfile("Bea");
    store.AddProfile(ann.Get());
    store.AddProfile(bea.Get());
    store.SetActiveProfile(ann.Get());
    // The report hook belongs to the class, not to this store, so it is removed before later tests
    // run.
    Zov::Profiles::SetReport(nullptr);
    // Each PRCRE is directly followed by its PRCH although both profiles are created before either
    // is added, so a single call reports the pair. The closing PRCH:Ann comes from making Ann
    // active.
    EXPECT_EQ("PRCRE:Ann PRCH:Ann PRCRE:Bea PRCH:Bea PRCH:Ann ", reported);
    EXPECT_EQ(ann.Get(), store.GetGameProfile("Ann"));
    EXPECT_EQ(nullptr, store.GetGameProfile("Cid"));
}

}  // namespace
