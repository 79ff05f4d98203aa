/*
 * Answers the tutorial's questions about the game table: where a piece is drawn, which card lies
 * in a slot, what the open dialog shows, and which parts are visible. Nothing found is stored;
 * queries start from the scene or the session and walk down afresh, so an answer fits the moment
 * of the call. Drawn pieces come from the scene and its views, while card instances come from the
 * table model. A missing link in a chain gives null, -1, 0, false or an empty list. Dialog queries
 * start from LastDialog and cast it to the type they need, so a different dialog on top counts as
 * none.
 */
#include "game/screens/tutorial/TutorialElements.h"

#include <algorithm>

#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/display/MultiArea.h"
#include "framework/ui/tokens/Token.h"
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/session/session/GameSession.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/dialogs/ColonisationSacrificeUnitsDialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/dialogs/SacrificeTrial.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/input/ControlArea.h"
#include "game/tablemodel/HandModel.h"
#include "game/table/menus/ActionMenu.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/widgets/Label.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

// The scene and the session are held by reference and not owned, so both must outlive this object.
TutorialElements::TutorialElements(GameScene& scene, GameSession& session) : m_scene(scene), m_session(session) {}

// Turns a component into an upright screen box given by its centre and size, not by its top left
// corner. Corners at (10,20), (110,30), (100,80) and (20,70) give left 10, right 110, top 20 and
// bottom 80, hence centre (60,50), width 100 and height 60.
ScreenBox TutorialElements::BoxOf(Duv::Component& component)
{
    // The corners as drawn: a board face lies under a tilted camera.
    const float w = component.GetWidth(), h = component.GetHeight();
    // Width and height are in the component's own units; the conversion to the world applies
    // position, scale and tilt, so the four points need not form a rectangle.
    const Duv::Vec2f corners[4] = {component.DisplayedLocalToWorld(0, 0), component.DisplayedLocalToWorld(w, 0),
                                   component.DisplayedLocalToWorld(w, h), component.DisplayedLocalToWorld(0, h)};
    // The bounds start at the first corner and not at zero, otherwise a component away from the
    // origin would get a box stretched to reach it.
    float left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Duv::Vec2f& c : corners) {
        left = std::min(left, c.x), right = std::max(right, c.x);
        top = std::min(top, c.y), bottom = std::max(bottom, c.y);
    }
    return {(left + right) / 2, (top + bottom) / 2, right - left, bottom - top};
}

// --- the table ---------------------------------------------------------------------------------

Duv::Area* TutorialElements::Root() const { return m_scene.GetRoot(); }

Duv::BMLabel* TutorialElements::HintLabel() const { return m_scene.GetTitleLabel(); }

Duv::Area* TutorialElements::HintBar() const { return m_scene.GetHintBar(); }

// Const although it changes the table: constness covers this object's references, not the scene
// behind them. A new TableElement needs a case here and a matching one in IsElementShown, or
// showing it does nothing and asking for it answers false.
void TutorialElements::ShowElement(TableElement element, bool shown, bool animate) const
{
    switch (element) {
        case TableElement::Ratings: m_scene.SetNationRatingsShown(shown, animate); break;
        case TableElement::Log: m_scene.SetLogButtonShown(shown, animate); break;
        case TableElement::CivilActions: m_scene.SetActionSlotsFirstPartShown(shown, animate); break;
        case TableElement::MilitaryActions: m_scene.SetActionSlotsSecondPartShown(shown, animate); break;
        case TableElement::EventsDeck: m_scene.SetEventDecksShown(shown, animate); break;
        case TableElement::CivilDeck: m_scene.SetCivilDeckShown(shown, animate); break;
        case TableElement::MilitaryDeck: m_scene.SetMilitaryDeckShown(shown, animate); break;
        case TableElement::DetailArrows: m_scene.SetCardDetailNavigationShown(shown, animate); break;
        case TableElement::PlayersButton: m_scene.SetOverviewToggleShown(shown, animate); break;
        // Strength is a mode of the overview's entries and not a piece of its own, so the animate
        // flag has no effect here.
        case TableElement::Strength: m_scene.SetOverviewEntriesMode(shown); break;
        case TableElement::ZoomArrows: m_scene.SetZoomArrowsShown(shown, animate); break;
        case TableElement::FreeWorkers: m_scene.SetWorkerPoolShown(shown, animate); break;
        case TableElement::BlueBank: m_scene.SetBlueBankShown(shown, animate); break;
        case TableElement::YellowBank: m_scene.SetYellowBankShown(shown, animate); break;
        case TableElement::NewPopulation: m_scene.SetRaisePopulationButtonShown(shown, animate); break;
        case TableElement::Count: break;
    }
}

