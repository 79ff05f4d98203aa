/*
 * Keeps the chat lines of sessions and runs the login search for the lobby screens over the server
 * link. A request goes out through one wrapper function, and its answer comes back through the
 * message listener, which stores the lines and tells the chat listeners. The server speaks of chat
 * groups while the screens speak of sessions, so two maps, filled from each messages answer,
 * translate between them. Until that answer arrives, a session has no known group: new lines for
 * it are dropped and the seen mark is not sent.
 */
#include "framework/lobby/LinkScreenServices.h"

#include <cctype>

#include "engine/net/ChatMessages.h"
#include "engine/net/NetMessages.h"
#include "engine/net/OnlineAccount.h"
#include "framework/lobby/LobbyData.h"
#include "framework/lobby/LobbyWindows.h"

namespace Duv {

namespace {

LobbyChatLine LineOf(const Vesk::ChatMessageEntry& entry)
{
    LobbyChatLine line;
    line.senderId = entry.writerId;
    line.senderName = entry.login;
    line.text = entry.text;
    // Lines from the server are players' texts: never read as mark-up.
    line.markup = false;
    return line;
}

// Compares byte by byte without regard to case, so "AnnaB" fits "ann" and an empty prefix fits
// every text. The casts to unsigned char are needed because tolower is undefined for negative char
// values.
bool StartsWithFolded(const Vesk::String& text, const Vesk::String& prefix)
{
    if (text.Length() < prefix.Length()) return false;
    for (int i = 0; i < prefix.Length(); ++i)
        if (std::tolower(static_cast<unsigned char>(text.CStr()[i])) !=
            std::tolower(static_cast<unsigned char>(prefix.CStr()[i])))
            return false;
    return true;
}

}  // namespace

// Without a link nothing is registered, and the object then still answers from what it holds, such
// as logins from the lobby model.
LinkScreenServices::LinkScreenServices(Vesk::ServerLink* link, LobbyData* lobby) : m_link(link), m_lobby(lobby)
{
    if (!m_link) return;
    for (const char* name : {Vesk::kChatMessagesResponseTypeName, Vesk::kChatMessageReceiveMsgTypeName})
        m_link->RegisterListener(name, this, 0);
    // The login search answers before other listeners of the same name.
    m_link->RegisterListener(Vesk::kAutocompleteLoginResponseMessageTypeName, this, 2);
}

LinkScreenServices::~LinkScreenServices() = default;

// The cast is not checked, so callers must pass a message derived from NetMessageObject. The local
// reference holds the wrapper until the query has been handed to the link.
bool LinkScreenServices::Send(Vesk::NetMessage* message)
{
    if (!m_link || !message) return false;
    auto* typed = static_cast<Vesk::NetMessageObject*>(message);
    Vesk::RefPtr<Vesk::NetMessageConfig> wrapper(new Vesk::NetMessageConfig(-1, 0));
    wrapper->GetBody()->SetString("messageID", typed->GetTypeName());
    wrapper->GetBody()->Set("data", typed->WriteToConfig().Get());
    return m_link->SendQuery(wrapper.Get(), nullptr, nullptr, 0);
}

int32_t LinkScreenServices::GetGroupOfSession(int32_t sessionId) const
{
    auto it = m_groupOfSession.find(sessionId);
    return it == m_groupOfSession.end() ? -1 : it->second;
}

void LinkScreenServices::RequestChatMessages(int32_t sessionId, int32_t count)
{
    auto known = m_lines.find(sessionId);
    // Once an answer is stored, even an empty one, the server is not asked again for that session
    // and count has no effect. Later lines are appended by OnNetMessage, which keeps the stored
    // ones current.
    if (known != m_lines.end()) {
        // Already here: the asker hears them at once (copied: a listener may ask again).
        const std::vector<LobbyChatLine> lines = known->second;
        NotifyChatDownloaded(sessionId, lines);
        return;
    }
    Vesk::RefPtr<Vesk::AskChatMessagesMsg> ask(new Vesk::AskChatMessagesMsg);
    ask->groupName = Vesk::MakeChatGroupName(sessionId);
    ask->chatSessionId = sessionId;
    ask->count = count;
    Send(ask.Get());
}

void LinkScreenServices::MarkChatGroupSeen(int32_t sessionId)
{
    // The server wants its own group id. It is unknown before the first messages answer, and the
    // call then does nothing; a listener can mark the group from its download callback, when the
    // id is already stored.
    const int32_t group = GetGroupOfSession(sessionId);
    if (group < 0) return;
    Vesk::RefPtr<Vesk::SetChatGroupSeenMsg> seen(new Vesk::SetChatGroupSeenMsg);
    seen->groupId = group;
    Send(seen.Get());
}

void LinkScreenServices::AskLoginMatches(const Vesk::String& text, UserFindAutocomplete* asker)
{
    // There is one asker at a time: a new question replaces both the asker and the text that the
    // answers are checked against.
    m_asker = asker;
    m_asked = text;
    Vesk::RefPtr<Vesk::AskAutocompleteLoginMessage> ask(new Vesk::AskAutocompleteLoginMessage);
    ask->prefix = text;
    Send(ask.Get());
}

void LinkScreenServices::ForgetAsker(UserFindAutocomplete* asker)
{
    // Only the current asker is cleared, so a dialog that closes late does not cancel the search
    // of the one that replaced it.
    if (m_asker == asker) m_asker = nullptr;
}

Vesk::String LinkScreenServices::FindUserLogin(int32_t userId)
{
    const Vesk::OnlineAccount* account = m_lobby ? m_lobby->GetUsers().Find(userId) : nullptr;
    return account ? account->login : Vesk::String();
}

bool LinkScreenServices::OnNetMessage(Vesk::NetMessage* message)
{
    if (!message) return false;
    if (message->IsKindOf(Vesk::kChatMessagesResponseTypeName)) {
        auto* response = static_cast<Vesk::ChatMessagesResponse*>(message);
        const int32_t session = response->chatSessionId;
        if (session <= 0) return false;
        // Both maps are filled before the listeners are told, because a listener may call
        // MarkChatGroupSeen from its callback and needs the group id by then.
        m_groupOfSession[session] = response->groupId;
        m_sessionOfGroup[response->groupId] = session;
        std::vector<LobbyChatLine>& lines = m_lines[session];
        // The answer replaces the stored lines instead of adding to them, so a repeated answer
        // does not double them.
        lines.clear();
        for (const Vesk::ChatMessageEntry& entry : response->messages) lines.push_back(LineOf(entry));
        const std::vector<LobbyChatLine> copy = lines;
        NotifyChatDownloaded(session, copy);
        // Not consumed: the chat data learns the session's group from it too.
        return false;
    }
    if (message->IsKindOf(Vesk::kChatMessageReceiveMsgTypeName)) {
        auto* received = static_cast<Vesk::ChatMessageReceiveMsg*>(message);
        auto group = m_sessionOfGroup.find(received->groupId);
        // Only groups seen in an earlier messages answer can be matched to a session.
        if (group == m_sessionOfGroup.end()) return false;
        const LobbyChatLine line = LineOf(received->message);
        m_lines[group->second].push_back(line);
        NotifyChatReceived(group->second, line);
        return false;
    }
    if (message->IsKindOf(Vesk::kAutocompleteLoginResponseMessageTypeName)) {
        // With no asker left, the answer is passed on to other listeners; otherwise it is consumed
        // here.
        if (!m_asker) return false;
        auto* response = static_cast<Vesk::AutocompleteLoginResponseMessage*>(message);
        std::vector<std::pair<Vesk::String, int32_t>> matches;
        // An answer to an older, shorter text may still list logins the newer one does not fit.
        for (const auto& [userId, login] : response->logins)
            if (StartsWithFolded(login, m_asked)) matches.push_back({login, userId});
        UserFindAutocomplete* asker = m_asker;
        asker->FillSuggestions(m_asked, matches);
        return true;
    }
    return false;
}

}  // namespace Duv
