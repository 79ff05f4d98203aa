// The board views the table shows when the game's card art and data are
// there: the card faces, the card row, each player's table parts (board,
// landscape, hands, banks) and the card detail, bound to the table model.
#include <algorithm>

#include "game/table/input/ControlArea.h"
#include "game/table/views/panels/PlayerOverview.h"
#include <cstring>
#include <cmath>
#include <map>
#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Button.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/scene/GameScene.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/input/Reminders.h"
#include "game/table/views/board/BoardBinding.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "framework/ui/scroll/LogArea.h"
#include "engine/app/input/Gesture.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "framework/ui/lists/UIScrollList.h"
#include "game/table/input/ActionCommands.h"
#include "game/table/menus/CardMenuMaker.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CardRegistry.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/faces/SessionFaceEnvironment.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/views/row/CardRow.h"

namespace Zov {

// The landscape shows each card of the table model as its building billboard.
class BoardPictures : public MapObjectPictures {
public:
    // The session may be null: no card is then found, and the pictures are shown empty.
    explicit BoardPictures(GameSession* session) : m_session(session) {}

    // The picture is filled before it is handed out, through the same ShowCard that later
    // refreshes it, so a new picture and a refreshed one cannot differ.
    Vesk::RefPtr<Duv::Area> MakePicture(MapObject& object) override
    {
        Vesk::RefPtr<BuildingImageArea> picture(new BuildingImageArea());
        picture->SetName("picture");
        ShowCard(*picture, object);
        return Vesk::RefPtr<Duv::Area>(picture.Get());
    }

    // False means that the area is not one of these billboards. An object whose card lies on no
    // board is no failure: its billboard is emptied and the result is true.
    bool ShowCard(Duv::Area& picture, MapObject& object) override
    {
        auto* billboard = dynamic_cast<BuildingImageArea*>(&picture);
        if (!billboard) return false;
        const PlayerBoardModel* board = nullptr;
        // The board is set whenever a card comes back, so the code after the null check may use it
        // freely.
        CardInstance* card = FindCard(dynamic_cast<const MyCard*>(object.GetRepresentedCard()), board);
        if (!card) {
            billboard->SetCard(nullptr);
            return true;
        }
        // A pact shows its two sides in its players' colours.
        Vesk::RefPtr<MilitaryCard> pact;
        if (const MilitaryCardDefinition* military = card->GetMilitary(); military && military->IsPact()) {
            // The face is made for this one call, to carry the colours of the offering player and
            // of sides A and B. A seat without a player gets colour index 0.
            pact = new MilitaryCard(military);
            auto colour = [this](int seat) {
                Player* player = m_session ? m_session->FindGamePlayer(seat) : nullptr;
                return player ? static_cast<Duv::Player*>(player)->GetColorIndex() : 0;
            };
            pact->SetPactColours(colour(card->GetPactOfferedBy()), colour(card->GetPactSideA()),
                                 colour(card->GetPactSideB()));
        }
        // The second argument is true just for the wonder its owner is still building. The count
        // of colonies goes along with any card, whether or not it is a colony.
        billboard->SetCard(card, board->GetWonderInProgress() == card, int(board->GetColonyCards().size()), pact.Get());
        return true;
    }

    void FlyLastTokenFrom(Duv::Area& picture, float x, float y, float delay) override
    {
        if (auto* billboard = dynamic_cast<BuildingImageArea*>(&picture)) billboard->AnimateLastTokenFrom(x, y, delay);
    }

    // On false the position is left untouched, so a caller must look at the result before using
    // it.
    bool GetLastTokenPosition(Duv::Area& picture, Duv::Vec2f& at) override
    {
        auto* billboard = dynamic_cast<BuildingImageArea*>(&picture);
        if (!billboard) return false;
        at = billboard->GetLastTokenWorldPosition();
        return true;
    }

    CardFaceViews* faces = nullptr;  // owned by the scene's card views

private:
    // The card in play on some board that the face shows, and that board.
    CardInstance* FindCard(const MyCard* face, const PlayerBoardModel*& board) const
    {
        // A card is recognised by its face: the object knows only the face, so the boards are
        // searched for the instance whose face is that same pointer. The order is the wonder in
        // progress, then the lists of the board, then the tactic followed, seat by seat.
        TableModel* table = m_session ? m_session->GetTable() : nullptr;
        if (!face || !faces || !table) return nullptr;
        for (int seat = 0; seat < table->GetPlayerCount(); ++seat) {
            const PlayerBoardModel& model = table->GetBoard(seat);
            // Set before the seat is searched, so a match can return at once with its own board.
            // After a miss it still names the last seat's board and means nothing.
            board = &model;
            if (model.GetWonderInProgress() && faces->FindFace(model.GetWonderInProgress()) == face)
                return model.GetWonderInProgress();
            for (const auto* cards : {&model.GetBoardCards(), &model.GetCompletedWonders(), &model.GetColonyCards(),
                                      &model.GetTacticCards(), &model.GetPactCards()})
                for (const CardInstanceRef& card : *cards)
                    if (card && faces->FindFace(card.Get()) == face) return card.Get();
            // The tactic the player follows lies in front of him or among the common ones.
            if (CardInstance* tactic = table->GetTacticCard(seat); tactic && faces->FindFace(tactic) == face)
                return tactic;
        }
        return nullptr;
    }

    GameSession* m_session;
};

// What the board views share: the scene makes it once, in whichever of its Make methods runs
// first, and holds it by a shared pointer. Many callbacks hold it weakly and find nothing once it
// is gone. While it lives, it is the source of the faces' game facts and of the landscape's
// pictures, both of which are set globally.
struct GameScene::BoardViews {
    BoardViews(GameSession* session, GameScene* table) : environment(session, table), pictures(session)
    {
        // The faces read the game through the environment while this table lives.
        SetFaceEnvironment(&environment);
        // The earlier provider is kept so that the destructor can put it back.
        picturesBefore = MapObject::SetPictures(&pictures);
    }
    ~BoardViews()
    {
        // Another table may have set its own environment in the meantime; clearing that one would
        // leave its faces without a game to read.
        if (&GetFaceEnvironment() == &environment) SetFaceEnvironment(nullptr);
        MapObject::SetPictures(picturesBefore);
    }
    SessionFaceEnvironment environment;
    BoardPictures pictures;
    MapObjectPictures* picturesBefore = nullptr;
    CardFaceViews* faces = nullptr;  // owned by the scene's card views
    Vesk::RefPtr<CardRow> row;
    CardRowFollower* rowFollower = nullptr;  // owned by the scene's bindings
    // The key is the player's address, so parts are found only with the very player object they
    // were made for.
    std::map<const Player*, Vesk::RefPtr<PlayerTableParts>> parts;
    std::map<const Player*, std::unique_ptr<ReminderStrip>> reminders;
    Vesk::RefPtr<CardDetailArea> detail;
    // A decision menu shown over the table, or null.
    Vesk::RefPtr<ActionMenu> tableMenu;
    // Behind a table menu that only explains: a tap on it closes the menu.
    Vesk::RefPtr<Duv::Area> menuBackdrop;
    // The session's state a decision menu was asked in: it is no question
    // once that state is gone.
    const void* menuState = nullptr;
    // A reminder's menu and the key of the question card it stands beside
    // in the detail (empty when it stands over the table).
    Vesk::RefPtr<ActionMenu> reminderMenu;
    // The key also tells the two places of a reminder's menu apart when something closes: empty,
    // the menu goes with the table menu; filled, it goes with the detail.
    Vesk::String reminderCardKey;
};

namespace {

// Gesture search matches a component's own layer: the detail's parts carry the detail's.
// A closed detail takes nothing: the table under it gets the gestures.
void HideDetail(CardDetailArea& detail)
{
    detail.SetVisible(false);
    detail.SetTapIgnored(true);
    detail.SetDoubleTapIgnored(true);
    detail.SetDragIgnored(true);
    detail.SetSwipeIgnored(true);
    detail.SetMouseoverIgnored(true);
}

// The card of the row or of a hand that the face shows.
CardInstance* FindInstanceOfFace(TableModel& table, const CardFaceViews& faces, const MyCard* face)
{
    // The row is searched first, then the hands seat by seat. A card found in neither place gives
    // null, and HandleCardDetail then keeps the card it had noted.
    for (int i = 0; i < CardRowModel::kSlotCount; ++i) {
        CardInstance* card = table.GetCardRow().GetCardAt(i);
        if (card && faces.FindFace(card) == face) return card;
    }
    for (int seat = 0; seat < table.GetPlayerCount(); ++seat) {
        for (const auto* cards : {&table.GetHand(seat).GetCivilCards(), &table.GetHand(seat).GetMilitaryCards()})
            for (const auto& card : *cards)
                if (card && faces.FindFace(card.Get()) == face) return card.Get();
    }
    return nullptr;
}

}  // namespace

// A scene without a host counts as one without board views.
bool GameScene::UsesBoardViews() const { return m_host && m_host->ShowsBoardViews(); }

Vesk::RefPtr<Duv::Area> GameScene::MakeViewCardRow()
{
    // The Make methods share this step, so whichever is called first creates the common state and
    // the others add to it.
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get(), this);
    BoardViews& views = *m_boardViews;
    views.row = new CardRow();
    views.row->PlaceAtHome();
    views.row->SetName("cardRow");
    // The list mirrors the slots of the row just made, in their order. Without the clearing it
    // would still begin with the slots of an earlier row.
    m_rowSlots.clear();
    for (int i = 0; i < CardRow::kSlots; ++i) m_rowSlots.push_back(views.row->GetSlot(i));
    return views.row;
}