// Reads the state back from the scene instead of remembering what ShowElement last set, so changes
// made elsewhere are seen too. A piece that does not exist counts as hidden.
bool TutorialElements::IsElementShown(TableElement element) const
{
    auto visible = [](const Duv::Component* c) { return c && c->IsVisible(); };
    switch (element) {
        case TableElement::Ratings: return m_scene.AreNationRatingsShown();
        case TableElement::Log: return visible(m_scene.GetLogButton());
        case TableElement::CivilActions:
            // Part 0 holds the civil actions and part 1 the military ones, the same numbering that
            // ActionsPanel and MilitaryActionsPanel use.
            return m_scene.GetActionSlots() && m_scene.GetActionSlots()->IsPartShown(0);
        case TableElement::MilitaryActions:
            return m_scene.GetActionSlots() && m_scene.GetActionSlots()->IsPartShown(1);
        case TableElement::EventsDeck: return m_scene.AreEventDecksShown();
        case TableElement::CivilDeck: return m_scene.IsCivilDeckShown();
        case TableElement::MilitaryDeck: return m_scene.IsMilitaryDeckShown();
        case TableElement::DetailArrows: return m_scene.IsCardDetailNavigationShown();
        case TableElement::PlayersButton: {
            PlayersOverview* overview = m_scene.GetViewOverview();
            return overview && visible(overview->GetSlot());
        }
        case TableElement::Strength: {
            PlayersOverview* overview = m_scene.GetViewOverview();
            // The first avatar answers for the whole overview, as the mode is set for the entries
            // together. The test for an empty list must come before the index.
            return overview && !overview->GetAvatars().empty() && overview->GetAvatars()[0]->IsStrengthVisible();
        }
        case TableElement::ZoomArrows: {
            ZoomArea* zoom = m_scene.GetViewZoom();
            // The left arrow stands for the arrows here; it is also the one ZoomArrow hands out.
            return zoom && zoom->GetLeftArrow() && zoom->GetLeftArrow()->IsVisible();
        }
        case TableElement::FreeWorkers: return visible(WorkerPool());
        case TableElement::BlueBank: return visible(BlueBank());
        case TableElement::YellowBank: return visible(YellowBank());
        case TableElement::NewPopulation: return visible(RaisePopulationButton());
        case TableElement::Count: break;
    }
    // Reached by Count, which is no element but the end of the enumeration.
    return false;
}

// Goes from position to model card to drawn card. Null can mean a position outside the row, an
// empty slot, or a card without a view at the moment.
Duv::Card* TutorialElements::RowCard(int position) const
{
    CardInstance* card = RowCardInstance(position);
    return card ? ViewOf(card) : nullptr;
}

CardInstance* TutorialElements::RowCardInstance(int position) const
{
    TableModel* table = m_session.GetTable();
    // The range is checked against the row's own slot count before the slot is read; positions
    // start at 0.
    if (!table || position < 0 || position >= table->GetCardRow().GetSlotCount()) return nullptr;
    return table->GetCardRow().GetCardAt(position);
}

// Looks for this very copy of a card, whereas the overload below takes a definition and accepts
// any copy of it.
int TutorialElements::RowPositionOf(const CardInstance* card) const
{
    TableModel* table = m_session.GetTable();
    return table && card ? table->GetCardRow().IndexOfCard(card) : -1;
}

int TutorialElements::RowPositionOf(const CardDefinition* card) const
{
    TableModel* table = m_session.GetTable();
    if (!table || !card) return -1;
    // Scans from position 0, passes over empty slots and stops at the first match: with copies at
    // positions 3 and 7 the answer is 3.
    for (int i = 0; i < table->GetCardRow().GetSlotCount(); ++i)
        if (const CardInstance* inRow = table->GetCardRow().GetCardAt(i); inRow && inRow->GetCivil() == card) return i;
    return -1;
}

// The bridge from the table model to the screen. Null is accepted, so callers can pass on the
// result of another lookup unchecked.
Duv::Card* TutorialElements::ViewOf(const CardInstance* card) const
{
    return card ? m_scene.GetCardViews().FindCardView(card) : nullptr;
}

