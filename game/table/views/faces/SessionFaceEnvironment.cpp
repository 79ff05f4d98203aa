/*
 * Answers the card faces' questions by forwarding them to the session and the table scene, and
 * passes hints and hotkeys on to the hotkey manager. Either pointer may be null, so each use is
 * guarded and falls back to a neutral answer. The session, table and viewer are held as plain
 * pointers, which keep nothing alive: they must outlive this object, or the viewer be replaced in
 * time.
 */
#include "game/table/views/faces/SessionFaceEnvironment.h"

#include <cstring>

#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableParts.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

int SessionFaceEnvironment::GetPlayerCount() const { return m_session ? m_session->GetPlayerCount() : 4; }

bool SessionFaceEnvironment::UsesDigitalRules() const { return m_session && m_session->IsDigitalEventRules(); }

Player* SessionFaceEnvironment::GetCurrentPlayer() const
{
    // A local player that is not a Zov Player gives null, just as a missing session does.
    return m_session ? dynamic_cast<Player*>(m_session->GetLocalPlayer().Get()) : nullptr;
}

// The viewer set by the table wins over the local player, so the two differ while another player's
// board is shown.
Player* SessionFaceEnvironment::GetViewer() const { return m_viewer ? m_viewer : GetCurrentPlayer(); }

// True while the first unresolved action of the acting player is a loot choice for a raid and the
// viewer is one of its two sides, owner or target. Later entries in the queue are not looked at.
bool SessionFaceEnvironment::IsRaidLootChoiceOf(const Player* viewer) const
{
    if (!m_session || !viewer) return false;
    Duv::State* state = m_session->GetCurrentState();
    if (!state || !state->IsKindOf("GameSession::PoliticsAndActions")) return false;
    // The cast relies on the IsKindOf test above it, so the two must stay together.
    auto* politics = static_cast<GameSession::PoliticsAndActions*>(state);
    if (politics->GetSubPhase() != GameSession::PoliticsAndActions::PendingAnswer) return false;
    Player* acting = m_session->GetActingPlayer();
    PlayerImage* image = acting ? acting->GetImage() : nullptr;
    UnresolvedAction* question = image ? image->GetFirstUnresolvedAction() : nullptr;
    if (!question || question->type != UnresolvedAction::AggressionLoot || !question->card) return false;
    if (question->owner != viewer && question->target != viewer) return false;
    // Compares the first five characters, underscore included: an id such as RAID_X matches,
    // RAIDER does not.
    return std::strncmp(question->card->GetId().CStr(), "RAID_", 5) == 0;
}

// Zero when no player has this leader. If several did, the last one in player order would decide,
// since the values are not added up.
int SessionFaceEnvironment::GetDictatorStrength() const
{
    if (!m_session) return 0;
    int strength = 0;
    for (Player* player : m_session->GetPlayers())
        if (player && player->GetImage() && player->GetImage()->HasLeader("DICTATOR"))
            strength = player->GetDictatorStrength();
    return strength;
}

bool SessionFaceEnvironment::IsReplaying() const { return m_session && m_session->IsReplayingSavedEvents(); }

int SessionFaceEnvironment::GetTableAge() const { return m_session ? m_session->GetAge() : 0; }

Duv::Component* SessionFaceEnvironment::GetOverlayRoot() const { return m_table ? m_table->GetRoot() : nullptr; }

// Marks over the table's cards stay under the zoom and the card detail.
Duv::Component* SessionFaceEnvironment::GetOverlayAnchor() const
{
    return m_table ? static_cast<Duv::Component*>(m_table->GetViewZoom()) : nullptr;
}

bool SessionFaceEnvironment::IsNotchedScreen() const { return Vesk::HasScreenNotch(); }

// The output surface as the table lays itself out on it.
bool SessionFaceEnvironment::IsExtraWideScreen() const
{
    // Reads the size of the real surface, because the aspect test is about the device's shape.
    const Vesk::ScreenSize size = Vesk::VirtualScreen::ReadSize();
    return Vesk::IsWideAspect(size.surfaceWidth, size.surfaceHeight);
}

bool SessionFaceEnvironment::IsZoomAreaOpen() const { return m_table && m_table->IsZoomOpen(); }

float SessionFaceEnvironment::GetUiScale() const { return GetTableUiScale(); }

// The Zov qualifier is needed: inside the class the plain name finds this method, which takes no
// argument, and hides the free function.
float SessionFaceEnvironment::GetDampedUiScale() const { return Zov::GetDampedUiScale(GetTableUiScale()); }

bool SessionFaceEnvironment::AreTooltipsEnabled() const { return m_table && m_table->AreTooltipsShown(); }

namespace {

// The focus manager's wait before a hint shows.
constexpr int32_t kHintDelayMs = 1000;

}  // namespace

// Does nothing without a hotkey manager, a table or a component. The table is handed over with the
// component as the context of the registration, as in the two methods below.
void SessionFaceEnvironment::SetFocusHint(Duv::Component* component, const Vesk::String& text)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (hotkeys && m_table && component) hotkeys->AddFocusTarget(text, component, m_table, kHintDelayMs);
}

void SessionFaceEnvironment::RegisterHotkeyComponent(Duv::Component* component)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (hotkeys && m_table && component) hotkeys->AddHotkeyComponent(component, m_table);
}

void SessionFaceEnvironment::BindHotkeyTap(const char* name, Duv::Component* component)
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    // The name is tested before a String is built from it.
    if (hotkeys && m_table && component && name) hotkeys->BindHotkeyTap(Vesk::String(name), component, m_table);
}

}  // namespace Zov
