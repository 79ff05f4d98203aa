// The lookups an event makes when it is applied: players of the running
// session and card definitions of the card database, always by id.
#include "framework/session/EventSession.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/player/Player.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/events/PoliticsEvents.h"

namespace Zov {

Vesk::RefPtr<Player> FindSessionPlayer(int32_t id)
{
    Vesk::RefPtr<Duv::EventSession> session = Duv::EventSession::GetCurrent();
    if (!session) return nullptr;
    Vesk::RefPtr<Vesk::Player> found = session->FindPlayer(id);
    return dynamic_cast<Player*>(found.Get());
}

Vesk::RefPtr<Player> BaseGameEvent::GetPlayer() const
{
    return FindSessionPlayer(player);
}

Vesk::RefPtr<Player> EventColonisationBid::GetBidder() const
{
    return FindSessionPlayer(bidder);
}

CardDefinition* FindCivilCardById(const Vesk::String& id)
{
    CardDatabase* cards = GetCardDatabase();
    return cards && !id.IsEmpty() ? cards->FindCivilCard(id) : nullptr;
}

MilitaryCardDefinition* FindMilitaryCardById(const Vesk::String& id)
{
    CardDatabase* cards = GetCardDatabase();
    return cards && !id.IsEmpty() ? cards->FindMilitaryCard(id) : nullptr;
}

CardDefinition* BaseGameEvent::GetSecondCard() const
{
    const Vesk::String* field = SecondCardField();
    return field ? FindCivilCardById(*field) : nullptr;
}

}  // namespace Zov