// Builds one player's table parts and reminder strip, registers both under the player and returns
// the area to put into the scene. BindPlayerViews later looks the parts up here, so it has nothing
// to bind for a player who has not been through this method.
Vesk::RefPtr<Duv::Area> GameScene::MakeViewPlayerArea(Player& player)
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get(), this);
    BoardViews& views = *m_boardViews;
    TableLayoutFacts facts;
    facts.screenWidth = m_screenWidth;
    facts.screenHeight = m_screenHeight;
    facts.uiScale = Damped();
    facts.gameKind = m_session->GetGameKind();
    // The card row should be there before the players' areas: without it the layout takes 0 as the
    // row's left edge.
    facts.rowLeft = m_cardRow ? m_cardRow->GetX() : 0.0f;
    facts.rowExtent = GetCardRowExtent();
    // The maker is set before the parts are constructed, so it is in place if they ask for a
    // button while they are built. It captures nothing and can be set again for each player.
    PlayerTableParts::SetRoundButtonMaker(
        [](const char* caption) { return Vesk::RefPtr<Duv::Component>(new ButtonRound(caption, 0)); });
    Vesk::RefPtr<PlayerTableParts> parts(new PlayerTableParts(&player, player.GetColorIndex(), facts));
    parts->PlaceTokenBanks(false);
    if (PlayerArea* board = parts->GetBoard()) {
        // The open zoom follows this board while it shows its player.
        Player* owner = &player;
        // Gives the zoom only while it is open on this very player, and null otherwise. Both
        // followers below start from it, so a change on a board that is not zoomed does nothing to
        // the zoom.
        auto shown = [this, owner]() {
            auto* zoom = dynamic_cast<ZoomArea*>(m_zoomArea.Get());
            return zoom && zoom->IsOpen() && zoom->GetPlayer() == owner ? zoom : nullptr;
        };
        board->SetZoomFollower(
            [shown](int page) {
                // A change on page 2 while the zoom stands at page 1 needs no redraw; only the
                // page in view is laid out again.
                if (ZoomArea* zoom = shown(); zoom && zoom->GetPage() == page) zoom->ShowPage(page);
            },
            [shown](MyCard* card) {
                if (ZoomArea* zoom = shown()) {
                    zoom->RemoveCard(card);
                    // Lifted into the page, it goes wherever the table puts it next.
                    if (card->GetParent() == zoom) card->RemoveFromParent();
                    // The current page is shown again so that it closes the gap the removed card
                    // leaves.
                    zoom->ShowPage(zoom->GetPage());
                }
            });
    }
    views.parts[&player] = parts;
    // The strip works on an area that belongs to the parts, which is why the parts are stored
    // first and the two maps are filled together.
    views.reminders[&player] = std::make_unique<ReminderStrip>(parts->GetReminderStrip());
    views.reminders[&player]->SetHotkeyScene(this);
    Vesk::RefPtr<Duv::Area> area = parts->GetTableArea();
    // Seat 2 gives the name playerArea2.
    area->SetName(Vesk::String::Format("playerArea%d", player.GetSeatIndex()).CStr());
    return area;
}

// Finishes a switch to another board. As long as the coming board's landscape is not ready the
// method leaves without changing anything: the old board stays in view and m_boardComing stays
// set, so a later call tries again.
void GameScene::ShowComingBoard()
{
    if (!m_boardComing) return;
    // A board that gave its pictures back would stall the frame that draws
    // it while they are decoded again.
    if (m_boardViews) {
        auto it = m_boardViews->parts.find(m_boardComing);
        // A player without parts or without a board has no pictures to wait for and is shown at
        // once.
        if (it != m_boardViews->parts.end() && it->second && it->second->GetBoard() &&
            !it->second->GetBoard()->RequestLandscapePictures())
            return;
    }
    // One pass shows the coming board and hides the others, so there is no moment with two boards
    // or none.
    for (auto& [p, parts] : m_players) parts->area->SetVisible(p == m_boardComing);
    m_boardComing = nullptr;
}

// Meant to be called again and again with the time passed since the last call. For each player
// m_hiddenMs holds 0 while the board is in sight, the milliseconds since it was left while its
// pictures are kept, and -1 once they have been given back.
void GameScene::ReleaseHiddenBoardPictures(float dtMs)
{
    constexpr float kReleaseAfterMs = 5000.0f;
    if (!m_boardViews) return;
    // A new layout of the window (a resize) shows the landscapes at another size.
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    // The layout count is compared with the one seen last, so the landscapes are sized again once
    // for each new layout and not on every call.
    if (screen && screen->GetLayoutCount() != m_landscapeLayout) {
        m_landscapeLayout = screen->GetLayoutCount();
        for (const auto& [player, parts] : m_boardViews->parts)
            if (parts && parts->GetBoard()) parts->GetBoard()->SizeLandscapePictures();
    }
    // Only the person's own board keeps its pictures a while out of sight (a
    // look at another board and back): each board's landscape holds some
    // 25 MB, so another's gives them back at once (shown again, it waits for
    // them: ShowComingBoard). A look on to a third board ends the own's wait,
    // so that no more than two landscapes and the one decoding are held. The
    // board seen before stays in sight until the next one's pictures are in,
    // and keeps its own meanwhile.
    const Player* own = m_session ? m_session->GetLocalGamePlayer() : nullptr;
    // The boards in sight keep their landscapes cut to what the window shows.
    for (const auto& [player, parts] : m_boardViews->parts) {
        auto shown = m_players.find(player);
        if (parts && parts->GetBoard() && shown != m_players.end() && shown->second->area->IsVisible())
            parts->GetBoard()->CutLandscapePictures();
    }
    int released = 0;
    for (const auto& [player, parts] : m_boardViews->parts) {
        // A player met for the first time starts at 0, the same value as a board that was in sight
        // until now.
        float& hidden = m_hiddenMs[player];
        auto shown = m_players.find(player);
        // The shown player counts as in sight even while his area is still hidden. Otherwise the
        // pictures that ShowComingBoard is waiting for would be given back as they arrive.
        if (player == m_shownPlayer || (shown != m_players.end() && shown->second->area->IsVisible())) {
            hidden = 0.0f;
            continue;
        }
        if (hidden < 0.0f) continue;  // given back already
        // At the first step out of sight the board the person went to is noted; a later change of
        // the shown player is measured against it.
        if (player == own && hidden == 0.0f) m_ownLeftFor = m_shownPlayer;
        hidden += dtMs;
        // With steps of 16 ms the own board reaches 4992 after 312 steps and is still kept; the
        // next step gives 5008 and releases it. Another player's board does not pass this test and
        // is released in its first step.
        if (player == own && hidden < kReleaseAfterMs && m_shownPlayer == m_ownLeftFor) continue;
        hidden = -1.0f;
        if (parts && parts->GetBoard()) released += parts->GetBoard()->ReleaseLandscapePictures();
    }
    // Asked for once after the loop, and only when some board really released pictures, not once
    // per board.
    if (released > 0) Vesk::Texture::ReturnFreedMemory();
    // The table's other pictures give theirs back when not drawn for a while (the game object's sweep).
}

// The two results are left as the caller passed them when the player has no hands here, so they
// should come in empty.
void GameScene::GetViewHands(Player& player, Vesk::RefPtr<Duv::PlayerHand>& civil,
                             Vesk::RefPtr<Duv::PlayerHand>& military)
{
    if (!m_boardViews) return;
    auto it = m_boardViews->parts.find(&player);
    if (it == m_boardViews->parts.end() || !it->second->GetHands()) return;
    civil = it->second->GetHands()->GetCivilFan();
    military = it->second->GetHands()->GetMilitaryFan();
}

// Builds the detail and wires it to the rest: the paging row, the event poster, the bank counts,
// the card menus and the players' parts. The callbacks ask the session when they run, so they
// follow the game as it changes.
Vesk::RefPtr<Duv::Area> GameScene::MakeViewCardDetail()
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get(), this);
    BoardViews& views = *m_boardViews;
    views.detail = new CardDetailArea(m_screenWidth, m_screenHeight);
    views.detail->SetName("cardDetail");
    // A tutorial table brings the paging in later.
    if (!m_navigationShown) views.detail->SetPaging(false, false);
    // The row is read here once. It must have been made before, or the detail gets a null row.
    views.detail->SetCardRow(views.row.Get());
    views.detail->SetEditMode(OffersCardEdits());
    // Events are posted under the id of the player whose turn it is. Without such a player the
    // event is dropped.
    views.detail->SetEventPoster([this](Vesk::RefPtr<BaseGameEvent> event) {
        Player* current = m_session->GetTurnPlayer();
        if (event && current) m_session->PostEvent(event, current->GetId());
    });
    // The pair is blue first, then yellow. An owner who is null or outside the table's seats
    // counts as having no tokens.
    views.detail->SetBankCounts([this](Vesk::Player* owner) -> std::pair<int, int> {
        TableModel* table = m_session->GetTable();
        const int seat = owner ? owner->GetId() : -1;
        if (!table || seat < 0 || seat >= table->GetPlayerCount()) return {0, 0};
        const TokenBanksModel& banks = table->GetTokenBanks(seat);
        return {banks.GetBlueTokenCount(), banks.GetYellowTokenCount()};
    });
    // The detail hosts the card's action menu; the table hears its choice.
    ActionMenu::SetChoiceTarget(static_cast<Duv::UIListener*>(this), this);
    // Session and choice target are shared by all action menus, so ReleaseBoardViews must take
    // them back when this table goes.
    ActionMenu::SetSession(m_session.Get());
    // The views own the detail and the detail owns this callback. A shared pointer captured here
    // would close the circle, and neither would ever be freed.
    std::weak_ptr<BoardViews> menuViews = m_boardViews;
    CardDetailArea::MenuMaker cardMenus = MakeCardMenuMaker(
        [menuViews](const Vesk::String& key) -> MyCard* {
            auto views = menuViews.lock();
            if (!views || !views->faces || !views->faces->GetRegistry()) return nullptr;
            CardRegistry& registry = *views->faces->GetRegistry();
            // Civil cards are asked first, so a key known to both registries gives the civil card.
            if (MyCard* civil = registry.FindCivilCard(key)) return civil;
            return registry.FindMilitaryCard(key);
        },
        [this](int seat) { return m_session->GetPlayerAt(seat); });
    // A reminder's question card gets the reminder's menu, not the card's.
    views.detail->SetMenuMaker([menuViews, cardMenus](const ActionMenuRequest& request) -> Vesk::RefPtr<Duv::Component> {
        auto views = menuViews.lock();
        // Both the menu and a matching key are needed. A reminder's menu left from before cannot
        // show up beside another card, which has a different key and gets its usual menu.
        if (views && views->reminderMenu && !views->reminderCardKey.IsEmpty() && request.cardKey == views->reminderCardKey) {
            // The menu was filled when the reminder was tapped; it is only laid out here and made
            // ready for input before the detail takes it.
            views->reminderMenu->Build(false);
            views->reminderMenu->EnableInput();
            return Vesk::RefPtr<Duv::Component>(views->reminderMenu.Get());
        }
        return cardMenus(request);
    });
    std::weak_ptr<BoardViews> weak = m_boardViews;
    auto partsOf = [weak](Vesk::Player* owner) -> PlayerTableParts* {
        auto views = weak.lock();
        if (!views) return nullptr;
        // The caller has the engine's player type while the map is keyed by the game's, so the
        // entries are compared one by one instead of being looked up.
        for (const auto& [player, parts] : views->parts)
            if (player == owner) return parts.Get();
        return nullptr;
    };
    auto handsOf = [partsOf](Vesk::Player* owner) -> HandManager* {
        PlayerTableParts* parts = partsOf(owner);
        return parts ? parts->GetHands() : nullptr;
    };
    views.detail->SetPartsOf(partsOf);
    // The discard marks are the faces' highlights in the hands.
    SetDiscardHands([handsOf](Player* owner) { return handsOf(owner); });
    return views.detail;
}