Duv::Component* TutorialElements::ActionsPanel() const
{
    InGameActionSlots* slots = m_scene.GetActionSlots();
    return slots ? slots->GetPart(0) : nullptr;
}

Duv::Component* TutorialElements::MilitaryActionsPanel() const
{
    InGameActionSlots* slots = m_scene.GetActionSlots();
    return slots ? slots->GetPart(1) : nullptr;
}

// Counts from the left while the cells are stored from the right, hence the reversal. With 4
// cells, index 0 gives cells[3] and index 3 gives cells[0]; index 4 or -1 gives null.
Duv::Component* TutorialElements::ActionCell(int part, int indexFromLeft) const
{
    InGameActionSlots* slots = m_scene.GetActionSlots();
    if (!slots) return nullptr;
    const std::vector<Duv::Area*> cells = slots->GetCells(part);
    const int n = int(cells.size());
    return indexFromLeft >= 0 && indexFromLeft < n ? cells[size_t(n - 1 - indexFromLeft)] : nullptr;
}

Duv::Component* TutorialElements::CivilDeck() const { return m_scene.GetDeckHolder(GameScene::CivilSlot); }

Duv::Component* TutorialElements::LogButton() const { return m_scene.GetLogButton(); }

Duv::Component* TutorialElements::UndoButton() const
{
    InGameControlArea* controls = m_scene.GetControlArea();
    return controls ? controls->GetButton(InGameControlArea::Undo) : nullptr;
}

Duv::Component* TutorialElements::EndTurnButton() const
{
    InGameControlArea* controls = m_scene.GetControlArea();
    return controls ? controls->GetButton(InGameControlArea::EndTurn) : nullptr;
}

Duv::Component* TutorialElements::Counter(char kind) const { return m_scene.GetRatingPart(kind); }

// Gives the copy that the detail area holds, not the card lying on the table, and only while that
// area is shown.
Duv::Component* TutorialElements::DetailCard() const
{
    CardDetailArea* detail = m_scene.GetViewDetail();
    return detail && detail->IsShown() ? detail->GetCopy() : nullptr;
}

Duv::Component* TutorialElements::DetailButton(int n) const
{
    CardDetailArea* detail = m_scene.GetViewDetail();
    // The detail area's menu may be missing or of another type; the cast turns both into null,
    // which the next line catches together with a bad index.
    auto* menu = detail && detail->IsShown() ? dynamic_cast<ActionMenu*>(detail->GetActionMenu()) : nullptr;
    if (!menu || n < 0 || n >= int(menu->GetButtons().size())) return nullptr;
    return menu->GetButtons()[size_t(n)].Get();
}

// Asks the scene for its detail card, while DetailCard and DetailButton ask whether the detail
// area is shown. A true answer here therefore does not spare callers the null check on those two.
bool TutorialElements::IsDetailOpen() const { return m_scene.GetDetailCard() != nullptr; }

bool TutorialElements::IsZoomOpen() const { return m_scene.IsZoomOpen(); }

// -1 stands for no zoom area, so it cannot be mistaken for a page counted from 0.
int TutorialElements::GetZoomPage() const
{
    ZoomArea* zoom = m_scene.GetViewZoom();
    return zoom ? zoom->GetPage() : -1;
}

Duv::Component* TutorialElements::ZoomArrow() const
{
    ZoomArea* zoom = m_scene.GetViewZoom();
    // The arrow that turns back a page: from the buildings to the units, as
    // the script browses.
    return zoom ? zoom->GetLeftArrow() : nullptr;
}

// 0 means the future events; any other number gives the current events.
Duv::Component* TutorialElements::EventDeck(int which) const
{
    return m_scene.GetDeckInSlot(which == 0 ? GameScene::FutureEventsSlot : GameScene::CurrentEventsSlot);
}

// --- a player's parts ----------------------------------------------------------------------------

Player* TutorialElements::LocalPlayer() const { return m_session.GetLocalGamePlayer(); }

// The opponent is the player at index 1. The game begins without him and Tutorial::SetUpOpponent
// lets him join later, so callers test the result for null.
Player* TutorialElements::Opponent() const { return m_session.GetPlayerAt(1); }

// A null player means the local one, and Board, Banks and the queries built on them inherit this.
// Code that wants the opponent must check him first, since a null opponent passed on would yield
// the local player's pieces.
PlayerTableParts* TutorialElements::Parts(const Player* player) const
{
    return m_scene.GetViewParts(player ? player : LocalPlayer());
}

