/*
 * Turns the command word of an entry into a result and carries that result out on the game state.
 * MakeCommandResult looks the word up in a fixed table whose makers either build the event for the
 * move or name a further step, such as choosing a target. ApplyCommand then switches on the kind
 * of result: events are proposed to the state, decisions continue its pending action, and choices
 * start from a card of the player's military hand. The table itself never touches the state, so a
 * new word needs an entry there, and a new kind of result also needs a case in ApplyCommand.
 */
#include "game/table/input/ActionCommands.h"

#include <functional>
#include <map>
#include <string>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/states/BaseState.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

using Maker = std::function<CommandResult(const CommandEntry&, Player&)>;

// For words that are a complete move in themselves: ApplyCommand proposes the event as it stands.
CommandResult Made(BaseGameEvent* event)
{
    CommandResult result;
    result.kind = CommandResult::Event;
    result.event = event;
    return result;
}

// For words that need a further step or a decision. No event is set here; a maker may add one
// afterwards, as halstren-dec does.
CommandResult Only(CommandResult::Kind kind)
{
    CommandResult result;
    result.kind = kind;
    return result;
}

// Word by word; a word not listed here does nothing.
const std::map<std::string, Maker>& Commands()
{
    using E = const CommandEntry&;
    using P = Player&;
    // Built once, on the first call, and shared from then on. The makers capture nothing and get
    // entry and player at each call, so nothing of one command stays behind for the next. A word
    // listed twice would keep only one of its makers, without any error.
    static const std::map<std::string, Maker> commands = {
        {"take_civil", [](E e, P p) { return Made(new EventTakeCard(&p, e.card, e.amount)); }},
        {"wonder", [](E e, P p) { return Made(new EventBuildWonder(&p, e.amount, e.bonusCard, e.civilHandIndex, false)); }},
        {"wonder-other", [](E e, P p) { return Made(new EventBuildWonderOtherPl(&p, e.otherPlayer)); }},
        {"build", [](E e, P p) { return Made(new EventBuildStuff(&p, e.card, e.bonusCard, e.civilHandIndex, false)); }},
        {"velmora", [](E e, P p) { return Made(new EventVelmora(&p, e.card, false)); }},
        {"liner", [](E, P p) { return Made(new EventLiner(&p)); }},
        {"upgrade",
         [](E e, P p) {
             // The order of the two cards matters: card goes before secondCard, here and in the
             // other upgrade words.
             return Made(new EventUpgradeStuff(&p, e.card, e.secondCard, e.bonusCard, e.civilHandIndex, false));
         }},
        {"destroy", [](E e, P p) { return Made(new EventDestroyStuff(&p, e.card)); }},
        {"develop",
         [](E e, P p) { return Made(new EventPlayTechnology(&p, e.card, e.bonusCard, e.civilHandIndex, false)); }},
        {"revolution",
         [](E e, P p) { return Made(new EventPlayTechnology(&p, e.card, e.bonusCard, e.civilHandIndex, true)); }},
        {"develop-woltrim",
         [](E e, P p) { return Made(new EventPlayTechnologyWoltrim(&p, e.card, e.bonusCard, e.civilHandIndex, false)); }},
        {"revolution-woltrim",
         [](E e, P p) { return Made(new EventPlayTechnologyWoltrim(&p, e.card, e.bonusCard, e.civilHandIndex, true)); }},
        {"play_action",
         [](E e, P p) { return Made(new EventPlayActionCard(&p, e.bonusCard, e.civilHandIndex, e.amount)); }},
        {"play_leader", [](E e, P p) { return Made(new EventPlayLeader(&p, e.card, e.secondCard, e.flag)); }},
        {"population",
         [](E e, P p) { return Made(new EventIncreasePopulation(&p, e.bonusCard, e.civilHandIndex, false)); }},
        {"halstren", [](E e, P p) { return Made(new EventHalstren(&p, e.amount)); }},
        {"halstren-dec",
         [](E e, P p) {
             // A decision within an action already pending, unlike plain halstren, which is a move
             // of its own. An amount of 0 or more brings an event along; a negative one brings
             // none, and the pending action simply goes on.
             CommandResult result = Only(CommandResult::HalstrenDecision);
             if (e.amount >= 0) result.event = new EventHalstren(&p, e.amount);
             return result;
         }},
        {"trade_routes", [](E, P) { return Only(CommandResult::TradeRoutesDecision); }},
        {"war", [](E, P) { return Only(CommandResult::ChooseTarget); }},
        {"aggression", [](E, P) { return Only(CommandResult::ChooseTarget); }},
        {"play_tactic",
         [](E e, P p) { return Made(new EventPlayTactic(&p, e.politicalCard, e.militaryHandIndex)); }},
        {"tactic_adopt", [](E e, P p) { return Made(new EventChangeTacticNew(&p, e.politicalCard, e.flag)); }},
        {"event", [](E e, P p) { return Made(new EventPlayEvent(&p, e.politicalCard, e.militaryHandIndex)); }},
        {"pact", [](E, P) { return Only(CommandResult::ChoosePartner); }},
        {"peldramo",
         [](E e, P p) { return Made(new EventColonizeWithPeldramo(&p, e.politicalCard, e.militaryHandIndex)); }},
        {"vordanik", [](E, P p) { return Made(new EventConquerWithVordanik(&p)); }},
        {"mirvayne", [](E, P p) { return Made(new EventMirvaynesExpansion(&p)); }},
        {"pradolet", [](E, P p) { return Made(new EventPradoletOlympic(&p)); }},
        {"pretolin_take", [](E e, P p) { return Made(new EventPretolinTake(&p, e.card, e.amount)); }},
        {"pretolin_develop", [](E e, P p) { return Made(new EventPretolinDevelop(&p, e.card)); }},
        {"pretolin_build", [](E e, P p) { return Made(new EventPretolinBuild(&p, e.card, false)); }},
        {"pretolin_upgrade",
         [](E e, P p) { return Made(new EventPretolinUpgrade(&p, e.card, e.secondCard, false)); }},
        {"develop_pretolin",
         [](E e, P p) { return Made(new EventDevelopPretolin(&p, e.card, e.bonusCard, e.civilHandIndex, false)); }},
        {"build_pretolin",
         [](E e, P p) { return Made(new EventBuildPretolin(&p, e.card, e.bonusCard, e.civilHandIndex, false)); }},
        {"upgrade_pretolin",
         [](E e, P p) {
             return Made(new EventUpgradePretolin(&p, e.card, e.secondCard, e.bonusCard, e.civilHandIndex, false));
         }},
        {"pact_cancel",
         [](E e, P p) {
             // Needs the other player as well as the card and its place in the hand, because the
             // pact has two sides.
             return Made(new EventCancelPact(&p, e.otherPlayer, e.politicalCard, e.militaryHandIndex, e.flag));
         }},
        {"tovarik",
         [](E e, P p) {
             // With options still unused the turn is not ended: the result asks for a confirmation
             // and carries no event. Without a board there is nothing to check, and the event is
             // made at once.
             const PlayerImage* board = p.GetImage();
             if (board && board->HasUnusedOptions()) return Only(CommandResult::TovarikConfirm);
             return Made(new EventEndTurnWithTovarik(&p, e.amount));
         }},
        {"louvre", [](E e, P p) { return Made(new EventUseLouvreN(&p, e.amount)); }},
        {"cancel", [](E, P) { return Only(CommandResult::Cancel); }},
    };
    return commands;
}

