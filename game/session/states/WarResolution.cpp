// The resolution of the war the turn player declared: the two recorded
// strengths compared, the outcome written to the log and the trace,
// achievements and feats counted, and the loser's spoils handed to the
// winner by the kind of war. Everything goes into one change record that the
// caller applies to the turn player.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/questions/PendingQuestions.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/session/GameSession.h"

namespace Zov {

namespace {

// The highest-age unit of each side that makes a war "uneven".
constexpr int kUnevenWinnerAge = 1;
constexpr int kUnevenLoserAge = 3;
constexpr int kCultureWarBonus = 5;

// Reports at once through the question services, outside the change record, so the callers test
// beforehand whether the player may be tracked.
void Advance(const Player* player, const char* achievement, int value)
{
    GetQuestionServices().ReportAchievement(player, achievement, value);
}

// Raises one counter by 1, kept apart by the parameter, so each tactic id has its own count under
// the same achievement name. Like Advance it acts at once and not through the record.
void Record(const char* achievement, const Vesk::String& parameter)
{
    GetPlayerSession().ChangeAchievementCounter(Vesk::String(achievement), parameter, 1);
}

}  // namespace

// True only for the local player in a game that is no tutorial, replay or hot-seat game. With
// force the answer stops there; without it CountsForRecords must agree too.
bool GameSession::IsTrackedPlayerLive(const Player* player, bool force) const
{
    if (IsTutorialGame() || IsReplaying() || !player) return false;
    if (player != GetLocalGamePlayer() || m_gameKind == kHotSeat) return false;
    return force || CountsForRecords();
}

// Returns true when the record is complete, or untouched because there is no war with a usable
// target. Returns false when the winner of a technology war can take a technology: the log lines,
// trace and lostWar flag are then already in the record, but neither the spoils nor the two
// ResolveWar items are.
bool GameSession::ResolveWar(Transaction& record)
{
    Player* attacker = GetTurnPlayer();
    PlayerImage* attackerBoard = attacker ? attacker->GetImage() : nullptr;
    UnresolvedAction* war = attackerBoard ? attackerBoard->FindOwnWar() : nullptr;
    if (!war || !war->target || !war->target->GetImage()) return true;
    Player* defender = war->target;
    const MilitaryCardDefinition* card = war->card;
    const int attack = war->amount1;
    const int defence = war->amount2;
    int spoils = war->GetWarSpoils();

    Player* winner = attacker;
    Player* loser = defender;
    int difference = attack - defence;
    // From here on winner, loser, difference and spoils are seen from the winner's side. With
    // attack 7 and defence 10 the defender wins by 3, and the sign of the spoils is flipped
    // because they were reckoned for the attacker. On a draw the attacker stays in the winner's
    // place with difference 0, so later steps must test the difference first.
    if (attack < defence) {
        winner = defender;
        loser = attacker;
        difference = defence - attack;
        spoils = -spoils;
    }
    PlayerImage& winnerBoard = *winner->GetImage();
    PlayerImage& loserBoard = *loser->GetImage();

    if (difference == 0)
        record.AddLine(FormatGameText("log-war-draw", GameTextArgs().N(attack).N(defence)));
    else
        record.AddLine(FormatGameText("log-war-victory", GameTextArgs().P(winner).N(difference).N(attack).N(defence)));
    // The trace keeps the signed value from the attacker's side, unlike the log line: 7 against 10
    // is traced as -3 but logged as a victory by 3.
    record.AddTrace("WAR", {TraceValue(card), defender->GetSeatIndex(), attack - defence});
    // Only a note in the log and the trace; the strengths compared above are not changed here. The
    // card's id stands in for its name when no definition is found.
    if (attackerBoard->HasOpenBordersWith(defender)) {
        const MilitaryCardDefinition* openBorders = FindMilitaryCardById(Vesk::String(CardIds::OPEN_BORDERS_AGREEMENT));
        const Vesk::String name =
            openBorders ? openBorders->GetColoredName() : Vesk::String(CardIds::OPEN_BORDERS_AGREEMENT);
        record.AddIndentedLine(FormatGameText("log-war-open-borders", GameTextArgs().S(name)));
        record.AddTrace("PC_OB_USED", {TraceValue(card)});
    }

    if (difference > 0) {
        // Force leaves out CountsForRecords, so first victories and defeats and the tactic feats
        // count in games that fail that test. The feats that need it ask for it separately below.
        const bool winnerTracked = IsTrackedPlayerLive(winner, true);
        if (winner == attacker && winnerTracked) Advance(winner, "first_war_victory", 1);
        if (IsTrackedPlayerLive(loser, true)) Advance(loser, "first_war_defeat", 1);
        // This counter travels in the record instead of being reported directly. The condition
        // does not ask about replays, so the item is added in a replay as well.
        if (winner == GetLocalGamePlayer() && !IsTutorialGame() && m_gameKind != kHotSeat)
            record.AddAchievementCounter(Vesk::String("n_wars"), Vesk::String(""), difference);
        if (winnerTracked && winnerBoard.tactic) {
            const Vesk::String tactic = winnerBoard.tactic->GetId();
            // Tactics of set E1 are left out of this feat and count only towards the one below.
            if (winnerBoard.tactic->GetSet() != "E1") Record("feat_all_tactics", tactic);
            // The suffix gives an improved tactic a counter of its own, beside the one for its
            // plain form.
            Record("feat_all_tactics_exp", winnerBoard.tacticImproved ? tactic + "+ST" : tactic);
        }
        if (winnerTracked && CountsForRecords()) {
            Advance(winner, "feat_total_war", difference);
            // The winner may have nothing above age 1, while the loser's highest unit must be
            // exactly age 3.
            if (winnerBoard.GetHighestUnitAge() <= kUnevenWinnerAge && loserBoard.GetHighestUnitAge() == kUnevenLoserAge)
                Advance(winner, "feat_uneven_war", 1);
        }
        // Items apply to the player switched to, so every AddSwitchPlayer needs its AddSwitchBack,
        // or the items after it would land on the wrong player.
        record.AddSwitchPlayer(loser);
        record.AddPlayerFlag(Vesk::String("lostWar"));
        record.AddSwitchBack();
    }

    const Vesk::String id = card ? card->GetId() : Vesk::String("");
    // This test must come before any spoils are added, since a false return hands over neither
    // science nor anything else.
    if (id == CardIds::WAR_OVER_TECHNOLOGY && PlayerImage::CanTakeTechnology(spoils, winnerBoard, loserBoard))
        return false;

    if (difference > 0) {
        record.Indent();
        const int loserSeat = loser->GetSeatIndex();
        // The loser gives, the winner takes.
        auto exchange = [&](Transaction& (Transaction::*add)(int), int taken) {
            record.AddSwitchPlayer(loser);
            (record.*add)(-taken);
            record.AddSwitchBack();
            record.AddSwitchPlayer(winner);
            (record.*add)(taken);
            record.AddSwitchBack();
        };
        if (id == CardIds::WAR_OVER_TERRITORY) {
            const int bank = loserBoard.yellowBank;
            // The loser cannot give more than the bank holds. With spoils 3, a bank of 5 gives 3
            // and the plain text, a bank of 2 gives 2 and the "all" text, and an empty bank gives
            // 0 and a text without a number.
            const int taken = std::min(spoils, bank);
            exchange(&Transaction::AddYellowBank, taken);
            const char* key = bank <= 0 ? "log-no-yellow-tokens-to-take"
                              : taken < bank ? "log-war-territory"
                                             : "log-war-territory-all";
            GameTextArgs args;
            args.P(winner).P(loser);
            if (bank > 0) args.N(taken);
            record.AddLine(FormatGameText(key, args));
            record.AddTrace("WAR_TER", {loserSeat, spoils, taken}, winner);
        } else if (id == CardIds::WAR_OVER_TECHNOLOGY) {
            // Reached only when CanTakeTechnology said no, so the whole value is taken as science,
            // up to what the loser has.
            const int taken = std::min(spoils, loserBoard.science);
            exchange(&Transaction::AddScience, taken);
            record.AddLine(FormatGameText(taken < loserBoard.science ? "log-war-technology-sci"
                                                                     : "log-war-technology-sci-all",
                                          GameTextArgs().P(winner).P(loser).N(taken)));
            record.AddTrace("WAR_SCI", {loserSeat, spoils, taken});
        } else if (id == CardIds::WAR_OVER_CULTURE || id == CardIds::WAR_HYBRID) {
            const bool hybrid = id == CardIds::WAR_HYBRID;
            if (hybrid && winner->HasFlag(Vesk::String("lastUprising")) && IsTrackedPlayerLive(winner, true))
                Advance(winner, "first_hybrid_uprising", 1);
            if (const CardDefinition* manhattan = winnerBoard.FindCompletedWonder(CardKey::MANHATTAN_PROJECT)) {
                int w = manhattan->GetStrength();
                // A strength that reaches the difference is replaced by the difference, plus 5 in
                // a culture war. With difference 4, strength 6 gives 9, or 4 in the hybrid war;
                // strength 3 stays 3.
                if (w >= difference) w = difference + (hybrid ? 0 : kCultureWarBonus);
                record.AddSwitchPlayer(winner);
                record.AddManhattanCount(w);
                record.AddSwitchBack();
            }
            const int taken = std::min(spoils, loserBoard.culture);
            exchange(&Transaction::AddCulture, taken);
            record.AddLine(FormatGameText(taken < loserBoard.culture ? "log-war-culture" : "log-war-culture-all",
                                          GameTextArgs().P(winner).P(loser).N(taken)));
            record.AddTrace(hybrid ? "WAR_HYB" : "WAR_CULT", {loserSeat, spoils, taken});
        }
        record.Unindent();
    }

    // Both sides get the item, after the spoils and on a draw too.
    record.AddSwitchPlayer(attacker);
    record.AddItem(ChangeKind::ResolveWar);
    record.AddSwitchBack();
    record.AddSwitchPlayer(defender);
    record.AddItem(ChangeKind::ResolveWar);
    record.AddSwitchBack();
    return true;
}

}  // namespace Zov