PlayerArea* TutorialElements::Board(const Player* player) const
{
    PlayerTableParts* parts = Parts(player);
    return parts ? parts->GetBoard() : nullptr;
}

TokenBanks* TutorialElements::Banks(const Player* player) const
{
    PlayerTableParts* parts = Parts(player);
    return parts ? parts->GetTokenBanks() : nullptr;
}

// Looks in the card database and not on the table, so a card is found whether or not it is in
// play. Kind and age together name a technology: kInfantry with age 0 gives the warriors.
const CardDefinition* TutorialElements::CardOfKind(int kind, int age) const
{
    CardDatabase* cards = m_session.GetContext().GetCardDatabase();
    return cards ? cards->FindCivilCardByKind(kind, age) : nullptr;
}

const CardDefinition* TutorialElements::CardById(const char* id) const
{
    CardDatabase* cards = m_session.GetContext().GetCardDatabase();
    return cards ? cards->FindCivilCard(Vesk::String(id)) : nullptr;
}

MapObject* TutorialElements::Picture(int kind, int age, const Player* player) const
{
    return PictureOf(CardOfKind(kind, age), player);
}

// Finds the drawn picture on a player's board. SetUpWarriors uses it after placing the card to let
// the new unit march in, and skips the march when this gives null.
MapObject* TutorialElements::PictureOf(const CardDefinition* card, const Player* player) const
{
    PlayerArea* board = Board(player);
    return board && card ? board->FindMapObjectFor(card) : nullptr;
}

// The player's image tells which card fills the slot of this kind and age, then the board view is
// searched for that card. The image must be up to date, which is why the scripted set-ups reload
// it from the table after they move cards or tokens.
MyCard* TutorialElements::BoardCard(int kind, int age, const Player* player) const
{
    const Player* owner = player ? player : LocalPlayer();
    const PlayerImage* image = owner ? owner->GetImage() : nullptr;
    PlayerArea* board = Board(owner);
    // Kind and age are checked before Slot is asked, because they serve as indexes into the image.
    if (!image || !board || kind < 0 || kind >= kAreaCount || age < 0 || age >= kAgeCount) return nullptr;
    const CardDefinition* card = image->Slot(kind, age).card;
    return card ? board->FindTechnologyCard(card) : nullptr;
}

MyCard* TutorialElements::SpecialTechCard(int type, const Player* player) const
{
    const Player* owner = player ? player : LocalPlayer();
    const PlayerImage* image = owner ? owner->GetImage() : nullptr;
    PlayerArea* board = Board(owner);
    // The order matters: the type's range is tested before it indexes the array, and an empty
    // entry means the player has no special technology of that type.
    if (!image || !board || type < 0 || type >= kSpecialTechCount || !image->specialTechs[type]) return nullptr;
    return board->FindCardByDefinition(image->specialTechs[type]);
}

// The same slot lookup as BoardCard, but it returns the card of the table model instead of its
// view, found on the board of the owner's seat.
CardInstance* TutorialElements::BoardCardInstance(int kind, int age, const Player* player) const
{
    const Player* owner = player ? player : LocalPlayer();
    const PlayerImage* image = owner ? owner->GetImage() : nullptr;
    TableModel* table = m_session.GetTable();
    if (!image || !table || kind < 0 || kind >= kAreaCount || age < 0 || age >= kAgeCount) return nullptr;
    const CardDefinition* card = image->Slot(kind, age).card;
    return card ? table->GetBoard(owner->GetSeatIndex()).FindTechnologyCard(card) : nullptr;
}

CardInstance* TutorialElements::FirstCompletedWonder() const
{
    Player* local = LocalPlayer();
    const PlayerImage* image = local ? local->GetImage() : nullptr;
    TableModel* table = m_session.GetTable();
    // The list must be known to hold a wonder before front() is called, which is undefined on an
    // empty vector.
    if (!image || !table || image->completedWonders.empty()) return nullptr;
    return table->GetBoard(local->GetSeatIndex()).FindCardByDefinition(image->completedWonders.front());
}

const CardDefinition* TutorialElements::SpecialTechOfKind(int type, int age) const
{
    CardDatabase* cards = m_session.GetContext().GetCardDatabase();
    return cards ? cards->FindSpecialTech(type, age) : nullptr;
}

