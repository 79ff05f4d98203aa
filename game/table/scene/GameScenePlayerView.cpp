// The table's answers to a player's view hooks (sand clock, reminders,
// Olympic games, private log, hand layout) and the marks the rules choose
// for the player's avatar, drawn on the avatar of the players overview.
#include "framework/ui/scroll/LogArea.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/input/Reminders.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/MyCard.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"

namespace Zov {

// --- view hooks ---------------------------------------------------------------------------------

void GameScene::PlayerParts::OnRefreshView(Player& shown)
{
    if (scene.IsShownPlayer(&shown)) scene.RefreshActionSlots(&shown);
    FollowWars();
    FollowFaceMarks();
    scene.FollowGolstavMedal(&shown);
    scene.FollowTacticToken(shown);
}

void GameScene::PlayerParts::FollowFaceMarks()
{
    TableModel* table = scene.m_session->GetTable();
    const PlayerImage* image = player.GetImage();
    const int seat = player.GetSeatIndex();
    if (!table || !image || seat < 0 || seat >= table->GetPlayerCount()) return;
    // The hand's faces mirror the cards taken from the row this turn.
    const auto& cards = table->GetHand(seat).GetCivilCards();
    for (size_t i = 0; i < cards.size() && i < image->civilHand.size(); ++i)
        if (auto* face = dynamic_cast<CivilCard*>(scene.GetViewFace(cards[i].Get())))
            face->SetTakenThisTurn(image->civilHand[i] && image->civilHand[i]->takenThisTurn);
    // A tactic played under HESKU_VORLU carries its mark.
    for (const CardInstanceRef& tactic : table->GetTactics(seat))
        if (auto* face = dynamic_cast<MilitaryCard*>(scene.GetViewFace(tactic.Get())))
            face->SetImprovedMark(tactic->IsImproved());
    for (const CardInstanceRef& tactic : table->GetTactics(-1))
        if (auto* face = dynamic_cast<MilitaryCard*>(scene.GetViewFace(tactic.Get())))
            face->SetImprovedMark(tactic->IsImproved());
    // A pact placed on the board says what it does to its two sides.
    for (const CardInstanceRef& card : table->GetBoard(seat).GetPactCards()) {
        auto* face = dynamic_cast<MilitaryCard*>(scene.GetViewFace(card.Get()));
        if (!face || !card->GetMilitary()) continue;
        for (const PactRef& pact : image->pacts) {
            if (!pact || pact->card != card->GetMilitary()) continue;
            // A face told its note keeps it while its sides stay.
            const std::pair<const void*, const void*> sides(pact->sideA, pact->sideB);
            if (auto noted = notedPacts.find(face); noted != notedPacts.end() && noted->second == sides) break;
            const Vesk::String key = Vesk::String("desc-play-pact-") + card->GetMilitary()->GetId();
            if (!faceart::HasText(faceart::kGameStrings, key)) break;
            Vesk::TextArgs args;
            args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(pact->sideA));
            args.p[1] = Vesk::TextPlayer(static_cast<Vesk::Player*>(pact->sideB));
            face->SetNote(faceart::TextWithArgs(faceart::kGameStrings, key, args));
            notedPacts[face] = sides;
            break;
        }
    }
}

void GameScene::PlayerParts::OnSandClock(Player&, bool shown)
{
    // Shown while the player is asked something outside his own turn.
    sandClock = shown;
    if (Avatar* avatar = FindAvatar()) avatar->SetSandClockVisible(shown);
}

void GameScene::PlayerParts::OnQuestionAdded(Player& owner, UnresolvedAction*, int)
{
    OnQuestionRemoved(owner, nullptr);
}

void GameScene::PlayerParts::OnQuestionRemoved(Player& owner, UnresolvedAction*)
{
    if (ReminderStrip* strip = scene.GetViewReminders(&owner); strip && owner.GetImage()) {
        if (strip->Sync(*owner.GetImage(), &owner)) {
            if (scene.IsShownPlayer(&owner)) strip->EnableTaps(3);
            scene.RefreshReminderPulse();
        }
    }
    FollowWars();
    // A war question coming or going may change the music.
    scene.m_session->UpdateMusic();
}

