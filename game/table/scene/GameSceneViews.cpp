// The board views the table shows when the game's card art and data are
// there: the card faces, the card row, each player's table parts (board,
// landscape, hands, banks) and the card detail, bound to the table model.
#include <map>

#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/table/model/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/BoardBinding.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CardRegistry.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/SessionFaceEnvironment.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/row/CardRow.h"

namespace Zov {

struct GameScene::BoardViews {
    explicit BoardViews(GameSession* session) : environment(session)
    {
        // The faces read the game through the environment while this table lives.
        SetFaceEnvironment(&environment);
    }
    ~BoardViews()
    {
        if (&GetFaceEnvironment() == &environment) SetFaceEnvironment(nullptr);
    }
    SessionFaceEnvironment environment;
    CardFaceViews* faces = nullptr;  // owned by the scene's card views
    Vesk::RefPtr<CardRow> row;
    std::map<const Player*, Vesk::RefPtr<PlayerTableParts>> parts;
    Vesk::RefPtr<CardDetailArea> detail;
};

bool GameScene::UsesBoardViews() const { return m_host && m_host->ShowsBoardViews(); }

Vesk::RefPtr<Duv::Area> GameScene::MakeViewCardRow()
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get());
    BoardViews& views = *m_boardViews;
    views.row = new CardRow();
    views.row->PlaceAtHome();
    views.row->SetName("cardRow");
    m_rowSlots.clear();
    for (int i = 0; i < CardRow::kSlots; ++i) m_rowSlots.push_back(views.row->GetSlot(i));
    return views.row;
}

Vesk::RefPtr<Duv::Area> GameScene::MakeViewPlayerArea(Player& player)
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get());
    BoardViews& views = *m_boardViews;
    TableLayoutFacts facts;
    facts.screenWidth = m_screenWidth;
    facts.screenHeight = m_screenHeight;
    facts.uiScale = Damped();
    facts.gameKind = m_session->GetGameKind();
    facts.rowLeft = m_cardRow ? m_cardRow->GetX() : 0.0f;
    facts.rowExtent = GetCardRowExtent();
    Vesk::RefPtr<PlayerTableParts> parts(new PlayerTableParts(&player, player.GetColorIndex(), facts));
    parts->PlaceTokenBanks(false);
    views.parts[&player] = parts;
    Vesk::RefPtr<Duv::Area> area = parts->GetTableArea();
    area->SetName(Vesk::String::Format("playerArea%d", player.GetSeatIndex()).CStr());
    return area;
}

void GameScene::GetViewHands(Player& player, Vesk::RefPtr<Duv::PlayerHand>& civil,
                             Vesk::RefPtr<Duv::PlayerHand>& military)
{
    if (!m_boardViews) return;
    auto it = m_boardViews->parts.find(&player);
    if (it == m_boardViews->parts.end() || !it->second->GetHands()) return;
    civil = it->second->GetHands()->GetCivilFan();
    military = it->second->GetHands()->GetMilitaryFan();
}

Vesk::RefPtr<Duv::Area> GameScene::MakeViewCardDetail()
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get());
    BoardViews& views = *m_boardViews;
    views.detail = new CardDetailArea(m_screenWidth, m_screenHeight);
    views.detail->SetName("cardDetail");
    views.detail->SetCardRow(views.row.Get());
    std::weak_ptr<BoardViews> weak = m_boardViews;
    views.detail->SetHandsOf([weak](Vesk::Player* owner) -> HandManager* {
        auto views = weak.lock();
        if (!views) return nullptr;
        for (const auto& [player, parts] : views->parts)
            if (player == owner) return parts->GetHands();
        return nullptr;
    });
    return views.detail;
}

std::unique_ptr<CardViews> GameScene::MakeViewCardViews()
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get());
    BoardViews& views = *m_boardViews;
    auto faces = std::make_unique<CardFaceViews>(nullptr);
    views.faces = faces.get();
    return faces;
}

void GameScene::BindTableViews()
{
    TableModel* table = m_session->GetTable();
    if (!m_boardViews || !table || !m_boardViews->row) return;
    m_bindings.push_back(std::make_unique<CardRowFollower>(table->GetNotifier(), m_boardViews->row.Get()));
}

void GameScene::BindPlayerViews(Player& player)
{
    TableModel* table = m_session->GetTable();
    if (!m_boardViews || !table || !m_boardViews->faces) return;
    auto it = m_boardViews->parts.find(&player);
    const int seat = player.GetSeatIndex();
    if (it == m_boardViews->parts.end() || seat < 0 || seat >= table->GetPlayerCount()) return;
    PlayerTableParts& parts = *it->second;
    TableNotifier& notifier = table->GetNotifier();
    auto board = std::make_unique<BoardBinding>(notifier, *m_boardViews->faces, table->GetBoard(seat),
                                                parts.GetBoard(), &table->GetTokenBanks(seat));
    board->Sync();
    m_bindings.push_back(std::move(board));
    m_bindings.push_back(std::make_unique<HandFollower>(notifier, seat, parts.GetHands()));
}

bool GameScene::ShowDetailView(CardInstance* card)
{
    if (!m_boardViews || !m_boardViews->detail || !m_boardViews->faces) return false;
    CardDetailArea& detail = *m_boardViews->detail;
    if (!card) {
        if (detail.IsShown()) detail.Close(false);
        detail.SetVisible(false);
        return true;
    }
    MyCard* face = m_boardViews->faces->FindFace(card);
    if (!face) return false;
    detail.SetVisible(true);
    detail.Open(face, false);
    return true;
}

}  // namespace Zov
