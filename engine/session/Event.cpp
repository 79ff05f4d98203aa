/*
 * Implements how session events are stored, compared and applied. Serialize runs from the base
 * class outwards, both reading and writing, and stops at the first error, so the order of the
 * calls is the layout of the record. Equals likewise starts from BaseEquals and adds the fields of
 * the class. Apply hands the event to the matching GameSession handler and does nothing when the
 * session is null.
 */
#include "engine/session/Event.h"

#include <cstring>

#include "engine/session/GameSession.h"
#include "engine/core/Serialization.h"

namespace Vesk {

const char kBaseEventTypeName[] = "BaseEvent";

bool SameText(const String& a, const String& b)
{
    // The length check comes first, so memcmp stays inside both texts.
    return a.Length() == b.Length() && std::memcmp(a.CStr(), b.CStr(), size_t(a.Length())) == 0;
}

// --- BaseEvent -------------------------------------------------------------

BaseEvent::~BaseEvent() = default;

bool BaseEvent::IsKindOf(const char* typeName) const
{
    // Compares addresses, so an equal text stored elsewhere does not match.
    return typeName == kBaseEventTypeName;
}

const char* BaseEvent::GetTypeName() const
{
    return kBaseEventTypeName;
}

String BaseEvent::GetDescription() const
{
    return String("");
}

// Classes that don't override this, such as EventPlayerQuit and EventPlayerVote, change nothing in
// the session when applied.
void BaseEvent::Apply(GameSession*) {}

int BaseEvent::Serialize(SerializationContext& context)
{
    int error = Vesk::Serialize(context, typeId);
    if (error == 0) error = Vesk::Serialize(context, applyAtOnce);
    if (error == 0) error = Vesk::Serialize(context, senderPlayerId);
    // A stream of version 255 has no such field, so on reading senderUserId keeps its -1; from 256
    // on it is read and written.
    if (error == 0 && context.streamVersion >= kEventVersionSenderUserId)
        error = Vesk::Serialize(context, senderUserId);
    return error;
}

bool BaseEvent::BaseEquals(const BaseEvent* other) const
{
    // The time stamp and the replay fields are left out, so the same event stamped at two
    // different times still compares equal.
    return other && typeId == other->typeId && applyAtOnce == other->applyAtOnce &&
           senderPlayerId == other->senderPlayerId && senderUserId == other->senderUserId;
}

bool BaseEvent::Equals(const BaseEvent* other) const
{
    return BaseEquals(other);
}

// --- user-in-session family ------------------------------------------------

int EventUserInSessionDidSomething::Serialize(SerializationContext& context)
{
    int error = BaseEvent::Serialize(context);
    if (error == 0) error = Vesk::Serialize(context, sessionId);
    if (error == 0) {
        // A second copy of the sender's user id; the first one read stands.
        int32_t copy = senderUserId;
        error = Vesk::Serialize(context, copy);
    }
    return error;
}

bool EventUserInSessionDidSomething::Equals(const BaseEvent* other) const
{
    // The cast gives null for a null or unrelated event. Sibling classes without an Equals of
    // their own pass it, and typeId in BaseEquals tells them apart: a quit (100004) is not a
    // time-out (100006).
    auto* o = dynamic_cast<const EventUserInSessionDidSomething*>(other);
    return o && BaseEquals(o) && sessionId == o->sessionId;
}

void EventPlayerReplacedByAI::Apply(GameSession* session)
{
    // The reference count lives in the event, so this adds a reference to it. The caller should
    // already hold one, or the event could be freed when this temporary goes.
    if (session) session->OnPlayerReplacedByAI(RefPtr<BaseEvent>(this));
}

int EventPlayerReplacedByAI::Serialize(SerializationContext& context)
{
    int error = EventUserInSessionDidSomething::Serialize(context);
    // Reading a version 232 stream leaves aiLevel at its initial 0, and writing one omits the
    // field.
    if (error == 0 && context.streamVersion >= kEventVersionAiLevel) error = Vesk::Serialize(context, aiLevel);
    return error;
}

int EventPlayerVote::Serialize(SerializationContext& context)
{
    int error = EventUserInSessionDidSomething::Serialize(context);
    if (error == 0) error = Vesk::Serialize(context, vote);
    return error;
}

bool EventPlayerVote::Equals(const BaseEvent* other) const
{
    auto* o = dynamic_cast<const EventPlayerVote*>(other);
    return o && EventUserInSessionDidSomething::Equals(o) && vote == o->vote;
}

void EventPlayerLeftSession::Apply(GameSession* session)
{
    if (session) session->OnPlayerLeftSession(RefPtr<BaseEvent>(this));
}

void PlayerReplacedEvent::Apply(GameSession* session)
{
    if (session) session->OnPlayerReplaced(RefPtr<BaseEvent>(this));
}

int PlayerReplacedEvent::Serialize(SerializationContext& context)
{
    int error = EventUserInSessionDidSomething::Serialize(context);
    if (error == 0) error = Vesk::Serialize(context, newUserId);
    if (error == 0) error = SerializeString(context, newUserName);
    if (error == 0) error = Vesk::Serialize(context, replacedPlayerId);
    return error;
}

bool PlayerReplacedEvent::Equals(const BaseEvent* other) const
{
    auto* o = dynamic_cast<const PlayerReplacedEvent*>(other);
    return o && BaseEquals(o) && newUserId == o->newUserId && replacedPlayerId == o->replacedPlayerId;
}

// --- chat --------------------------------------------------------------------

void EventChatMessage::Apply(GameSession* session)
{
    if (session) session->OnChatMessage(RefPtr<BaseEvent>(this));
}

int EventChatMessage::Serialize(SerializationContext& context)
{
    // All four texts and both ids are stored whatever the kind, so the layout does not depend on
    // it.
    int error = BaseEvent::Serialize(context);
    if (error == 0) error = Vesk::Serialize(context, kind);
    if (error == 0) error = SerializeString(context, text);
    if (error == 0) error = SerializeString(context, noticeText);
    if (error == 0) error = Vesk::Serialize(context, chatSenderUserId);
    if (error == 0) error = Vesk::Serialize(context, chatSessionId);
    if (error == 0) error = SerializeString(context, senderName);
    if (error == 0) error = SerializeString(context, extraText);
    return error;
}

namespace {
bool HasMask(const String& s)
{
    // Three asterisks in a row are needed; "**" is not a mask.
    return std::strstr(s.CStr(), "***") != nullptr;
}
}  // namespace

bool EventChatMessage::Equals(const BaseEvent* other) const
{
    auto* o = dynamic_cast<const EventChatMessage*>(other);
    if (!o || !BaseEquals(o) || kind != o->kind) return false;
    // Only the text belonging to the kind is compared, so two messages with different noticeText
    // can be equal. An unknown kind compares no text here and rests on the sender and session
    // checks below.
    switch (kind) {
    case kMessage:
        if (!SameText(text, o->text)) return false;
        break;
    case kNotice:
        // A masked copy of a notice still counts as the same notice.
        if (!SameText(noticeText, o->noticeText) && !HasMask(noticeText) && !HasMask(o->noticeText))
            return false;
        break;
    case kUserNotice:
        if (!SameText(extraText, o->extraText)) return false;
        break;
    default:
        break;
    }
    return SameText(senderName, o->senderName) && chatSenderUserId == o->chatSenderUserId &&
           chatSessionId == o->chatSessionId;
}

}  // namespace Vesk
