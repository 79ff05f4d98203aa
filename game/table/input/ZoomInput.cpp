// The table's zoom over the board views: the pages take their cards from
// the shown board's faces, the token banks stand above the dark panel while
// a page that builds with them is open, and the zoom's own gestures (its
// arrows, a tap that closes it, a swipe that turns the page) come through
// the table's input. Workers dropped inside the open zoom land on the
// lifted faces.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/app/input/Gesture.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/session/session/InfoDialog.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/TacticDisplays.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

namespace {

// A swipe turns the page when it runs further than this across.
constexpr float kSwipeTurn = 80.0f;
// The zoom's panel lies in layer 3: the banks it lifts are drawn and touched in the next.
constexpr int32_t kAboveZoomLayer = 4;

bool OnPage(int page, const CardDefinition* card)
{
    switch (page) {
        case kZoomUnits:
            return card->IsMilitaryUnitTech();
        case kZoomBuildings:
            return card->IsProductionOrUrbanTech();
        case kZoomSpecialTechs:
            return card->IsSpecialTech() || card->IsGovernment();
        case kZoomWonders:
            return card->IsWonder();
        default:
            return false;
    }
}

}  // namespace

class GameScene::TableZoomSource : public ZoomSource {
public:
    explicit TableZoomSource(GameScene& scene) : m_scene(scene) {}

