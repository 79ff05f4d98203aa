// The table's share of a new age (the yellow tokens every player loses fly
// from his bank into the table's supply), what the music and the tooltips
// ask of the table.
#include "framework/ui/tokens/Token.h"
#include "game/table/dialogs/AggressionResultDialogs.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/TokenBanks.h"

namespace Zov {

namespace {
constexpr float kTokenFlightSeconds = 1.0f;
}  // namespace

void GameScene::MoveYellowTokenToSupply(Player* player)
{
    TokenBanks* banks = GetViewBanks(player);
    Duv::TokenBank* bank = banks ? banks->GetYellowBank() : nullptr;
    Duv::Token* top = bank ? bank->GetLastToken() : nullptr;
    // Without the board views the supply follows the model alone.
    if (!top || !m_yellowSupply) return;
    top->ApplyChanges();
    const Duv::Vec2f from = m_yellowSupply->GetLocalPositionOf(top);
    Vesk::RefPtr<Duv::Token> token = banks->TakeYellowToken();
    if (!token) return;
    // It joins the supply where it stands on screen, then flies to its place there.
    m_yellowSupply->AddToken(token.Get());
    const float toX = token->GetX(), toY = token->GetY();
    token->SetPosition(from.x, from.y);
    token->ApplyChanges();
    token->SetPosition(toX, toY);
    token->AnimateChanges(kTokenFlightSeconds, 0, false);
}

bool GameScene::AreTooltipsShown() const { return m_session->AreTooltipsEnabled(); }

bool GameScene::IsShowingWarResultOf(const Player* player) const
{
    const auto* war = dynamic_cast<const WarResultDialog*>(m_dialogPresenter->GetLastQueuedDialog());
    return war && war->IsFoughtBy(player);
}

}  // namespace Zov
