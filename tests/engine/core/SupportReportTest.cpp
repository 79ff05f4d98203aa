#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Encodings.h"
#include "engine/core/NameTables.h"
#include "engine/core/SupportReport.h"
#include "platform/s3eFile.h"
#include "platform/s3eFileInternal.h"
#include "platform/s3eModules.h"
#include "tests/support/FileDrives.h"
#include "tests/support/TestSupport.h"

using Vesk::FormField;
using Vesk::String;
using Vesk::SupportReport;

namespace {

// Records the last post in place of sending it. The return value is what Send learns about whether
// the post was taken on.
struct RecordingTransport : Vesk::SupportReportTransport {
    bool PostForm(const String& url, const std::vector<FormField>& fields, SupportReport& report) override
    {
        ++posts;
        lastUrl = url.CStr();
        lastFields = fields;
        // Kept so that a test can deliver the reply later, as a transport would; the report must
        // still exist then.
        lastReport = &report;
        return accept;
    }
    int posts = 0;
    bool accept = true;
    std::string lastUrl;
    std::vector<FormField> lastFields;
    SupportReport* lastReport = nullptr;
};

struct Outcome {
    int calls = 0;
    bool success = false;
    // Static, so that it fits a plain function pointer; the Outcome comes back through the untyped
    // pointer given to SetCompletion.
    static void Record(void* object, bool ok)
    {
        auto* o = static_cast<Outcome*>(object);
        ++o->calls;
        o->success = ok;
    }
};

class SupportReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper only leaves that helper; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(civtest::StartFileDrives(rom, ram));
        Vesk::SetSupportReportTransport(&transport);
        report.url = "https://support.example/report";
        report.text = "It crashed.";
        report.SetCompletion(&outcome, Outcome::Record);
        // Two ordinary files, one of them in a subfolder, and two whose names begin with
        // profiles_config. Only the first two may reach the archive.
        civtest::WriteFile(ram / "profiles/b.txt", "b");
        civtest::WriteFile(ram / "profiles/Ann/settings.v2", "settings");
        civtest::WriteFile(ram / "profiles/profiles_config.v2", "login and password digests");
        civtest::WriteFile(ram / "profiles/profiles_config_2", "older index");
    }
    void TearDown() override
    {
        // The transport is a member of the fixture, and the engine would otherwise keep a pointer
        // to it after the test is gone.
        Vesk::SetSupportReportTransport(nullptr);
        civtest::EndOwnFileModule();
    }
    const FormField* Field(const char* name) const
    {
        for (const FormField& f : transport.lastFields)
            if (f.name == name) return &f;
        return nullptr;
    }

    civtest::TempDir rom, ram;
    RecordingTransport transport;
    SupportReport report;
    Outcome outcome;
};

TEST_F(SupportReportTest, PacksProfilesWithoutCredentialsAndPostsTheForm)
{
    report.gameId = "civ";
    report.Send();
    // Fatal, because the checks below index into the recorded fields.
    ASSERT_EQ(transport.posts, 1);
    EXPECT_EQ(transport.lastUrl, "https://support.example/report");
    ASSERT_EQ(transport.lastFields.size(), 3u);
    EXPECT_STREQ(transport.lastFields[0].name.CStr(), "info");
    EXPECT_STREQ(transport.lastFields[1].name.CStr(), "gameID");
    EXPECT_STREQ(transport.lastFields[1].value.CStr(), "civ");
    EXPECT_STREQ(transport.lastFields[2].name.CStr(), "data");
    ASSERT_EQ(report.attachments.size(), 1u);
    EXPECT_STREQ(report.attachments[0].CStr(), "dataram.zip");

    std::string info = transport.lastFields[0].value.CStr();
    std::string id = Vesk::GetDeviceId().CStr();
    // The info text opens with the device id on a line of its own and closes with the user's
    // message.
    EXPECT_EQ(info.substr(0, id.size() + 1), id + "\n");
    // Twelve bytes: the line feed and the eleven characters of the message.
    EXPECT_EQ(info.substr(info.size() - 12), "\nIt crashed.");  // asctime ends with a line feed

    std::string archive = civtest::ReadFile(ram / "dataram.zip");
    String decoded = Vesk::FromBase64(transport.lastFields[2].value);
    // Compared by length, since a zip archive contains zero bytes.
    EXPECT_EQ(std::string(decoded.CStr(), size_t(decoded.Length())), archive);

    std::string listing = ram / "listing.txt";
    ASSERT_EQ(std::system(("unzip -Z1 '" + (ram / "dataram.zip") + "' > '" + listing + "'").c_str()), 0);
    EXPECT_EQ(civtest::ReadFile(listing), "ram://profiles/b.txt\nram://profiles/Ann/settings.v2\n");

    EXPECT_EQ(outcome.calls, 0);  // waits for the reply
    // No transport error and status 200 is the one combination these tests accept as success.
    transport.lastReport->OnReply(false, 200);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.success);
}

TEST_F(SupportReportTest, RepliesOtherThan200OrTransportErrorsFail)
{
    // Without attachments no archive is written, and with no game id either, the form shrinks to
    // the info field.
    report.attachData = false;
    report.Send();
    EXPECT_EQ(transport.lastFields.size(), 1u);  // no gameID, no data
    EXPECT_FALSE(civtest::FileExists(ram / "dataram.zip"));
    report.OnReply(false, 500);
    EXPECT_FALSE(outcome.success);
    // A transport error outweighs the status, even a 200.
    report.OnReply(true, 200);
    EXPECT_FALSE(outcome.success);
    // Since success starts out false, the count is what shows that both replies reached the
    // completion.
    EXPECT_EQ(outcome.calls, 2);
}

TEST_F(SupportReportTest, EmptyUrlSendsNothingAndKeepsTheOldArchive)
{
    civtest::WriteFile(ram / "dataram.zip", "old");
    // With no address Send does nothing at all: no post, no call to the completion, and an archive
    // from an earlier report stays as it was.
    report.url = "";
    report.Send();
    EXPECT_EQ(transport.posts, 0);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(civtest::ReadFile(ram / "dataram.zip"), "old");
}

TEST_F(SupportReportTest, OnlyHttpsAndOnlyWithATransport)
{
    report.url = "http://support.example/report";
    // A plain http address is refused before any packing, so no archive appears, and the
    // completion hears of the failure at once.
    report.Send();
    EXPECT_EQ(transport.posts, 0);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.success);
    EXPECT_FALSE(civtest::FileExists(ram / "dataram.zip"));

    report.url = "HTTPS://support.example/";
    Vesk::SetSupportReportTransport(nullptr);
    report.Send();
    EXPECT_EQ(outcome.calls, 2);
    EXPECT_FALSE(outcome.success);

    Vesk::SetSupportReportTransport(&transport);
    // PostForm now returns false. No reply will follow, so Send itself has to report the failure.
    transport.accept = false;
    report.Send();
    EXPECT_EQ(outcome.calls, 3);
    EXPECT_FALSE(outcome.success);
}

TEST(SupportReportNames, CredentialFiles)
{
    // The name counts with nothing after it, with a dotted ending and with an underscore and a
    // number, so older copies of the index are held back too.
    EXPECT_TRUE(SupportReport::HoldsCredentials("ram://profiles/profiles_config.v2"));
    EXPECT_TRUE(SupportReport::HoldsCredentials("ram://profiles/profiles_config"));
    EXPECT_TRUE(SupportReport::HoldsCredentials("ram://profiles/profiles_config_2"));
    EXPECT_FALSE(SupportReport::HoldsCredentials("ram://profiles/Ann/settings.v2"));
}

}  // namespace