    std::vector<ZoomCard> CollectPage(int page, Player* player) override
    {
        std::vector<ZoomCard> cards;
        TableModel* table = m_scene.m_session->GetTable();
        auto* faces = dynamic_cast<CardFaceViews*>(m_scene.m_cardViews.get());
        const int seat = player ? player->GetSeatIndex() : -1;
        if (!table || !faces || seat < 0 || seat >= table->GetPlayerCount()) return cards;
        for (const CardInstanceRef& instance : table->GetBoard(seat).GetBoardCards()) {
            const CardDefinition* card = instance && instance->IsCivil() ? instance->GetCivil() : nullptr;
            MyCard* face = card && OnPage(page, card) ? faces->FindFace(instance.Get()) : nullptr;
            if (!face || !face->GetParent()) continue;
            ZoomCard zoomed;
            zoomed.view = face;
            zoomed.civil = card;
            cards.push_back(zoomed);
        }
        if (page == kZoomUnits) AddTactics(*table, *player, cards);
        // The colonies and the pacts in force are military cards of the board.
        if (page == kZoomColonies || page == kZoomPacts) {
            const PlayerBoardModel& board = table->GetBoard(seat);
            for (const CardInstanceRef& instance : page == kZoomColonies ? board.GetColonyCards() : board.GetPactCards()) {
                MyCard* face = instance ? faces->FindFace(instance.Get()) : nullptr;
                if (!face || !face->GetParent()) continue;
                ZoomCard zoomed;
                zoomed.view = face;
                cards.push_back(zoomed);
            }
        }
        return cards;
    }
    // The player's current tactic, the common ones and the other players' fresh ones.
    void AddTactics(TableModel& table, Player& player, std::vector<ZoomCard>& cards)
    {
        CardViews& views = *m_scene.m_cardViews;
        auto add = [&](CardInstance* card, Player* owner, bool common) {
            Duv::Card* view = card && card->GetMilitary() ? views.FindCardView(card) : nullptr;
            // A tactic the board does not show is lent to the page and leaves with it.
            if (!view) return;
            for (const ZoomCard& shown : cards)
                if (shown.view.Get() == view) return;
            ZoomCard zoomed;
            zoomed.view = view;
            zoomed.tactic = true;
            zoomed.commonTactic = common;
            zoomed.privateTactic = !common;  // the zoomed player's own fresh tactic too
            zoomed.ownCurrentTactic = owner == &player;
            const PlayerImage* board = owner ? owner->GetImage() : nullptr;
            zoomed.ownerHasHesku = board && board->HasLeader(CardKey::HESKU_VORLU);
            zoomed.heskuMark = card->IsImproved();
            cards.push_back(zoomed);
            // The page shows the player's current tactic large and the others
            // small; each face takes back its own size when the page goes.
            if (auto* face = dynamic_cast<MilitaryCard*>(view)) {
                m_tacticWasSmall.emplace(view, face->IsSmall());
                if (zoomed.ownCurrentTactic) face->ShowLarge();
                else face->ShowSmall();
            }
        };
        const int seat = player.GetSeatIndex();
        const std::vector<CardInstanceRef>& common = table.GetTactics(-1);
        // The player's current tactic may be common already: it then stands in the frame.
        CardInstance* current = table.GetTacticCard(seat);
        const bool currentIsCommon = std::any_of(common.begin(), common.end(),
                                                 [&](const CardInstanceRef& card) { return card.Get() == current; });
        add(current, &player, currentIsCommon);
        for (const CardInstanceRef& card : common) add(card.Get(), nullptr, true);
        for (Player* other : m_scene.m_session->GetSeatedPlayers()) {
            const int otherSeat = other ? other->GetSeatIndex() : -1;
            if (!other || other == &player || otherSeat < 0 || otherSeat >= table.GetPlayerCount()) continue;
            std::vector<CardInstanceRef>& laid = table.GetTactics(otherSeat);
            if (!laid.empty()) add(laid.back().Get(), other, false);
        }
    }
    Duv::Component* GetTokenBanks(Player* player) override
    {
        TokenBanks* banks = m_scene.GetViewBanks(player);
        if (banks)
            m_banksPlace = {banks->GetParent(), banks->GetCamera(), banks->GetX(), banks->GetY(), banks->GetScaleX(),
                            banks->GetScaleY()};
        return banks;
    }
    // The zoom keeps each face's place itself (its slot, camera and
    // position) and puts it back there; the pictures keep their cards.
    bool TakeFromBoard(Player*, const ZoomCard&) override { return false; }
    // The choice marks ride on the lifted faces while the zoom is open.
    void LayoutMarks(Player* player, bool onCards) override
    {
        PlayerTableParts* parts = m_scene.GetViewParts(player);
        if (PlayerArea* board = parts ? parts->GetBoard() : nullptr) board->LayoutMapObjectMarks(onCards);
    }
    // HESKU_VORLU beside his marked tactics, SULKIRO beside his wonder.
    Vesk::RefPtr<Duv::Component> MakeLeaderCard(const char* id, bool large) override
    {
        CardDatabase* db = GetCardDatabase();
        const CardDefinition* leader = db && id ? db->FindCivilCard(Vesk::String(id)) : nullptr;
        if (!leader) return {};
        Vesk::RefPtr<CivilCard> face(new CivilCard(leader));
        if (large) face->ShowLarge();
        else face->ShowSmall();
        face->SetFacing(Duv::kFacingUp);
        face->SetByCenter(true);
        return Vesk::RefPtr<Duv::Component>(face.Get());
    }
    bool ReturnToBoard(Player*, const ZoomCard& card) override
    {
        auto it = m_tacticWasSmall.find(card.view.Get());
        if (it == m_tacticWasSmall.end()) return false;
        if (auto* face = dynamic_cast<MilitaryCard*>(card.view.Get())) {
            if (it->second) face->ShowSmall();
            else face->ShowLarge();
        }
        m_tacticWasSmall.erase(it);
        return false;
    }
    // The page lays the banks out on its panel: they go back onto the board
    // as they were (they stayed in the closed zoom, gone from the table).
    void ReturnTokenBanks(Player*, Duv::Component* banks) override
    {
        BanksPlace place = m_banksPlace;
        m_banksPlace = BanksPlace();
        if (!banks || !place.parent) return;
        if (banks->GetParent() != place.parent.Get()) {
            Vesk::RefPtr<Duv::Component> held(banks);
            banks->RemoveFromParent();
            place.parent->AddChild(banks);
        }
        banks->SetCamera(place.camera);
        banks->SetPosition(place.x, place.y);
        banks->SetScale(place.scaleX, place.scaleY);
    }
    // The banks stay where they are, drawn and touched above the panel; their
    // own layers come back when the page goes.
    void SetTokenBanksDetail(Duv::Component* banks, bool detail) override
    {
        if (!banks) return;
        // The detail look: the detailed yellow tokens and the brighter banks.
        if (auto* tokenBanks = dynamic_cast<TokenBanks*>(banks)) tokenBanks->SetDetailMode(detail);
        if (detail) {
            m_banksLayers = {banks->GetOwnDrawLayer(), banks->GetOwnAnimLayer()};
            SetLayers(banks, kAboveZoomLayer);
        } else {
            banks->SetDrawLayer(m_banksLayers.first);
            banks->SetAnimLayer(m_banksLayers.second);
        }
    }
    float GetPlayersOverviewWidth() const override
    {
        const Duv::Area* column = m_scene.GetOverviewColumn();
        return column ? std::max(150.0f, column->GetWidth()) : 150.0f;
    }
    bool ConsumeTutorialTrigger(TutorialAction action) override
    {
        return m_scene.m_session->SendTutorialTrigger(action);
    }
    void RefreshTable() override { m_scene.m_session->RefreshTable(); }
    void ForgetTacticTokenCard(Player* owner) override { m_scene.ForgetTacticTokenCard(owner); }
    Vesk::String GetTooltip(const char* key) const override { return m_scene.m_host->GetTooltip(key); }
    std::vector<SideToken> CollectSideItems(Player* zoomed) override
    {
        std::vector<SideToken> tokens;
        TableModel* table = m_scene.m_session->GetTable();
        if (!table) return tokens;
        for (Player* player : m_scene.m_session->GetSeatedPlayers()) {
            const int seat = player ? player->GetSeatIndex() : -1;
            if (seat < 0 || seat >= table->GetPlayerCount() || table->GetTacticCard(seat)) continue;
            tokens.push_back({Vesk::RefPtr<Duv::Component>(m_scene.GetTacticToken(player)), player});
        }
        return tokens;
    }

