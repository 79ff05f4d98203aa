// The start of a player's actions phase: the two leader specials that act at
// that moment (TRENWYTH and TOSELDA_GUNDRELL), the scenario's kidnapping card
// and delayed wonder, and the header of the sub-phase that follows. All of it
// goes into the change record the caller applies, so undo takes it back.
#include "game/rules/cards/CardKeys.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/context/GameContext.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

namespace {

// Rules versions at which these specials changed.
constexpr int kRulesTrenwythByRanking = 260;
constexpr int kRulesTrenwythLeaderValue = 265;
constexpr int kRulesToseldaAtActions = 284;

// "-old" before the ranking rule, "-2p" after it in a two-player game.
Vesk::String TrenwythKey(const char* key, const GameSession& session)
{
    Vesk::String text(key);
    if (session.IsRulesVersionBelow(kRulesTrenwythByRanking))
        text += "-old";
    else if (session.GetPlayerCount() == 2)
        text += "-2p";
    return text;
}

// Whether TRENWYTH's effect is the strong one for the player.
bool IsTrenwythStrong(const GameSession& session, const Player& player, const PlayerImage& board)
{
    if (session.IsRulesVersionAtLeast(kRulesTrenwythByRanking)) return !session.IsAmongWeakest(&player);
    int weaker = 0;
    for (Player* other : session.GetSeatedPlayers())
        if (other != &player && other->GetImage() && other->GetImage()->strength < board.strength) ++weaker;
    return weaker > 0 && (session.GetPlayerCount() < 4 || weaker >= 2);
}

}  // namespace

void GameSession::PoliticsAndActions::StartActionsPhase(Player* player, TransactionRef& record, PlayerImage& board,
                                                         bool setPhaseDirectly, Player* recordOwner)
{
    GameSession& session = GetGameSession();
    if (!player || !record) return;
    auto enter = [&](int subPhase) {
        if (setPhaseDirectly)
            m_turnStartPhase = subPhase;
        else
            record->AddPhaseHeader(subPhase, true);
    };
    const CardDefinition* leader = board.leader;
    const UnresolvedAction* head = board.GetFirstUnresolvedAction();
    const bool trenwyth =
        board.HasLeader(CardKey::TRENWYTH) && !(head && head->type == UnresolvedAction::GainChoice);
    bool weakTrenwyth = false;
    if (trenwyth) {
        // Its items are the record owner's: applied by the turn player they
        // would resolve a question he does not have.
        if (!record->items.empty()) record = ApplyAndContinue(recordOwner ? recordOwner : player, record.Get());
        if (IsTrenwythStrong(session, *player, board)) {
            enter(PendingAnswer);
            record->AddSwitchPlayer(player);
            record->AddQuestion(nullptr, UnresolvedAction::GainChoice, -1);
            record->AddSwitchBack();
            record->AddLine(FormatGameText(TrenwythKey("log-trenwyth-strong", session).CStr(),
                                           GameTextArgs().P(player).S(leader->GetColoredName())));
            return;
        }
        weakTrenwyth = true;
    }
    record->AddSwitchPlayer(player);
    if (weakTrenwyth) {
        const int value = leader->GetGenericEffect(0);
        if (session.IsRulesVersionAtLeast(kRulesTrenwythLeaderValue)) {
            record->AddExtraUnitResources(value);
            record->AddTrace("TRENU_EFF", {0, 0, 0, value});
            board.gundrellFlag = true;
        } else {
            record->AddExtraUnitResources(1);
        }
        record->AddLine(FormatGameText(TrenwythKey("log-trenwyth-weak", session).CStr(),
                                       GameTextArgs().P(player).N(value).S(leader->GetColoredName())));
    }
    if (session.IsRulesVersionAtLeast(kRulesToseldaAtActions) && board.HasLeader(CardKey::TOSELDA_GUNDRELL)) {
        const int bonus = session.IsAmongWeakest(player) ? 3 : 1;
        record->AddExtraUnitResources(bonus);
        board.gundrellResources = bonus;
    }
    if (session.HasOption("specialKidnapping")) {
        CardDatabase* cards = session.GetContext().GetCardDatabase();
        const MilitaryCardDefinition* kidnapping =
            cards ? cards->FindMilitaryCard(Vesk::String(CardIds::KIDNAPPING)) : nullptr;
        if (kidnapping && player->HasMilitaryCardInHand(kidnapping)) record->AddItem(ChangeKind::LoseKidnappingCard);
    }
    if (session.HasOption("cardsDelay")) {
        if (const CardDefinition* wonder = board.FindWonderInHand()) {
            record->AddPlayWonderFromHand(wonder);
            record->Unindent();
            record->AddLine(FormatGameText("scenario-log-wonder-from-hand",
                                           GameTextArgs().P(player).S(wonder->GetColoredName())));
            record->Indent();
        }
    }
    if (m_subPhase == EventsEvaluation && !session.AreEventsResolvedBeforeTurn()) record->Unindent();
    record->AddSwitchBack();
    enter(Actions);
}

}  // namespace Zov
