// The game events that mean the same in every state: the debug edits of
// cards, cubes and values, the tutorial's commands and resignation. A state
// handles its own events first and passes the rest here.
//
// The edits change boards directly and are checked against nothing, so
// they are taken only in a local game that the program started in its
// debug mode; elsewhere they are refused and counted.
#include <vector>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/context/GameContext.h"
#include "game/session/events/GameEvents.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/BaseState.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// The index a step of the edit leads to in a list whose entries have a
// kind (a civil card's category, a military card's type).
int StepIndex(const std::vector<int>& kinds, int index, int step)
{
    const int n = int(kinds.size());
    const int last = n - 1;
    // Tells StepDefinition that there is nothing to choose, and keeps the remainder below from
    // dividing by zero.
    if (n == 0) return -1;
    // What a step other than 1, -1, 2 or -2 leads to.
    int result = last;
    if (step == 1 || step == -1) {
        result = index + step;
    } else if (step == 2) {
        // Goes to the next entry of another kind: with kinds 0, 0, 1, 1, 2 a step from index 1
        // leads to 2. When none follows, it goes round to the first entry.
        result = 0;
        for (int i = index + 1; i < n; ++i)
            if (kinds[size_t(i)] != kinds[size_t(index)]) {
                result = i;
                break;
            }
    } else if (step == -2) {
        result = last;
        // Walks back, round the start of the list if need be, to the nearest entry of another
        // kind: with kinds 0, 0, 1, 1, 2 a step from index 3 leads to 1, the end of the kind
        // before.
        for (int k = 1; k < n; ++k) {
            // A remainder in C++ keeps the sign of a negative number, hence the added n: index 0
            // with k = 1 and n = 5 gives (-1 + 5) % 5 = 4.
            const int i = ((index - k) % n + n) % n;
            if (kinds[size_t(i)] != kinds[size_t(index)]) {
                result = i;
                break;
            }
        }
    }
    // Single steps wrap around: back from the first entry leads to the last, on from the last to
    // the first.
    if (result < 0) return last;
    if (result > last) return 0;
    return result;
}

// Builds the list of kinds for StepIndex and turns its answer back into a definition. The result
// is null for an empty list or when the entry reached is null. It is a plain pointer to an object
// that the list keeps a reference to.
template <class Definition, class KindOf>
const Definition* StepDefinition(const std::vector<Vesk::RefPtr<Definition>>& list, const Definition* current, int step,
                                 KindOf kindOf)
{
    std::vector<int> kinds;
    // Stands when current is not in the list, so a step of 1 then starts at the first entry.
    int index = int(list.size()) - 1;
    for (size_t i = 0; i < list.size(); ++i) {
        // A null entry gets a kind as well, so that the indexes of kinds and list stay the same.
        kinds.push_back(list[i] ? kindOf(*list[i]) : -1);
        if (list[i].Get() == current) index = int(i);
    }
    const int next = StepIndex(kinds, index, step);
    return next < 0 ? nullptr : list[size_t(next)].Get();
}

}  // namespace

// Sorts events by typeId, and the static casts rely on that id matching the class of the event.
// Events of other classes and unknown ids are dropped without a word.
void GameSession::BaseState::HandleEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    auto* game = dynamic_cast<BaseGameEvent*>(event.Get());
    if (!game) return;
    GameSession& session = GetGameSession();
    switch (game->typeId) {
    case kEventEditCard:
    case kEventEditCubes:
    case kEventEditValues:
        if (!session.AreDebugEditsAllowed()) {
            session.SoftAssert(false, "Edit event refused - not a local debug game");
            return;
        }
        // An edit can step to a card of an age the game has not reached, so the pictures are asked
        // for before the edit is applied.
        PreloadLaterAgeAtlases();
        if (game->typeId == kEventEditCard)
            ApplyEditCard(static_cast<EventEditCard&>(*game));
        else if (game->typeId == kEventEditCubes)
            ApplyEditCubes(static_cast<EventEditCubes&>(*game));
        else
            ApplyEditValues(static_cast<EventEditValues&>(*game));
        return;
    case kEventTutorialCommand:
        if (SessionTutorial* tutorial = session.GetTutorial())
            tutorial->ApplyScriptedSetup(static_cast<EventTutorialCommand&>(*game).command);
        return;
    case kEventResign:
        ApplyResign(static_cast<EventResign&>(*game));
        return;
    default:
        return;
    }
}