// The caller becomes the owner of the faces, while the views and the landscape keep plain pointers
// to them. The faces must therefore stay alive as long as either may still look a card up.
std::unique_ptr<CardViews> GameScene::MakeViewCardViews()
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get(), this);
    BoardViews& views = *m_boardViews;
    auto faces = std::make_unique<CardFaceViews>(nullptr);
    views.faces = faces.get();
    views.pictures.faces = faces.get();
    return faces;
}

// Connects the card row to the model. It needs the row to exist already and returns quietly
// without it. The follower belongs to m_bindings; the plain pointer is kept so that
// RefreshViewGestures can tell it who is looking.
void GameScene::BindTableViews()
{
    TableModel* table = m_session->GetTable();
    if (!m_boardViews || !table || !m_boardViews->row) return;
    auto follower = std::make_unique<CardRowFollower>(table->GetNotifier(), m_boardViews->row.Get());
    GameSession* session = m_session.Get();
    follower->FollowTakenMarks(&table->GetCardRow(), [session](int seat) -> uint32_t {
        Player* taker = session->GetPlayerAt(seat);
        // A seat without a player marks the card in white.
        return taker ? static_cast<Duv::Player*>(taker)->GetColor() : 0xFFFFFFFFu;
    });
    m_boardViews->rowFollower = follower.get();
    m_bindings.push_back(std::move(follower));
}

// Connects one player's board and hand to the model. MakeViewPlayerArea and MakeViewCardViews must
// have run before: without the parts or the faces nothing is bound and nothing is reported.
void GameScene::BindPlayerViews(Player& player)
{
    TableModel* table = m_session->GetTable();
    if (!m_boardViews || !table || !m_boardViews->faces) return;
    auto it = m_boardViews->parts.find(&player);
    const int seat = player.GetSeatIndex();
    // The seat is checked against the table because it is used as an index into the boards and the
    // token banks just below.
    if (it == m_boardViews->parts.end() || seat < 0 || seat >= table->GetPlayerCount()) return;
    PlayerTableParts& parts = *it->second;
    TableNotifier& notifier = table->GetNotifier();
    auto board = std::make_unique<BoardBinding>(notifier, *m_boardViews->faces, table->GetBoard(seat),
                                                parts.GetBoard(), &table->GetTokenBanks(seat));
    // The board is brought up to date with the model once, before the binding is put with the
    // others.
    board->Sync();
    m_playerBindings.push_back(std::move(board));
    m_playerBindings.push_back(std::make_unique<HandFollower>(notifier, seat, parts.GetHands()));
}

// Takes gestures on the open detail. The gesture is first translated into the step a tutorial
// would know, then offered to the tutorial, and only then given to the detail; afterwards the
// scene's own note of the shown card is put right. False means that the gesture was not for the
// detail or that the detail had no use for it.
bool GameScene::HandleCardDetail(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!m_boardViews || !m_boardViews->detail || !component) return false;
    CardDetailArea& detail = *m_boardViews->detail;
    if (!detail.IsShown() || !IsOrInside(component, &detail)) return false;
    // What the gesture would do, asked of the tutorial first.
    const bool tap = gesture.IsKindOf(Vesk::kTapGestureEvent);
    const auto* swipe = dynamic_cast<const Vesk::SwipeGestureEvent*>(&gesture);
    // Count stands for a gesture that has no meaning for the tutorial, which is then not asked.
    TutorialAction action = TutorialAction::Count;
    if (component == &detail && tap) action = TutorialAction::UnzoomCard;
    if (component == detail.GetPreviousArrow() && tap) action = TutorialAction::CardPrev;
    if (component == detail.GetNextArrow() && tap) action = TutorialAction::CardNext;
    // A swipe from x 900 to 400 goes to the next card, one from 400 to 900 to the previous. A
    // swipe that ends at the x where it began counts as previous.
    if (component == &detail && swipe) action = swipe->endX < swipe->startX ? TutorialAction::CardNext : TutorialAction::CardPrev;
    if (action != TutorialAction::Count && m_session->SendTutorialTrigger(action, m_detailCard)) return true;
    // HandleGesture takes a gesture it may change, while this method was given a constant one.
    const bool handled = detail.HandleGesture(component, const_cast<Vesk::GestureEvent*>(&gesture));
    // The gesture may have closed the detail. The scene must then forget the card, and the hidden
    // detail must stop taking gestures.
    if (!detail.IsShown()) {
        m_detailCard = nullptr;
        HideDetail(detail);
    } else if (MyCard* shown = detail.GetSourceCard()) {
        detail.SetLayersRecursive(7);
        // Paging shows another card of the row or the hand.
        if (CardInstance* instance = FindInstanceOfFace(*m_session->GetTable(), *m_boardViews->faces, shown))
            m_detailCard = instance;
    }
    return handled;
}

// Shows the card in the detail, or closes the detail for null. False means that nothing could be
// shown, because the detail, the faces or the card's face is missing; an already open detail is
// then left as it is.
bool GameScene::ShowDetailView(CardInstance* card)
{
    if (!m_boardViews || !m_boardViews->detail || !m_boardViews->faces) return false;
    CardDetailArea& detail = *m_boardViews->detail;
    if (!card) {
        if (detail.IsShown()) detail.Close(false);
        HideDetail(detail);
        // A menu standing beside its card goes with the detail. One standing over the table has an
        // empty key and stays. The key is therefore read here before it is cleared.
        if (!m_boardViews->reminderCardKey.IsEmpty()) m_boardViews->reminderMenu.Reset();
        m_boardViews->reminderCardKey = "";
        return true;
    }
    // A question's card has no place on the table: it gets its face here.
    MyCard* face = m_boardViews->faces->GetFace(card);
    if (!face) return false;
    detail.SetVisible(true);
    detail.Open(face, false);
    // The layer is set after opening, so that it also reaches the parts that opening puts in.
    detail.SetLayersRecursive(7);
    return true;
}

// Undoes what the table set globally before its views are destroyed. The menus' settings are taken
// back only while they still belong to this session, since a following table may already have put
// in its own.
void GameScene::ReleaseBoardViews()
{
    if (ActionMenu::GetSession() == m_session.Get()) {
        ActionMenu::SetChoiceTarget(nullptr, nullptr);
        ActionMenu::SetSession(nullptr);
        SetDiscardHands(nullptr);
    }
    CloseTableMenu();
    // With the environment out, the check in the destructor of the views no longer matches and
    // nothing is cleared twice.
    if (m_boardViews && &GetFaceEnvironment() == &m_boardViews->environment) SetFaceEnvironment(nullptr);
}

bool GameScene::OffersCardEdits() const
{
    // Edits change the game outside its rules: only a local game offers
    // them, while the host allows editing.
    const bool local = m_session->GetGameKind() != GameSession::kMultiplayer && !m_session->IsOnline();
    return local && m_host->AllowsEditing();
}

// Gives the table's parts their input back after a refresh and brings what depends on the viewer
// up to date. Some parts answer anyone, such as taps on the banks; others, such as dragging
// workers, only the person acting. It goes from the table upwards: parts, reminders, menu, zoom
// and at last the detail.
void GameScene::RefreshViewGestures()
{
    if (!m_boardViews) return;
    RefreshViewOverview();
    // Editing is switched on and off during a game (the pause menu).
    if (m_boardViews->detail) m_boardViews->detail->SetEditMode(OffersCardEdits());
    // Costs and hints as the player the table shows sees them.
    const PlayerImage* viewer = m_shownPlayer ? m_shownPlayer->GetImage() : nullptr;
    // Set before the hands and the row are refreshed below, so that they are drawn for the new
    // viewer.
    m_boardViews->environment.SetViewer(m_shownPlayer);
    // The person holding YORL_DRAVOK reads the private log of the opponent
    // he looked at: its button is on that opponent's board.
    const Player* local = m_session->GetLocalGamePlayer();
    const PlayerImage* localImage = local ? local->GetImage() : nullptr;
    const bool dravok = localImage && localImage->IsLeaderYorlDravok();
    for (const auto& [player, parts] : m_boardViews->parts) {
        // The boards that are not the revealed opponent's are told false, so a button shown
        // earlier disappears when the leader or the revealed player changes.
        parts->ShowDravokButton(dravok && player && player == m_session->GetRevealedPlayer());
        // The player writes his private log once its panel is there.
        Player* writer = const_cast<Player*>(player);
        // Switched on once: a player who already has a private log keeps it.
        if (parts->GetPrivateLog() && writer && !writer->HasPrivateLog()) writer->EnablePrivateLog();
    }
    for (auto& [player, parts] : m_players) parts->RefreshHand();
    // The follower works between refreshes, so it has to know the same viewer as the costs set
    // here.
    if (m_boardViews->rowFollower) m_boardViews->rowFollower->SetViewer(viewer);
    if (CardRow* row = m_boardViews->row.Get()) {
        row->RefreshCosts(viewer);
        const bool acting = IsPersonActing();
        row->RefreshHints([acting, viewer](const CardDefinition* card, int position) {
            // A hint marks a card that the shown player could take at that place right now. With
            // no viewer, or while the person is not acting, no card is marked.
            return acting && viewer && viewer->CanTakeCardAt(card, position);
        });
    }
    // The person's tactic token above the common tactics is dragged onto the one he adopts.
    if (Duv::Component* token = FindPersonsTacticToken()) token->SetDragIgnored(!IsPersonActing());
    // The acting person's worker pool gives out workers to drag; the shown
    // player's blue and yellow banks take taps (their detail) for anyone.
    if (TokenBanks* banks = GetViewBanks(m_shownPlayer); banks && banks->GetWorkerPool()) {
        // Above the open zoom's panel, which lifts the banks with its pages.
        const int layer = m_zoomOpen && GetViewZoom() ? 4 : 2;
        const bool acting = IsPersonActing();
        // Dragging is only switched on here; nothing in this block switches it off for someone who
        // is not acting.
        if (acting) {
            SetLayers(banks->GetWorkerPool(), layer);
            banks->GetWorkerPool()->SetDragIgnored(false);
        }
        for (Duv::Component* bank : {static_cast<Duv::Component*>(banks->GetYellowBank()),
                                     static_cast<Duv::Component*>(banks->GetBlueBank())}) {
            if (!bank) continue;
            SetLayers(bank, layer);
            // Anyone may tap a bank to read about it, but tokens can be dragged only by the acting
            // person.
            bank->SetTapIgnored(false);
            if (acting) bank->SetDragIgnored(false);
        }
        // The happy faces explain the happiness.
        if (Duv::Area* happiness = banks->GetHappinessPanel()) {
            SetLayers(happiness, layer);
            happiness->SetMouseoverIgnored(false);
        }
        // The acting person's raise-population button takes his click.
        if (Duv::Component* raise = banks->GetRaisePopulationButton(); raise && acting) {
            SetLayers(raise, layer);
            raise->SetTapIgnored(false);
        }
    }
    // The board lies tilted under its own camera: a drag on it is taken by the player's area and the
    // worker under the pointer is found on the board's shown outline.
    if (auto it = m_boardViews->parts.find(m_shownPlayer); it != m_boardViews->parts.end() && it->second->GetTableArea())
        it->second->GetTableArea()->SetDragIgnored(!IsPersonActing());
    // Runs on each refresh, since pictures may have been added, emptied or given other parts since
    // the last one.
    FollowBoardPictureTaps();
    // The shown player's pending questions as reminders.
    for (auto& [player, strip] : m_boardViews->reminders) {
        // The strips of all players with an image are kept up to date, but only the shown player's
        // reminders take taps.
        if (player->GetImage()) strip->Sync(*player->GetImage(), player);
        if (player == m_shownPlayer) strip->EnableTaps(3);
    }
    RefreshReminderPulse();
    // A decision menu over the table takes its choice again.
    if (ActionMenu* menu = m_boardViews->tableMenu.Get()) {
        if (Duv::Area* backdrop = m_boardViews->menuBackdrop.Get()) {
            SetLayers(backdrop, 7);
            backdrop->SetTapIgnored(false);
        }
        menu->SetLayersRecursive(7);
        menu->EnableInput();
    }
    if (ZoomArea* zoom = GetViewZoom(); zoom && m_zoomOpen) zoom->EnableInput();
    // The detail lies over the rest of the table, so it comes last, and only an open one gets its
    // controls and layer back.
    if (!m_boardViews->detail || !m_boardViews->detail->IsShown()) return;
    m_boardViews->detail->RefreshControls();
    m_boardViews->detail->SetLayersRecursive(7);
}

