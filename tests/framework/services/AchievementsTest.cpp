// The achievements service: progress through its one set-progress routine,
// the profile's progress file (written whole, read back, damaged records
// taken as no progress), progress collected during a game, and the
// synchronisation with the game server through a recording host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/net/OnlineAccount.h"
#include "framework/services/achievements/Achievements.h"
#include "tests/support/AchievementDefinitions.h"
#include "tests/support/FileDrives.h"

namespace {

using Duv::AchievementProgressData;
using Duv::AchievementRef;
using Vesk::RefPtr;

// The program as the service sees it: one profile folder, messages recorded.
class RecordingHost : public Duv::AchievementsHost {
public:
    Vesk::String GetActiveProfileDirectory() override { return folder; }
    bool IsActiveProfileLinked() override { return linked; }
    bool SendNetMessage(Vesk::NetMessageObject& message, int32_t* outNumber) override
    {
        // A refused message is neither recorded nor numbered, so a test can tell "not sent" from
        // "sent and lost".
        if (!online) return false;
        // The data is written out now, so what is recorded is the message as it stood when sent,
        // whatever becomes of the object later.
        sent.push_back({message.GetTypeName(), message.WriteToConfig()});
        // A number is used up only when the caller asks for one. Messages sent without that
        // request do not shift the numbers of later ones.
        if (outNumber) *outNumber = nextNumber++;
        return true;
    }
    struct Sent {
        std::string type;
        RefPtr<Vesk::Config> data;
    };
    // Returns copies and leaves the record as it is, so two calls give the same result. A test
    // that wants to count from a certain point clears sent first.
    std::vector<Sent> Take(const char* type)
    {
        std::vector<Sent> out;
        for (const Sent& s : sent)
            if (s.type == type) out.push_back(s);
        return out;
    }
    Vesk::String folder = "profiles/ann/";
    bool linked = true;
    bool online = true;
    int32_t nextNumber = 7;
    std::vector<Sent> sent;
};

// Keeps the type names of the events in order of arrival, which is enough to count them and to see
// which came last.
class Listener : public Vesk::DataListener {
public:
    void OnDataEvent(RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*) override
    {
        events.push_back(event->GetTypeName());
    }
    std::vector<std::string> events;
};

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper ends only the helper. This macro ends SetUp as well, so
        // no service is built on drives that did not start.
        ASSERT_NO_FATAL_FAILURE(drives.Start(rom, ram));
        // The definitions differ on purpose: a single step, several steps, a threshold of 100, a
        // set of three parameters, an invisible one, and one without any objectives. The last two
        // also have no points.
        WriteDefinitions({
            "{name: finish_game, category: firsts, objectivesCount: 1, points: 10}",
            "{name: n_wars, category: devotion, objectivesCount: 5, points: 20}",
            "{name: feat_score, category: feats, objectivesCount: 100, points: 20}",
            "{name: collect, category: feats, objectivesCount: 3, points: 5}",
            "{name: secret, category: feats, objectivesCount: 1, invisible: true}",
            "{name: nothing_to_do, category: firsts}",
        });
        service = new Duv::Achievements(&host);
        // The listener is added before anything is loaded, so events raised by loading would be
        // recorded too. The event count in the progress test relies on there being none.
        service->AddListener(&listener);
        service->LoadDefinitions();
        // Progress is loaded after the definitions, and Restarted keeps the same order.
        service->LoadProgress("");
    }
    void TearDown() override
    {
        // The service is let go while the drives it reads and saves through are still running.
        service = nullptr;
        drives.Stop();
    }
    void WriteDefinitions(const std::vector<std::string>& items) { civtest::WriteAchievementDefinitions(rom, items); }
    // A new service reading the same profile, as after a restart.
    RefPtr<Duv::Achievements> Restarted()
    {
        // The first service stays alive beside this one and shares its host. The listener is not
        // added here, so events of the new service do not reach the test's list.
        RefPtr<Duv::Achievements> again(new Duv::Achievements(&host));
        again->LoadDefinitions();
        again->LoadProgress("");
        return again;
    }
    void SignIn()
    {
        // The account is held by the fixture and passed as a plain pointer, so it lives as long as
        // the test does. Its status is set before the call, so that the service sees it already
        // online.
        account = new Vesk::OnlineAccount();
        account->onlineStatus = Vesk::kOnlineInGame;
        service->OnLogin(account.Get());
    }
    // Fills only the name, both progress values and the parameters; the other fields, such as the
    // time of the last change, keep their defaults.
    static AchievementProgressData Record(const char* name, int progress, int best,
                                           std::vector<const char*> params = {})
    {
        AchievementProgressData record;
        record.name = name;
        record.progress = progress;
        record.bestProgress = best;
        for (const char* p : params) record.params.insert(p);
        return record;
    }
    AchievementRef Get(const char* name) { return service->GetAchievement(name); }

    civtest::TempDir rom, ram;
    civtest::QuietFileDrives drives;
    // The service receives the addresses of host and listener. Both are declared before it, and
    // members are destroyed in reverse order, so they outlive it.
    RecordingHost host;
    Listener listener;
    RefPtr<Duv::Achievements> service;
    RefPtr<Vesk::OnlineAccount> account;
};

