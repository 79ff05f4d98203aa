/*
 * Connects the card table to the running game. The host passes the table's requests for music,
 * sounds, texts and account data on to Game and Sounds, while GameTable registers a callback
 * through which a session receives the launcher as its presenter.
 */
#include "game/table/app/GameTable.h"

#include "engine/core/MissingNames.h"
#include "engine/net/OnlineAccount.h"
#include "game/session/session/GameSession.h"
#include "game/table/app/Game.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

void GameTableHost::PlayMusic(int track, bool force) { m_game.PlayMusic(track, force); }

void GameTableHost::PlaySound(const char* name)
{
    if (Sounds* sounds = Sounds::Get(); sounds && name) sounds->PlaySound(name, 1.0f);
}

Vesk::String GameTableHost::GetGameString(const char* key)
{
    Vesk::RefPtr<Duv::StringManager> strings = m_game.GetGameStrings();
    // A missing table, key or entry is noted and the key itself becomes the text; a null key gives
    // an empty string.
    if (!strings || !key || strings->texts.count(Vesk::String(key)) == 0) {
        Vesk::MissingNames::Note("string", key);
        return Vesk::String(key ? key : "");
    }
    return strings->GetString(Vesk::String(key));
}

void GameTableHost::AbandonSinglePlayerGame() { m_game.RequestMainMenu(); }

bool GameTableHost::AllowsEditing() const { return m_game.GetDebugConsole() != nullptr; }

Vesk::String GameTableHost::GetLanguage() const { return m_game.GetLanguage(); }

int32_t GameTableHost::GetSignedInUserId() const
{
    const Vesk::OnlineAccount* account = m_game.GetSignedInAccount();
    // 0 stands for nobody signed in.
    return account ? account->userId : 0;
}

GameTable::GameTable(Game& game) : m_host(game)
{
    // The session asks the launcher for its table once its set-up starts.
    Game::SetTableAttacher([this](GameSession& session) { session.SetPresenter(&m_launcher); });
}

// The attacher captured this object, so it is cleared before the launcher it hands out is
// destroyed.
GameTable::~GameTable() { Game::SetTableAttacher(nullptr); }

}  // namespace Zov
