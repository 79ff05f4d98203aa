#pragma once
// The lobby screens' services over the game server's link: a session's
// chat group (its stored messages, new lines, the seen mark), the
// login search of the reservation dialog, and the logins the lobby model
// knows. Sessions and their chat groups are told apart by the server's
// answers; a group is used by session id everywhere on the screens.
#include <map>
#include <vector>

#include "engine/net/NetMessage.h"
#include "framework/lobby/LobbyScreenServices.h"

namespace Duv {

class LobbyData;

class LinkScreenServices : public LobbyScreenServices, public Vesk::NetMessageListener {
public:
    // Registers for the chat and login-search answers; the link and the
    // model are not owned and may be null.
    LinkScreenServices(Vesk::ServerLink* link, LobbyData* lobby);
    ~LinkScreenServices() override;

    void RequestChatMessages(int32_t sessionId, int32_t count) override;
    void MarkChatGroupSeen(int32_t sessionId) override;
    void AskLoginMatches(const Vesk::String& text, UserFindAutocomplete* asker) override;
    void ForgetAsker(UserFindAutocomplete* asker) override;
    Vesk::String FindUserLogin(int32_t userId) override;
    bool OnNetMessage(Vesk::NetMessage* message) override;

    // The chat group of a session, or -1.
    int32_t GetGroupOfSession(int32_t sessionId) const;

private:
    bool Send(Vesk::NetMessage* message);

    Vesk::ServerLink* m_link;
    LobbyData* m_lobby;
    std::map<int32_t, int32_t> m_groupOfSession, m_sessionOfGroup;
    // The stored lines of the groups asked for, by session.
    std::map<int32_t, std::vector<LobbyChatLine>> m_lines;
    UserFindAutocomplete* m_asker = nullptr;
    Vesk::String m_asked;
};

}  // namespace Duv