TEST_F(AchievementsTest, DefinitionsAreReadInFileOrderWithTheirDefaults)
{
    ASSERT_EQ(6u, service->GetInOrder().size());
    // 10 + 20 + 20 + 5 = 55; the two definitions without points add nothing.
    EXPECT_EQ(55, service->GetTotalPoints());
    AchievementRef wars = Get("n_wars");
    ASSERT_TRUE(wars);
    // The order counts from 1, so the second definition has order 2.
    EXPECT_EQ(2, wars->GetOrder());
    // No definition names a picture, so this and the one checked below are defaults. They differ:
    // n_wars with its 5 objectives gets another one than nothing_to_do.
    EXPECT_EQ(Vesk::String("pach.png"), wars->GetPicture());
    EXPECT_FALSE(service->GetAchievement("unknown"));
    // No objectives: complete from the start.
    EXPECT_TRUE(Get("nothing_to_do")->IsComplete());
    EXPECT_EQ(Vesk::String("ach.png"), Get("nothing_to_do")->GetPicture());
}

TEST_F(AchievementsTest, ProgressCountsSavesNotifiesAndStopsOnceComplete)
{
    AchievementRef wars = Get("n_wars");
    wars->AdvanceTimes(4);
    EXPECT_EQ(4, wars->GetProgress());
    // Four steps raise four events, one for each step and not one for the whole call.
    EXPECT_EQ(4u, listener.events.size());
    EXPECT_GT(wars->GetLastChange(), 0);
    wars->Increment();
    EXPECT_TRUE(wars->IsComplete());
    EXPECT_EQ(2, service->CountNewCompleted());  // with nothing_to_do, complete from the start
    const int64_t changed = wars->GetLastChange();
    const size_t events = listener.events.size();
    // A complete achievement never changes again.
    wars->Increment();
    wars->ReportValue(50);
    // The record's 9 is higher than the local 5 and would win by the larger-value rule, but a
    // complete achievement takes nothing more.
    wars->AdoptProgress(Record("n_wars", 9, 9), 1);
    EXPECT_EQ(5, wars->GetProgress());
    EXPECT_EQ(events, listener.events.size());
    EXPECT_GE(wars->GetLastChange(), changed);

    RefPtr<Duv::Achievements> again = Restarted();
    EXPECT_EQ(5, again->GetAchievement("n_wars")->GetProgress());
    // The mark for a newly completed achievement is still there after the restart, so the player
    // can be told of it in a later run.
    EXPECT_TRUE(again->GetAchievement("n_wars")->IsNew());
}

TEST_F(AchievementsTest, ThresholdsAndParametersCount)
{
    AchievementRef score = Get("feat_score");
    // A reported value is measured against the objective of 100 and is not added up. 60 leaves the
    // progress at 0 and is kept as the best value, 40 does not lower that, and 120 reaches the
    // objective and completes it.
    score->ReportValue(60);
    EXPECT_EQ(0, score->GetProgress());
    EXPECT_EQ(60, score->GetBestProgress());
    score->ReportValue(40);
    EXPECT_EQ(60, score->GetBestProgress());
    score->ReportValue(120);
    EXPECT_TRUE(score->IsComplete());

    AchievementRef collect = Get("collect");
    // Each parameter counts once. Three calls with a, a and b give 2 of the 3 steps.
    collect->AdvanceOnce("a");
    collect->AdvanceOnce("a");
    collect->AdvanceOnce("b");
    EXPECT_EQ(2, collect->GetProgress());
    // Parameters are stored: after a restart "a" still counts only once.
    RefPtr<Duv::Achievements> again = Restarted();
    AchievementRef reloaded = again->GetAchievement("collect");
    reloaded->AdvanceOnce("a");
    EXPECT_EQ(2, reloaded->GetProgress());
    reloaded->AdvanceOnce("c");
    EXPECT_TRUE(reloaded->IsComplete());
}

