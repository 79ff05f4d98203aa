// The settings an online game writes into the lobby's record of its session:
// who leads which civilisation, who resigned, whose turn it is and what the
// game waits for. Nothing is sent offline or while replaying, so a replay
// never repeats lobby traffic.
#include <algorithm>

#include "framework/session/SessionServices.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/SessionPresenter.h"

namespace Zov {

namespace {

// JSON string contents: the ids written here are digits and card
// identifiers, but a quote or backslash must never break the text.
Vesk::String JsonEscaped(const Vesk::String& text)
{
    Vesk::String out;
    for (const char* c = text.CStr(); c && *c; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out;
}

}  // namespace

void GameSession::SetLobbySessionSetting(const char* key, const Vesk::String& text)
{
    if (!IsOnline() || IsReplaying() || !key) return;
    Duv::SessionServices* services = Duv::GetSessionServices();
    Duv::SessionLobby* lobby = services ? services->GetLobby() : nullptr;
    if (!lobby || !lobby->HasSession(GetSessionId())) return;
    lobby->UpdateSessionSetting(GetSessionId(), key, text);
}

void GameSession::UpdateLobbySituation(int situation, Player* player)
{
    if (!IsOnline() || IsReplaying()) return;
    // He has acted in this decision already: the lobby keeps what it shows.
    if (player && player->GetUndoCount() > 0) return;
    if (player && player == GetTurnPlayer()) {
        if (situation == 3 || situation == 6) situation = 1;
        if (situation == 7) situation = 0;
        const PlayerImage* board = player->GetImage();
        if (situation == 1 && board && board->HasExtraPoliticalAction() && !m_eventsBeforeTurn) situation = 0;
    }
    if (situation == m_lastSituation) return;
    m_lastSituation = situation;
    Vesk::String text;
    text += situation;
    SetLobbySessionSetting("situation", text);
}

void GameSession::SendLeadersToLobby()
{
    if (!IsOnline() || IsReplaying()) return;
    std::vector<int32_t> seen;
    Vesk::String json("{");
    for (Player* player : GetSeatedPlayers()) {
        if (std::find(seen.begin(), seen.end(), player->m_userId) != seen.end()) continue;
        seen.push_back(player->m_userId);
        const PlayerImage* board = player->GetImage();
        const CardDefinition* leader = board ? board->leader : nullptr;
        if (seen.size() > 1) json += ",";
        json += "\"";
        json += player->m_userId;
        json += "\":\"";
        json += leader ? JsonEscaped(leader->GetId()) : Vesk::String("");
        json += "\"";
    }
    json += "}";
    SetLobbySessionSetting("leaders", json);
}

void GameSession::SendResignedToLobby()
{
    Vesk::String list("[");
    bool first = true;
    for (const auto& player : m_removedPlayers) {
        if (!player) continue;
        list += first ? "\"" : ",\"";
        list += player->m_userId;
        list += "\"";
        first = false;
    }
    list += "]";
    SetLobbySessionSetting("resigned", list);
}

void GameSession::SendTurnPlayerToLobby(Player* player)
{
    if (!player) return;
    Vesk::String id;
    id += player->m_userId;
    SetLobbySessionSetting("turn_player", id);
}

void GameSession::SendAgeToLobby()
{
    Vesk::String text;
    text += GetAge();
    SetLobbySessionSetting("age", text);
}

void GameSession::UpdatePlayerLobbyStatus(Vesk::Player* player, uint8_t onlineState, int32_t currentSessionId,
                                          uint8_t hideStatus)
{
    auto* seat = dynamic_cast<Player*>(player);
    if (!seat) return;
    if (hideStatus) {
        m_presenter->ShowLobbyStatus(seat, false, 0);
        return;
    }
    int code = 2;
    if (onlineState == 1 && currentSessionId == GetSessionId())
        code = 0;
    else if (onlineState == 3)
        code = 3;
    m_presenter->ShowLobbyStatus(seat, true, code);
}

}  // namespace Zov
