// Cloud copies of a profile against the loopback game server: the sign-in
// uploads the challenge progress (only the synchronised files, as base64,
// never a password digest), a copy that differs is downloaded and merged;
// a replacing download swaps the profile in only once it is complete, and
// downloads nobody asked for, for another name, hostile or cut off by a
// lost connection leave the local profile byte for byte as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/core/Archive.h"
#include "engine/core/Encodings.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "engine/session/EventFactory.h"
#include "framework/lobby/LobbyMessageFactory.h"
#include "game/challenges/ChallengesStore.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/screens/profile/ProfilesCloud.h"
#include "tests/game/screens/SignedInFixture.h"
#include "tests/support/LoopbackCloudProfiles.h"
#include "tests/support/LoopbackLanguages.h"
#include "tests/support/LoopbackServer.h"

namespace {

using Vesk::RefPtr;

struct Heard : Vesk::DataListener {
    std::vector<std::pair<std::string, int>> events;
    void OnDataEvent(RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*) override
    {
        int status = -1;
        if (auto* d = dynamic_cast<Duv::ServerProfileDownloadStatusEvent*>(event.Get())) status = d->status;
        if (auto* u = dynamic_cast<Duv::ServerProfileUploadStatusEvent*>(event.Get())) status = u->status;
        events.emplace_back(event->GetTypeName(), status);
    }
    int Count(const char* name) const
    {
        return int(std::count_if(events.begin(), events.end(), [&](const auto& e) { return e.first == name; }));
    }
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string StateYaml(const std::string& id, int best, long long stamp)
{
    return "timestamp: " + std::to_string(stamp) + "\nactiveChallenge: " + id + "\nlistOfResults:\n  - challengeID: " +
           id + "\n    bestResult: " + std::to_string(best) + "\n";
}

std::string Base64(const std::string& bytes) { return Vesk::ToBase64(bytes.data(), int(bytes.size())).CStr(); }

class CloudProfilesTest : public screentest::SignedInScreenTest {
protected:
    void AddServices(civtest::LoopbackGameServer& server) override { server.AddService(cloud); }
    void SetUp() override
    {
        SignedInScreenTest::SetUp();
        if (HasFatalFailure()) return;
        profile = game->GetCurrentProfile();
        ASSERT_TRUE(profile);
        synchroniser = dynamic_cast<Zov::ProfilesCloudData*>(game->FindDataProvider(Duv::kProfilesCloudDataTypeName).Get());
        ASSERT_TRUE(synchroniser);
        synchroniser->AddListener(&heard);
    }
    // The state of the original set in the profile's folder.
    void WriteState(const std::string& id, int best, long long stamp)
    {
        RefPtr<Vesk::Config> tree = Vesk::ParseYaml(StateYaml(id, best, stamp).c_str());
        ASSERT_TRUE(tree);
        ASSERT_TRUE(tree->SaveBinary((profile->GetDirectory() + "saves/challenges_state").CStr()));
    }
    std::map<Vesk::String, int32_t, Vesk::ConfigKeyLess> Results()
    {
        RefPtr<Vesk::Config> tree = Vesk::Config::LoadBinary((profile->GetDirectory() + "saves/challenges_state").CStr());
        return Zov::ReadChallengeResults(tree.Get());
    }
    std::map<std::string, std::string> Snapshot() const
    {
        std::map<std::string, std::string> files;
        for (const auto& item : std::filesystem::recursive_directory_iterator(ram / "profiles"))
            if (item.is_regular_file()) files[item.path().string()] = ReadAll(item.path().string());
        return files;
    }
    // A replacing download of the copy; true when it ended (applied or not).
    bool ReplaceFromCloud()
    {
        const size_t before = heard.events.size();
        synchroniser->RequestDownload("ann", Duv::kCloudReplace);
        return synchroniser->IsDownloadPending() &&
               Pump([&] { return heard.Count(Duv::kServerProfileDownloadStatusEventName) > 0 && heard.events.size() > before; });
    }
    int LastStatus() const { return heard.events.empty() ? -1 : heard.events.back().second; }
    // A local profile with progress and a saved game, signed in; the cloud's
    // copy has another colour, another name in its record and other progress.
    void PrepareCopies()
    {
        ASSERT_NO_FATAL_FAILURE(WriteState("classic_1", 50, 1000));
        std::ofstream(ram / "profiles/Ann/saves/kept.events") << "a saved game";
        ASSERT_NO_FATAL_FAILURE(SignIn());
        RefPtr<Vesk::Config> record = profile->Save();
        record->Set("favourite_color", new Vesk::ConfigScalar(5));
        record->SetString("name", "Someone else");
        civtest::LoopbackCloudProfiles::Copy copy;
        copy.time = 3000;
        copy.conf = record;
        copy.file = Base64(civtest::MakeZip({{"saves/challenges_state.yaml", StateYaml("classic_3", 90, 3000)}}));
        cloud->copies[1]["ann"] = copy;
    }

