// The game server's event lists: catch-up after joining, reload after a
// reconnection, and events that arrive in net messages. Every list is read
// from the network client's last received event id + 1 on.
#include <sstream>
#include <string>

#include "engine/session/GameHost.h"
#include "framework/session/EventSession.h"

namespace Duv {

void EventSession::ReceiveEventData(Vesk::SerializationContext& context)
{
    if (!m_eventManager) return;
    Vesk::SerializeVersion(context, m_version);
    Vesk::GameHost* host = Vesk::GetGameHost();
    ReceiveServerEvent(host ? host->ReadEvent(context) : nullptr);
}

void EventSession::ReceiveServerEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    if (!m_eventManager || !event) return;
    MarkFromServer(event);
    if (IsReplaying())
        HoldReceivedEvent(event);
    else
        m_eventManager->ReceiveEvent(event);
}

void EventSession::HoldReceivedEvent(Vesk::RefPtr<Vesk::BaseEvent> event)
{
    m_saver.AddEvent(event);
    // Not posted yet: the list replay takes it with the rest.
    if (m_saver.RemainingToReplay() > 0) return;
    // The list is in the queue already: the event goes behind it and becomes
    // its last, so the catch-up applies it and only then goes live.
    m_storedAhead[event.Get()] = event;
    Vesk::RefPtr<Vesk::BaseEvent> last;
    for (const auto& queued : m_eventManager->CopyQueue())
        if (queued->isLastReplayed) last = queued;
    if (last) {
        last->isLastReplayed = false;
        event->isLastReplayed = true;
    }
    m_eventManager->QueueEvent(event);
}

std::vector<EventSession::DecodedItem> EventSession::DecodeItems(const Vesk::Config* data, int32_t firstExpectedId)
{
    std::vector<DecodedItem> items;
    if (!data) return items;
    const int32_t firstId = data->GetInt("firstEventId", 0);
    int32_t start = firstExpectedId - firstId;
    if (start < 0) start = 0;
    if (!data->HasSequence("events")) return items;
    const Vesk::Config::Items& list = data->GetItemsOf("events");
    Vesk::GameHost* host = Vesk::GetGameHost();
    for (size_t i = static_cast<size_t>(start); i < list.size(); ++i) {
        DecodedItem item;
        const Vesk::Config* entry = list[i].Get();
        if (entry && entry->IsScalar() && host) {
            const Vesk::String text = entry->AsString();
            std::stringstream stream(std::string(text.CStr(), static_cast<size_t>(text.Length())));
            Vesk::BinFormatter<std::stringstream> formatter(stream);
            Vesk::SerializationContext context(&formatter, false);
            formatter.RewindRead();
            uint8_t unused = 0;
            if (Vesk::Serialize(context, unused) == 0) {
                Vesk::SerializeVersion(context, 0);
                item.event = host->ReadEvent(context);
            }
        }
        items.push_back(item);
    }
    return items;
}

int EventSession::DecodeEvents(const Vesk::Config* data, int32_t firstExpectedId,
                               std::vector<Vesk::RefPtr<Vesk::BaseEvent>>& out)
{
    const std::vector<DecodedItem> items = DecodeItems(data, firstExpectedId);
    for (const DecodedItem& item : items)
        if (item.event) out.push_back(item.event);
    return static_cast<int>(items.size());
}

void EventSession::CatchUpFromConfig(const Vesk::Config* data)
{
    SessionServices* services = GetSessionServices();
    if (services) services->ClearUpdateFlag();
    const int32_t last = services ? services->GetLastReceivedEventId() : 0;

    std::vector<Vesk::RefPtr<Vesk::BaseEvent>> events;
    if (services) events = services->GetKeptEvents();
    // The id moves on by every entry received, readable or not, so the next
    // list does not start inside this one.
    int received = static_cast<int>(events.size());
    if (events.empty()) received = DecodeEvents(data, last + 1, events);

    if (!events.empty()) {
        const bool starting = !IsReplaying();
        m_replayMode = kFastReplay;
        if (starting) OnFastReplayStarted();
    }
    for (const auto& event : events) {
        MarkFromServer(event);
        m_saver.AddEvent(event);
    }
    m_saver.StartReplay();
    if (services) services->SetLastReceivedEventId(last + received);
}

int EventSession::LoadFromServer(const Vesk::Config* data, bool resume)
{
    Vesk::RefPtr<Vesk::Player> local = GetLocalPlayer();
    if (resume && local && local->m_puppetMaster) local->m_puppetMaster = 0;

    if (!data || !data->Has("loadTimeStamp")) return kLoadRefused;
    const int64_t stamp = data->GetInt64("loadTimeStamp", 0);
    if (stamp <= m_loadTimeStamp) return kLoadRefused;
    m_loadTimeStamp = stamp;

    m_reloadPending = false;
    SessionServices* services = GetSessionServices();
    int32_t last = services ? services->GetLastReceivedEventId() : 0;
    const std::vector<DecodedItem> items = DecodeItems(data, last + 1);

    // Own moves not sent yet would mix with the server's list.
    if (resume && services && services->HasUnsentOwnEvents()) {
        for (const DecodedItem& item : items) {
            if (!item.event) continue;
            Vesk::RefPtr<Vesk::Player> sender = FindPlayer(item.event->senderPlayerId);
            if (sender && (sender->m_localControl || sender->m_aiRemoved || sender->HasAI())) return kLoadRefused;
        }
    }

    for (const DecodedItem& item : items) {
        ++last;
        if (item.event) {
            MarkFromServer(item.event);
            if (services)
                services->DispatchEvent(item.event);
            else if (m_eventManager)
                m_eventManager->ReceiveEvent(item.event);
        }
        if (services) services->SetLastReceivedEventId(last);
    }
    if (services) services->FlushUnsentOwnEvents();
    if (data->GetBool("puppetMaster", false)) BecomePuppetMaster();
    return kLoadApplied;
}

}  // namespace Duv
