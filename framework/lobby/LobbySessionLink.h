#pragma once
// The lobby model as an online game's session sees it: its users' presence
// and turn clocks, the lobby events it follows, and the settings it writes
// into the lobby's record of the session.
#include "framework/app/game/ShellServices.h"
#include "framework/lobby/LobbyData.h"
#include "framework/session/SessionServices.h"

namespace Duv {

class LobbySessionLink : public SessionLobby {
public:
    explicit LobbySessionLink(LobbyData* lobby) : m_lobby(lobby) {}
    Vesk::DataProvider* GetProvider() override { return m_lobby.Get(); }
    bool HasSession(int32_t sessionId) override;
    bool FindUser(int32_t sessionId, int32_t userId, LobbyUserEntry& out) override;
    std::vector<LobbyUserEntry> GetUsers(int32_t sessionId) override;
    bool IsUserOnTurn(int32_t sessionId, int32_t userId) override;
    void SetShowOutOfTimeNotice() override;
    LobbyEventInfo Decode(Vesk::DataEvent* event) override;
    void UpdateSessionSetting(int32_t sessionId, const char* key, const Vesk::String& value) override;

    static LobbyUserEntry Describe(const MultiplayerSession& session, const LobbyOnlineAccount& user);

private:
    Vesk::RefPtr<LobbyData> m_lobby;
};

// What a lobby event means to the game object (user status, a user joining
// a live session, a session changing), for the signed-in user of the model.
LobbyNotice DecodeLobbyNotice(const LobbyData& lobby, Vesk::DataEvent* event);
// The model holds the session as a live one still open.
bool IsOpenLiveSession(const LobbyData& lobby, int32_t sessionId);

}  // namespace Duv