Duv::Component* TutorialElements::Worker(MyCard* card, int n)
{
    // The size is cast to int so that the comparison stays signed. On a card with 2 workers, n may
    // be 0 or 1, and 2 gives null.
    if (!card || n < 0 || n >= int(card->GetYellowTokens().size())) return nullptr;
    return card->GetYellowTokens()[size_t(n)].Get();
}

Duv::Component* TutorialElements::BlueToken(MyCard* card, int n)
{
    if (!card || n < 0 || n >= int(card->GetBlueTokens().size())) return nullptr;
    return card->GetBlueTokens()[size_t(n)].Get();
}

Duv::Component* TutorialElements::WorkerPool() const
{
    TokenBanks* banks = Banks();
    return banks ? banks->GetWorkerPool() : nullptr;
}

// An empty pool gives null: the count is tested first so that token 0 is not asked for when there
// is none.
Duv::Component* TutorialElements::FirstWorker() const
{
    TokenBanks* banks = Banks();
    Duv::TokenBank* pool = banks ? banks->GetWorkerPool() : nullptr;
    return pool && pool->GetTokenCount() > 0 ? pool->GetToken(0) : nullptr;
}

Duv::Component* TutorialElements::LastWorker() const
{
    TokenBanks* banks = Banks();
    Duv::TokenBank* pool = banks ? banks->GetWorkerPool() : nullptr;
    return pool ? pool->GetLastToken() : nullptr;
}

Duv::Component* TutorialElements::RaisePopulationButton() const
{
    TokenBanks* banks = Banks();
    return banks ? banks->GetRaisePopulationButton() : nullptr;
}

Duv::Component* TutorialElements::BlueBank() const
{
    TokenBanks* banks = Banks();
    return banks ? banks->GetBlueBank() : nullptr;
}

Duv::Component* TutorialElements::YellowBank() const
{
    TokenBanks* banks = Banks();
    return banks ? banks->GetYellowBank() : nullptr;
}

Duv::Component* TutorialElements::BlueBankLower() const
{
    TokenBanks* banks = Banks();
    return banks && banks->GetBlueBank() ? banks->GetBlueBank()->GetMark() : nullptr;
}

Duv::Component* TutorialElements::YellowBankLower() const
{
    TokenBanks* banks = Banks();
    return banks && banks->GetYellowBank() ? banks->GetYellowBank()->GetMark() : nullptr;
}

Duv::Component* TutorialElements::HappinessMark() const
{
    TokenBanks* banks = Banks();
    // Takes the first of the faces; the list may be empty, so that is tested before front().
    return banks && !banks->GetFaces().empty() ? banks->GetFaces().front().Get() : nullptr;
}

Duv::Card* TutorialElements::CivilHandCard(int index) const
{
    PlayerTableParts* parts = Parts();
    HandManager* hands = parts ? parts->GetHands() : nullptr;
    return hands && index >= 0 && index < hands->GetCivilCardCount() ? hands->GetCivilCard(index) : nullptr;
}

Duv::Card* TutorialElements::MilitaryHandCard(int index) const
{
    PlayerTableParts* parts = Parts();
    HandManager* hands = parts ? parts->GetHands() : nullptr;
    return hands && index >= 0 && index < hands->GetMilitaryCardCount() ? hands->GetMilitaryCard(index) : nullptr;
}

// Finds a card by its identifier, so the answer does not depend on the order in which the hand is
// laid out, unlike CivilHandCard.
Duv::Card* TutorialElements::HandCard(const char* id) const
{
    PlayerTableParts* parts = Parts();
    HandManager* hands = parts ? parts->GetHands() : nullptr;
    const CardDefinition* card = CardById(id);
    return hands && card ? hands->FindCivilCard(card) : nullptr;
}

Duv::Card* TutorialElements::HandCardOfKind(int kind, int age) const
{
    PlayerTableParts* parts = Parts();
    HandManager* hands = parts ? parts->GetHands() : nullptr;
    const CardDefinition* card = CardOfKind(kind, age);
    return hands && card ? hands->FindCivilCard(card) : nullptr;
}

// Counts in the player's image, while CivilHandCard checks its index against the drawn hand. A
// caller that uses this count as a limit must still expect null.
int TutorialElements::CivilHandCount() const
{
    Player* local = LocalPlayer();
    return local && local->GetImage() ? int(local->GetImage()->civilHand.size()) : 0;
}

