// The marks of the politics and actions phases on the acting person's own
// board: in politics the military cards he cannot play now fade; in his
// actions the hand cards he cannot play fade (of the military hand only a
// tactic may be played, once a turn, for a military action), and the yellow
// bank says by its tooltip and hot key that the population can grow, or
// fades. A leader's political special shows as a card of the military hand
// in its politics. Every refresh asks the board model again; nothing here
// changes it.
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/PlayerHand.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/rules/cards/CardInstance.h"
#include "game/tablemodel/HandModel.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"

namespace Zov {

namespace {

constexpr int32_t kTooltipDelayMs = 1000;
// Rules versions from this one have no Olympic reminder in the hand.
constexpr int kOlympicReminderBeforeVersion = 286;

// A building or unit in play the person can act on now: build another,
// upgrade it or to it, destroy one, or build one from the yellow bank.
bool IsBoardPictureUsable(PlayerImage& board, const CardDefinition* card)
{
    return board.CanBuild(card, false) || board.CanBuildIncludingActionCards(card, false) ||
           board.CanUpgradeFrom(card, false) || board.CanUpgradeFromIncludingActionCards(card, false) ||
           board.CanUpgradeTo(card, false) || board.CanDestroy(card) || board.CanUseVelmoraOn(card, false, false);
}

}  // namespace

namespace {
constexpr float kLeaderReminderSeconds = 0.4f;
}  // namespace

void GameScene::RefreshLeaderReminder()
{
    // In his politics the turn player's leader with a political special shows
    // it as a card of his military hand, played like the others.
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    Player* person = m_session->GetLocalGamePlayer();
    const PlayerImage* board = person ? person->GetImage() : nullptr;
    const char* wanted = nullptr;
    if (turn && m_session->GetCurrentState() == turn && board && m_session->GetTurnPlayer() == person &&
        m_shownPlayer == person && !m_session->IsReplaying() && turn->IsInPolitics()) {
        if (board->HasLeader(CardKey::VORDANIK_THE_GREAT))
            wanted = CardIds::VORDANIKS_CONQUEST;
        else if (board->HasLeader(CardKey::MIRVAYNE) && !board->mirvayneExpansionUsed)
            wanted = CardIds::MIRVAYNES_EXPANSION;
        else if (m_session->GetRulesVersion() < kOlympicReminderBeforeVersion && board->HasLeader(CardKey::PRADOLET) &&
                 !board->olympicsDeclared)
            wanted = CardIds::PRADOLET_OLYMPIC;
    }
    Duv::PlayerHand* hand = person ? GetHand(person, true) : nullptr;
    // The reminder grows out of the leader's avatar and shrinks back into it.
    Duv::Component* avatar = nullptr;
    if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get())) {
        const std::vector<Player*> seated = m_session->GetSeatedPlayers();
        for (size_t i = 0; i < seated.size() && i < overview->GetAvatars().size(); ++i)
            if (seated[i] == person) avatar = overview->GetAvatars()[i].Get();
    }
    const bool animated = avatar && avatar->GetParent() && !m_session->IsReplaying();
    const Duv::Vec2f avatarAt =
        animated ? avatar->DisplayedLocalToWorld(avatar->GetWidth() / 2, avatar->GetHeight() / 2) : Duv::Vec2f{};
    const MilitaryCardDefinition* shown = m_leaderReminder ? m_leaderReminder->GetMilitary() : nullptr;
    if (m_leaderReminder && (!wanted || !shown || shown->GetId() != Vesk::String(wanted))) {
        Vesk::RefPtr<Duv::Card> view(m_cardViews->FindCardView(m_leaderReminder));
        if (hand && view && hand->HasCard(view)) {
            const Duv::Vec2f from = view->DisplayedLocalToWorld(view->GetWidth() / 2, view->GetHeight() / 2);
            const float scale = view->GetScaleX() * hand->GetWorldScaleX();
            hand->RemoveCard(view);
            hand->Layout(0.2f);
            if (animated && m_root) {
                view->SetByCenter(true);
                m_root->AddChild(view);
                view->SetPosition(from.x, from.y);
                view->SetScale(scale, scale);
                view->ApplyChanges();
                view->SetAnimLayer(7);
                view->SetPosition(avatarAt.x, avatarAt.y);
                view->SetScale(0, 0);
                view->AnimateChanges(kLeaderReminderSeconds, 0, false);
                view->RemoveWhenAnimationsEnd();
            }
        }
        m_leaderReminder.Reset();
    }
    if (!wanted || !hand) return;
    if (!m_leaderReminder) {
        CardDatabase* database = GetCardDatabase();
        const MilitaryCardDefinition* card = database ? database->FindMilitaryCard(wanted) : nullptr;
        if (!card) return;
        m_leaderReminder = new CardInstance(card);
    }
    // The hand's binding keeps only the model's cards: the reminder goes back after each change.
    Duv::Card* view = m_cardViews->GetCardView(m_leaderReminder);
    if (view && !hand->HasCard(view)) {
        hand->InsertCard(view, int(hand->GetCards().size()));
        if (animated) {
            const Duv::Vec3f start = hand->WorldToLocal(avatarAt.x, avatarAt.y, 0);
            view->SetPosition(start.x, start.y);
            view->SetScale(0, 0);
            view->ApplyChanges();
        }
        hand->Layout(animated ? kLeaderReminderSeconds : 0.2f);
    }
}