void GameScene::PlayerParts::OnOlympicGames(Player&, bool shown) { scene.ShowOlympicGamesToken(shown); }

void GameScene::PlayerParts::OnPrivateLogChanged(Player& owner)
{
    PlayerTableParts* parts = scene.GetViewParts(&owner);
    Duv::LogBuffer* buffer = parts ? parts->GetPrivateLog() : nullptr;
    if (!buffer) return;
    // The panel keeps the lines they share; a taken-back line leaves it.
    const std::vector<PrivateLogLine>& lines = owner.GetPrivateLog();
    int32_t same = 0;
    while (same < buffer->GetLineCount() && size_t(same) < lines.size()) {
        const Duv::LogBuffer::LogLine* line = buffer->GetLine(same);
        if (!line || line->text != lines[size_t(same)].text || line->level != lines[size_t(same)].indent) break;
        ++same;
    }
    while (buffer->GetLineCount() > same) buffer->RemoveLine(buffer->GetLineCount() - 1);
    for (size_t i = size_t(same); i < lines.size(); ++i) buffer->AddLineAtLevel(lines[i].text.CStr(), lines[i].indent);
}

void GameScene::PlayerParts::OnZoomMode(Player& owner, bool zoom)
{
    PlayerTableParts* parts = scene.GetViewParts(&owner);
    if (!parts) return;
    if (zoom)
        parts->PlaceRemindersTop();
    else
        parts->PlaceRemindersBesideRow();
}

void GameScene::PlayerParts::OnRelayoutHand(Player& owner)
{
    if (PlayerTableParts* parts = scene.GetViewParts(&owner); parts && parts->GetHands()) {
        parts->GetHands()->Relayout(true, true);
        return;
    }
    if (civilShown) civilShown->Layout(0.4f);
    if (militaryShown) militaryShown->Layout(0.4f);
}

void GameScene::PlayerParts::FollowWars()
{
    PlayerTableParts* parts = scene.GetViewParts(&player);
    PlayerArea* board = parts ? parts->GetBoard() : nullptr;
    const bool wars = player.GetImage() && !player.GetImage()->wars.empty();
    if (board && board->IsWarSkyShown() != wars) board->ShowWarSky(wars);
}

// --- the avatar's marks ---------------------------------------------------------------------------

Avatar* GameScene::PlayerParts::FindAvatar() const
{
    PlayersOverview* overview = scene.GetViewOverview();
    if (!overview) return nullptr;
    const std::vector<Player*> seated = scene.m_session->GetSeatedPlayers();
    const auto& avatars = overview->GetAvatars();
    for (size_t i = 0; i < seated.size() && i < avatars.size(); ++i)
        if (seated[i] == &player) return avatars[i].Get();
    return nullptr;
}

void GameScene::PlayerParts::ShowLeaderToken(const char* leaderId)
{
    Avatar* avatar = FindAvatar();
    const Vesk::String suffix(leaderId ? leaderId : "");
    // The token takes its picture when made: another picture needs a new one.
    if (avatar && leaderTokenShown && leaderToken != suffix) avatar->RemoveReminder();
    leaderToken = suffix;
    leaderTokenShown = true;
    if (avatar) avatar->ShowReminder(true, suffix);
}

void GameScene::PlayerParts::ShowEmptyLeaderToken() { ShowLeaderToken(""); }

void GameScene::PlayerParts::RemoveLeaderToken()
{
    leaderTokenShown = false;
    leaderToken = "";
    if (Avatar* avatar = FindAvatar()) avatar->RemoveReminder();
}

void GameScene::PlayerParts::ShowTovarikToken(bool shown)
{
    tovarik = shown;
    if (Avatar* avatar = FindAvatar()) avatar->ShowTovarikToken(shown);
}

void GameScene::PlayerParts::ShowHimejiMark(bool shown)
{
    himeji = shown;
    if (Avatar* avatar = FindAvatar()) avatar->ShowHimejiToken(shown);
}

