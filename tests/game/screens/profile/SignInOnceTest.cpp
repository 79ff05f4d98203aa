// The profile panel's sign-in against the real network client and the loopback
// account service: the game's own sign-in goes on first (one held back since
// another device took the account), and still only one sign-in request reaches
// the account service, the one the panel asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/NetClient.h"
#include "engine/net/OnlineAccount.h"
#include "framework/app/game/Reconnector.h"
#include "game/screens/menu/MenuScene.h"
#include "game/screens/profile/ProfileScene.h"
#include "tests/game/screens/SignedInFixture.h"

namespace {

class SignInOnceTest : public screentest::SignedInScreenTest {
protected:
    void AddServices(civtest::LoopbackGameServer&) override {}
    void SetUp() override
    {
        SignedInScreenTest::SetUp();
        if (HasFatalFailure()) return;
        menu = dynamic_cast<Zov::MenuScene1*>(game->GetRootScene());
        ASSERT_TRUE(menu);
        profile = game->GetCurrentProfile();
        ASSERT_TRUE(profile);
        // A profile linked to "ann", her digests kept from an earlier sign-in.
        Vesk::RefPtr<Vesk::OnlineAccount> account(new Vesk::OnlineAccount);
        account->SetLogin("ann");
        Vesk::MakeSignInDigests("secret", &account->password, &account->password2);
        profile->SetOnlineAccount(account.Get());
        profile->SetLinked(true);
        profile->SetLinkAttempted(true);
        ASSERT_TRUE(game->GetReconnector());
        game->GetReconnector()->SetHeld(true);
    }
    Zov::ProfileScene* Panel(int mode)
    {
        menu->OpenProfileScene(mode);
        Frame();
        auto* panel = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName));
        return panel && panel->GetMode() == mode ? panel : nullptr;
    }
    // The sign-in forms the account service received.
    std::vector<civtest::LoopbackHttpsServer::Request> SignIns()
    {
        std::vector<civtest::LoopbackHttpsServer::Request> forms;
        for (const auto& request : m_https->GetRequests())
            if (request.form.count("login")) forms.push_back(request);
        return forms;
    }

    Vesk::RefPtr<Zov::MenuScene1> menu;
    Duv::Profile* profile = nullptr;
};

TEST_F(SignInOnceTest, TheHeldSignInResumesAndTheAccountServiceIsAskedOnce)
{
    struct Case {
        const char* what;
        int mode;
        const char* typed;  // the password typed, or none for the linked account's own
    };
    const Case cases[] = {
        {"the linked account signs in as it is", Zov::ProfileScene::kModeSignIn, nullptr},
        {"the linked account's login with a password typed again", Zov::ProfileScene::kModeRelogin, "Secret2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Another device took the account: the game holds its own sign-in back.
        Duv::Reconnector* reconnector = game->GetReconnector();
        ASSERT_TRUE(reconnector);
        reconnector->SetHeld(true);
        m_net->Disconnect();
        ASSERT_TRUE(Pump([&] { return m_net->IsDisconnected(); }));
        const size_t before = SignIns().size();
        Zov::ProfileScene* panel = Panel(c.mode);
        ASSERT_TRUE(panel);
        if (c.typed) {
            panel->GetPasswordBox()->SetText(c.typed);
            Frame();
        }
        ASSERT_TRUE(panel->GetConfirmButton()->IsEnabled());
        ASSERT_TRUE(Click(panel->GetConfirmButton()));
        EXPECT_FALSE(reconnector->IsHeld()) << "the game's own sign-in goes on";
        ASSERT_TRUE(Pump([&] { return m_net->IsConnected(); }));
        const auto forms = SignIns();
        ASSERT_EQ(before + 1, forms.size()) << "one request";
        const auto& form = forms.back();
        EXPECT_EQ("ann", form.form.at("login"));
        Vesk::String password, password2;
        Vesk::MakeSignInDigests(c.typed ? c.typed : "secret", &password, &password2);
        EXPECT_EQ(std::string(password.CStr()), form.form.at("password")) << "the account the panel asked for";
        if (auto* shown = dynamic_cast<Zov::ProfileScene*>(game->FindScene(Zov::kProfileSceneTypeName)))
            EXPECT_TRUE(shown->GetProblem().IsEmpty()) << "no lost connection told: " << shown->GetProblem().CStr();
    }
}

}  // namespace
