// A decision record as the game event the session applies, stores and sends.
#include "game/ai/controller/MoveEvent.h"
#include "game/rules/player/Player.h"
#include "game/session/events/GameEvents.h"

namespace Zov {
namespace AI {

namespace {

// Common start of the events built here: allocates one and gives it its player before any other
// field is written. Fields that a caller does not set keep what the event's constructor gave them.
// The pointer travels back raw through Build, and MakeGameEvent puts it into a reference, so
// nothing in between may drop it.
template <class Event>
Event* Make(const Player* player)
{
    Event* event = new Event();
    event->SetPlayer(player);
    return event;
}

// Serves the event types that share these four field names, so the template needs no common base
// for them. The second card of the record is the action card here, option is that card's position
// and the flag means a revolution.
template <class Event>
Event* MakeDevelopment(const Player* player, const MoveEvent& e)
{
    Event* event = Make<Event>(player);
    event->cardId = e.card;
    event->actionCardId = e.secondCard;
    event->actionCardPosition = e.option;
    event->revolution = e.flag;
    return event;
}

// Reads the same slots as MakeDevelopment, but the flag now means the use of trade routes. The two
// are therefore not interchangeable, although the record looks alike.
template <class Event>
Event* MakeBuild(const Player* player, const MoveEvent& e)
{
    Event* event = Make<Event>(player);
    event->cardId = e.card;
    event->actionCardId = e.secondCard;
    event->actionCardPosition = e.option;
    event->useTradeRoutes = e.flag;
    return event;
}

// An upgrade names two cards, from and to, which pushes the action card from the second slot to
// the third. A record filled in the manner of MakeBuild would have its action card read as the
// card to upgrade to.
template <class Event>
Event* MakeUpgrade(const Player* player, const MoveEvent& e)
{
    Event* event = Make<Event>(player);
    event->fromCardId = e.card;
    event->toCardId = e.secondCard;
    event->actionCardId = e.thirdCard;
    event->actionCardPosition = e.option;
    event->useTradeRoutes = e.flag;
    return event;
}

// The value slot carries the position in the row, next to the card's id.
template <class Event>
Event* MakeTake(const Player* player, const MoveEvent& e)
{
    Event* event = Make<Event>(player);
    event->cardId = e.card;
    event->rowPosition = e.value;
    return event;
}

// Offering and cancelling a pact fill the same fields; the event's type alone tells them apart.
template <class Event>
Event* MakePact(const Player* player, const MoveEvent& e)
{
    Event* event = Make<Event>(player);
    event->partnerPlayer = e.target;
    event->pactCardId = e.card;
    event->militaryPosition = e.value;
    event->sideFlag = e.flag;
    return event;
}

// The slots of a MoveEvent have no fixed meaning: the kind decides which are read and what they
// stand for, so whoever fills a record must follow the case of its kind. Slots that a case does
// not read are dropped silently. A new kind needs its own case, otherwise it ends at the last
// return and yields no event.
BaseGameEvent* Build(const Player* p, const MoveEvent& e)
{
    switch (e.kind) {
    case EventKind::TakeCard:
        return MakeTake<EventTakeCard>(p, e);
    case EventKind::PretolinTake:
        return MakeTake<EventPretolinTake>(p, e);
    case EventKind::PlayTechnology:
        return MakeDevelopment<EventPlayTechnology>(p, e);
    case EventKind::PlayTechnologyWoltrim:
        return MakeDevelopment<EventPlayTechnologyWoltrim>(p, e);
    case EventKind::DevelopPretolin:
        return MakeDevelopment<EventDevelopPretolin>(p, e);
    // Here the second card is the target, not an action card as in MakeDevelopment.
    case EventKind::PlayLeader: {
        auto* event = Make<EventPlayLeader>(p);
        event->cardId = e.card;
        event->targetCardId = e.secondCard;
        event->useOption = e.flag;
        return event;
    }
    case EventKind::Halstren: {
        auto* event = Make<EventHalstren>(p);
        event->option = e.value;
        return event;
    }
    // The hand position comes from option, because value is passed on as a field of its own.
    case EventKind::PlayActionCard: {
        auto* event = Make<EventPlayActionCard>(p);
        event->cardId = e.card;
        event->handPosition = e.option;
        event->value = e.value;
        return event;
    }
    // The event carries no wonder id, so the first card slot is free for the action card; value
    // holds the stages.
    case EventKind::BuildWonder: {
        auto* event = Make<EventBuildWonder>(p);
        event->stages = e.value;
        event->actionCardId = e.card;
        event->actionCardPosition = e.option;
        event->useTradeRoutes = e.flag;
        return event;
    }
    case EventKind::UseLouvre:
        return Make<EventUseLouvre>(p);
    case EventKind::BuildWonderOtherPlayer: {
        auto* event = Make<EventBuildWonderOtherPl>(p);
        event->otherPlayer = e.target;
        return event;
    }
    case EventKind::Velmora: {
        auto* event = Make<EventVelmora>(p);
        event->cardId = e.card;
        event->useTradeRoutes = e.flag;
        return event;
    }
    case EventKind::IncreasePopulation: {
        auto* event = Make<EventIncreasePopulation>(p);
        event->actionCardId = e.card;
        event->actionCardPosition = e.option;
        event->useTradeRoutes = e.flag;
        return event;
    }
    case EventKind::Liner:
        return Make<EventLiner>(p);
    case EventKind::DestroyStuff: {
        auto* event = Make<EventDestroyStuff>(p);
        event->cardId = e.card;
        return event;
    }
    case EventKind::UpgradeStuff:
        return MakeUpgrade<EventUpgradeStuff>(p, e);
    case EventKind::UpgradePretolin:
        return MakeUpgrade<EventUpgradePretolin>(p, e);
    case EventKind::BuildStuff:
        return MakeBuild<EventBuildStuff>(p, e);
    case EventKind::BuildPretolin:
        return MakeBuild<EventBuildPretolin>(p, e);
    case EventKind::PlayTactic: {
        auto* event = Make<EventPlayTactic>(p);
        event->cardId = e.card;
        event->militaryPosition = e.value;
        return event;
    }
    // Unlike PlayTactic, value ends up in handPosition and the flag is passed on too.
    case EventKind::ChangeTacticNew: {
        auto* event = Make<EventChangeTacticNew>(p);
        event->cardId = e.card;
        event->handPosition = e.value;
        event->sideFlag = e.flag;
        return event;
    }
    case EventKind::EndTurn:
        return Make<EventEndTurn>(p);
    case EventKind::EndTurnWithTovarik: {
        auto* event = Make<EventEndTurnWithTovarik>(p);
        event->option = e.value;
        return event;
    }
    case EventKind::PassPolitic:
        return Make<EventPassPolitic>(p);
    case EventKind::PlayAggressionOrWar: {
        auto* event = Make<EventPlayAggressionOrWar>(p);
        event->cardId = e.card;
        event->militaryPosition = e.value;
        event->targetPlayer = e.target;
        return event;
    }
    // The sacrificed unit sits in the second card slot, since the first holds the aggression; the
    // defence with sacrifice below takes its unit from the first.
    case EventKind::PlayAggressionWithSacrifice: {
        auto* event = Make<EventPlayAggressionWithSacrifice>(p);
        event->cardId = e.card;
        event->militaryPosition = e.value;
        event->targetPlayer = e.target;
        event->sacrificedUnitId = e.secondCard;
        return event;
    }
    case EventKind::ConquerWithVordanik:
        return Make<EventConquerWithVordanik>(p);
    case EventKind::ColonizeWithPeldramo: {
        auto* event = Make<EventColonizeWithPeldramo>(p);
        event->cardId = e.card;
        event->militaryPosition = e.value;
        return event;
    }
    case EventKind::MirvaynesExpansion:
        return Make<EventMirvaynesExpansion>(p);
    case EventKind::PradoletOlympic:
        return Make<EventPradoletOlympic>(p);
    case EventKind::OfferPact:
        return MakePact<EventOfferPact>(p, e);
    case EventKind::CancelPact:
        return MakePact<EventCancelPact>(p, e);
    case EventKind::PlayEvent: {
        auto* event = Make<EventPlayEvent>(p);
        event->cardId = e.card;
        event->militaryPosition = e.value;
        return event;
    }
    case EventKind::SendAnswer: {
        auto* event = Make<EventSendAnswer>(p);
        event->answer = e.value;
        return event;
    }
    case EventKind::Resign:
        return Make<EventResign>(p);
    case EventKind::DiscardMilitaryCards: {
        auto* event = Make<EventDiscardMilitaryCards>(p);
        event->militaryPositions.assign(e.positions.begin(), e.positions.end());
        return event;
    }
    case EventKind::StealBlueTechs: {
        auto* event = Make<EventStealBlueTechs>(p);
        // Copies entry by entry in the same order, so choices must hold at least kKinds entries.
        for (int i = 0; i < EventStealBlueTechs::kKinds; ++i) event->takeKind[i] = e.choices[i];
        return event;
    }
    case EventKind::ColonisationBid: {
        auto* event = Make<EventColonisationBid>(p);
        // Taken from the event itself, so it has to come after Make has set the player.
        event->bidder = event->player;
        // The flag means a pass and overrides the amount: value 7 with the flag set gives bid 0
        // and pass true, without it bid 7 and pass false.
        event->bid = e.flag ? 0 : e.value;
        event->pass = e.flag;
        return event;
    }
    case EventKind::SacrificeUnits: {
        auto* event = Make<EventSacrificeUnits>(p);
        event->unitCardIds = e.units;
        event->militaryCardIds = e.cards;
        return event;
    }
    case EventKind::SacrificeUnitInWar: {
        auto* event = Make<EventSacrificeUnitInWar>(p);
        event->unitCardId = e.card;
        return event;
    }
    case EventKind::RespondPact: {
        auto* event = Make<EventRespondPact>(p);
        event->accept = e.flag;
        return event;
    }
    // The positions and the unit are copied whatever the flag says; defend alone carries the
    // decision.
    case EventKind::AggressionDefenseWithSacrifice: {
        auto* event = Make<EventAggresionDefenseWithSacrifice>(p);
        event->militaryPositions.assign(e.positions.begin(), e.positions.end());
        event->defend = e.flag;
        event->sacrificedUnitId = e.card;
        return event;
    }
    // A record of this kind gives null, which is an expected result and not an error.
    case EventKind::None:
        return nullptr;
    }
    // Reached by a kind without a case above; without this line the function would run off its
    // end, which is undefined.
    return nullptr;
}

}  // namespace

// The reference is empty when Build made no event, so callers must test it before they use it.
Vesk::RefPtr<BaseGameEvent> MakeGameEvent(const Player* player, const MoveEvent& event)
{
    return Vesk::RefPtr<BaseGameEvent>(Build(player, event));
}

}  // namespace AI
}  // namespace Zov