// Resignation needs no debug game, but the sender must be the resigning player and still be in the
// game. A second resignation of the same seat is therefore refused and counted.
void GameSession::BaseState::ApplyResign(const EventResign& event)
{
    GameSession& session = GetGameSession();
    Player* player = session.FindGamePlayer(event.player);
    // Only a seat resigns for itself.
    if (!player || event.senderPlayerId != event.player || session.IsRemovedPlayer(player)) {
        session.SoftAssert(false, "EventResign refused - not the sender's own seat");
        return;
    }
    // The rest of the replay is not shown step by step.
    if (player == session.GetLocalGamePlayer() && session.IsReplaying()) session.SkipReplayPresentation();
    session.ResignPlayer(Vesk::RefPtr<Vesk::Player>(player));
}

void GameSession::BaseState::PreloadLaterAgeAtlases()
{
    if (m_atlasesPreloaded) return;
    // Set before loading, so later edits return at once.
    m_atlasesPreloaded = true;
    static const struct {
        const char* name;
        const char* picture;
    } kAtlases[] = {{"civil", ".jpg"}, {"military", ".png"}, {"buildings", ".png"}};
    // Starts at the age after the current one: in age 2 only the three atlases of age 3 are asked
    // for, such as Atlases/civil3.pack with Atlases/civil3.jpg. In age 3 the loop does nothing.
    for (int age = GetGameSession().GetAge() + 1; age <= 3; ++age) {
        for (const auto& atlas : kAtlases) {
            const Vesk::String base = Vesk::String::Format("Atlases/%s%d", atlas.name, age);
            GetPresenter().PreloadAtlas((base + ".pack").CStr(), (base + atlas.picture).CStr());
        }
    }
}

// Steps one card to another definition. A card in hand exists twice, as an instance in the table's
// hand model and as an entry in the player's image, and both are changed so that display and rules
// agree. For the card row only the instance on the table is changed. Anything missing or out of
// range ends the edit before a change is made.
void GameSession::BaseState::ApplyEditCard(const EventEditCard& event)
{
    GameSession& session = GetGameSession();
    Player* target = session.FindGamePlayer(event.targetPlayer);
    TableModel* table = session.GetTable();
    CardDatabase* database = session.GetContext().GetCardDatabase();
    PlayerImage* board = target ? target->GetImage() : nullptr;
    const int seat = target ? target->GetSeatIndex() : -1;
    if (!board || !table || !database || seat < 0 || seat >= table->GetPlayerCount()) return;
    const bool civil = event.kind == 'c';
    // Civil cards can be edited in the hand or the card row, military cards only in the hand.
    if ((!civil && event.kind != 'm') || (event.place != EventEditCard::kHand && event.place != EventEditCard::kCardRow) ||
        (!civil && event.place != EventEditCard::kHand))
        return;
    HandModel& hand = table->GetHand(seat);
    // A card open in the detail view goes before the one at the event's position.
    CardInstance* card = GetPresenter().GetDetailCard();
    if (!card) {
        if (civil && event.place == EventEditCard::kHand)
            card = hand.GetCivilCard(event.position);
        else if (civil)
            card = event.position >= 0 && event.position < table->GetCardRow().GetSlotCount()
                       ? table->GetCardRow().GetCardAt(event.position)
                       : nullptr;
        else
            card = hand.GetMilitaryCard(event.position);
    }
    if (!card) return;

    if (civil) {
        const CardDefinition* next = StepDefinition(database->GetCivilCards(), card->GetCivil(), event.step,
                                                    [](const CardDefinition& c) { return c.GetCategory(); });
        if (!next) return;
        // The civil instance stays and only gets a new definition, while a military card below is
        // replaced by a new instance.
        card->SetCivil(next);
        if (event.place == EventEditCard::kHand && event.position >= 0 && event.position < int(board->civilHand.size()))
            board->civilHand[size_t(event.position)]->card = next;
    } else {
        const MilitaryCardDefinition* next =
            StepDefinition(database->GetMilitaryCards(), card->GetMilitary(), event.step,
                           [](const MilitaryCardDefinition& c) { return c.GetType(); });
        if (!next) return;
        const int index = hand.GetCardIndex(card);
        // The new instance goes in at the index the old one left, which keeps the order of the
        // hand. A card that is not in this hand gives no index to replace.
        if (index >= 0) {
            hand.TakeMilitaryCardAt(index);
            hand.InsertCard(new CardInstance(next), index);
        }
        if (event.position >= 0 && event.position < int(board->militaryHand.size()))
            board->militaryHand[size_t(event.position)].card = next;
    }
    session.RefreshTable();
}