void GameScene::FollowBoardPictureTaps()
{
    PlayerTableParts* parts = GetViewParts(m_shownPlayer);
    if (!m_boardViews || !parts || !parts->GetBoard()) return;
    // The board takes no taps, and a picture that took them would make its key
    // wait wherever the pointer cannot reach it (under the open zoom or detail):
    // a clear part laid over each picture's hit area takes the pointer's taps instead.
    for (const auto& object : parts->GetBoard()->GetMapObjects()) {
        Duv::Area* picture = object->GetPicture();
        if (!picture) continue;
        Duv::Component* clicks = picture->FindChild("picture_clicks");
        if (!object->HasRepresentedCard()) {
            // An object that lost its card keeps the clear part, switched off, so that it can
            // serve again when a card returns.
            if (clicks) clicks->SetTapIgnored(true);
            continue;
        }
        // Made once for each picture and later found again by its name, so repeated refreshes do
        // not pile up new ones.
        if (!clicks) {
            Vesk::RefPtr<Duv::Area> made(new Duv::Area(Duv::kBackgroundNone));
            made->SetName("picture_clicks");
            picture->AddChild(made);
            clicks = made.Get();
        }
        // The last child, over the picture's own parts.
        if (picture->GetChildren().back().Get() != clicks) {
            // Taken out of the picture, the part may have no other owner. This reference keeps it
            // alive until it is added again at the end.
            Vesk::RefPtr<Duv::Component> held(clicks);
            clicks->RemoveFromParent();
            picture->AddChild(held);
        }
        // Over the picture's hit area: its top margin leaves the upper part out.
        const float top = std::max(0.0f, -picture->GetExtensionTop());
        // A picture 200 high with a top extension of -50 gets a part that starts at 50 and is 150
        // high. A positive extension gives a top of 0 and the full height, and a margin larger
        // than the picture gives height 0, not a negative one.
        const float height = std::max(0.0f, picture->GetHeight() - top);
        // Place and size are set only when they differ, so a refresh without changes leaves the
        // part untouched.
        if (clicks->GetY() != top || clicks->GetX() != 0) clicks->SetPosition(0, top);
        if (clicks->GetWidth() != picture->GetWidth() || clicks->GetHeight() != height)
            clicks->SetSize(picture->GetWidth(), height);
        clicks->SetTapIgnored(false);
    }
}

TokenBanks* GameScene::GetViewBanks(const Player* player) const
{
    PlayerTableParts* parts = GetViewParts(player);
    return parts ? parts->GetTokenBanks() : nullptr;
}

// The common way to a player's parts. Null comes back for a null player, for one without parts,
// and before any view has been made, so callers need a single check.
PlayerTableParts* GameScene::GetViewParts(const Player* player) const
{
    if (!m_boardViews || !player) return nullptr;
    auto it = m_boardViews->parts.find(player);
    return it == m_boardViews->parts.end() ? nullptr : it->second.Get();
}

ReminderStrip* GameScene::GetViewReminders(const Player* player) const
{
    if (!m_boardViews) return nullptr;
    auto it = m_boardViews->reminders.find(player);
    return it == m_boardViews->reminders.end() ? nullptr : it->second.get();
}

// Looks a face up for a card; null when the card is null or has no face yet.
MyCard* GameScene::GetViewFace(const CardInstance* card) const
{
    return m_boardViews && m_boardViews->faces && card ? m_boardViews->faces->FindFace(card) : nullptr;
}

CardDetailArea* GameScene::GetViewDetail() const { return m_boardViews ? m_boardViews->detail.Get() : nullptr; }

PlayersOverview* GameScene::GetViewOverview() const { return dynamic_cast<PlayersOverview*>(m_playersOverview.Get()); }

CardRow* GameScene::GetViewCardRow() const { return m_boardViews ? m_boardViews->row.Get() : nullptr; }

Duv::Component* GameScene::GetViewTableArea(const Player* player) const
{
    if (!m_boardViews || !player) return nullptr;
    auto it = m_boardViews->parts.find(player);
    return it == m_boardViews->parts.end() ? nullptr : it->second->GetTableArea();
}

namespace {

// The faces lie on the tilted board: the point is tested against the face's shown outline.
bool IsShownAt(Duv::Component* face, float x, float y)
{
    // A face that was taken off the table keeps its last size and place, so one without a parent
    // must not count as hit.
    if (!face || !face->GetParent() || !face->IsVisible()) return false;
    const float w = face->GetWidth(), h = face->GetHeight();
    // The corners follow the outline round, which the test below needs: neighbours in the array
    // must be neighbours on the face.
    const Duv::Vec2f corners[4] = {face->DisplayedLocalToWorld(0, 0), face->DisplayedLocalToWorld(w, 0),
                                   face->DisplayedLocalToWorld(w, h), face->DisplayedLocalToWorld(0, h)};
    int positive = 0, negative = 0;
    for (int i = 0; i < 4; ++i) {
        const Duv::Vec2f& a = corners[i];
        const Duv::Vec2f& b = corners[(i + 1) % 4];
        // The sign tells on which side of the edge the point lies. For a square from 0,0 to 10,10
        // the point 4,5 gives 50, 60, 50 and 40, all of one sign, so it is inside. The point 14,5
        // gives 50, -40, 50 and 140 and is outside.
        const float cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        positive += cross > 0;
        negative += cross < 0;
    }
    // Accepting either sign makes the test work for a face that appears mirrored as well. A point
    // exactly on an edge gives 0, counts for neither side and so is still a hit.
    return positive == 0 || negative == 0;
}

}  // namespace