void GameScene::RefreshActionMarks()
{
    RefreshLeaderReminder();
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    // Every refresh decides the marks again; what no longer fades comes back at the end.
    m_fades.BeginMarks();
    struct EndMarks {
        TableFades& fades;
        ~EndMarks() { fades.EndMarks(); }
    } endMarks{m_fades};
    if (m_raisePopBank) {
        if (hotkeys) {
            hotkeys->RemoveHotkeyTarget(m_raisePopBank);
            hotkeys->RemoveHotkeyComponent(m_raisePopBank, this);
            hotkeys->AddFocusTarget(Vesk::String(""), m_raisePopBank, this, kTooltipDelayMs);
        }
        m_raisePopBank.Reset();
    }
    // The red crosses beside the avatars last only while the person may help.
    auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get());
    if (overview)
        for (const auto& avatar : overview->GetAvatars()) avatar->ShowRedCrossReminder(false);
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    Player* person = m_session->GetLocalGamePlayer();
    PlayerImage* board = person ? person->GetImage() : nullptr;
    TableModel* table = m_session->GetTable();
    const int seat = person ? person->GetSeatIndex() : -1;
    if (!turn || m_session->GetCurrentState() != turn || !board || !table || seat < 0 ||
        seat >= table->GetPlayerCount() || m_session->GetTurnPlayer() != person || m_shownPlayer != person ||
        m_session->IsReplaying() || turn->GetPendingAction())
        return;
    const bool politics = turn->IsInPolitics();
    // Round 1 and the actions an agreement grants only take cards: no marks then.
    const bool actions = turn->IsInActions() && m_session->GetRound() != 1 && !turn->IsInAgreementActions();
    if (!politics && !actions) return;
    auto fade = [this](Duv::Component* component) { m_fades.Mark(component); };
    HandModel& hand = table->GetHand(seat);
    const bool tacticOpen = !board->tacticPlayed && board->GetMilitaryActions() >= 1;
    for (const CardInstanceRef& card : hand.GetMilitaryCards()) {
        const MilitaryCardDefinition* military = card ? card->GetMilitary() : nullptr;
        if (!military) continue;
        const bool playable = politics ? GameSession::PoliticsAndActions::CanPlayInPolitics(*board, military)
                                       : military->IsTactic() && tacticOpen;
        if (!playable) fade(m_cardViews->FindCardView(card.Get()));
    }
    if (!actions) return;
    for (const CardInstanceRef& card : hand.GetCivilCards()) {
        const CardDefinition* civil = card ? card->GetCivil() : nullptr;
        if (civil && !board->CanPlayCivilCard(civil, hand.GetCardIndex(card.Get()), false))
            fade(m_cardViews->FindCardView(card.Get()));
    }
    // Another player's RED_CROSS in progress that the person may build a
    // stage of: the cross beside that player's avatar opens it.
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    for (size_t i = 0; overview && i < seated.size() && i < overview->GetAvatars().size(); ++i) {
        const int other = seated[i]->GetSeatIndex();
        if (seated[i] == person || other < 0 || other >= table->GetPlayerCount()) continue;
        CardInstance* wonder = table->GetBoard(other).GetWonderInProgress();
        if (wonder && board->IsUnusedRedCross(wonder->GetCivil())) overview->GetAvatars()[i]->ShowRedCrossReminder(true);
    }
    TokenBanks* banks = GetViewBanks(person);
    // The buildings and units in play that can be neither built on, upgraded
    // nor used fade, and so do the wonder in progress and the blue bank when
    // no stage can be built.
    const PlayerBoardModel& place = table->GetBoard(seat);
    auto* faces = dynamic_cast<CardFaceViews*>(m_cardViews.get());
    for (const CardInstanceRef& card : place.GetBoardCards()) {
        const CardDefinition* civil = card && card->IsCivil() ? card->GetCivil() : nullptr;
        if (!civil || !faces || !(civil->IsProductionOrUrbanTech() || civil->IsMilitaryUnitTech())) continue;
        if (!IsBoardPictureUsable(*board, civil)) fade(faces->FindFace(card.Get()));
    }
    const bool stage = place.GetWonderInProgress() && board->CanBuildWonderStage(nullptr, false);
    if (!stage && faces) fade(faces->FindFace(place.GetWonderInProgress()));
    if (!stage && banks) fade(banks->GetBlueBank());
    Duv::Component* yellow = banks ? banks->GetYellowBank() : nullptr;
    if (!yellow) return;
    if (!board->CanIncreasePopulation(false)) {
        fade(yellow);
        return;
    }
    m_raisePopBank = yellow;
    if (!hotkeys) return;
    hotkeys->AddHotkeyComponent(yellow, this);
    hotkeys->BindHotkeyTap(Vesk::String("raise_pop"), yellow, this);
    hotkeys->AddFocusTarget(m_host->GetTooltip("tooltip_raise_pop"), yellow, this, kTooltipDelayMs);
}

}  // namespace Zov