// Matches a player to an avatar by place: the second of the seated players gets avatar 1. Null
// gives null here and does not fall back to the local player as Parts does.
Duv::Component* TutorialElements::Overview(const Player* player) const
{
    PlayersOverview* overview = m_scene.GetViewOverview();
    if (!overview || !player) return nullptr;
    const std::vector<Player*> seats = m_session.GetSeatedPlayers();
    const auto it = std::find(seats.begin(), seats.end(), player);
    // For a player who is not seated this equals the list's size; the test on the next line keeps
    // it from being used as an index.
    const size_t seat = size_t(it - seats.begin());
    return it != seats.end() && seat < overview->GetAvatars().size() ? overview->GetAvatars()[seat].Get() : nullptr;
}

MyCard* TutorialElements::GovernmentSlot(const Player* player) const
{
    PlayerArea* board = Board(player);
    return board ? board->GetGovernmentSlot() : nullptr;
}

CardInstance* TutorialElements::GovernmentInstance(const Player* player) const
{
    const Player* owner = player ? player : LocalPlayer();
    TableModel* table = m_session.GetTable();
    return owner && table ? table->GetBoard(owner->GetSeatIndex()).GetGovernmentSlot() : nullptr;
}

const MilitaryCardDefinition* TutorialElements::OpponentMilitaryHandCard(int index) const
{
    Player* opponent = Opponent();
    const PlayerImage* image = opponent ? opponent->GetImage() : nullptr;
    // The negative test comes first, since a negative index cast to size_t would become a huge
    // number.
    if (!image || index < 0 || size_t(index) >= image->militaryHand.size()) return nullptr;
    return image->militaryHand[size_t(index)].card;
}

const CardDefinition* TutorialElements::OpponentCivilHandCard(int index) const
{
    Player* opponent = Opponent();
    const PlayerImage* image = opponent ? opponent->GetImage() : nullptr;
    if (!image || index < 0 || size_t(index) >= image->civilHand.size()) return nullptr;
    return image->civilHand[size_t(index)]->card;
}

Duv::Component* TutorialElements::StrengthMark(const Player* player) const
{
    auto* avatar = dynamic_cast<Avatar*>(Overview(player));
    return avatar ? avatar->GetStrengthIcon() : nullptr;
}

Duv::Component* TutorialElements::ColoniesPicture() const
{
    PlayerArea* board = Board();
    return board ? board->GetColonyMapObject() : nullptr;
}

Duv::Component* TutorialElements::IslandPart() const
{
    auto* colonies = dynamic_cast<MapObject*>(ColoniesPicture());
    // The colonies' picture may be something other than a MultiArea, and only that type can be
    // searched for a part by name; otherwise there is no island to point at.
    auto* picture = colonies ? dynamic_cast<Duv::MultiArea*>(colonies->GetPicture()) : nullptr;
    return picture ? picture->FindPart("island_1") : nullptr;
}

Duv::Component* TutorialElements::FirstReminder() const
{
    PlayerTableParts* parts = Parts();
    Duv::Area* strip = parts ? parts->GetReminderStrip() : nullptr;
    return strip && strip->GetChildCount() > 0 ? strip->GetChildren().front().Get() : nullptr;
}

// Prefers the player's own avatar in the overview and falls back to the leader's place on the
// board when there is no avatar.
Duv::Component* TutorialElements::LeaderSpeaker() const
{
    if (Duv::Component* avatar = OwnOverview()) return avatar;
    return LeaderSlot();
}

MyCard* TutorialElements::LeaderSlot(const Player* player) const
{
    PlayerArea* board = Board(player);
    return board ? board->GetLeaderSlot() : nullptr;
}

MapObject* TutorialElements::WondersPicture(const Player* player) const
{
    PlayerArea* board = Board(player);
    return board ? board->GetWondersMapObject() : nullptr;
}

MapObject* TutorialElements::PyramidsPicture() const { return PictureOf(CardById("PYRAMIDS")); }

// Falls back to the general wonders' picture both when no wonder is being built and when the
// unfinished one has no picture of its own yet.
MapObject* TutorialElements::WonderInProgressPicture() const
{
    Player* local = LocalPlayer();
    const PlayerImage* image = local ? local->GetImage() : nullptr;
    if (!image || !image->unfinishedWonder) return WondersPicture();
    MapObject* picture = PictureOf(image->unfinishedWonder);
    return picture ? picture : WondersPicture();
}