// Goes from the model to the view: each buildable technology of the seat is asked for its face,
// and the face for its shown outline.
CardInstance* GameScene::FindBoardTechnologyAt(const Player& player, float x, float y) const
{
    TableModel* table = m_session->GetTable();
    const int seat = player.GetSeatIndex();
    if (!m_boardViews || !m_boardViews->faces || !table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    CardInstance* found = nullptr;
    // The last hit wins.
    for (const CardInstanceRef& card : table->GetBoard(seat).GetBoardCards()) {
        if (!card || !card->IsCivil() || !card->GetCivil()->IsBuildableTech()) continue;
        MyCard* face = m_boardViews->faces->FindFace(card.Get());
        // With the zoom open, only the faces lifted into its page are targets.
        if (m_zoomOpen && GetViewZoom() && !IsInOpenZoom(face)) continue;
        if (IsShownAt(face, x, y)) found = card.Get();
    }
    return found;
}

// Takes any civil card of the board, not only technologies, and makes no difference between faces
// on the board and in the zoom. Where faces overlap, the last card in the model's order is the one
// returned.
CardInstance* GameScene::FindBoardCardAt(const Player& player, float x, float y) const
{
    TableModel* table = m_session->GetTable();
    const int seat = player.GetSeatIndex();
    if (!m_boardViews || !m_boardViews->faces || !table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    CardInstance* found = nullptr;
    for (const CardInstanceRef& card : table->GetBoard(seat).GetBoardCards())
        if (card && card->IsCivil() && IsShownAt(m_boardViews->faces->FindFace(card.Get()), x, y)) found = card.Get();
    return found;
}

// The lists are searched in the order tactics, colonies, pacts, and a later hit replaces an
// earlier one.
CardInstance* GameScene::FindBoardMilitaryCardAt(const Player& player, float x, float y) const
{
    TableModel* table = m_session->GetTable();
    const int seat = player.GetSeatIndex();
    if (!m_boardViews || !m_boardViews->faces || !table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    const PlayerBoardModel& board = table->GetBoard(seat);
    CardInstance* found = nullptr;
    for (const auto* cards : {&board.GetTacticCards(), &board.GetColonyCards(), &board.GetPactCards()})
        for (const CardInstanceRef& card : *cards)
            if (card && card->IsMilitary() && IsShownAt(m_boardViews->faces->FindFace(card.Get()), x, y))
                found = card.Get();
    // The tactic the player follows may lie in none of the lists above, so it is asked for
    // separately. Coming last, it wins over the other cards under the point.
    if (CardInstance* tactic = table->GetTacticCard(seat))
        if (IsShownAt(m_boardViews->faces->FindFace(tactic), x, y)) found = tactic;
    return found;
}

namespace {

// The card of the seat's board that a landscape object stands for, or null.
CardInstance* CardOfObject(TableModel& table, int seat, CardFaceViews& faces, const Duv::Card* shown)
{
    if (!shown) return nullptr;
    // The landscape's object knows just the face, so the way back to the instance is to compare
    // that face with the faces of the seat's cards. Null means that none of them shows it.
    const PlayerBoardModel& board = table.GetBoard(seat);
    for (const auto* cards :
         {&board.GetBoardCards(), &board.GetTacticCards(), &board.GetColonyCards(), &board.GetPactCards()})
        for (const CardInstanceRef& card : *cards)
            if (card && faces.FindFace(card.Get()) == shown) return card.Get();
    CardInstance* tactic = table.GetTacticCard(seat);
    return tactic && faces.FindFace(tactic) == shown ? tactic : nullptr;
}

}  // namespace

// Finds the card by the component that was hit and not by a point. The component may lie deep
// inside a picture, like the clear part from FollowBoardPictureTaps, so being inside counts as
// well.
CardInstance* GameScene::FindBoardCardOfPicture(const Player& player, const Duv::Component* component) const
{
    TableModel* table = m_session->GetTable();
    PlayerTableParts* parts = GetViewParts(&player);
    PlayerArea* area = parts ? parts->GetBoard() : nullptr;
    const int seat = player.GetSeatIndex();
    if (!area || !component || !m_boardViews || !m_boardViews->faces || !table || seat < 0 ||
        seat >= table->GetPlayerCount())
        return nullptr;
    const Duv::Card* shown = nullptr;
    for (const auto& object : area->GetMapObjects())
        if (object->GetPicture() && IsOrInside(component, object->GetPicture())) shown = object->GetRepresentedCard();
    return CardOfObject(*table, seat, *m_boardViews->faces, shown);
}

CardInstance* GameScene::FindBoardMilitaryPictureAt(const Player& player, float x, float y) const
{
    TableModel* table = m_session->GetTable();
    PlayerTableParts* parts = GetViewParts(&player);
    PlayerArea* area = parts ? parts->GetBoard() : nullptr;
    const int seat = player.GetSeatIndex();
    if (!area || !m_boardViews || !m_boardViews->faces || !table || seat < 0 || seat >= table->GetPlayerCount())
        return nullptr;
    const Duv::Card* shown = nullptr;
    for (const auto& object : area->GetMapObjects()) {
        Duv::Area* picture = object->GetPicture();
        // An object without a civil definition is taken as a military one. The pictures are tested
        // here, not the card faces as in FindBoardMilitaryCardAt.
        if (!object->GetCivilDefinition() && IsShownAt(picture, x, y)) shown = object->GetRepresentedCard();
    }
    return CardOfObject(*table, seat, *m_boardViews->faces, shown);
}

// The first card hit is returned, unlike the searches on a board, where the last one wins.
CardInstance* GameScene::FindCommonTacticAt(float x, float y) const
{
    if (!m_boardViews || !m_boardViews->faces) return nullptr;
    for (const CardInstanceRef& card : m_session->GetCommonTactics())
        if (card && card->IsMilitary() && IsShownAt(m_boardViews->faces->FindFace(card.Get()), x, y)) return card.Get();
    return nullptr;
}

// There is at most one such wonder for a seat, so its face is the only one to test.
CardInstance* GameScene::FindWonderInProgressAt(const Player& player, float x, float y) const
{
    TableModel* table = m_session->GetTable();
    const int seat = player.GetSeatIndex();
    if (!m_boardViews || !m_boardViews->faces || !table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    CardInstance* wonder = table->GetBoard(seat).GetWonderInProgress();
    return wonder && IsShownAt(m_boardViews->faces->FindFace(wonder), x, y) ? wonder : nullptr;
}

}  // namespace Zov

namespace Zov {

// A tap on a reminder is used up here even when its menu cannot open, so nothing lying under the
// reminder reacts to it.
bool GameScene::OnReminderTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    auto* reminder = dynamic_cast<Zov::Reminder*>(component);
    if (!reminder || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    if (m_session->SendTutorialTrigger(TutorialAction::ReminderTap, {static_cast<const Duv::Component*>(reminder)})) return true;
    ShowReminderMenu(reminder);
    return true;
}

// Brings back what a reminder stands for, in one of three ways: the dialog already asking the
// question, the question's card in the detail with the menu beside it, or the menu alone over the
// darkened table.
void GameScene::ShowReminderMenu(Duv::Component* component)
{
    auto* reminder = dynamic_cast<Zov::Reminder*>(component);
    if (!reminder || !m_boardViews) return;
    reminder->FlashPressed(Zov::Button::Normal, 400);
    UnresolvedAction* question = reminder->GetQuestion();
    // A reminder without a question shows its pressed look and does nothing more.
    if (!question) return;
    // The question being asked of the person comes back in its dialog, where it is answered.
    if (ReopenQuestionDialog(question)) {
        m_session->RefreshTable();
        return;
    }
    // The reminder does not name its player, so the strips are searched for the one that holds it.
    // The owner stays null if none does.
    Player* owner = nullptr;
    for (const auto& [player, strip] : m_boardViews->reminders)
        for (const auto& r : strip->GetReminders())
            if (r.Get() == reminder) owner = const_cast<Player*>(player);
    // DEVELOPMENT_OF_PLANNING names the top cards of the age A military deck.
    std::vector<Vesk::String> planning;
    if (TableModel* table = m_session->GetTable()) {
        const auto& cards = table->GetMilitaryDeckOfAge(0).GetCards();
        // The top of the deck is the end of the list, so it is read backwards. From five military
        // cards the fifth, fourth and third are named; a shorter deck gives fewer names, and an
        // empty one none.
        for (auto it = cards.rbegin(); it != cards.rend() && planning.size() < 3; ++it)
            if (*it && (*it)->GetMilitary()) planning.push_back((*it)->GetMilitary()->GetName());
    }
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    ShowReminder(*menu, *question, owner, planning);
    MyCard* face = nullptr;
    if (question->card && m_boardViews->detail && m_boardViews->faces) {
        // The open menu and detail are closed before the question's card is replaced, as they may
        // still be showing the previous one.
        CloseTableMenu();
        ShowCardDetail(nullptr);
        m_questionCard = new CardInstance(question->card);
        face = m_boardViews->faces->GetFace(m_questionCard);
    }
    if (face) {
        // Menu and key have to be in place before the detail opens, because its menu maker
        // compares the key at that moment to choose between this menu and the card's own.
        m_boardViews->reminderMenu = menu;
        m_boardViews->reminderCardKey = face->GetUniqueKey();
        CloseOverlays(true, m_cardDetail.Get());
        ShowCardDetail(m_questionCard);
    } else {
        ShowTableMenu(menu, true);
        // Kept only after ShowTableMenu: that first closes an earlier menu, and closing lets go of
        // a reminder menu whose key is empty.
        m_boardViews->reminderMenu = menu;
    }
    m_session->RefreshTable();
}

// Registers the hotkeys and tooltips of the shown player's parts. The private log's controls come
// before the test for tooltips, since they must work with tooltips switched off too.
void GameScene::RegisterViewHints()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys || !m_boardViews) return;
    RegisterDravokControls(*hotkeys);
    if (!AreTooltipsShown()) return;
    constexpr int32_t kDelayMs = 1000;
    if (TokenBanks* banks = GetViewBanks(m_shownPlayer)) {
        const Vesk::String action = m_host->GetTooltip("tooltip_banks_action");
        const struct {
            Duv::Component* bank;
            const char* tooltip;
        } kBanks[] = {{banks->GetYellowBank(), "tooltip_bank_yellow"}, {banks->GetBlueBank(), "tooltip_bank_blue"}};
        for (const auto& entry : kBanks) {
            // Either bank may be missing; the other still gets its hints.
            if (!entry.bank) continue;
            hotkeys->AddHotkeyComponent(entry.bank, this);
            hotkeys->AddHotkeyTap(Vesk::String("show_token_banks"), entry.bank, this);
            // While the population can grow the yellow bank says so instead.
            if (entry.bank != m_raisePopBank.Get())
                hotkeys->AddFocusTargetWithText(m_host->GetTooltip(entry.tooltip), action, entry.bank, this, kDelayMs);
        }
        if (Duv::Component* pool = banks->GetWorkerPool()) {
            hotkeys->AddHotkeyComponent(pool, this);
            hotkeys->AddFocusTarget(m_host->GetTooltip("tooltip_worker_pool"), pool, this, kDelayMs);
        }
    }
    RegisterAvatarHints(*hotkeys);
    RegisterBoardPictureHints(*hotkeys);
    for (const auto& [player, strip] : m_boardViews->reminders) {
        // Only the shown player's reminders can be seen, so the other strips get no hints.
        if (player != m_shownPlayer) continue;
        for (const auto& reminder : strip->GetReminders()) {
            if (!reminder->GetQuestion()) continue;
            hotkeys->AddHotkeyComponent(reminder, this);
            hotkeys->AddFocusTarget(m_host->GetTooltip(Reminder::TooltipKeyOf(*reminder->GetQuestion()).c_str()),
                                    reminder, this, kDelayMs);
        }
    }
}

// Covers every seated player and not just the shown one, so the controls are ready before the
// person turns to another board. Players whose parts have no such button are passed over.
void GameScene::RegisterDravokControls(Duv::HotkeyManager& hotkeys)
{
    for (Player* player : m_session->GetSeatedPlayers()) {
        PlayerTableParts* parts = GetViewParts(player);
        Duv::Component* button = parts ? parts->GetDravokButton() : nullptr;
        if (!button) continue;
        button->SetTapIgnored(false);
        hotkeys.AddHotkeyComponent(button, this);
        if (Duv::Area* panel = parts->GetDravokPanel()) {
            panel->SetTapIgnored(false);
            panel->SetMouseoverIgnored(false);
        }
        if (Duv::LogArea* log = parts->GetPrivateLogView()) {
            log->SetDragIgnored(false);
            // The log takes the scroll gesture besides the drag, so it can be read to its end
            // either way.
            log->AcceptGesture(Vesk::kScrollGestureEvent);
        }
    }
}

void GameScene::RegisterBoardPictureHints(Duv::HotkeyManager& hotkeys)
{
    PlayerTableParts* parts = GetViewParts(m_shownPlayer);
    PlayerArea* area = parts ? parts->GetBoard() : nullptr;
    if (!area) return;
    constexpr int32_t kDelayMs = 1000;
    const Vesk::String action = m_host->GetTooltip("tooltip_map_object_action");
    for (const auto& object : area->GetMapObjects()) {
        Duv::Area* picture = object->GetPicture();
        if (!picture || !object->HasRepresentedCard()) continue;
        // The key's tap comes to the picture, the pointer's to a part laid over
        // it (FollowBoardPictureTaps): both open what its card opens.
        hotkeys.AddHotkeyComponent(picture, this);
        const Vesk::String key = object->GetShowFilterKey();
        // An object without a key of its own gets no hotkey but keeps its tooltip.
        if (!key.IsEmpty()) hotkeys.AddHotkeyTap(key, picture, this);
        hotkeys.AddFocusTargetWithText(object->GetTooltip(), action, picture, this, kDelayMs);
    }
}

// Gives each avatar its key and its text. What a tap does depends on who is shown: the shown
// player's avatar opens his leader, another's switches to that player.
void GameScene::RegisterAvatarHints(Duv::HotkeyManager& hotkeys)
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview) return;
    constexpr int32_t kDelayMs = 1000;
    constexpr int kNumberedPlayers = 4;
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto& avatars = overview->GetAvatars();
    TableModel* table = m_session->GetTable();
    // Players and avatars belong together by position. The shorter of the two lists ends the loop.
    for (size_t i = 0; i < seated.size() && i < avatars.size(); ++i) {
        Player* player = seated[i];
        Duv::Component* avatar = avatars[i].Get();
        // The keys follow the shown player: each refresh binds them afresh.
        hotkeys.RemoveHotkeyTarget(avatar);
        hotkeys.AddHotkeyComponent(avatar, this);
        const int seat = player->GetSeatIndex();
        CardInstance* leader =
            table && seat >= 0 && seat < table->GetPlayerCount() ? table->GetBoard(seat).GetLeaderSlot() : nullptr;
        // The text key is put together in steps. The shown player on this machine with a leader
        // gives tooltip_map_leader_active_you; another player without one gives
        // tooltip_map_leader_other_no.
        std::string key = "tooltip_map_leader";
        Vesk::String action;
        if (player == m_shownPlayer) {
            key += "_active";
            // Without a leader there is nothing to open, so the shown avatar then gets neither the
            // key nor the action line.
            if (leader) {
                hotkeys.BindHotkeyTap(Vesk::String("show_leader"), avatar, this);
                action = m_host->GetTooltip("tooltip_map_leader_active_action");
            }
        } else {
            const int id = player->GetId();
            // Id 0 is bound to pl1 and id 3 to pl4. Ids beyond that have no numbered key, but
            // their tooltip stays.
            if (id >= 0 && id < kNumberedPlayers)
                hotkeys.BindHotkeyTap(Vesk::String(("pl" + std::to_string(id + 1)).c_str()), avatar, this);
            action = m_host->GetTooltip("tooltip_map_leader_action");
        }
        key += player->IsLocalPlayer() ? "_you" : "_other";
        Vesk::TextArgs args;
        args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(player));
        const CardDefinition* leaderCard = leader ? leader->GetCivil() : nullptr;
        if (leaderCard) args.s[0] = leaderCard->GetColoredName();
        else key += "_no";
        const Vesk::String text = DarkenPlayerColors(faceart::TextWithArgs(faceart::kTooltips, Vesk::String(key.c_str()), args));
        hotkeys.AddFocusTargetWithText(text, action, avatar, this, kDelayMs);
    }
}

