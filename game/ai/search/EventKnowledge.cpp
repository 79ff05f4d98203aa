/*
 * Builds a player's picture of the current and future event decks as maps from card to
 * probability. One pass over both decks enters the cards the player knows at 1 and counts the rest
 * by age. A second pass then spreads those counts over the player's unseen military cards, so the
 * counts must be complete before it starts. The deck sizes cover known and unknown cards alike.
 */
#include "game/ai/search/EventKnowledge.h"

#include <algorithm>

#include "game/ai/controller/OpponentHost.h"
#include "game/ai/eval/CardLookups.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

namespace {

constexpr int kAges = 4;

int AgeOf(const MilitaryCardDefinition* card)
{
    // A missing card counts as age 0, and the clamp keeps the result a valid index into the arrays
    // of kAges counters.
    const int age = card ? card->GetAge() : 0;
    return std::clamp(age, 0, kAges - 1);
}

// How sure the level is of each suspected card: at level 2 the first and last
// ages are well known and the middle ones less so
int Confidence(int level, int age)
{
    if (level != 2) return level;
    return age == 0 || age == 3 ? 5 : 2;
}

}  // namespace

EventKnowledge::EventKnowledge(Player* player, int level)
{
    OpponentHost& host = GetOpponentHost();
    const int seat = player ? player->GetSeatIndex() : -1;
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    const bool irmesta = image && HasLeaderKey(*image, CardKey::IRMESTA_OF_TULM);
    int unseenCurrent[kAges] = {};
    int unseenFuture[kAges] = {};

    const std::vector<EventBoardCard> current = host.GetCurrentEvents();
    for (size_t i = 0; i < current.size(); ++i) {
        const EventBoardCard& c = current[i];
        // Seat -1 stands for no player, so the test for seat >= 0 keeps it from matching a card's
        // owner. IRMESTA_OF_TULM reveals just the first current event.
        const bool known = (seat >= 0 && c.ownerSeat == seat) || (irmesta && i == 0) || host.HasSeenEvent(player, c.card);
        if (known) {
            currentEvents[c.card] = 1.0f;
        } else {
            unseenCurrent[AgeOf(c.card)] += 1;
        }
        currentCount += 1;
    }
    for (const EventBoardCard& c : host.GetFutureEvents()) {
        const bool known = (seat >= 0 && c.ownerSeat == seat) || host.HasSeenEvent(player, c.card);
        if (known) {
            futureEvents[c.card] = 1.0f;
        } else {
            unseenFuture[AgeOf(c.card)] += 1;
        }
        futureCount += 1;
    }

    // Without a player there is no unseen list to draw from, so unknown cards show up in the deck
    // sizes alone.
    if (!player) return;
    Vesk::Random& random = host.GetRandom();
    for (int age = 0; age < kAges; ++age) {
        if (unseenCurrent[age] == 0 && unseenFuture[age] == 0) continue;
        const auto& unseen = player->GetUnseenMilitaryCards(age);
        if (unseen.empty()) continue;
        const int t = Confidence(level, age);
        const float total = (float)unseen.size();
        for (const MilitaryCardDefinition* candidate : unseen) {
            if (!candidate || !(candidate->IsEvent() || candidate->IsTerritory())) continue;
            const float u = random.NextFloat();
            // With u = 0.7 the right side is 4: a confidence of 5 keeps the candidate, while 2
            // drops it.
            if (t < (int)(6.0f * u)) continue;
            // Two unknown current events of an age with 8 unseen cards give a candidate 0.25.
            const float wCurrent = (float)unseenCurrent[age] / total;
            if (wCurrent > 0.0f) currentEvents[candidate] = wCurrent;
            const float wFuture = (float)unseenFuture[age] / total;
            if (wFuture > 0.0f) futureEvents[candidate] = wFuture;
        }
    }
}

// The base starts afresh, so the copy does not take over the other object's reference count.
EventKnowledge::EventKnowledge(const EventKnowledge& other)
    : Vesk::RefCount(),
      currentEvents(other.currentEvents),
      futureEvents(other.futureEvents),
      currentCount(other.currentCount),
      futureCount(other.futureCount)
{
}

EventKnowledge::~EventKnowledge() = default;

void EventKnowledge::AddKnownFutureEvent(const MilitaryCardDefinition* card)
{
    // Assignment replaces a weight the card may already have as a suspect.
    futureEvents[card] = 1.0f;
    futureCount += 1;
}

}  // namespace AI
}  // namespace Zov
