#pragma once
// What the lobby screens need beyond the lobby model, and no more: the
// chat of a session's group, the login search of the reservation dialog and
// the logins the users service knows. The chat and users services
// implement it; without one the session tab stays empty and the search
// finds nobody.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/String.h"
#include "framework/ui/display/LobbyUser.h"

namespace Vesk {
class OnlineAccount;
}

namespace Duv {

class UserFindAutocomplete;

// One chat line of a session's group.
struct LobbyChatLine {
    int32_t senderId = -1;
    Vesk::String senderName;
    Vesk::String text;
    // The text already carries mark-up of the program's own.
    bool markup = false;
};

class LobbyChatListener {
public:
    virtual ~LobbyChatListener();
    // A group's stored messages are there (all of them, in order).
    virtual void OnChatMessagesDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines) {}
    virtual void OnChatMessageReceived(int32_t groupId, const LobbyChatLine& line) {}
};

class LobbyScreenServices {
public:
    virtual ~LobbyScreenServices();

    // The group's messages (at most count, from the newest); they come back
    // through OnChatMessagesDownloaded, at once when they are known.
    virtual void RequestChatMessages(int32_t groupId, int32_t count) {}
    virtual void MarkChatGroupSeen(int32_t groupId) {}
    // Logins matching the text; the answer goes to the asker's
    // FillSuggestions, now or later.
    virtual void AskLoginMatches(const Vesk::String& text, UserFindAutocomplete* asker) {}
    // The asker goes: an answer still on its way is dropped.
    virtual void ForgetAsker(UserFindAutocomplete* asker) {}
    // The login the users service knows for the id; empty when none.
    virtual Vesk::String FindUserLogin(int32_t userId) { return Vesk::String(); }

    // Each listener once; listeners leave before they are destroyed.
    void AddChatListener(LobbyChatListener* listener);
    void RemoveChatListener(LobbyChatListener* listener);
    // To every listener as the list stood when sending began.
    void NotifyChatDownloaded(int32_t groupId, const std::vector<LobbyChatLine>& lines);
    void NotifyChatReceived(int32_t groupId, const LobbyChatLine& line);

private:
    template <class F>
    void ForEachListener(F f);
    std::vector<LobbyChatListener*> m_listeners;
};

// Text from users or the server made safe for mark-up.
Vesk::String EscapedText(const Vesk::String& text);

// An account as the avatar shows it.
LobbyUser ToLobbyUser(const Vesk::OnlineAccount& account);

}  // namespace Duv