// Gives the middle of the reminder in world coordinates. On false the centre is not touched, which
// happens when no question is asked, or when the shown player has no reminder of it on the table.
bool GameScene::FindQuestionReminderCentre(Duv::Vec2f& centre) const
{
    UnresolvedAction* asked = m_session->GetCurrentQuestion();
    if (!asked || !m_boardViews || !m_shownPlayer) return false;
    auto it = m_boardViews->reminders.find(m_shownPlayer);
    if (it == m_boardViews->reminders.end()) return false;
    for (const auto& reminder : it->second->GetReminders()) {
        if (reminder->GetQuestion() != asked || !reminder->GetParent()) continue;
        centre = reminder->LocalToWorld(reminder->GetWidth() / 2, reminder->GetHeight() / 2);
        return true;
    }
    return false;
}

void GameScene::RefreshReminderPulse()
{
    if (!m_boardViews) return;
    // The question being asked pulses on its reminder while no dialog of it is in view.
    UnresolvedAction* asked = m_session->GetCurrentQuestion();
    Dialog* askingDialog = GetAskingDialog();
    Duv::Area* infoDialog = GetShownDialogView();
    // Clearing the question does more than skip the loop below: the reminders are still gone
    // through, so one that was pulsing is stopped.
    if ((askingDialog && askingDialog->IsShown()) || (infoDialog && infoDialog->IsVisible()) || m_questionView)
        asked = nullptr;
    for (auto& [player, strip] : m_boardViews->reminders) {
        const auto& reminders = strip->GetReminders();
        for (size_t i = 0; i < reminders.size(); ++i) {
            // Only the first reminder of a strip can pulse, and only when it stands for the
            // question being asked.
            const bool pulse = i == 0 && asked && reminders[i]->GetQuestion() == asked;
            // The effect is touched only when it has to change, so a refresh does not start a
            // running pulse anew. The second argument takes the effect off, hence the negation.
            if (reminders[i]->HasEffect(Duv::kEffectPulsing) != pulse) reminders[i]->SetEffect(Duv::kEffectPulsing, !pulse);
        }
    }
}

bool GameScene::OnTokenBanksTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!component || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    TokenBanks* banks = GetViewBanks(m_shownPlayer);
    // The bank itself must have been hit; a component inside it does not count.
    if (!banks || (component != banks->GetBlueBank() && component != banks->GetYellowBank())) return false;
    // The tutorial may hold the explanation back: the tap then goes on.
    if (m_session->SendTutorialTrigger(TutorialAction::TokenBanksDetail)) return false;
    ToggleTokenBanksDetail(m_shownPlayer);
    return true;
}

// The pointer alone does not tell whether the menu is open, since it may be kept after the menu
// has left the scene. Having a parent does.
ActionMenu* GameScene::GetReminderMenu() const
{
    if (!m_boardViews || !m_boardViews->reminderMenu) return nullptr;
    // Open while it stands beside its card or over the table.
    ActionMenu* menu = m_boardViews->reminderMenu.Get();
    return menu->GetParent() ? menu : nullptr;
}

// An explaining menu is a child of its backdrop, so a tap on the menu closes it just like one
// beside it. Other gestures are held back without effect, to keep them from the table behind.
bool GameScene::OnExplainingMenu(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!m_boardViews || !m_boardViews->menuBackdrop || !m_boardViews->tableMenu) return false;
    if (!IsOrInside(component, m_boardViews->menuBackdrop)) return false;
    if (gesture.IsKindOf(Vesk::kTapGestureEvent)) {
        CloseTableMenu();
        m_session->RefreshTable();
    }
    return true;
}

}  // namespace Zov

namespace Zov {

// Carries out what was chosen in an action menu: find the button, ask the tutorial, explain a
// disabled entry, close the menus, then apply the command. True means that the event is used up,
// whether or not a command was applied.
bool GameScene::OnMenuChoice(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (!sender || !event) return false;
    ActionButton* button = nullptr;
    // A tap on an enabled button's body comes with the button; a choice in
    // the list comes with the list.
    if (sender->IsKindOf("ActionButton") && event->IsKindOf(Vesk::kTapGestureEvent)) {
        button = static_cast<ActionButton*>(sender);
    } else if (sender->IsKindOf("UIScrollList") && event->GetTypeName() == Duv::kUIOnSelectEvent) {
        auto* list = static_cast<Duv::UIScrollList*>(sender);
        // Lists outside an action menu use the same event and are left to others.
        if (!ActionMenu::FindEnclosing(list)) return false;
        Vesk::RefPtr<Duv::Component> view =
            list->GetAdapter()->GetItemView(list->GetSelectedIndex(), nullptr, nullptr, true);
        if (view && view->IsKindOf("ActionButton")) button = static_cast<ActionButton*>(view.Get());
    }
    if (!button) return false;
    // The tutorial reads the entry as the word, number, card and place it chose.
    TutorialMenuChoice choice;
    choice.word = button->command;
    choice.number = button->option;
    choice.card = button->card;
    choice.military = button->militaryCard;
    // The face's definition is used only when the button names no card itself and the type of the
    // face has been checked, as the cast does no checking.
    if (!choice.card && button->civilCard && button->civilCard->IsKindOf(kCivilCardTypeName))
        choice.card = static_cast<CivilCard*>(button->civilCard)->GetDefinition();
    if (ActionMenu* menu = ActionMenu::FindEnclosing(button)) {
        const auto& buttons = menu->GetButtons();
        // Inside a menu the option is the button's place, counted from 0, so the third button
        // gives 2. The value the button itself carries is already kept in number.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].Get() == button) choice.option = int(i);
    }
    // The last source for the card: some entries give just a place in the local player's hand.
    if (!choice.card && button->civilHandIndex >= 0)
        if (Player* owner = m_session->GetLocalGamePlayer(); owner && owner->GetImage())
            choice.card = owner->GetImage()->GetCivilHandCard(button->civilHandIndex);
    const bool disabled = button->IsDisabled();
    // A disabled entry is reported as a different action, so a tutorial can tell a wrong try from
    // a real choice.
    if (m_session->SendTutorialTrigger(disabled ? TutorialAction::MenuChoiceDisabled : TutorialAction::MenuChoice, &choice))
        return true;
    if (disabled) {
        // A disabled entry never acts: it says why.
        PlaySound("BUTTON_DISABLED");
        if (ActionMenu* menu = ActionMenu::FindEnclosing(button)) {
            // Inside a menu the menu shows the reasons itself; the tip below is for a button that
            // stands alone.
            menu->ShowDisabledText(button);
            return true;
        }
        const Vesk::String reasons = button->GetDisabledText();
        if (!reasons.IsEmpty()) {
            const Duv::Vec2f a = button->DisplayedLocalToWorld(0, 0);
            const Duv::Vec2f b = button->DisplayedLocalToWorld(button->GetWidth(), button->GetHeight());
            // Turned or mirrored, the two corners may come in any order. Corners at 300,200 and
            // 180,260 still give a box at 180,200 that is 120 wide and 60 high.
            ShowTip(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y), reasons);
        }
        m_session->RefreshTable();
        return true;
    }
    PlaySound("BUTTON_GENERIC");
    Player* local = m_session->GetLocalGamePlayer();
    Duv::State* state = m_session->GetCurrentState();
    auto* gameState = dynamic_cast<GameSession::BaseState*>(state);
    // Closing the detail and the menu may drop their references to the button, whose command is
    // still read below, so one is held here.
    const Vesk::RefPtr<ActionButton> chosen(button);
    // The menu goes with the detail before the move changes the table.
    ShowCardDetail(nullptr);
    CloseTableMenu();
    if (OnForfeitChoice(chosen->command)) {
        m_session->RefreshTable();
        return true;
    }
    // Back to the game from a menu.
    if (chosen->command == Vesk::String("cancel")) m_host->ReportAnalytics("DDC", {});
    // TOVARIK's bonus chosen while options are left: the warnings come first.
    if (local && chosen->command == Vesk::String("tovarik") && ShowTovarikEndTurnWarnings(local, chosen->option)) {
        m_session->RefreshTable();
        return true;
    }
    // ApplyDiscardMark comes first: when it takes the choice as a mark on a hand card, no command
    // is sent. Otherwise the command goes to the state read before the menus were closed, provided
    // that it is one of the game's states.
    if (local && !ApplyDiscardMark(*chosen, FindHandsOf(local)) && gameState)
        ApplyCommand(*gameState, chosen->ToCommandEntry(), *local);
    m_session->RefreshTable();
    return true;
}

