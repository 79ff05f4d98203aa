#pragma once
// The game object with a lobby model of its own (on a recording host, signed
// in as ann, user 1), the sounds and usage events it makes written down, and
// helpers that feed the model the server's lists and updates.
#include <string>
#include <vector>

#include "engine/app/resources/ResourceManager.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyMessages.h"
#include "game/app/Game.h"
#include "game/screens/lobby/OnlineLobbyScene.h"
#include "game/table/widgets/Sounds.h"
#include "tests/framework/lobby/LobbyFixture.h"
#include "tests/game/screens/ScreenFixture.h"

namespace lobbyscreens {

using Vesk::RefPtr;

using lobbytest::UserYaml;
// A user mapping of a server's session (lobbytest::UserYaml).
inline std::string User(int32_t id, const std::string& login, const std::string& extra = "")
{
    return UserYaml(id, login, extra);
}

// Every sound played, by its file.
class RecordingSounds : public Zov::Sounds {
public:
    std::vector<std::string> played;

protected:
    void PlayResolved(const Duv::ResolvedSound& sound, float) override { played.push_back(sound.path.CStr()); }
};

class LobbyScreensTest : public screentest::ScreenTest {
protected:
    // The program's resource manager: the pictures the screens ask for are loaded.
    void BeforeStart() override { Vesk::SetResourceManager(&resources); }
    void SetUp() override
    {
        ScreenTest::SetUp();
        host.active = lobbytest::Account(1, "ann");
        lobby = new Duv::LobbyData(&host, true, true);
        lobby->OnLogin(host.active.Get());
        game->SetUsageSink([this](const char* code, const Zov::Game::UsageParams& params) {
            usage.push_back(code);
            usageParams.push_back(params);
        });
    }
    void TearDown() override
    {
        if (game) {
            game->SetUsageSink(nullptr);
            game->SetRootScene(nullptr);
            Frame();
        }
        lobby = nullptr;
        ScreenTest::TearDown();
        Vesk::SetResourceManager(nullptr);
    }
    template <class T>
    void Apply(const std::string& yaml)
    {
        lobby->OnNetMessage(lobbytest::Read<T>(yaml).Get());
    }
    // The server's lists (each a comma-separated run of session mappings).
    void List(const std::string& open, const std::string& running = "", const std::string& finished = "")
    {
        Apply<Duv::LobbyGetListResponse>("{timestamp: \"1\", session_list: {open_sessions: [" + open +
                                         "], running_sessions: [" + running + "], finished_sessions: [" + finished +
                                         "]}}");
    }
    // The game's lobby on the model, shown and built.
    Zov::MultiplayerLobbyV2* ShowLobby()
    {
        game->SetRootScene(new Zov::MultiplayerLobbyV2(lobby.Get(), nullptr));
        Frame();
        Frame();
        return dynamic_cast<Zov::MultiplayerLobbyV2*>(game->GetRootScene());
    }
    // Frames until the windows' fades are over (a fading window takes the taps).
    void Settle()
    {
        for (int i = 0; i < 12; ++i) Frame();
    }
    // The area shows the picture (the resource manager's one texture of it).
    static bool Shows(const Duv::Component* c, const char* image)
    {
        auto* area = dynamic_cast<const Duv::Area*>(c);
        return area && area->GetTexture() && area->GetTexture() == Duv::LoadImage(image);
    }
    Vesk::String CommonTextOf(const char* key) { return game->GetCommonStrings()->GetString(key); }
    size_t Reported(const char* code) const
    {
        size_t n = 0;
        for (const std::string& u : usage) n += u == code;
        return n;
    }

    Vesk::ResourceManager resources;
    RecordingSounds sounds;
    lobbytest::RecordingHost host;
    RefPtr<Duv::LobbyData> lobby;
    std::vector<std::string> usage;
    std::vector<Zov::Game::UsageParams> usageParams;
};

}  // namespace lobbyscreens