// The card of the acting player's military hand at that place, or null.
CardInstance* MilitaryHandCard(GameSession& session, Player& player, int index)
{
    TableModel* table = session.GetTable();
    // The seat is checked before GetHand is asked for it, and the index after that, so callers
    // need only test for null. With five cards, places 0 to 4 give a card, while -1 and 5 give
    // null.
    const int seat = player.GetSeatIndex();
    if (!table || seat < 0 || seat >= table->GetPlayerCount()) return nullptr;
    const auto& cards = table->GetHand(seat).GetMilitaryCards();
    return index >= 0 && index < int(cards.size()) ? cards[size_t(index)].Get() : nullptr;
}

}  // namespace

// Builds the result without changing the game, but each call creates a new event, so one command
// should be made once. Words must match exactly, including case, hyphens and underscores.
CommandResult MakeCommandResult(const CommandEntry& entry, Player& player)
{
    const auto& commands = Commands();
    auto it = commands.find(entry.command.CStr());
    if (it == commands.end()) return Only(CommandResult::Nothing);
    // Buttons over the target card name the action card that pays for the
    // move by its place in the hand only: the event carries the card found
    // there, else the move would be made, and checked, without it.
    if (!entry.bonusCard && entry.civilHandIndex >= 0) {
        // The entry is const, so the card is filled into a copy. With index 2 and no bonusCard the
        // copy gets the card at place 2 of the civil hand; an entry that already names its card,
        // or has a negative index, goes to its maker unchanged.
        CommandEntry named = entry;
        const PlayerImage* board = player.GetImage();
        named.bonusCard = board ? board->GetCivilHandCard(entry.civilHandIndex) : nullptr;
        return it->second(named, player);
    }
    return it->second(entry, player);
}

// The answer tells whether the word was known, not whether anything happened: a decision without a
// pending action or a choice whose card is not found still gives true. Only an unknown word gives
// false.
bool ApplyCommand(GameSession::BaseState& state, const CommandEntry& entry, Player& player)
{
    const CommandResult result = MakeCommandResult(entry, player);
    switch (result.kind) {
        case CommandResult::Event:
            state.ProposeEvent(result.event);
            return true;
        case CommandResult::HalstrenDecision:
            // The extra event is added before the pending action continues, so it is already there
            // when the action goes on. Without a pending action the event is added all the same.
            if (result.event) state.AddExtraEvent(result.event);
            if (state.GetPendingAction()) state.ContinueAction();
            return true;
        case CommandResult::TradeRoutesDecision:
            // The choice is written into the pending event first, since continuing the action
            // before that would run it with the old setting. With nothing pending the flag is
            // dropped.
            if (BaseGameEvent* pending = state.GetPendingAction()) {
                pending->SetUseTradeRoutes(entry.flag);
                state.ContinueAction();
            }
            return true;
        // Serves both war and aggression. The card is looked up by its place in the hand, not
        // taken from politicalCard, so the entry must carry a valid militaryHandIndex.
        case CommandResult::ChooseTarget:
            // The card chosen now starts a move of its own: nothing cancelled goes with it.
            if (CardInstance* card = MilitaryHandCard(state.GetGameSession(), player, entry.militaryHandIndex))
                state.StartTargetChoice(card);
            return true;
        case CommandResult::ChoosePartner:
            // Works like the target choice, but leads to an offer to a partner; an index with no
            // card behind it starts no offer.
            if (CardInstance* card = MilitaryHandCard(state.GetGameSession(), player, entry.militaryHandIndex))
                state.StartPactOffer(card);
            return true;
        case CommandResult::Cancel:
            // Discarded first, whatever else handles the word.
            state.CancelAction();
            return true;
        // Counts as handled but leaves the state alone: no event was made, so the turn goes on.
        case CommandResult::TovarikConfirm:
            return true;
        // Shares the default branch, so a kind of result added without a case of its own is
        // reported as not handled.
        case CommandResult::Nothing:
        default:
            return false;
    }
}

}  // namespace Zov