// False tells the caller that no menu was shown, here because the views or the military side of
// the card are missing. The three methods that follow keep the same rule.
bool GameScene::ShowEventDecisionMenu(Player* player, CardInstance* card, int handIndex)
{
    if (!m_boardViews || !card || !card->GetMilitary()) return false;
    return ShowTableMenu(CreateSureEventDecisionMenu(player, card->GetMilitary(), handIndex));
}

bool GameScene::ShowDevelopDecisionMenu(Player* player, CardInstance* card)
{
    if (!m_boardViews || !card || !card->GetCivil()) return false;
    return ShowTableMenu(CreateDevelopDecisionMenu(player, card->GetCivil()));
}

bool GameScene::ShowLeaderDecisionMenu(Player* player, CardInstance* card)
{
    if (!m_boardViews || !card || !card->GetCivil()) return false;
    return ShowTableMenu(CreateLeaderDecisionMenu(player, card->GetCivil()));
}

bool GameScene::ShowDecisionMenu(const DecisionMenu& question)
{
    if (!m_boardViews) return false;
    return ShowTableMenu(CreateFollowUpDecisionMenu(question));
}

void GameScene::RescaleTableMenu()
{
    // A menu that only explains keeps its full size over its backdrop.
    if (!m_boardViews || !m_boardViews->tableMenu || m_boardViews->menuBackdrop) return;
    ActionMenu* menu = m_boardViews->tableMenu.Get();
    const float d = Damped();
    menu->SetScale(d, d);
    const float below = m_session->IsTutorialGame() ? 0.65f : 0.5f;
    // On a root of 1920 by 1080 a menu of 400 by 300 at scale 0.8 covers 320 by 240 and stands at
    // 800,420. In a tutorial the y is 840 * 0.65 = 546. ShowTableMenu places a new menu by the
    // same sum.
    menu->SetPosition((m_root->GetWidth() - menu->GetWidth() * d) / 2, (m_root->GetHeight() - menu->GetHeight() * d) * below);
}

// Puts a menu over the table, as a decision to be made or only as an explanation. There is one at
// a time: an earlier menu and an open detail are closed first. It returns false and closes nothing
// when there is no menu to show.
bool GameScene::ShowTableMenu(Vesk::RefPtr<ActionMenu> menu, bool explainsOnly)
{
    if (!m_boardViews || !menu) return false;
    CloseTableMenu();
    ShowCardDetail(nullptr);
    Duv::Component* parent = m_root.Get();
    if (explainsOnly) {
        // The table darkens as under the card detail; a tap anywhere closes the menu.
        Vesk::RefPtr<Duv::Area> backdrop = tablescene::ColourArea("menuBackdrop", 0, 0, 0, 166);
        backdrop->SetSize(m_root->GetWidth(), m_root->GetHeight());
        SetLayers(backdrop, 7);
        backdrop->SetTapIgnored(false);
        m_root->AddChild(backdrop);
        m_boardViews->menuBackdrop = backdrop;
        // As a child of the backdrop the menu lies over the dark area.
        parent = backdrop.Get();
    }
    parent->AddChild(menu);
    // The menu is built before it is placed, because its width and height go into the position
    // below.
    menu->Build(true);
    const float d = explainsOnly ? 1.0f : Damped();
    menu->SetScale(d, d);
    // A decision stands a little lower in the tutorial, clear of the tutor's bubble.
    const float below = !explainsOnly && m_session->IsTutorialGame() ? 0.65f : 0.5f;
    menu->SetPosition((m_root->GetWidth() - menu->GetWidth() * d) / 2, (m_root->GetHeight() - menu->GetHeight() * d) * below);
    menu->SetLayersRecursive(7);
    menu->EnableInput();
    // A decision is answered before anything else on the table: a tap anywhere reaches the menu.
    if (!explainsOnly) menu->SetExtensionMargins(2048, 2048, 2048, 2048);
    // The state marks a decision, while null marks an explanation. GetDecisionMenu,
    // HoldsTableGesture and CloseStaleDecisionMenu all rely on this difference.
    m_boardViews->menuState = explainsOnly ? nullptr : m_session->GetCurrentState();
    m_boardViews->tableMenu = menu;
    return true;
}

// The result says whether a menu was open. The backdrop, the noted state and the menu are reset
// together, so no part of an old menu affects the next.
bool GameScene::CloseTableMenu()
{
    if (!m_boardViews || !m_boardViews->tableMenu) return false;
    m_boardViews->tableMenu->RemoveFromParent();
    m_boardViews->tableMenu.Reset();
    if (m_boardViews->menuBackdrop) m_boardViews->menuBackdrop->RemoveFromParent();
    m_boardViews->menuBackdrop.Reset();
    m_boardViews->menuState = nullptr;
    // With a key set, the menu belongs to a card in the detail, and closing a table menu must not
    // take it away.
    if (m_boardViews->reminderCardKey.IsEmpty()) m_boardViews->reminderMenu.Reset();
    return true;
}

// Compares definitions and not single cards, so with two copies in the hand the first one's face
// is returned.
MilitaryCard* GameScene::FindMilitaryHandFace(Player* owner, const MilitaryCardDefinition* card) const
{
    if (!m_boardViews || !card) return nullptr;
    const auto it = m_boardViews->parts.find(owner);
    HandManager* hands = it == m_boardViews->parts.end() ? nullptr : it->second->GetHands();
    for (int i = 0; hands && i < hands->GetMilitaryCardCount(); ++i) {
        auto* face = dynamic_cast<MilitaryCard*>(hands->GetMilitaryCard(i));
        if (face && face->GetDefinition() == card) return face;
    }
    return nullptr;
}

bool GameScene::IsTableMenuShown() const { return m_boardViews && m_boardViews->tableMenu; }

// A menu that only explains gives null here, although IsTableMenuShown reports it.
ActionMenu* GameScene::GetDecisionMenu() const
{
    return m_boardViews && m_boardViews->menuState ? m_boardViews->tableMenu.Get() : nullptr;
}

bool GameScene::HoldsTableGesture(Duv::Component* sender, const Vesk::GestureEvent* event) const
{
    // A decision asked over the table is answered first: its menu takes every
    // tap of the pointer, and the table's hotkeys (delivered as taps on their
    // parts) are held the same way.
    if (!m_boardViews || !m_boardViews->tableMenu || !m_boardViews->menuState || !event) return false;
    // Only taps and button events are held back, so other gestures, such as a drag, pass while a
    // decision is open.
    if (!event->IsKindOf(Vesk::kTapGestureEvent) && event->GetTypeName() != Duv::kUIButtonEvent) return false;
    return !IsOrInside(sender, m_boardViews->tableMenu.Get());
}

// Once the session is in another state the answer would come too late, so the menu goes. The
// stored pointer is only compared, never followed, so it does no harm if that state no longer
// exists.
void GameScene::CloseStaleDecisionMenu()
{
    if (m_boardViews && m_boardViews->tableMenu && m_boardViews->menuState &&
        m_boardViews->menuState != m_session->GetCurrentState())
        CloseTableMenu();
}

bool GameScene::HandleSceneControls(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!m_boardViews || !component || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    for (const auto& [player, parts] : m_boardViews->parts)
        if (player == m_shownPlayer) parts->HandleTap(component);
    return false;
}

// Menus are asked before the overview, and the base class gets what neither of them used.
bool GameScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    if (OnMenuChoice(sender, event)) return true;
    if (OnOverviewGesture(sender, event)) return true;
    return Duv::Scene::OnUIEvent(sender, event);
}

}  // namespace Zov