Duv::Component* TutorialElements::OpponentTacticCard() const
{
    Player* opponent = Opponent();
    CardInstance* tactic = opponent ? opponent->GetTacticCard() : nullptr;
    return ViewOf(tactic);
}

// The hand comes from the table model and the discard marks from the scene. The result keeps the
// order of the hand.
std::vector<CardInstance*> TutorialElements::MarkedMilitaryCards() const
{
    std::vector<CardInstance*> marked;
    TableModel* table = m_session.GetTable();
    Player* local = LocalPlayer();
    if (!table || !local) return marked;
    for (const CardInstanceRef& card : table->GetHand(local->GetSeatIndex()).GetMilitaryCards())
        if (m_scene.IsMarkedForDiscard(card.Get())) marked.push_back(card.Get());
    return marked;
}

// Lists the candidates for a discard, walking the hand from its last card to its first and leaving
// out bonus cards and tactics. A hand of event, tactic, raid and bonus gives raid, then event. The
// whole list is returned, so the caller decides how many to take.
std::vector<CardInstance*> TutorialElements::LeastUsefulMilitaryCards() const
{
    std::vector<CardInstance*> cards;
    TableModel* table = m_session.GetTable();
    Player* local = LocalPlayer();
    if (!table || !local) return cards;
    const auto& hand = table->GetHand(local->GetSeatIndex()).GetMilitaryCards();
    for (auto it = hand.rbegin(); it != hand.rend(); ++it)
        if (const MilitaryCardDefinition* card = (*it)->GetMilitary(); card && !card->IsBonus() && !card->IsTactic())
            cards.push_back(it->Get());
    return cards;
}

// --- the dialogs ----------------------------------------------------------------------------------

Duv::Component* TutorialElements::LastDialog() const { return m_scene.GetDialogs().GetLastQueuedDialog(); }

std::vector<const MilitaryCardDefinition*> TutorialElements::DefenceCards() const
{
    auto* dialog = dynamic_cast<DialogWithMilitaryHand*>(LastDialog());
    return dialog ? dialog->GetSelectedCards() : std::vector<const MilitaryCardDefinition*>{};
}

// The const_cast is needed because GetRowStatus takes a non-const player.
Duv::Component* TutorialElements::BidAvatar(const Player* player) const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction && player ? auction->GetRowStatus(const_cast<Player*>(player)) : nullptr;
}

// -1 means that no auction is open and so stays distinct from an amount of 0.
int TutorialElements::CurrentBid() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction ? auction->GetAmount() : -1;
}

Duv::Component* TutorialElements::BidConfirmButton() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction ? auction->GetBidButton() : nullptr;
}

Duv::Component* TutorialElements::DialogOkButton() const
{
    auto* dialog = dynamic_cast<BasicInfoDialog*>(LastDialog());
    return dialog ? dialog->GetOkButton() : nullptr;
}

Duv::Component* TutorialElements::DialogHandCard(int index) const
{
    auto* dialog = dynamic_cast<DialogWithMilitaryHand*>(LastDialog());
    Duv::PlayerHand* hand = dialog ? dialog->GetHand() : nullptr;
    return hand && index >= 0 && index < hand->GetCardCount() ? hand->GetCard(index) : nullptr;
}

Duv::Component* TutorialElements::DefenceSlot(int index) const
{
    auto* dialog = dynamic_cast<PlayDefenseCardsDialog*>(LastDialog());
    return dialog ? dialog->GetDefenceSlot(index) : nullptr;
}

Duv::Component* TutorialElements::DefenceAttackMark() const
{
    auto* dialog = dynamic_cast<PlayDefenseCardsDialog*>(LastDialog());
    return dialog ? dialog->GetAttackLabel() : nullptr;
}

Duv::Component* TutorialElements::DefenceOwnMark() const
{
    auto* dialog = dynamic_cast<PlayDefenseCardsDialog*>(LastDialog());
    return dialog ? dialog->GetDefenceLabel() : nullptr;
}

Duv::Component* TutorialElements::ColonyCard() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    // The child is found by name, so "territory" must match the name the auction dialog gives it.
    return auction ? auction->FindChild("territory") : nullptr;
}

Duv::Component* TutorialElements::BidAmount() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction ? auction->GetAmountLabel() : nullptr;
}