// Moves a single blue or yellow cube between a bank and a card. The card must have a slot on the
// target's board; a delta other than 1 or -1 moves nothing.
void GameSession::BaseState::ApplyEditCubes(const EventEditCubes& event)
{
    GameSession& session = GetGameSession();
    Player* target = session.FindGamePlayer(event.targetPlayer);
    PlayerImage* board = target ? target->GetImage() : nullptr;
    const CardDefinition* card = FindCivilCardById(event.cardId);
    TechSlot* slot = board && card ? board->FindTechSlot(card) : nullptr;
    if (!slot) return;
    // One cube at a time, and never one that is not there.
    if (event.kind == 'b') {
        if (event.delta == -1 && slot->tokens > 0)
            target->PutBlueTokensOnCard(card, -1);
        else if (event.delta == 1 && board->blueBank > 0)
            target->PutBlueTokensOnCard(card, 1);
    } else if (event.kind == 'y') {
        if (event.delta == -1 && slot->GetCount(2) > 0) {
            target->RemoveWorkerToYellowBank(card);
        } else if (event.delta == 1 && board->yellowBank > 0) {
            // Adding a worker books the slot count and the bank here, before the token is moved.
            // Taking one off leaves all of that to RemoveWorkerToYellowBank.
            slot->count = uint8_t(slot->GetCount(2) + 1);
            board->yellowBank -= 1;
            target->MoveYellowTokenToCard(card);
        }
    }
    target->RefreshView();
}

// Changes one value of the sender's own board by a signed amount; the letter in kind picks the
// value. The view is refreshed at the end even if a limit stopped the change.
void GameSession::BaseState::ApplyEditValues(const EventEditValues& event)
{
    GameSession& session = GetGameSession();
    Player* target = session.FindGamePlayer(event.targetPlayer);
    PlayerImage* board = target ? target->GetImage() : nullptr;
    if (!board) return;
    // A seat edits only its own values.
    if (event.senderPlayerId != event.targetPlayer) {
        session.SoftAssert(false, "EventEditValues refused - not the sender's own seat");
        return;
    }
    const int amount = event.amount;
    switch (event.kind) {
    case 'a':
        // The two calls take the size of the change, so the sign picks the call: -2 becomes
        // UseCivilActions(2).
        if (amount >= 1)
            target->GiveBackCivilActions(amount);
        else
            target->UseCivilActions(-amount);
        break;
    case 'b':
        target->ChangeBlueBank(amount);
        break;
    case 'c':
        target->AddCulturePoints(amount);
        break;
    case 's':
        target->AddSciencePoints(amount);
        break;
    case 'w':
        // Guards both directions: a raise may not exceed the yellow bank, a cut may not exceed the
        // free workers. With 3 in the bank and 1 free worker, 3 and -1 pass while 4 and -2 are
        // ignored.
        if (board->yellowBank >= amount && board->freeWorkers + amount >= 0) target->RaisePopulation(amount);
        break;
    case 'y':
        // A cut that would bring the bank below zero is ignored whole, not shortened: with 2 in
        // the bank, -3 changes nothing.
        if (board->yellowBank + amount >= 0) target->ChangeYellowBank(amount);
        break;
    default:
        break;
    }
    target->RefreshView();
}

}  // namespace Zov