    // The help of the common tactics' frame, in the table's text dialog.
    void ShowCommonTacticsHelp()
    {
        m_scene.PlaySound("BUTTON_GENERIC");
        // The later ages' tactics need the second paragraph: the adopted ones
        // (the last of each player's list) and the common ones count.
        bool later = false;
        auto isLater = [](const CardInstance* card) {
            const MilitaryCardDefinition* definition = card ? card->GetMilitary() : nullptr;
            return definition && definition->GetAge() >= 2;
        };
        if (TableModel* table = m_scene.m_session->GetTable()) {
            for (const CardInstanceRef& card : table->GetTactics(-1)) later = later || isLater(card.Get());
            for (int seat = 0; seat < table->GetPlayerCount(); ++seat) {
                const std::vector<CardInstanceRef>& laid = table->GetTactics(seat);
                if (!laid.empty()) later = later || isLater(laid.back().Get());
            }
        }
        Vesk::String text = m_scene.m_host->GetGameString("desc-common-tactics");
        if (later) {
            text += " ";
            text += m_scene.m_host->GetGameString("desc-common-tactics-II");
        }
        m_scene.GetDialogs().ShowTacticsHelp(m_scene.m_host->GetGameString("label-common-tactics"), text);
    }

private:
    GameScene& m_scene;
    // The size each tactic face had before a page showed it.
    std::map<const Duv::Component*, bool> m_tacticWasSmall;
    std::pair<int32_t, int32_t> m_banksLayers{-999, -999};
    struct BanksPlace {
        Vesk::RefPtr<Duv::Component> parent;
        Vesk::Camera* camera = nullptr;
        float x = 0, y = 0, scaleX = 1, scaleY = 1;
    };
    BanksPlace m_banksPlace;
};

ZoomArea* GameScene::GetViewZoom() const { return dynamic_cast<ZoomArea*>(m_zoomArea.Get()); }

Vesk::RefPtr<Duv::Area> GameScene::MakeViewZoomArea()
{
    m_zoomSource = std::make_unique<TableZoomSource>(*this);
    Vesk::RefPtr<ZoomArea> zoom(new ZoomArea(*m_zoomSource));
    zoom->SetName("zoomArea");
    return Vesk::RefPtr<Duv::Area>(zoom.Get());
}

bool GameScene::IsInOpenZoom(const Duv::Component* face) const
{
    ZoomArea* zoom = GetViewZoom();
    if (!zoom || !m_zoomOpen || !face) return false;
    for (const ZoomCard& card : zoom->GetCards())
        if (card.view.Get() == face) return true;
    return false;
}

bool GameScene::HandleZoomArea(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    ZoomArea* zoom = GetViewZoom();
    if (!zoom || !m_zoomOpen || !component) return false;
    if (zoom->OnArrowTap(component, const_cast<Vesk::GestureEvent*>(&gesture))) return true;
    if (component == zoom->GetHelpButton() && gesture.IsKindOf(Vesk::kTapGestureEvent)) {
        zoom->GetHelpButton()->FlashPressed(Button::Normal, 400);
        static_cast<TableZoomSource*>(m_zoomSource.get())->ShowCommonTacticsHelp();
        return true;
    }
    if (component != zoom) return false;
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) {
        if (m_session->SendTutorialTrigger(TutorialAction::Unzoom)) return true;
        CloseZoomArea();
        m_session->RefreshTable();
        return true;
    }
    if (const auto* swipe = dynamic_cast<const Vesk::SwipeGestureEvent*>(&gesture)) {
        // A token or card dropped over the panel also ends as a swipe: that one turns no page.
        if (m_dropSeen) return true;
        const float dx = swipe->endX - swipe->startX, dy = swipe->endY - swipe->startY;
        if (std::fabs(dx) > std::fabs(dy) && (dx < -kSwipeTurn || dx > kSwipeTurn)) {
            const bool backwards = dx > 0;
            if (!m_session->SendTutorialTrigger(backwards ? TutorialAction::ZoomSwipeRight
                                                          : TutorialAction::ZoomSwipeLeft)) {
                zoom->ShowNeighbourPage(zoom->GetPage(), backwards);
                m_zoomMode = zoom->GetPage();
            }
        }
        m_session->RefreshTable();
        return true;
    }
    return false;
}