    std::shared_ptr<civtest::LoopbackCloudProfiles> cloud = std::make_shared<civtest::LoopbackCloudProfiles>();
    Duv::Profile* profile = nullptr;
    Zov::ProfilesCloudData* synchroniser = nullptr;
    Heard heard;
};

TEST_F(CloudProfilesTest, ProgressTravelsToTheCloudWithoutDigestsAndADifferentCopyIsMerged)
{
    // A linked profile whose account still holds its sign-in digests.
    RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->SetLogin("ann");
    account->password = "digest-one";
    account->password2 = "digest-two";
    profile->SetOnlineAccount(account.Get());
    profile->SetLinked(true);
    game->GetProfiles()->Save();
    ASSERT_NO_FATAL_FAILURE(WriteState("classic_1", 50, 1000));

    // No copy yet: the sign-in uploads the progress.
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_TRUE(Pump([&] { return cloud->uploads == 1 && !synchroniser->IsUploadPending(); }));
    EXPECT_EQ(1, cloud->listRequests);
    ASSERT_EQ(1u, cloud->copies[1].count("ann"));
    const civtest::LoopbackCloudProfiles::Copy copy = cloud->copies[1]["ann"];
    EXPECT_EQ(1000, copy.time);
    ASSERT_EQ(1u, synchroniser->GetList().size());
    EXPECT_EQ(Vesk::String("ann"), synchroniser->GetList()[0].name);
    EXPECT_EQ(1000, synchroniser->GetList()[0].time);

    // The record without digests, here and in the profiles' index.
    ASSERT_TRUE(copy.conf);
    Vesk::String conf;
    copy.conf->ToYaml(conf);
    EXPECT_EQ(std::string::npos, std::string(conf.CStr()).find("digest-"));
    EXPECT_EQ(std::string::npos, std::string(conf.CStr()).find("password"));
    EXPECT_EQ(std::string::npos, ReadAll(ram / "profiles/profiles_config.v2").find("digest-"));
    RefPtr<Vesk::Config> index = Vesk::Config::LoadBinary(Duv::kProfilesIndex);
    ASSERT_TRUE(index);
    Vesk::String indexText;
    index->ToYaml(indexText);
    EXPECT_EQ(std::string::npos, std::string(indexText.CStr()).find("digest-"));

    // The archive travels as base64 and holds the synchronised files only.
    for (unsigned char c : copy.file) EXPECT_TRUE(std::isalnum(c) || c == '+' || c == '/' || c == '=') << int(c);
    const Vesk::String zip = Vesk::FromBase64(copy.file.c_str());
    std::vector<Vesk::String> entries;
    ASSERT_TRUE(Vesk::ListArchiveEntries(zip.CStr(), zip.Length(), Vesk::UnzipLimits{}, entries));
    EXPECT_EQ(std::vector<Vesk::String>{"saves/challenges_state.yaml"}, entries);

    // The account's other machine finished another challenge: the copies
    // differ, so the cloud's is merged in and the merge uploaded again.
    cloud->copies[1]["ann"].time = 2000;
    cloud->copies[1]["ann"].file =
        Base64(civtest::MakeZip({{"saves/challenges_state.yaml", StateYaml("classic_2", 70, 2000)}}));
    RefPtr<Zov::ChallengesScene> book(new Zov::ChallengesScene(0));
    game->PushScene(book);
    Frame();
    ASSERT_TRUE(book->GetStore() && book->GetStore()->FindChallenge("classic_2", 0));
    EXPECT_FALSE(book->GetStore()->FindChallenge("classic_2", 0)->IsFinished());
    synchroniser->RequestProfilesList();
    ASSERT_TRUE(Pump([&] { return heard.Count(Duv::kProfilesMergeCompletedEventName) == 1 && cloud->uploads == 2 &&
                                  !synchroniser->IsUploadPending(); }));
    EXPECT_EQ(1, cloud->downloadRequests);
    const auto results = Results();
    EXPECT_EQ(50, results.at("classic_1"));
    EXPECT_EQ(70, results.at("classic_2"));
    EXPECT_EQ(Zov::ReadChallengesStateTimestamp(0), cloud->copies[1]["ann"].time) << "the merge's stamp travelled";
    ASSERT_TRUE(book->GetStore()->FindChallenge("classic_2", 0));
    EXPECT_EQ(70, book->GetStore()->FindChallenge("classic_2", 0)->bestResult) << "the open book shows the merge";
    EXPECT_EQ(1, heard.Count(Duv::kServerProfileDownloadStatusEventName));

    // Progress saved later follows at once.
    RefPtr<Zov::ChallengesStore> store(new Zov::ChallengesStore());
    store->RecordResult("classic_3", 80);
    ASSERT_TRUE(Pump([&] { return cloud->uploads == 3 && !synchroniser->IsUploadPending(); }));
    const Vesk::String latest = Vesk::FromBase64(cloud->copies[1]["ann"].file.c_str());
    ASSERT_TRUE(Vesk::UnzipToFolder(latest.CStr(), latest.Length(), "check/", Vesk::UnzipLimits{}).filesWritten == 1);
    EXPECT_NE(std::string::npos, ReadAll(ram / "check/saves/challenges_state.yaml").find("classic_3"));
}

TEST_F(CloudProfilesTest, DownloadsNotAskedForHostileOrCutOffLeaveTheLocalProfileAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(PrepareCopies());
    const auto before = Snapshot();

    // A download nobody asked for changes nothing.
    civtest::LoopbackCloudProfiles::Send(m_server, 1, "ann", cloud->copies[1]["ann"].file, cloud->copies[1]["ann"].conf);
    Pump([] { return false; }, 40);
    EXPECT_EQ(before, Snapshot());
    EXPECT_EQ(0, heard.Count(Duv::kServerProfileDownloadStatusEventName));

    // Hostile, foreign or broken archives are refused whole.
    struct Case {
        const char* what;
        std::string file;
    };
    for (const Case& c : {Case{"a parent folder", Base64(civtest::MakeZip({{"saves/challenges_state.yaml", "x: 1\n"},
                                                                           {"../../escaped.txt", "x"}}))},
                          Case{"a file that is not synchronised", Base64(civtest::MakeZip({{"saves/challenges_state.yaml", "x: 1\n"},
                                                                                            {"saves/evil.events", "x"}}))},
                          Case{"a link", Base64(civtest::MakeZip({{"saves/challenges_state.yaml", "/etc/passwd", true}}))},
                          Case{"no archive", "bm90IGEgemlw"},
                          Case{"raw bytes", std::string("PK\x03\x04\xff\xfe", 6)}}) {
        SCOPED_TRACE(c.what);
        cloud->answerFile = c.file;
        ASSERT_TRUE(ReplaceFromCloud());
        EXPECT_EQ(Duv::kCloudNotApplied, LastStatus());
        EXPECT_EQ(before, Snapshot());
        EXPECT_EQ(profile, game->GetProfiles()->GetProfile("Ann"));
    }
    EXPECT_FALSE(std::filesystem::exists(ram / "escaped.txt"));

    // A copy of another name is dropped, and a lost connection ends the wait.
    cloud->answerFile.clear();
    cloud->answerName = "bob";
    synchroniser->RequestDownload("ann", Duv::kCloudReplace);
    ASSERT_TRUE(Pump([&] { return cloud->downloadRequests == 6; }));
    Pump([] { return false; }, 40);
    EXPECT_TRUE(synchroniser->IsDownloadPending());
    m_server.DropAll();
    ASSERT_TRUE(Pump([&] { return !synchroniser->IsDownloadPending(); }));
    EXPECT_EQ(Duv::kCloudNotApplied, LastStatus());
    EXPECT_EQ(before, Snapshot());
    EXPECT_EQ(profile, game->GetProfiles()->GetActiveProfile());
}

TEST_F(CloudProfilesTest, AReplacingDownloadSwapsInTheCompleteProfileUnderTheLocalName)
{
    ASSERT_NO_FATAL_FAILURE(PrepareCopies());
    {
        civtest::CommonUmask umask;
        ASSERT_TRUE(ReplaceFromCloud());
    }
    EXPECT_EQ(Duv::kCloudApplied, LastStatus());
    // The copy that became the profile's folder is the user's alone, as the
    // profile's other files are.
    for (const char* folder : {"profiles/Ann", "profiles/Ann/saves"})
        EXPECT_EQ(0700, civtest::PermissionsOf(ram / folder)) << folder;
    EXPECT_EQ(0600, civtest::PermissionsOf(ram / "profiles/Ann/saves/challenges_state.yaml"));
    Duv::Profile* replaced = game->GetProfiles()->GetActiveProfile();
    ASSERT_TRUE(replaced);
    EXPECT_NE(profile, replaced);
    EXPECT_EQ(Vesk::String("Ann"), replaced->GetName());
    EXPECT_EQ(5, replaced->GetFavouriteColour());
    EXPECT_EQ(1, game->GetProfiles()->GetProfileCount());
    EXPECT_EQ(StateYaml("classic_3", 90, 3000), ReadAll(ram / "profiles/Ann/saves/challenges_state.yaml"));
    EXPECT_FALSE(std::filesystem::exists(ram / "profiles/Ann/saves/kept.events")) << "the copy replaces the folder";
    EXPECT_FALSE(std::filesystem::exists(ram / "profiles/.cloud_new"));
    EXPECT_FALSE(std::filesystem::exists(ram / "profiles/.cloud_old"));
    RefPtr<Duv::Profiles> reread(new Duv::Profiles());
    ASSERT_TRUE(reread->Load());
    ASSERT_TRUE(reread->GetProfile("Ann"));
    EXPECT_EQ(5, reread->GetProfile("Ann")->GetFavouriteColour());
    EXPECT_EQ(1, reread->GetProfileCount());
}

}  // namespace

namespace {

// One upload at a time: a second before the server's acknowledgement sends
// nothing, and the acknowledged copy stands once in the list with its stamp.
// A listener that comes after the list hears it at once; a lost connection
// reports only what was still waiting.
TEST_F(CloudProfilesTest, OneUploadWaitsForItsAcknowledgementAndLateListenersHearTheList)
{
    // A linked profile; the cloud's copy has the local stamp, so the list asks for no merge.
    RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
    account->SetLogin("ann");
    profile->SetOnlineAccount(account.Get());
    profile->SetLinked(true);
    game->GetProfiles()->Save();
    ASSERT_NO_FATAL_FAILURE(WriteState("classic_1", 50, 1000));
    cloud->copies[1]["ann"].time = 1000;
    ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_TRUE(Pump([&] { return heard.Count(Duv::kServerProfiledListEventName) > 0; }));
    Pump([&] { return !synchroniser->IsDownloadPending() && !synchroniser->IsUploadPending(); });
    ASSERT_EQ(0, cloud->downloadRequests);
    Heard late;
    synchroniser->AddListener(&late);
    EXPECT_EQ(1, late.Count(Duv::kServerProfiledListEventName)) << "the list at once";
    auto statuses = [&] {
        return heard.Count(Duv::kServerProfileUploadStatusEventName) + heard.Count(Duv::kServerProfileDownloadStatusEventName);
    };

    cloud->acknowledge = false;
    const int uploads = cloud->uploads;
    synchroniser->UploadProfile(profile->GetName(), 111);
    ASSERT_TRUE(Pump([&] { return cloud->uploads == uploads + 1; }));
    EXPECT_TRUE(synchroniser->IsUploadPending());
    synchroniser->UploadProfile(profile->GetName(), 222);
    Pump([] { return false; }, 20);
    EXPECT_EQ(uploads + 1, cloud->uploads) << "the second, before the acknowledgement, is dropped";

    m_server.SendToUser(1, "DUV_UploadProfileAck", "", new Vesk::ConfigMapping);
    ASSERT_TRUE(Pump([&] { return !synchroniser->IsUploadPending(); }));
    EXPECT_EQ(Duv::kServerProfileUploadStatusEventName, heard.events.back().first);
    EXPECT_EQ(Duv::kCloudApplied, LastStatus());
    int entries = 0;
    for (const Duv::CloudProfileEntry& entry : synchroniser->GetList())
        if (entry.name == Vesk::String("ann")) {
            ++entries;
            EXPECT_EQ(111, entry.time);
        }
    EXPECT_EQ(1, entries) << "the acknowledged copy replaces the listed one";

    // Nothing waits: a lost connection reports nothing.
    cloud->copies[1]["ann"].time = 1000;
    const int told = statuses();
    m_server.DropAll();
    Pump([] { return false; }, 40);
    EXPECT_EQ(told, statuses());

    // An upload still waiting hears that it was lost.
    if (!m_net->IsConnected()) ASSERT_NO_FATAL_FAILURE(SignIn());
    ASSERT_TRUE(Pump([&] { return m_net->IsConnected() && !synchroniser->IsDownloadPending(); }));
    synchroniser->UploadProfile(profile->GetName(), 333);
    ASSERT_TRUE(synchroniser->IsUploadPending());
    m_server.DropAll();
    ASSERT_TRUE(Pump([&] { return !synchroniser->IsUploadPending(); }));
    EXPECT_EQ(Duv::kServerProfileUploadStatusEventName, heard.events.back().first);
    EXPECT_EQ(Duv::kCloudNotApplied, LastStatus());
}

}  // namespace