namespace Zov {

Vesk::RefPtr<Duv::Area> GameScene::MakeViewPlayersOverview()
{
    if (!m_boardViews) m_boardViews = std::make_shared<BoardViews>(m_session.Get(), this);
    std::weak_ptr<BoardViews> weak = m_boardViews;
    GameSession* session = m_session.Get();
    // The seats are collected anew whenever the overview asks, so it follows changes in the
    // seating. Once the views are gone the players are still listed, but without boards.
    auto seats = [weak, session]() {
        std::vector<OverviewSeat> seats;
        auto views = weak.lock();
        for (Player* player : session->GetSeatedPlayers()) {
            OverviewSeat seat;
            seat.player = player;
            if (views)
                if (auto it = views->parts.find(player); it != views->parts.end()) seat.board = it->second->GetBoard();
            seats.push_back(seat);
        }
        return seats;
    };
    const bool twoPlayerTutorial = m_session->IsTutorialGame() && m_session->GetSeatedPlayers().size() == 2;
    Vesk::RefPtr<PlayersOverview> overview(new PlayersOverview(seats, m_session->IsOnline(), twoPlayerTutorial));
    return Vesk::RefPtr<Duv::Area>(overview.Get());
}

// The panel is filled only for a player who has an image; otherwise it is returned unfilled and
// RefreshViewOverview updates it later.
Vesk::RefPtr<Duv::Area> GameScene::MakeViewNationRatings(Player* player)
{
    Vesk::RefPtr<NationRatingsArea> ratings(new NationRatingsArea(!m_session->IsTutorialGame(), true));
    ratings->SetName("nationRatings");
    if (player && player->GetImage())
        ratings->Update(*player->GetImage(), player->GetColorIndex(), player->GetImage()->GetLouvreResourceGain());
    ratings->SetVisible(true);
    return Vesk::RefPtr<Duv::Area>(ratings.Get());
}

void GameScene::BuildPlayersOverview()
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview) return;
    overview->SetReplaying(m_session->IsReplaying());
    // Build makes new avatars, so the listener, the marks, the turn marker and the scales are all
    // set after it.
    overview->Build();
    overview->SetAvatarListener(static_cast<Duv::UIListener*>(this));
    // New avatars show the marks the players' avatars showed.
    for (auto& [player, parts] : m_players) {
        parts->RestoreAvatarMarks();
        parts->player.RefreshAvatarMarks();
    }
    m_overviewExpanded = false;
    // The marker needs an index from 0 up, so a seat of -1 is treated as the first.
    if (Player* turn = m_session->GetTurnPlayer()) overview->MoveTurnMarker(size_t(std::max(0, turn->GetSeatIndex())));
    ScaleOverviewEntries();
}

void GameScene::ScaleOverviewEntries()
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview) return;
    // The shown player's entry stands out; one who only watches shrinks.
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto& avatars = overview->GetAvatars();
    for (size_t i = 0; i < seated.size() && i < avatars.size(); ++i) {
        // With an overview scale of 0.7 the shown player's avatar gets 0.8 and the others 0.7; a
        // removed player gets 0.75 of that, so 0.6 or 0.525. The sum starts from the overview's
        // scale and not from the avatar's, so repeated calls do not add up.
        float scale = overview->GetScale() * (seated[i] == m_shownPlayer ? 8.0f / 7.0f : 1.0f);
        if (m_session->IsRemovedPlayer(seated[i])) scale *= 0.75f;
        avatars[i]->SetScale(scale, scale);
    }
}

Duv::Area* GameScene::ControlButton(int id) const { return m_controlArea ? m_controlArea->GetButton(id) : nullptr; }

bool GameScene::IsCardDetailVisible() const { return m_cardDetail && m_cardDetail->IsVisible(); }

float GameScene::GetOverviewEntryWidth() const
{
    float widest = 150;
    if (PlayersOverview* overview = GetViewOverview())
        for (const auto& panel : overview->GetPanels())
            widest = std::max(widest, panel->GetWidth() * panel->GetScaleX());
    return widest;
}

// An overview of another type has no body of its own, so the whole area is taken as the column.
Duv::Area* GameScene::GetOverviewColumn() const
{
    if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get())) return overview->GetBody();
    return m_playersOverview.Get();
}

// The board views must exist when this is called, as they are used without a check;
// RefreshViewGestures makes sure of that.
void GameScene::RefreshViewOverview()
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview) return;
    const bool replaying = m_session->IsReplaying();
    overview->SetReplaying(replaying);
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto& avatars = overview->GetAvatars();
    for (size_t i = 0; i < seated.size() && i < avatars.size(); ++i) {
        PlayerArea* board = nullptr;
        if (auto it = m_boardViews->parts.find(seated[i]); it != m_boardViews->parts.end()) board = it->second->GetBoard();
        avatars[i]->SetPlayer(seated[i], board, true, replaying);
        // Every refresh takes the gestures back: the avatars and the tab take taps again.
        avatars[i]->SetTapIgnored(false);
        if (Duv::Component* strength = avatars[i]->GetStrengthIcon()) strength->SetMouseoverIgnored(false);
        if (seated[i] == m_session->GetTurnPlayer()) overview->MoveTurnMarker(i);
    }
    if (overview->GetButton()) overview->GetButton()->SetTapIgnored(false);
    if (overview->IsOpen()) overview->Refresh();
    if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get())) {
        // Without a local player, as when someone only watches, the ratings are those of the first
        // seated player. During a replay the panel keeps what it showed.
        Player* rated = m_session->GetLocalGamePlayer();
        if (!rated && !seated.empty()) rated = seated.front();
        if (rated && rated->GetImage() && !replaying)
            ratings->Update(*rated->GetImage(), rated->GetColorIndex(), rated->GetImage()->GetLouvreResourceGain());
    }
}

// Sorts the overview's gestures in a fixed order: the tab button, the strength icons, then the
// avatars. The icons have to come before the avatars, since a tap on an icon may arrive with the
// avatar as its sender.
bool GameScene::OnOverviewGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview || !sender || !event) return false;
    if (sender == static_cast<Duv::Component*>(overview->GetButton())) {
        if (!event->IsKindOf(Vesk::kTapGestureEvent)) return false;
        if (m_session->SendTutorialTrigger(TutorialAction::PlayerOverview)) return true;
        TogglePlayersOverview();
        m_session->RefreshTable();
        return true;
    }
    const auto& avatars = overview->GetAvatars();
    // The strength on an avatar explains itself.
    // The avatar takes the clicks of its parts: the point tells the strength's.
    const auto* tap = dynamic_cast<const Vesk::TapGestureEvent*>(event);
    for (size_t i = 0; i < avatars.size(); ++i) {
        Duv::Component* icon = avatars[i]->GetStrengthIcon();
        // An icon hit this way must be visible, and the tap's point must lie on it. Without that
        // point the tap would count as one on the avatar.
        const bool onIcon = icon && icon->IsVisible() && tap && sender == avatars[i].Get() && icon->HitTest(tap->x, tap->y);
        if (sender != icon && !onIcon) continue;
        const std::vector<Player*> seated = m_session->GetSeatedPlayers();
        const char* type = event->GetTypeName();
        // The pointer resting on the strength explains it while it stays.
        if (type && std::strcmp(type, Vesk::kMouseoverStartGestureEvent) == 0) {
            m_session->SendTutorialTrigger(TutorialAction::DetailsShowStrength);
            if (i < seated.size()) ShowValueDetail('x', seated[i]);
            return true;
        }
        if (type && std::strcmp(type, Vesk::kMouseoverEndGestureEvent) == 0) {
            // Leaving the icon closes only the strength's explanation; one that was opened for
            // another rating stays.
            if (GetRatingDetailKind() == 'x') {
                m_session->SendTutorialTrigger(TutorialAction::DetailsHide);
                HideValueDetail();
            }
            return true;
        }
        // Other gestures on the icon are used up, so they do not go on to the avatar below.
        if (!event->IsKindOf(Vesk::kTapGestureEvent)) return true;
        // A tap toggles it: a second one on the same strength closes it.
        if (i < seated.size() && !m_session->SendTutorialTrigger(TutorialAction::DetailsShowStrength))
            ToggleRatingDetail('x', seated[i]);
        return true;
    }
    if (!sender->IsKindOf("Avatar")) return false;
    auto it = std::find_if(avatars.begin(), avatars.end(), [sender](const auto& a) { return a.Get() == sender; });
    if (it == avatars.end()) return false;
    // A drag or a swipe on an avatar is taken with no effect.
    if (event->IsKindOf(Vesk::kDragGestureEvent) || event->IsKindOf(Vesk::kSwipeGestureEvent)) return true;
    if (!event->IsKindOf(Vesk::kTapGestureEvent) && event->GetTypeName() != Duv::kUIButtonEvent) return false;
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const size_t index = size_t(it - avatars.begin());
    // An avatar without a seated player takes the tap, but there is nobody to show.
    if (index >= seated.size()) return true;
    Player* player = seated[index];
    if (player == m_shownPlayer) {
        // The shown player's avatar zooms his leader, when he has one.
        TableModel* table = m_session->GetTable();
        const int seat = player->GetSeatIndex();
        // The seat is checked before it is used as an index. Without a leader, or when the
        // tutorial refuses, only the table is refreshed.
        if (table && seat >= 0 && seat < table->GetPlayerCount())
            if (CardInstance* leader = table->GetBoard(seat).GetLeaderSlot(); leader && !TutorialRefusesDetail(leader))
                ToggleCardDetail(leader);
        m_session->RefreshTable();
        return true;
    }
    if (m_session->SendTutorialTrigger(TutorialAction::ZoomNation)) return true;
    SwitchToPlayer(player, true);
    return true;
}

// Opens the wonder a player is still building, found through the red cross on his avatar. The tap
// is used up even if there is no such wonder.
bool GameScene::OnRedCrossTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview || !component || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto& avatars = overview->GetAvatars();
    TableModel* table = m_session->GetTable();
    for (size_t i = 0; i < seated.size() && i < avatars.size(); ++i) {
        if (component != avatars[i]->GetRedCross()) continue;
        const int seat = seated[i]->GetSeatIndex();
        if (table && seat >= 0 && seat < table->GetPlayerCount())
            if (CardInstance* wonder = table->GetBoard(seat).GetWonderInProgress()) ToggleCardDetail(wonder);
        m_session->RefreshTable();
        return true;
    }
    return false;
}

void GameScene::ShowLobbyStatus(Player* player, bool shown, int code)
{
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (!overview || !player) return;
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto& avatars = overview->GetAvatars();
    for (size_t i = 0; i < seated.size() && i < avatars.size(); ++i) {
        if (seated[i] != player) continue;
        // The code is set before the mark becomes visible. Hiding the mark leaves the code as it
        // was.
        if (shown) avatars[i]->SetStatus(code);
        avatars[i]->SetStatusVisible(shown);
    }
}

void GameScene::SetCardDetailNavigationShown(bool shown, bool animate)
{
    // The wish is kept even when there is no detail yet: MakeViewCardDetail reads it and starts a
    // new detail without paging if need be.
    m_navigationShown = shown;
    if (m_boardViews && m_boardViews->detail) m_boardViews->detail->SetPaging(shown, animate);
}

}  // namespace Zov