TEST_F(AchievementsTest, ProgressCollectedDuringAGameIsAppliedOrDropped)
{
    // Pending progress is kept apart from the achievements until it is applied. For n_wars 2 - 1
    // leaves 1, for collect 1 - 1 leaves nothing, and a name without a definition must do no harm
    // when applied.
    service->AddPendingProgress("n_wars", "", 2);
    service->AddPendingProgress("collect", "x", 1);
    service->AddPendingProgress("unknown", "", 1);
    service->RemovePendingProgress("n_wars", "", 1);
    service->RemovePendingProgress("collect", "x", 1);
    EXPECT_EQ(2u, service->GetPendingProgress().size());
    service->ApplyPendingProgress();
    EXPECT_TRUE(service->GetPendingProgress().empty());
    EXPECT_EQ(1, Get("n_wars")->GetProgress());
    EXPECT_EQ(0, Get("collect")->GetProgress());

    // Clearing drops the 3 collected steps, so the following call has nothing to apply and n_wars
    // stays at 1 instead of reaching 4.
    service->AddPendingProgress("n_wars", "", 3);
    service->ClearPendingProgress();
    service->ApplyPendingProgress();
    EXPECT_EQ(1, Get("n_wars")->GetProgress());
}

TEST_F(AchievementsTest, DamagedProgressRecordsLoadAsNoProgress)
{
    Get("n_wars")->AdvanceTimes(3);
    Get("collect")->AdvanceOnce("kept");
    // Hostile records beside the good ones: wrong kinds, a mapping where a
    // number belongs, parameters that are not a list of short texts.
    RefPtr<Vesk::Config> root = Vesk::Config::LoadBinary("profiles/ann/achSave/achievements");
    // The two changes above must already be on disk. No save is called here, since making progress
    // writes the file by itself.
    ASSERT_TRUE(root);
    RefPtr<Vesk::Config> bad(new Vesk::ConfigMapping);
    bad->Set("progress", new Vesk::ConfigMapping);
    root->Set("feat_score", bad.Get());
    RefPtr<Vesk::Config> params(new Vesk::ConfigMapping);
    // The progress alone could be read as 2. The wrong kind of params still makes the whole record
    // count as no progress, so finish_game loads as 0 and not as complete.
    params->SetString("progress", "2");
    params->Set("params", new Vesk::ConfigScalar("not a list"));
    root->Set("finish_game", params.Get());
    // Here the record itself is a plain number where a mapping is expected.
    root->Set("nothing_to_do", new Vesk::ConfigScalar(12));
    root->SetString("synchronization", "soon");
    // The path is given without an ending, while the file on disk is achievements.v2, the one
    // overwritten further down.
    ASSERT_TRUE(root->SaveBinary("profiles/ann/achSave/achievements"));

    RefPtr<Duv::Achievements> again = Restarted();
    EXPECT_EQ(3, again->GetAchievement("n_wars")->GetProgress());
    EXPECT_EQ(1, again->GetAchievement("collect")->GetProgress());
    EXPECT_EQ(0, again->GetAchievement("feat_score")->GetProgress());
    EXPECT_EQ(0, again->GetAchievement("finish_game")->GetProgress());
    EXPECT_EQ(0, again->GetSynchronization());

    // A file that is no data tree at all: no progress, no crash.
    std::ofstream(ram / "profiles/ann/achSave/achievements.v2", std::ios::binary | std::ios::trunc) << "\x01garbage";
    RefPtr<Duv::Achievements> broken = Restarted();
    EXPECT_EQ(0, broken->GetAchievement("n_wars")->GetProgress());
}

TEST_F(AchievementsTest, OlderTextFormIsReadWhenNoBinaryFileExists)
{
    // No progress has been made in this test, so nothing has been saved yet: the folder has to be
    // created, and no binary file exists to be preferred over the text.
    std::filesystem::create_directories(ram / "profiles/ann/achSave");
    std::ofstream(ram / "profiles/ann/achSave/achievements.save")
        << "version: 3\nsynchronization: 77\nn_wars: {progress: 2, bestprogress: 4}\n";
    RefPtr<Duv::Achievements> again = Restarted();
    EXPECT_EQ(2, again->GetAchievement("n_wars")->GetProgress());
    EXPECT_EQ(4, again->GetAchievement("n_wars")->GetBestProgress());
    EXPECT_EQ(77, again->GetSynchronization());
}