Duv::Component* TutorialElements::BidDownArrow() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction ? auction->GetLeftArrow() : nullptr;
}

Duv::Component* TutorialElements::BidUpArrow() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction ? auction->GetRightArrow() : nullptr;
}

Duv::Component* TutorialElements::SendingArmy() const
{
    // The cast is to the base class, so the army is found in any dialog derived from it, while
    // SendingConfirmButton needs the colonisation dialog itself.
    auto* dialog = dynamic_cast<BaseUnitSacrificingDialog*>(LastDialog());
    return dialog ? dialog->GetArmyDisplay() : nullptr;
}

Duv::Component* TutorialElements::SendingTarget() const
{
    auto* dialog = dynamic_cast<BaseUnitSacrificingDialog*>(LastDialog());
    return dialog ? dialog->GetSacrificeDisplay() : nullptr;
}

// Given chooses the side: true looks among the units already offered for sacrifice, false among
// those still in the army.
Duv::Component* TutorialElements::TrialWarrior(bool given) const
{
    auto* display = dynamic_cast<PlayerMilitaryVis*>(given ? SendingTarget() : SendingArmy());
    const CardDefinition* warriors = CardOfKind(kInfantry, 0);
    return display && warriors ? display->GetSlotCell(warriors).Get() : nullptr;
}

Duv::Component* TutorialElements::SendingConfirmButton() const
{
    auto* dialog = dynamic_cast<ColonisationSacrificeUnitsDialog*>(LastDialog());
    return dialog ? dialog->GetColoniseButton() : nullptr;
}

Duv::Component* TutorialElements::BidMethods() const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    return auction ? auction->GetTrialLabel() : nullptr;
}

// The column belongs to one player of the auction and holds several children; the first one that
// displays an army is asked for the unit's cell. Null if the column has no such child.
Duv::Component* TutorialElements::OfferUnit(const Player* player, int kind, int age) const
{
    auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog());
    Duv::Component* column = auction ? auction->GetColumn(player) : nullptr;
    const CardDefinition* unit = CardOfKind(kind, age);
    if (!column || !unit) return nullptr;
    for (const auto& child : column->GetChildren())
        if (auto* army = dynamic_cast<PlayerMilitaryVis*>(child.Get())) return army->GetSlotCell(unit).Get();
    return nullptr;
}

void TutorialElements::ShowOwnBidColumn() const
{
    if (auto* auction = dynamic_cast<ColonisationAuctionDialog*>(LastDialog())) auction->ShowPlayer(LocalPlayer());
}

// 0 here and -1 in SendingRequiredStrength stand for a missing dialog, so comparing the two
// figures means something only while the sending dialog is open.
int TutorialElements::TrialForceWithWarrior() const
{
    auto* dialog = dynamic_cast<BaseUnitSacrificingDialog*>(LastDialog());
    return dialog ? dialog->GetTrial().GetColonisationForceWith(CardOfKind(kInfantry, 0)) : 0;
}

int TutorialElements::SendingRequiredStrength() const
{
    auto* dialog = dynamic_cast<ColonisationSacrificeUnitsDialog*>(LastDialog());
    return dialog ? dialog->GetRequiredStrength() : -1;
}

// --- the card list -----------------------------------------------------------------------------------

Duv::Component* TutorialElements::EventEntry(int list, int index) const
{
    auto* cards = dynamic_cast<CardListScene*>(m_session.GetCardListScene());
    if (!cards || index < 0) return nullptr;
    // 0 picks the past events, 1 the current ones, and any other number the future ones. The index
    // is checked against the chosen list on the next line.
    const auto& faces = list == 0 ? cards->GetPastEvents() : list == 1 ? cards->GetCurrentEvents() : cards->GetFutureEvents();
    return size_t(index) < faces.size() ? faces[size_t(index)].Get() : nullptr;
}

// While the card list lies over the table its root is returned, so that whatever is placed on the
// layer appears above the list; otherwise the table's own root serves.
Duv::Area* TutorialElements::LayerRoot() const
{
    auto* cards = dynamic_cast<CardListScene*>(m_session.GetCardListScene());
    if (cards && cards->IsOverlayShown() && cards->GetRoot()) return cards->GetRoot();
    return Root();
}

void TutorialElements::HideCardList() const
{
    if (auto* cards = dynamic_cast<CardListScene*>(m_session.GetCardListScene())) cards->ShowOverlayWindow(false);
}

}  // namespace Zov
