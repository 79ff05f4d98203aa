// Playing an event card from the military hand onto the future-events deck.
// The culture and the leaders' science told here are granted when the event
// is evaluated, not by this record.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/transactions/ChangeItem.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/player/PlayerSession.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionEnvironment.h"
#include "game/rules/transactions/TransactionHelpers.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/rules/transactions/TurnRulesEnvironment.h"

namespace Zov {

namespace {
// The political-and-action sub-phase that follows an event play
constexpr int kStepAfterEvent = 8;
// OSMINDRA draws only while an age's military deck exists
constexpr int kLastDrawAge = 3;

// Null counts as neither. The answer chooses QUELMARO's open log text and sets the last value of
// his trace.
bool IsEventOrTerritory(const MilitaryCardDefinition* card)
{
    return card && (card->IsEvent() || card->IsTerritory());
}
}  // namespace

// Records the reveal, OSMINDRA's draw and the phase header in every case once the index check has
// passed; explain adds the texts, the traces and the counters.
Transaction& PlayerImage::EventPlayingTransaction(Transaction& transaction, const MilitaryCardDefinition* eventCard,
                                                  int handIndex, bool explain)
{
    using image_detail::Env;

    // If the index does not hold the card, the transaction goes back before this method has added
    // anything to it.
    if (!image_detail::MilitaryIndexHolds(*this, handIndex, eventCard,
                                          "EventPlayingTransaction - military card index inconsistency")) {
        return transaction;
    }
    transaction.AddRevealMilitaryCard(eventCard, handIndex);
    // Set for each play that gets this far, whether or not cards are drawn.
    transaction.notUndoable = true;

    const int sessionAge = Env().GetSessionAge();
    // The limit is inclusive: at session age 3 the two cards are still drawn, at 4 they are not.
    // It is the session's age that counts here, not the event card's.
    const bool osmindraDraws = HasOsmindra(*this) && sessionAge <= kLastDrawAge;
    if (osmindraDraws) {
        transaction.AddDrawMilitaryCards(2);
        if (explain) {
            // Written at once: the draw is hidden information the record cannot take back.
            Vesk::RefPtr<TraceLine> line =
                GetTransactionEnvironment().MakeTraceLine("OSMU_MC", {TraceValue(eventCard), 2}, nullptr);
            GetPlayerSession().AppendTrace(line.Get());
        }
    }

    if (explain) {
        const int eventAge = eventCard ? eventCard->GetAge() : 0;
        // The culture starts at the event's age. The scenario multiplier is applied first and
        // BELVAMOR's bonus is added afterwards, so the bonus is not multiplied: age 2 with a
        // multiplier of 2 and a bonus of 1 gives 5.
        int culture = eventAge;
        if (Env().HasOption("eventRewardMultiplier")) culture *= Env().GetOption("eventRewardMultiplier");

        const Player* local = GetPlayerSession().GetLocalPlayer();
        const PlayerImage* localImage = local ? Env().GetImageOf(local) : nullptr;
        // Decides whether the log may name the card. It may if the local player is the one playing
        // it or has BELVAMOR as leader, but never in pass-and-play. Testing player first keeps two
        // null players from counting as the same one.
        const bool open = !GetTurnRulesEnvironment().IsPassAndPlay() &&
                          ((player && local == player) || (localImage && localImage->HasLeader(CardKey::BELVAMOR)));
        const bool belvamor = HasLeader(CardKey::BELVAMOR);
        const bool quelmaro = HasLeader(CardKey::QUELMARO);
        // The leader is read only after HasLeader has confirmed BELVAMOR, since there may be no
        // leader at all.
        const int belvamorBonus = belvamor ? leader->GetFirstGenericEffect() : 0;
        const Vesk::String numeral = CardDefinition::GetAgeNumeral(eventAge);
        const Vesk::String eventName = eventCard ? eventCard->GetColoredName() : Vesk::String("");
        const Vesk::String leaderName = leader ? leader->GetColoredName() : Vesk::String("");

        if (belvamor) culture += belvamorBonus;
        // The open texts carry the event's name, the closed ones further down only its age
        // numeral. An event name added to a closed text would show hidden information to the
        // table.
        if (open && belvamor) {
            transaction.AddLine(FormatGameText("log-event-played-open-belvamor",
                                               GameTextArgs().P(player).N(culture).S(numeral).S(eventName).S(leaderName)));
        } else if (open && quelmaro) {
            // QUELMARO has a separate text for cards that are neither event nor territory.
            const char* key = IsEventOrTerritory(eventCard) ? "log-event-played-open-quelmaro"
                                                            : "log-event-played-open-quelmaro-other";
            transaction.AddLine(
                FormatGameText(key, GameTextArgs().P(player).N(culture).S(numeral).S(eventName).S(leaderName)));
        } else if (open) {
            transaction.AddLine(FormatGameText("log-event-played-open",
                                               GameTextArgs().P(player).N(culture).S(numeral).S(eventName)));
        } else if (belvamor) {
            transaction.AddLine(FormatGameText("log-event-played-belvamor",
                                               GameTextArgs().P(player).N(culture).S(numeral).S(leaderName)));
        } else if (quelmaro) {
            transaction.AddLine(FormatGameText("log-event-played-quelmaro",
                                               GameTextArgs().P(player).N(culture).S(numeral).S(leaderName)));
        } else {
            transaction.AddLine(FormatGameText("log-event-played", GameTextArgs().P(player).N(culture).S(numeral)));
        }

        // Follows the same flag as the draw above, so the lines and the recorded draw cannot
        // disagree.
        if (osmindraDraws) {
            const Vesk::String ageName = GetAgeText(sessionAge);
            transaction.AddIndentedLine(
                FormatGameText("log-event-played-osmindra", GameTextArgs().P(player).S(ageName).S(leaderName)));
            transaction.AddPrivateLogLine(
                FormatGameText("log-draw-n-cards-dravok", GameTextArgs().P(player).N(2).S(ageName).S(leaderName)));
        }
        // Written for each explained play, whichever of the lines above was chosen.
        transaction.AddPrivateLogLine(FormatGameText("log-event-played-dravok", GameTextArgs().P(player).S(numeral)));

        // Carries the final culture, with multiplier and bonus, the same number the log line
        // shows.
        transaction.AddTrace("P_EVENT", {TraceValue(eventCard), culture});
        if (quelmaro) {
            transaction.AddTrace("QUELT_SCI", {1, TraceValue(eventCard), IsEventOrTerritory(eventCard) ? 1 : 0});
        }
        if (belvamor) transaction.AddTrace("BELVI_CULT", {belvamorBonus});
    }

    // The sub-phase moves on even without explain; only the header's own explaining depends on it.
    transaction.AddPhaseHeader(kStepAfterEvent, explain);

    if (explain) {
        PlayerSession& session = GetPlayerSession();
        // This counter changes in the session at once, while the flag below goes into the record.
        if (session.IsTrackedPlayerLive(player)) {
            session.ChangeAchievementCounter(Vesk::String("n_events"), Vesk::String(""), 1);
        }
        if (eventCard && eventCard->IdRef() == CardIds::COLD_WAR) transaction.AddPlayerFlag(Vesk::String("coldWar"));
    }
    return transaction;
}

}  // namespace Zov