TEST_F(AchievementsTest, ServerListsMergeByTheLargerValueAndAreAnswered)
{
    SignIn();
    ASSERT_EQ(1u, host.Take("DUV_RequestChangedAchievements").size());
    Get("n_wars")->AdvanceTimes(3);
    Get("finish_game")->Increment();
    // The sign-in request and the messages for the two local changes are dropped, so the counts
    // below concern only the handling of the list.
    host.sent.clear();

    RefPtr<Duv::SynchronizeAchievementsMsg> list(new Duv::SynchronizeAchievementsMsg);
    // Each record covers one case: n_wars is below the local 3, feat_score raises only the best
    // value, collect is new here and brings its parameters, finish_game is already complete
    // locally, and unknown has no definition and is passed over.
    list->entries = {Record("n_wars", 1, 2), Record("feat_score", 0, 70), Record("collect", 2, 2, {"p", "q"}),
                    Record("finish_game", 0, 0), Record("unknown", 4, 4)};
    list->overwrite = true;
    service->OnNetMessage(list.Get());
    // Nothing went down; the higher server values were taken.
    EXPECT_EQ(3, Get("n_wars")->GetProgress());
    EXPECT_EQ(70, Get("feat_score")->GetBestProgress());
    EXPECT_EQ(2, Get("collect")->GetProgress());
    EXPECT_TRUE(Get("finish_game")->IsComplete());
    // Applying the list sends no single progress messages; the answer
    // carries every achievement with progress (overwrite), once.
    EXPECT_TRUE(host.Take("DUV_AchievementProgressMsg").empty());
    auto answers = host.Take("DUV_SynchronizeAchievementsMsg");
    ASSERT_EQ(1u, answers.size());
    // n_wars, collect and finish_game surely have progress, hence at least 3. The check leaves
    // open whether others, such as feat_score with only a best value, are listed too.
    EXPECT_GE(answers[0].data->GetItemsOf("list").size(), 3u);
    EXPECT_EQ("AchievsUpdateEvent", listener.events.back());
    EXPECT_GT(service->GetSynchronization(), 0);
}

TEST_F(AchievementsTest, SingleServerRecordsNeverLowerLocalProgress)
{
    SignIn();
    AchievementRef wars = Get("n_wars");
    wars->AdvanceTimes(3);
    // A lower record from the server changes nothing...
    RefPtr<Duv::AchievementProgressMsg> lower(new Duv::AchievementProgressMsg);
    lower->entry = Record("n_wars", 1, 1);
    service->OnNetMessage(lower.Get());
    EXPECT_EQ(3, wars->GetProgress());
    EXPECT_EQ(3, wars->GetBestProgress());
    // ...a higher one raises it, and is not sent back.
    host.sent.clear();
    RefPtr<Duv::AchievementProgressMsg> higher(new Duv::AchievementProgressMsg);
    // 4 of 5 keeps the achievement incomplete; a complete one would no longer accept records.
    higher->entry = Record("n_wars", 4, 4);
    service->OnNetMessage(higher.Get());
    EXPECT_EQ(4, wars->GetProgress());
    EXPECT_TRUE(host.Take("DUV_AchievementProgressMsg").empty());
    // The value taken from the server is also saved to the profile, not just held in memory.
    EXPECT_EQ(4, Restarted()->GetAchievement("n_wars")->GetProgress());
}

TEST_F(AchievementsTest, LocalChangesAreSentAndConfirmed)
{
    SignIn();
    host.sent.clear();
    Get("n_wars")->Increment();
    Get("secret")->Increment();
    auto sent = host.Take("DUV_AchievementProgressMsg");
    ASSERT_EQ(1u, sent.size()) << "invisible achievements are never sent";
    EXPECT_EQ(Vesk::String("n_wars"), sent[0].data->GetString("name", ""));
    EXPECT_EQ(1u, service->GetPendingDeliveryCount());
    // No message has the number 99, so this confirmation is ignored. The progress message got 7,
    // the first number the host gives out.
    service->OnMessageDelivered(99);
    EXPECT_EQ(1u, service->GetPendingDeliveryCount());
    service->OnMessageDelivered(7);
    EXPECT_EQ(0u, service->GetPendingDeliveryCount());
    // The synchronisation time moves up to the change only once its delivery is confirmed. A
    // change that was never confirmed therefore stays newer and is sent again later.
    EXPECT_EQ(Get("n_wars")->GetLastChange(), service->GetSynchronization());

    // Offline: nothing is sent; the change waits, newer than the last
    // synchronisation, and goes with the next answer to a server list.
    host.online = false;
    Get("n_wars")->Increment();
    host.online = true;
    host.sent.clear();
    RefPtr<Duv::SynchronizeAchievementsMsg> empty(new Duv::SynchronizeAchievementsMsg);
    service->OnNetMessage(empty.Get());
    auto answers = host.Take("DUV_SynchronizeAchievementsMsg");
    ASSERT_EQ(1u, answers.size());
    // Without overwrite the answer holds only what changed since the last synchronisation. The
    // confirmed first step is not repeated on its own; the single record carries the total, 2. The
    // invisible secret has progress as well, but is left out.
    ASSERT_EQ(1u, answers[0].data->GetItemsOf("list").size());
    EXPECT_EQ(2, answers[0].data->GetItemsOf("list")[0]->GetInt("progress", 0));
}

TEST_F(AchievementsTest, UnlinkedProfilesAreNotSynchronisedAtSignIn)
{
    // The host stays online, so an empty record shows that the service itself held back and not
    // that the host refused.
    host.linked = false;
    SignIn();
    EXPECT_TRUE(host.sent.empty());
    Get("n_wars")->Increment();
    EXPECT_TRUE(host.Take("DUV_AchievementProgressMsg").empty());
}

}  // namespace
