#include "game/session/events/BaseGameEvent.h"

#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace Zov {

namespace {

// The smallest stored size of one list element: an int32, or the length
// field of a string.
constexpr int kMinElementBytes = 4;

// Reading: the count, refused when the bytes left could not hold that many
// elements, so that a damaged count never allocates or loops for long.
int ReadCount(Vesk::SerializationContext& context, int32_t& count)
{
    int error = Vesk::Serialize(context, count);
    if (error != 0) return error;
    if (count < 1) {
        count = 0;
        return 0;
    }
    const int remaining = context.formatter->GetRemainingSize();
    return count > remaining / kMinElementBytes ? 1 : 0;
}

template <class T, class Each>
int SerializeList(Vesk::SerializationContext& context, std::vector<T>& list, Each each)
{
    if (context.writing) {
        int32_t count = static_cast<int32_t>(list.size());
        int error = Vesk::Serialize(context, count);
        for (size_t i = 0; i < list.size() && error == 0; ++i) error = each(context, list[i]);
        return error;
    }
    list.clear();
    int32_t count = 0;
    int error = ReadCount(context, count);
    if (error != 0) return error;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        T value{};
        error = each(context, value);
        if (error != 0) return error;
        list.push_back(value);
    }
    return 0;
}

}  // namespace

int SerializeIntList(Vesk::SerializationContext& context, std::vector<int32_t>& list)
{
    return SerializeList(context, list, [](Vesk::SerializationContext& c, int32_t& v) { return Vesk::Serialize(c, v); });
}

int SerializeStringList(Vesk::SerializationContext& context, std::vector<Vesk::String>& list)
{
    return SerializeList(context, list,
                         [](Vesk::SerializationContext& c, Vesk::String& v) { return Vesk::SerializeString(c, v); });
}

BaseGameEvent::BaseGameEvent() : Duv::BaseGameEvent(kEventBaseGame) {}

void BaseGameEvent::Apply(Vesk::GameSession* session)
{
    if (!session) return;
    if (auto* receiver = dynamic_cast<GameEventReceiver*>(session)) {
        if (receiver->HasPendingEvents()) {
            receiver->DropOldestPendingEvent();
            return;
        }
        receiver->ClearResending();
    }
    Duv::BaseGameEvent::Apply(session);
}

int BaseGameEvent::Serialize(Vesk::SerializationContext& context)
{
    const int32_t ownType = typeId;
    int error = Duv::BaseGameEvent::Serialize(context);
    // The stored header repeats the type id of the record's frame, which
    // chose this class. A record whose two ids disagree is damaged: kept, it
    // would be written back under an id that reads as another class or none.
    if (error == 0 && !context.writing && typeId != ownType) {
        typeId = ownType;
        error = kDamagedRecord;
    }
    if (error == 0) error = Vesk::Serialize(context, player);
    return error;
}

void BaseGameEvent::SetPlayer(const Vesk::Player* who)
{
    player = GetPlayerId(who);
}

void BaseGameEvent::SetSecondCard(const CardDefinition* card)
{
    if (Vesk::String* field = SecondCardField()) *field = CardIdOf(card);
}

int32_t GetPlayerId(const Vesk::Player* player)
{
    return player ? player->GetId() : -1;
}

Vesk::String CardIdOf(const CardDefinition* card)
{
    return card ? card->GetId() : Vesk::String("");
}

Vesk::String CardIdOf(const MilitaryCardDefinition* card)
{
    return card ? card->GetId() : Vesk::String("");
}

}  // namespace Zov