void GameScene::PlayerParts::SetPlayer(Player& shown)
{
    Avatar* avatar = FindAvatar();
    if (!avatar) return;
    PlayerTableParts* parts = scene.GetViewParts(&shown);
    avatar->SetPlayer(&shown, parts ? parts->GetBoard() : nullptr, true, scene.m_session->IsReplaying());
}

void GameScene::PlayerParts::RestoreAvatarMarks()
{
    Avatar* avatar = FindAvatar();
    if (!avatar) return;
    avatar->SetSandClockVisible(sandClock);
    if (leaderTokenShown) avatar->ShowReminder(true, leaderToken);
    if (tovarik) avatar->ShowTovarikToken(true);
    if (himeji) avatar->ShowHimejiToken(true);
}

// --- the hands -----------------------------------------------------------------------------------

namespace {

// The hands' arrangement for a discard: the military fan in front, its cards turned.
constexpr int kDiscardArrangement = 2;

struct HandHintFacts {
    GameSession* session;
    Player* owner;
    bool playing;  // the person at this machine on turn, looking at his own board
};

// Whether a hand card shows the play line of its hint.
bool PlayableFromHand(const MyCard& card, int index, void* context)
{
    const auto& facts = *static_cast<const HandHintFacts*>(context);
    PlayerImage* image = facts.owner->GetImage();
    if (!facts.playing || !image) return false;
    if (card.IsKindOf(kCivilCardTypeName))
        return facts.session->IsActionsPhase(false) &&
               image->CanPlayCivilCard(static_cast<const CivilCard&>(card).GetDefinition(), index, false);
    const MilitaryCardDefinition* military = static_cast<const MilitaryCard&>(card).GetDefinition();
    if (!military) return false;
    if (facts.session->IsActionsPhase(false) && military->IsTactic() && !image->tacticPlayed &&
        image->militaryActions - image->usedMilitaryActions > 0)
        return true;
    return facts.session->IsPoliticsPhase() &&
           (military->IsAggression() || military->IsWar() || image->CanPlayMilitaryCard(military, false));
}

}  // namespace

void GameScene::PlayerParts::RefreshHand()
{
    PlayerTableParts* parts = scene.GetViewParts(&player);
    HandManager* hands = parts ? parts->GetHands() : nullptr;
    if (!hands) return;
    GameSession& session = *scene.m_session;
    // On his turn the phase decides which fan comes first (and turns the
    // military cards to discard); a turn ended or handed over keeps the
    // shared arrangement the session chose until his next turn.
    GameSession::PoliticsAndActions* turn = session.FindPoliticsAndActions();
    const bool current = turn && session.GetCurrentState() == turn;
    // POLITICS_OF_STRENGTH's discard is the deciding player's in whoever's
    // turn: his military cards come forward for it and go back after.
    if (current && turn->IsInStrengthDiscard() && turn->GetDecidingPlayer() == &player) {
        if (arrangementBeforeDiscard < 0) arrangementBeforeDiscard = hands->GetArrangement();
        hands->SetArrangement(kDiscardArrangement);
    } else if (player.IsOnTurn() && current) {
        arrangementBeforeDiscard = -1;
        hands->SetArrangement(session.IsDiscardPhase(false) ? kDiscardArrangement : session.IsPoliticsPhase() ? 1 : 0);
    } else if (arrangementBeforeDiscard >= 0) {
        hands->SetArrangement(arrangementBeforeDiscard);
        arrangementBeforeDiscard = -1;
    }
    if (!scene.AreTooltipsShown()) return;
    HandHintFacts facts{&session, &player,
                        player.IsLocalPlayer() && player.IsOnTurn() && scene.IsShownPlayer(&player)};
    // Another player's military cards tell nothing, unless his hand was revealed to this machine.
    hands->RefreshHints(&PlayableFromHand, &facts, player.IsLocalPlayer() || session.GetRevealedPlayer() == &player);
}

}  // namespace Zov