bool GameScene::OnBoardTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    const auto* tap = dynamic_cast<const Vesk::TapGestureEvent*>(&gesture);
    auto* faces = dynamic_cast<CardFaceViews*>(m_cardViews.get());
    TableModel* table = m_session->GetTable();
    if (!tap || !component || !faces || !table || !m_shownPlayer) return false;
    if (m_zoomOpen && IsInOpenZoom(component)) {
        ZoomArea* zoom = GetViewZoom();
        Player* owner = zoom ? zoom->GetPlayer() : nullptr;
        const int seat = owner ? owner->GetSeatIndex() : -1;
        if (seat < 0 || seat >= table->GetPlayerCount()) return true;
        const PlayerBoardModel& board = table->GetBoard(seat);
        for (const auto* cards : {&board.GetBoardCards(), &board.GetColonyCards(), &board.GetPactCards()})
            for (const CardInstanceRef& card : *cards)
                if (card && faces->FindFace(card.Get()) == component && !TutorialRefusesDetail(card.Get()))
                    ToggleCardDetail(card.Get());
        // The tactics the units page lends (common ones and the players' own)
        // open theirs too; a card in two lists opens once.
        CardInstance* tactic = nullptr;
        if (zoom->GetPage() == kZoomUnits)
            for (int tactics = -1; tactics < table->GetPlayerCount() && !tactic; ++tactics)
                for (const CardInstanceRef& card : table->GetTactics(tactics))
                    if (card && card->GetMilitary() && m_cardViews->FindCardView(card.Get()) == component)
                        tactic = card.Get();
        if (tactic && !TutorialRefusesDetail(tactic)) ToggleCardDetail(tactic);
        m_session->RefreshTable();
        return true;
    }
    // The table area takes no taps (they would hold its drags back): a tap on
    // the board reaches the areas that hold it.
    // A picture of the landscape (tapped, or its key pressed) stands for its card.
    CardInstance* pictured = FindBoardCardOfPicture(*m_shownPlayer, component);
    Duv::Component* board = GetViewTableArea(m_shownPlayer);
    if (!pictured && (!board || !IsOrInside(board, component))) return false;
    // The military pictures lie over the civil faces.
    if (!pictured) pictured = FindBoardMilitaryPictureAt(*m_shownPlayer, tap->x, tap->y);
    CardInstance* card = pictured ? pictured : FindBoardCardAt(*m_shownPlayer, tap->x, tap->y);
    const CardDefinition* definition = card ? card->GetCivil() : nullptr;
    if (!definition) {
        // The board's tactic, colonies and pacts.
        CardInstance* military = pictured ? pictured : FindBoardMilitaryCardAt(*m_shownPlayer, tap->x, tap->y);
        return military && OnBoardMilitaryCardTap(military);
    }
    const int seat = m_shownPlayer->GetSeatIndex();
    // A single completed wonder has no page worth opening: the card itself is shown.
    const PlayerImage* image = m_shownPlayer->GetImage();
    const bool onlyWonder = image && image->CountWonders() == 1;
    if (definition->IsLeader() || definition->IsGovernment() || definition->IsActionCard() ||
        (definition->IsWonder() && (table->GetBoard(seat).GetWonderInProgress() == card || onlyWonder))) {
        if (TutorialRefusesDetail(card)) return true;
        ToggleCardDetail(card);
    } else {
        const int page = definition->IsMilitaryUnitTech() ? kZoomUnits
                         : definition->IsSpecialTech()    ? kZoomSpecialTechs
                         : definition->IsWonder()         ? kZoomWonders
                                                          : kZoomBuildings;
        // The page shown asked again closes the zoom.
        const TutorialAction action = m_zoomOpen && m_zoomMode == page ? TutorialAction::Unzoom
                                      : page == kZoomUnits             ? TutorialAction::ZoomUnits
                                      : page == kZoomSpecialTechs      ? TutorialAction::ZoomSpec
                                      : page == kZoomWonders           ? TutorialAction::ZoomWonders
                                                                       : TutorialAction::ZoomBuildings;
        if (m_session->SendTutorialTrigger(action)) return true;
        OpenZoom(m_shownPlayer, page);
    }
    m_session->RefreshTable();
    return true;
}

void GameScene::EndDrag(Duv::Component* dropTarget)
{
    m_dropSeen = true;
    Duv::Scene::EndDrag(dropTarget);
}

}  // namespace Zov
