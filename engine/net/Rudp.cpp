/*
 * Carries reliable, unreliable and unsequenced packets between peers over one UDP socket per host.
 * rudp_peer_send turns a packet into queued commands, and SendOutgoing packs those with
 * acknowledgements into datagrams, seals them if a hook is set and sends them. Incoming datagrams
 * pass through TakeDatagram to HandleDatagram, whose handlers order the data, and DispatchIncoming
 * turns finished packets and state changes into events. The service, flush and take calls refresh
 * the host's serviceTime, on which timeouts and round trips rest. Nothing here locks, so calls on
 * a host and its peers must not overlap.
 */
#include "engine/net/Rudp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>

namespace Vesk {

// Indexed by command number, so the order must match the command constants. Each size covers the
// fixed part of a command with its 4 leading bytes, but not the data behind it. HandleDatagram
// ends the datagram at a command of size 0.
const uint32_t kRudpCommandSizes[kRudpCommandCount] = {0, 8, 300, 44, 260, 4, 6, 8, 24, 8, 12, 16, 24};

namespace {

// The first 16 bits of a datagram hold two flags, two session bits and a 12-bit peer id. For
// example 0x9005 means sent time present, not compressed, session 1, peer 5.
constexpr uint16_t kHeaderFlagSentTime = 0x8000;
constexpr uint16_t kHeaderFlagCompressed = 0x4000;
constexpr uint16_t kHeaderSessionMask = 0x3000;
// 16 windows of 0x1000 numbers cover the whole 16-bit sequence space (16 * 4096 = 65536), so
// sequence / kReliableWindowSize is always a valid index.
constexpr uint32_t kReliableWindows = 16;
constexpr uint32_t kReliableWindowSize = 0x1000;
constexpr uint32_t kFreeReliableWindows = 8;
constexpr uint32_t kUnsequencedWindowSize = 1024;
// 32 windows of 1024 groups make 32768, half of the 16-bit group space. A group further ahead than
// that is taken for an old one.
constexpr uint32_t kFreeUnsequencedWindows = 32;
constexpr uint32_t kThrottleScale = 32;
constexpr uint32_t kThrottleCounter = 7;
constexpr uint32_t kPacketLossInterval = 10000;
constexpr uint32_t kPacketLossScale = 65536;
constexpr uint32_t kWindowSizeScale = 65536;
constexpr uint32_t kMinWindowSize = 4096;
constexpr uint32_t kMaxWindowSize = 65536;
constexpr uint32_t kTimeOverflow = 86400000;
constexpr uint32_t kSocketBuffer = 256 * 1024;
constexpr int kDatagramsPerPass = 256;

// Works on the wrapped difference, so it holds across the 32-bit overflow as long as both times
// lie within a day of each other. With a = 100 and b = 200, a - b wraps to 4294967196, which is
// over the limit, so a is earlier.
bool TimeLess(uint32_t a, uint32_t b) { return a - b >= kTimeOverflow; }
bool TimeGreaterEqual(uint32_t a, uint32_t b) { return !TimeLess(a, b); }
// The distance between two times, whichever comes first; it does not tell which one is later.
uint32_t TimeDifference(uint32_t a, uint32_t b) { return a - b >= kTimeOverflow ? b - a : a - b; }

// Wire numbers are big-endian and handled byte by byte, so neither the alignment of p nor the byte
// order of the machine matters.
void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
void Put32(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v); }
uint16_t Get16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
uint32_t Get32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

uint32_t ClampWindow(uint32_t size) { return std::clamp(size, kMinWindowSize, kMaxWindowSize); }

// --- packets ---------------------------------------------------------------

void ReleasePacket(RudpPacket* packet)
{
    // Commands share a packet by count: each queued fragment holds one reference, and the last one
    // released destroys the packet. Null and a count already at 0 are left alone.
    if (packet && packet->refCount > 0 && --packet->refCount == 0) rudp_packet_destroy(packet);
}

// --- peer state ------------------------------------------------------------

void OnConnect(RudpPeer* peer)
{
    // Counts the peer only when it comes from outside the two connected states, so going from
    // connected to disconnect-later does not count it twice. It reads the old state and must run
    // before that is overwritten.
    if (peer->state != kRudpConnected && peer->state != kRudpDisconnectLater) {
        if (peer->incomingBandwidth != 0) ++peer->host->bandwidthLimitedPeers;
        ++peer->host->connectedPeers;
    }
}

// The mirror of OnConnect. It also reads the old state, so a caller that sets peer->state itself,
// such as rudp_peer_disconnect, must call this first.
void OnDisconnect(RudpPeer* peer)
{
    if (peer->state == kRudpConnected || peer->state == kRudpDisconnectLater) {
        if (peer->incomingBandwidth != 0) --peer->host->bandwidthLimitedPeers;
        --peer->host->connectedPeers;
    }
}

void ChangeState(RudpPeer* peer, int32_t state)
{
    if (state == kRudpConnected || state == kRudpDisconnectLater)
        OnConnect(peer);
    else
        OnDisconnect(peer);
    // Assigned last because both helpers above compare the state being left.
    peer->state = state;
}

// For a change the application has yet to hear of: the peer waits in dispatchQueue until
// DispatchIncoming turns its state into an event. needsDispatch keeps a peer from standing in the
// queue twice.
void DispatchState(RudpPeer* peer, int32_t state)
{
    ChangeState(peer, state);
    if (!peer->needsDispatch) {
        peer->host->dispatchQueue.push_back(peer);
        peer->needsDispatch = true;
    }
}

void QueueDispatch(RudpPeer* peer)
{
    if (!peer->needsDispatch) {
        peer->host->dispatchQueue.push_back(peer);
        peer->needsDispatch = true;
    }
}

// Gives back the one reference each command took in QueueOutgoing. A packet cut into several
// fragments goes with the last of them, even when they are spread over several lists.
void FreeOutgoing(std::list<RudpOutgoingCommand*>& list)
{
    for (RudpOutgoingCommand* command : list) {
        ReleasePacket(command->packet);
        delete command;
    }
    list.clear();
}

// Unlike ReleasePacket this also destroys a packet whose count is already 0: what sits in an
// incoming list has not been handed to the application, so nobody else would free it.
void FreeIncoming(RudpPeer* peer, std::list<RudpIncomingCommand*>& list)
{
    for (RudpIncomingCommand* command : list) {
        if (command->packet) {
            if (command->packet->refCount > 0) --command->packet->refCount;
            if (command->packet->refCount == 0) rudp_packet_destroy(command->packet);
        }
        delete command;
    }
    list.clear();
    (void)peer;
}

// Drops everything waiting in either direction and takes the peer out of dispatchQueue, so that a
// later user of the slot is not dispatched for the old one. The channels go as well, after which
// ChannelUsable refuses any channel until a new connection assigns them.
void ResetQueues(RudpPeer* peer)
{
    if (peer->needsDispatch) {
        auto& queue = peer->host->dispatchQueue;
        queue.erase(std::remove(queue.begin(), queue.end(), peer), queue.end());
        peer->needsDispatch = false;
    }
    peer->acknowledgements.clear();
    FreeOutgoing(peer->sentReliableCommands);
    FreeOutgoing(peer->sentUnreliableCommands);
    FreeOutgoing(peer->outgoingReliableCommands);
    FreeOutgoing(peer->outgoingUnreliableCommands);
    FreeIncoming(peer, peer->dispatchedCommands);
    for (RudpChannel& channel : peer->channels) {
        FreeIncoming(peer, channel.incomingReliableCommands);
        FreeIncoming(peer, channel.incomingUnreliableCommands);
    }
    peer->channels.clear();
    // These were kept alive for an acknowledged event that will no longer be raised, so they are
    // destroyed here.
    for (RudpPacket* packet : peer->acknowledgedPackets) rudp_packet_destroy(packet);
    peer->acknowledgedPackets.clear();
    peer->totalWaitingData = 0;
}

// Rebuilds the slot in place, so pointers to the peer stay valid and fields return to their
// defaults. The queues must be emptied first: their lists hold raw pointers that the destructor
// would not free. What has to survive is read before the destructor runs.
void ResetPeerValues(RudpPeer* peer)
{
    RudpHost* host = peer->host;
    const uint16_t incomingId = peer->incomingPeerId;
    const uint8_t outSession = peer->outgoingSessionId;
    const uint8_t inSession = peer->incomingSessionId;
    peer->~RudpPeer();
    new (peer) RudpPeer();
    peer->host = host;
    peer->incomingPeerId = incomingId;
    // Session ids survive a reset so that the next connection picks others.
    peer->outgoingSessionId = outSession;
    peer->incomingSessionId = inSession;
    peer->mtu = host->mtu;
}

// --- outgoing commands -----------------------------------------------------

RudpOutgoingCommand* NewCommand(uint8_t command, uint8_t channel)
{
    auto* out = new RudpOutgoingCommand();
    out->bytes[0] = command;
    out->bytes[1] = channel;
    // The flag bits are masked off because the size table is indexed by the bare command number.
    out->size = kRudpCommandSizes[command & kRudpCommandMask];
    return out;
}

// Gives the command its sequence numbers and appends it to the queue its flags call for. Numbers
// are handed out when queueing, not when sending, so the order of the calls is the order of
// delivery and a resend keeps its number. fragmentOffset and fragmentLength must be set before, as
// QueueOutgoing does.
void SetupOutgoingCommand(RudpPeer* peer, RudpOutgoingCommand* out)
{
    const uint8_t command = out->Command();
    const uint8_t channelId = out->Channel();
    peer->outgoingDataTotal += out->size + out->fragmentLength;
    // 0xFF marks commands of the connection itself, such as connect, ping and disconnect. They
    // count on the peer, so they work before any channel exists and must not index the channels.
    if (channelId == 0xFF) {
        ++peer->outgoingReliableSequenceNumber;
        out->reliableSequenceNumber = peer->outgoingReliableSequenceNumber;
        out->unreliableSequenceNumber = 0;
    } else {
        RudpChannel& channel = peer->channels[channelId];
        if (command & kRudpFlagAcknowledge) {
            ++channel.outgoingReliableSequenceNumber;
            // Unreliable numbers count from the last reliable command. After reliable 5 come (5,1)
            // and (5,2); after reliable 6 the next one is (6,1). The receiver uses the pair to
            // place unreliable data behind the reliable data it followed.
            channel.outgoingUnreliableSequenceNumber = 0;
            out->reliableSequenceNumber = channel.outgoingReliableSequenceNumber;
            out->unreliableSequenceNumber = 0;
        } else if (command & kRudpFlagUnsequenced) {
            ++peer->outgoingUnsequencedGroup;
            out->reliableSequenceNumber = 0;
            out->unreliableSequenceNumber = 0;
        } else {
            // Only the first fragment moves the count, so that all fragments of one unreliable
            // packet share a number.
            if (out->fragmentOffset == 0) ++channel.outgoingUnreliableSequenceNumber;
            out->reliableSequenceNumber = channel.outgoingReliableSequenceNumber;
            out->unreliableSequenceNumber = channel.outgoingUnreliableSequenceNumber;
        }
    }
    out->sendAttempts = 0;
    out->sentTime = 0;
    out->roundTripTimeout = 0;
    out->roundTripTimeoutLimit = 0;
    Put16(out->bytes + 2, out->reliableSequenceNumber);
    // Only these two kinds have their second number written here. Fragments carry a start sequence
    // at the same place, which rudp_peer_send fills in.
    switch (command & kRudpCommandMask) {
    case kRudpSendUnreliable: Put16(out->bytes + 4, out->unreliableSequenceNumber); break;
    case kRudpSendUnsequenced: Put16(out->bytes + 4, peer->outgoingUnsequencedGroup); break;
    default: break;
    }
    if (command & kRudpFlagAcknowledge)
        peer->outgoingReliableCommands.push_back(out);
    else
        peer->outgoingUnreliableCommands.push_back(out);
}

// Fills the packet fields before the numbering, which reads them, and takes one reference for the
// command. A packet sent as three fragments thus ends up with three more references.
void QueueOutgoing(RudpPeer* peer, RudpOutgoingCommand* out, RudpPacket* packet, uint32_t offset, uint16_t length)
{
    out->packet = packet;
    out->fragmentOffset = offset;
    out->fragmentLength = length;
    if (packet) ++packet->refCount;
    SetupOutgoingCommand(peer, out);
}

// Removes the acknowledged command; answers its command number (0 when
// none was waiting).
uint8_t RemoveSentReliable(RudpPeer* peer, uint16_t sequence, uint8_t channelId)
{
    bool wasSent = true;
    auto& sent = peer->sentReliableCommands;
    auto it = std::find_if(sent.begin(), sent.end(), [&](RudpOutgoingCommand* c) {
        return c->reliableSequenceNumber == sequence && c->Channel() == channelId;
    });
    std::list<RudpOutgoingCommand*>* from = &sent;
    if (it == sent.end()) {
        // CheckTimeouts moves an overdue command back to the outgoing queue. An acknowledgement
        // that arrives after that still counts, so commands sent at least once are searched there
        // too.
        auto& outgoing = peer->outgoingReliableCommands;
        it = std::find_if(outgoing.begin(), outgoing.end(), [&](RudpOutgoingCommand* c) {
            return c->sendAttempts >= 1 && c->reliableSequenceNumber == sequence && c->Channel() == channelId;
        });
        if (it == outgoing.end()) return 0;
        from = &outgoing;
        wasSent = false;
    }
    RudpOutgoingCommand* command = *it;
    // Channel 0xFF fails this test, since a peer has at most 255 channels, and so has no window to
    // settle. For the others sequence 0x1234 belongs to window 1; when its last command is
    // acknowledged the window's bit is cleared and SendReliableCommands may use the window again.
    if (channelId < peer->channels.size()) {
        RudpChannel& channel = peer->channels[channelId];
        const uint32_t window = sequence / kReliableWindowSize;
        if (channel.reliableWindows[window] > 0) {
            --channel.reliableWindows[window];
            if (channel.reliableWindows[window] == 0) channel.usedReliableWindows &= uint16_t(~(1u << window));
        }
    }
    const uint8_t number = command->Command() & kRudpCommandMask;
    from->erase(it);
    if (RudpPacket* packet = command->packet) {
        // Only for a command found in the sent list: for one that timed out, CheckTimeouts has
        // already taken its bytes off.
        if (wasSent) peer->reliableDataInTransit -= command->fragmentLength;
        if (packet->refCount > 0 && --packet->refCount == 0) {
            if (packet->flags & kRudpPacketNotifyAcknowledged) {
                // The application asked to hear of this packet, so it is kept with one reference
                // until rudp_host_service hands it out in an acknowledged event. With fragments
                // this happens once, when the last one is acknowledged.
                packet->refCount = 1;
                peer->acknowledgedPackets.push_back(packet);
            } else {
                rudp_packet_destroy(packet);
            }
        }
    }
    delete command;
    // The front command may have been the one removed, so the next deadline is read from the new
    // front. When the list is empty the old value stays, which does no harm because SendOutgoing
    // looks at it only while something is in flight.
    if (!sent.empty()) {
        RudpOutgoingCommand* first = sent.front();
        peer->nextTimeout = first->sentTime + first->roundTripTimeout;
    }
    return number;
}

// --- incoming commands -----------------------------------------------------

bool InWindow(uint16_t sequence, uint16_t incoming)
{
    // Accepts a sequence number from the current window up to six windows further on. A number
    // behind the current one is read as wrapped and lands 16 windows higher. With incoming 0xF800
    // (window 15), sequence 0x0100 counts as window 16 and passes, below the limit of 22. With
    // incoming 0x2500, sequence 0x2400 becomes window 18 and fails against a limit of 9.
    uint32_t window = sequence / kReliableWindowSize;
    const uint32_t current = incoming / kReliableWindowSize;
    if (sequence < incoming) window += kReliableWindows;
    return window >= current && window < current + kFreeReliableWindows - 1;
}

void MoveToDispatched(RudpPeer* peer, std::list<RudpIncomingCommand*>& list,
                      std::list<RudpIncomingCommand*>::iterator first, std::list<RudpIncomingCommand*>::iterator last)
{
    if (first == last) return;
    // splice moves the list nodes without copying, so iterators to the commands that remain stay
    // valid. DispatchUnreliable relies on that while it walks the list.
    peer->dispatchedCommands.splice(peer->dispatchedCommands.end(), list, first, last);
    QueueDispatch(peer);
}

// Moves out each run of deliverable commands, from start up to current, when an undeliverable one
// interrupts it; dropped marks how far the leftovers are stale. With the channel at reliable 5 and
// (5,1) whole, (5,2) incomplete and (5,3) whole, it delivers (5,1) and (5,3) and releases (5,2),
// because newer data has overtaken it.
void DispatchUnreliable(RudpPeer* peer, RudpChannel& channel)
{
    auto& list = channel.incomingUnreliableCommands;
    auto start = list.begin();
    auto dropped = list.begin();
    auto current = list.begin();
    for (; current != list.end(); ++current) {
        RudpIncomingCommand* in = *current;
        // Unsequenced commands have no place in the order, so they join whatever run they stand
        // in.
        if ((in->command & kRudpCommandMask) == kRudpSendUnsequenced) continue;
        if (in->reliableSequenceNumber == channel.incomingReliableSequenceNumber) {
            if (in->fragmentsRemaining == 0) {
                channel.incomingUnreliableSequenceNumber = in->unreliableSequenceNumber;
                continue;
            }
            if (start != current) {
                MoveToDispatched(peer, list, start, current);
                dropped = current;
            } else if (dropped != current) {
                // Nothing newer has been delivered yet, so the incomplete packet just before this
                // one is kept as well and may still be finished.
                dropped = std::prev(current);
            }
        } else {
            // This command belongs behind a reliable one that has not arrived yet. It and what
            // follows stay queued until DispatchReliable reaches their number.
            if (InWindow(in->reliableSequenceNumber, channel.incomingReliableSequenceNumber)) break;
            dropped = std::next(current);
            if (start != current) MoveToDispatched(peer, list, start, current);
        }
        start = std::next(current);
    }
    if (start != current) {
        MoveToDispatched(peer, list, start, current);
        dropped = current;
    }
    // What lies before the dropped mark is stale: release it.
    for (auto it = list.begin(); it != dropped && it != list.end();) {
        RudpIncomingCommand* in = *it;
        if (in->packet) {
            // Packets leave the total when they are dropped as well as when they are delivered;
            // min keeps the unsigned total from wrapping below zero.
            peer->totalWaitingData -= std::min(peer->totalWaitingData, in->packet->dataLength);
            ReleasePacket(in->packet);
        }
        delete in;
        it = list.erase(it);
    }
}

// Delivers from the front for as long as the next number is there and complete. With incoming at
// 10 and the list holding 11, a three-fragment packet starting at 12, and 15, it takes all three:
// 11, then 12 + 2 = 14, then 15. The cast to 16 bits lets 65535 be followed by 0.
void DispatchReliable(RudpPeer* peer, RudpChannel& channel)
{
    auto& list = channel.incomingReliableCommands;
    auto current = list.begin();
    for (; current != list.end(); ++current) {
        RudpIncomingCommand* in = *current;
        if (in->fragmentsRemaining > 0 ||
            in->reliableSequenceNumber != uint16_t(channel.incomingReliableSequenceNumber + 1))
            break;
        channel.incomingReliableSequenceNumber = in->reliableSequenceNumber;
        if (in->fragmentCount > 0) channel.incomingReliableSequenceNumber += uint16_t(in->fragmentCount - 1);
    }
    if (current == list.begin()) return;
    // Unreliable numbers restart behind each reliable command, so the old mark would wrongly
    // reject (n,1) under the new number. Unreliable data that waited for this number may now be
    // due, hence the call below.
    channel.incomingUnreliableSequenceNumber = 0;
    MoveToDispatched(peer, list, list.begin(), current);
    if (!channel.incomingUnreliableCommands.empty()) DispatchUnreliable(peer, channel);
}

// Only its address matters. It lets callers tell a command that is skipped, after which the
// datagram goes on, from an error.
RudpIncomingCommand g_discarded;

// Queues a received command; null on an error that ends the datagram,
// &g_discarded when the command is a duplicate or out of window.
RudpIncomingCommand* QueueIncoming(RudpPeer* peer, uint8_t command, uint8_t channelId, uint16_t reliableSequence,
                                   uint16_t unreliableSequence, const uint8_t* data, size_t length, uint32_t flags,
                                   uint32_t fragmentCount)
{
    RudpChannel& channel = peer->channels[channelId];
    const uint8_t number = command & kRudpCommandMask;
    // A refused fragment answers null instead of the marker, because HandleSendFragment needs a
    // real command to write into; it turns null into -1, which ends the datagram.
    auto discard = [&]() -> RudpIncomingCommand* { return fragmentCount > 0 ? nullptr : &g_discarded; };
    if (peer->state == kRudpDisconnectLater) return discard();
    // Unsequenced commands carry no reliable number and have their own check in
    // HandleSendUnsequenced.
    if (number != kRudpSendUnsequenced && !InWindow(reliableSequence, channel.incomingReliableSequenceNumber))
        return discard();

    std::list<RudpIncomingCommand*>* list = nullptr;
    // Despite the name, std::list::insert puts the new command before this position.
    std::list<RudpIncomingCommand*>::iterator insertAfter;
    const uint16_t incoming = channel.incomingReliableSequenceNumber;
    switch (number) {
    case kRudpSendFragment:
    case kRudpSendReliable: {
        if (reliableSequence == incoming) return discard();
        list = &channel.incomingReliableCommands;
        auto it = list->end();
        // Searches from the back, where a new command mostly belongs. Numbers below incoming have
        // wrapped and sort behind the others. With incoming 65530 and the list holding 65532 and
        // 3, a new 65534 steps over 3, stops at 65532 and goes between them. An equal number is a
        // duplicate and is discarded.
        while (it != list->begin()) {
            auto prev = std::prev(it);
            RudpIncomingCommand* c = *prev;
            if (reliableSequence >= incoming) {
                if (c->reliableSequenceNumber < incoming) {
                    it = prev;
                    continue;
                }
            } else if (c->reliableSequenceNumber >= incoming) {
                break;
            }
            if (c->reliableSequenceNumber <= reliableSequence) {
                if (c->reliableSequenceNumber < reliableSequence) break;
                return discard();
            }
            it = prev;
        }
        insertAfter = it;
        break;
    }
    case kRudpSendUnreliable:
    case kRudpSendUnreliableFragment: {
        // The channel has already delivered this number or a later one under the same reliable
        // number, so the command came too late.
        if (reliableSequence == incoming && unreliableSequence <= channel.incomingUnreliableSequenceNumber)
            return discard();
        list = &channel.incomingUnreliableCommands;
        auto it = list->end();
        while (it != list->begin()) {
            auto prev = std::prev(it);
            RudpIncomingCommand* c = *prev;
            // Unsequenced entries share this list but have no number to compare, so the search
            // passes over them.
            if ((c->command & kRudpCommandMask) == kRudpSendUnsequenced) {
                it = prev;
                continue;
            }
            if (reliableSequence >= incoming) {
                if (c->reliableSequenceNumber < incoming) {
                    it = prev;
                    continue;
                }
            } else if (c->reliableSequenceNumber >= incoming) {
                break;
            }
            if (c->reliableSequenceNumber < reliableSequence) break;
            if (c->reliableSequenceNumber > reliableSequence) {
                it = prev;
                continue;
            }
            if (c->unreliableSequenceNumber <= unreliableSequence) {
                if (c->unreliableSequenceNumber < unreliableSequence) break;
                return discard();
            }
            it = prev;
        }
        insertAfter = it;
        break;
    }
    case kRudpSendUnsequenced:
        list = &channel.incomingUnreliableCommands;
        insertAfter = list->end();
        break;
    default: return discard();
    }

    // Caps the data the application has not fetched yet. The test comes before the new packet is
    // added, so the total may pass the limit by one packet. Null means the command is not
    // acknowledged, so a reliable sender tries again later.
    if (peer->totalWaitingData >= peer->host->maximumWaitingData) return nullptr;
    // For a fragment data is null and length is that of the whole packet: the buffer starts as
    // zeros and HandleSendFragment copies the pieces in.
    RudpPacket* packet = rudp_packet_create(data, length, flags);
    if (!packet) return nullptr;
    auto* in = new RudpIncomingCommand();
    in->reliableSequenceNumber = reliableSequence;
    in->unreliableSequenceNumber = unreliableSequence;
    in->command = command;
    in->channelId = channelId;
    in->fragmentCount = fragmentCount;
    in->fragmentsRemaining = fragmentCount;
    in->packet = packet;
    // One bit per fragment, rounded up to whole words: 33 fragments need (33 + 31) / 32 = 2.
    if (fragmentCount > 0) in->fragments.assign((fragmentCount + 31) / 32, 0);
    ++packet->refCount;
    peer->totalWaitingData += length;
    list->insert(insertAfter, in);
    // An incomplete fragment makes nothing dispatchable; its packet is
    // dispatched when its last fragment comes. Dispatching here could also
    // release it as stale while the caller still fills it.
    if (fragmentCount > 0) return in;
    if (number == kRudpSendFragment || number == kRudpSendReliable)
        DispatchReliable(peer, channel);
    else
        DispatchUnreliable(peer, channel);
    return in;
}

// --- command handlers ------------------------------------------------------

struct Receive {
    RudpHost* host;
    RudpEvent* event;
    // End of the opened datagram. Handlers that take data behind a command measure against it
    // through TakeData.
    const uint8_t* end;
};

bool ChannelUsable(RudpPeer* peer, uint8_t channelId)
{
    return channelId < peer->channels.size() && (peer->state == kRudpConnected || peer->state == kRudpDisconnectLater);
}

// Whole steps of 65536 each give 4096 of window: 131072 gives 8192, while 100000 gives 4096. Below
// 65536 the division gives 0 and the clamp raises it to 4096.
uint32_t WindowFromBandwidth(uint32_t bandwidth) { return ClampWindow((bandwidth / kWindowSizeScale) * kMinWindowSize); }

// Takes the first free slot for a newcomer and queues the verify command. The peer is not
// connected yet: that follows in HandleAcknowledge once the verify command is acknowledged. Null
// means refused, and nothing is sent back.
RudpPeer* HandleConnect(Receive& r, const uint8_t* command)
{
    RudpHost* host = r.host;
    const uint32_t channelCount = Get32(command + 16);
    if (channelCount < 1 || channelCount > 255) return nullptr;
    uint32_t connectId;
    // Copied without byte swapping. Both sides only compare the id or echo it, so its byte order
    // does not matter.
    std::memcpy(&connectId, command + 40, 4);
    RudpPeer* peer = nullptr;
    uint32_t duplicates = 0;
    for (RudpPeer& current : host->peers) {
        if (current.state == kRudpDisconnected) {
            if (!peer) peer = &current;
        } else if (current.state != kRudpConnecting &&
                   std::memcmp(current.address.host, host->receivedAddress.host, 16) == 0) {
            // The same connect arriving again, for instance a resend, must not take a second slot.
            // The peer already set up for it will resend its own verify command if need be.
            if (current.address.port == host->receivedAddress.port && current.connectId == connectId) return nullptr;
            ++duplicates;
        }
    }
    // duplicates counts slots in use by the same address on whatever port, which limits how many
    // one machine can hold. Peers still connecting outwards are not counted.
    if (!peer || duplicates >= host->duplicatePeers) return nullptr;
    // The hook decides before the slot is filled in below, so after a refusal the slot still
    // counts as free.
    if (host->crypto.acceptConnect &&
        !host->crypto.acceptConnect(host->crypto.context, host->receivedAddress, peer, command + 44))
        return nullptr;

    const uint32_t channels = std::min<uint32_t>(channelCount, host->channelLimit);
    peer->channels.assign(channels, RudpChannel());
    peer->state = kRudpAcknowledgingConnect;
    peer->connectId = connectId;
    peer->address = host->receivedAddress;
    peer->outgoingPeerId = Get16(command + 4);
    peer->incomingBandwidth = Get32(command + 20);
    peer->outgoingBandwidth = Get32(command + 24);
    peer->packetThrottleInterval = Get32(command + 28);
    peer->packetThrottleAcceleration = Get32(command + 32);
    peer->packetThrottleDeceleration = Get32(command + 36);
    std::memcpy(peer->eventData, command + 44, kRudpDataBlock);

    // Picks a 2-bit session id that differs from both the one in the command and the one this slot
    // used last, so that leftover datagrams of an earlier connection fail the session test in
    // HandleDatagram. With command[6] = 1 and a last id of 2, the first step gives 2, which is
    // taken, so the result is 3. The local names follow the connecting side's view: its incoming
    // session is the outgoing one here.
    uint8_t incomingSession = command[6] == 0xFF ? peer->outgoingSessionId : command[6];
    incomingSession = (incomingSession + 1) & 3;
    if (incomingSession == peer->outgoingSessionId) incomingSession = (incomingSession + 1) & 3;
    peer->outgoingSessionId = incomingSession;
    uint8_t outgoingSession = command[7] == 0xFF ? peer->incomingSessionId : command[7];
    outgoingSession = (outgoingSession + 1) & 3;
    if (outgoingSession == peer->incomingSessionId) outgoingSession = (outgoingSession + 1) & 3;
    peer->incomingSessionId = outgoingSession;

    // Never more than this host receives in one datagram.
    peer->mtu = std::min(std::clamp(Get32(command + 8), kRudpMinMtu, kRudpMaxMtu), host->mtu);
    // A bandwidth of 0 means unlimited. If both are 0 the window is the largest; if one is, max
    // picks the other; otherwise the smaller one rules.
    if (host->outgoingBandwidth == 0 && peer->incomingBandwidth == 0)
        peer->windowSize = kMaxWindowSize;
    else if (host->outgoingBandwidth == 0 || peer->incomingBandwidth == 0)
        peer->windowSize = WindowFromBandwidth(std::max(host->outgoingBandwidth, peer->incomingBandwidth));
    else
        peer->windowSize = WindowFromBandwidth(std::min(host->outgoingBandwidth, peer->incomingBandwidth));
    // This is the window for the opposite direction, what the connecting side may send here. It
    // goes back in the verify command and is not kept in the peer.
    uint32_t windowSize = host->incomingBandwidth == 0 ? kMaxWindowSize : (host->incomingBandwidth / kWindowSizeScale) * kMinWindowSize;
    windowSize = ClampWindow(std::min(windowSize, Get32(command + 12)));

    RudpOutgoingCommand* verify = NewCommand(kRudpVerifyConnect | kRudpFlagAcknowledge, 0xFF);
    uint8_t* v = verify->bytes;
    Put16(v + 4, peer->incomingPeerId);
    v[6] = incomingSession;
    v[7] = outgoingSession;
    Put32(v + 8, peer->mtu);
    Put32(v + 12, windowSize);
    Put32(v + 16, channels);
    Put32(v + 20, host->incomingBandwidth);
    Put32(v + 24, host->outgoingBandwidth);
    // The throttle values and the connect id are echoed so that HandleVerifyConnect can tell that
    // the answer belongs to its own request.
    Put32(v + 28, peer->packetThrottleInterval);
    Put32(v + 32, peer->packetThrottleAcceleration);
    Put32(v + 36, peer->packetThrottleDeceleration);
    std::memcpy(v + 40, &peer->connectId, 4);
    QueueOutgoing(peer, verify, nullptr, 0, 0);
    return peer;
}

// With an event to fill the peer becomes connected at once. Without one the news waits in
// dispatchQueue: as succeeded on the side that started the connection, as pending on the other,
// until DispatchIncoming reports it.
void NotifyConnect(Receive& r, RudpPeer* peer)
{
    r.host->recalculateBandwidthLimits = true;
    if (r.event) {
        ChangeState(peer, kRudpConnected);
        r.event->type = kRudpEventConnect;
        r.event->peer = peer;
        r.event->data = peer->eventData;
    } else {
        DispatchState(peer, peer->state == kRudpConnecting ? kRudpConnectionSucceeded : kRudpConnectionPending);
    }
}

// Ends a connection after a timeout or an acknowledged disconnect. The comparisons depend on the
// numeric order of the state constants. An incoming connection that was never reported goes
// without an event. With an event the slot is reset at once, so event->peer then tells only which
// slot it was; without one the peer stays a zombie until it is dispatched.
void NotifyDisconnect(RudpHost* host, RudpPeer* peer, RudpEvent* event, int32_t type)
{
    if (peer->state >= kRudpConnectionPending) host->recalculateBandwidthLimits = true;
    if (peer->state != kRudpConnecting && peer->state < kRudpConnectionSucceeded) {
        rudp_peer_reset(peer);
    } else if (event) {
        event->type = type;
        event->peer = peer;
        event->data = peer->eventData;
        std::memset(peer->eventData, 0, kRudpDataBlock);
        rudp_peer_reset(peer);
    } else {
        std::memset(peer->eventData, 0, kRudpDataBlock);
        DispatchState(peer, kRudpZombie);
    }
}

int HandleVerifyConnect(Receive& r, RudpPeer* peer, const uint8_t* command)
{
    // A verify command that comes again after the connection stands still answers 0, so
    // HandleDatagram acknowledges it once more. That is needed when the first acknowledgement was
    // lost.
    if (peer->state != kRudpConnecting) return 0;
    const uint32_t channelCount = Get32(command + 16);
    uint32_t connectId;
    std::memcpy(&connectId, command + 40, 4);
    // The values sent in the connect command must come back unchanged. Otherwise the answer is not
    // for this request, and the attempt ends as a zombie, which is reported as a disconnect.
    if (channelCount < 1 || channelCount > 255 || Get32(command + 28) != peer->packetThrottleInterval ||
        Get32(command + 32) != peer->packetThrottleAcceleration ||
        Get32(command + 36) != peer->packetThrottleDeceleration || connectId != peer->connectId) {
        std::memset(peer->eventData, 0, kRudpDataBlock);
        DispatchState(peer, kRudpZombie);
        return -1;
    }
    // The verify command stands in for the acknowledgement of the connect command, which was the
    // first command on 0xFF and so has number 1. Without this the connect would be resent until
    // the peer timed out.
    RemoveSentReliable(peer, 1, 0xFF);
    // Channel count, MTU and window may only shrink from what was asked for, so both sides stay
    // within the smaller limit.
    if (channelCount < peer->channels.size()) peer->channels.resize(channelCount);
    peer->outgoingPeerId = Get16(command + 4);
    peer->incomingSessionId = command[6];
    peer->outgoingSessionId = command[7];
    const uint32_t mtu = std::clamp(Get32(command + 8), kRudpMinMtu, kRudpMaxMtu);
    if (mtu < peer->mtu) peer->mtu = mtu;
    const uint32_t windowSize = ClampWindow(Get32(command + 12));
    if (windowSize < peer->windowSize) peer->windowSize = windowSize;
    peer->incomingBandwidth = Get32(command + 20);
    peer->outgoingBandwidth = Get32(command + 24);
    NotifyConnect(r, peer);
    return 0;
}

int HandleDisconnect(Receive& r, RudpPeer* peer, const uint8_t* command)
{
    if (peer->state == kRudpDisconnected || peer->state == kRudpZombie || peer->state == kRudpAcknowledgingDisconnect)
        return 0;
    // After this nothing waits for the peer. A dispatch already queued is withdrawn too, which
    // lets DispatchState queue the peer again under its new state.
    ResetQueues(peer);
    if (peer->state == kRudpConnectionSucceeded || peer->state == kRudpDisconnecting || peer->state == kRudpConnecting) {
        DispatchState(peer, kRudpZombie);
    } else if (peer->state != kRudpConnected && peer->state != kRudpDisconnectLater) {
        if (peer->state == kRudpConnectionPending) r.host->recalculateBandwidthLimits = true;
        // The application has not heard of this connection yet, so it is dropped without an event.
        rudp_peer_reset(peer);
    } else if (command[0] & kRudpFlagAcknowledge) {
        // The other side waits for an acknowledgement. The peer stays in this state until
        // SendAcknowledgements has packed it and then turns into a zombie.
        ChangeState(peer, kRudpAcknowledgingDisconnect);
    } else {
        DispatchState(peer, kRudpZombie);
    }
    // A slot that was reset above is free again, and its data must stay clear for the next
    // connection.
    if (peer->state != kRudpDisconnected) std::memcpy(peer->eventData, command + 4, kRudpDataBlock);
    return 0;
}

// Moves the share of traffic let through, out of kThrottleScale, by comparing a new round trip
// with the last interval. With a last time of 100 and a variance of 10, a round trip of 90 raises
// the throttle, 100 to 120 leaves it alone and 121 lowers it, at the least to 0. If the variance
// is as large as the time itself, the comparison says nothing and the throttle goes to its limit.
void UpdateThrottle(RudpPeer* peer, uint32_t rtt)
{
    if (peer->lastRoundTripTime <= peer->lastRoundTripTimeVariance) {
        peer->packetThrottle = peer->packetThrottleLimit;
    } else if (rtt < peer->lastRoundTripTime) {
        peer->packetThrottle = std::min(peer->packetThrottle + peer->packetThrottleAcceleration, peer->packetThrottleLimit);
    } else if (rtt > peer->lastRoundTripTime + 2 * peer->lastRoundTripTimeVariance) {
        peer->packetThrottle = peer->packetThrottle > peer->packetThrottleDeceleration
                                   ? peer->packetThrottle - peer->packetThrottleDeceleration
                                   : 0;
    }
}

int HandleAcknowledge(Receive& r, RudpPeer* peer, const uint8_t* command)
{
    RudpHost* host = r.host;
    if (peer->state == kRudpDisconnected || peer->state == kRudpZombie) return 0;
    // Only the low 16 bits of the send time come back, and the high half is taken from the present
    // time. With serviceTime 0x00020010 and 0xFFF0 returned, the first guess 0x0002FFF0 lies in
    // the future, so 0x10000 is taken off. That leaves 0x0001FFF0, a round trip of 32 ms.
    uint32_t sentTime = Get16(command + 6);
    sentTime |= host->serviceTime & 0xFFFF0000u;
    if ((sentTime & 0x8000) > (host->serviceTime & 0x8000)) sentTime -= 0x10000;
    if (TimeLess(host->serviceTime, sentTime)) return 0;
    const uint32_t rtt = std::max<uint32_t>(TimeDifference(host->serviceTime, sentTime), 1);
    if (peer->lastReceiveTime > 0) {
        UpdateThrottle(peer, rtt);
        // Smoothed estimates: the time moves by an eighth of the difference, while the variance
        // loses a quarter and gains a quarter of the remaining distance. With time 100, variance
        // 20 and a round trip of 180, the time becomes 110 and the variance 15 + 70 / 4 = 32.
        peer->roundTripTimeVariance -= peer->roundTripTimeVariance / 4;
        if (rtt >= peer->roundTripTime) {
            const uint32_t diff = rtt - peer->roundTripTime;
            peer->roundTripTime += diff / 8;
        } else {
            const uint32_t diff = peer->roundTripTime - rtt;
            peer->roundTripTime -= diff / 8;
        }
        const uint32_t spread = rtt >= peer->roundTripTime ? rtt - peer->roundTripTime : peer->roundTripTime - rtt;
        peer->roundTripTimeVariance += spread / 4;
    } else {
        // There is nothing to smooth against yet, so the first round trip is taken as it is, with
        // half of it as variance.
        peer->roundTripTime = rtt;
        peer->roundTripTimeVariance = (rtt + 1) / 2;
    }
    peer->lowestRoundTripTime = std::min(peer->lowestRoundTripTime, peer->roundTripTime);
    peer->highestRoundTripTimeVariance = std::max(peer->highestRoundTripTimeVariance, peer->roundTripTimeVariance);
    // Once per interval the best time and the worst variance seen become the yardstick for
    // UpdateThrottle, and collecting starts again from the current estimates. An epoch of 0 means
    // that no interval has begun.
    if (peer->packetThrottleEpoch == 0 ||
        TimeDifference(host->serviceTime, peer->packetThrottleEpoch) >= peer->packetThrottleInterval) {
        peer->lastRoundTripTime = peer->lowestRoundTripTime;
        peer->lastRoundTripTimeVariance = std::max<uint32_t>(peer->highestRoundTripTimeVariance, 1);
        peer->lowestRoundTripTime = peer->roundTripTime;
        peer->highestRoundTripTimeVariance = peer->roundTripTimeVariance;
        peer->packetThrottleEpoch = host->serviceTime;
    }
    // Kept at 1 or more because 0 stands for "nothing received yet" in the test above. The peer
    // has shown that it is alive, so the count towards a timeout starts over.
    peer->lastReceiveTime = std::max<uint32_t>(host->serviceTime, 1);
    peer->earliestTimeout = 0;
    const uint8_t number = RemoveSentReliable(peer, Get16(command + 4), command[1]);
    switch (peer->state) {
    case kRudpAcknowledgingConnect:
        // While the handshake is open only the acknowledgement of the verify command may complete
        // it. Another one ends the datagram.
        if (number != kRudpVerifyConnect) return -1;
        NotifyConnect(r, peer);
        break;
    case kRudpDisconnecting:
        if (number != kRudpDisconnect) return -1;
        NotifyDisconnect(host, peer, r.event, kRudpEventDisconnect);
        break;
    case kRudpDisconnectLater:
        // That may have been the last thing the peer was waiting for, so the delayed disconnect
        // goes out now with the data stored for it.
        if (peer->outgoingReliableCommands.empty() && peer->outgoingUnreliableCommands.empty() &&
            peer->sentReliableCommands.empty())
            rudp_peer_disconnect(peer, peer->eventData);
        break;
    default: break;
    }
    return 0;
}

// Data of a send command must lie within the datagram.
const uint8_t* TakeData(Receive& r, const uint8_t*& cursor, size_t length)
{
    // Compares with the bytes left instead of adding to the cursor, so a large length cannot form
    // a pointer past the end. On success the cursor moves to the next command.
    if (length > r.host->maximumPacketSize || length > size_t(r.end - cursor)) return nullptr;
    const uint8_t* data = cursor;
    cursor += length;
    return data;
}

int HandleSendReliable(Receive& r, RudpPeer* peer, const uint8_t* command, const uint8_t*& cursor)
{
    if (!ChannelUsable(peer, command[1])) return -1;
    const uint8_t* data = TakeData(r, cursor, Get16(command + 4));
    if (!data) return -1;
    // A duplicate comes back as the marker, not as null, and so answers 0. HandleDatagram then
    // acknowledges it again, which the sender needs if the first acknowledgement was lost.
    return QueueIncoming(peer, command[0], command[1], Get16(command + 2), 0, data, Get16(command + 4),
                         kRudpPacketReliable, 0)
               ? 0
               : -1;
}

int HandleSendUnreliable(Receive& r, RudpPeer* peer, const uint8_t* command, const uint8_t*& cursor)
{
    if (!ChannelUsable(peer, command[1])) return -1;
    const uint16_t length = Get16(command + 6);
    const uint8_t* data = TakeData(r, cursor, length);
    if (!data) return -1;
    return QueueIncoming(peer, command[0], command[1], Get16(command + 2), Get16(command + 4), data, length, 0, 0)
               ? 0
               : -1;
}

int HandleSendUnsequenced(Receive& r, RudpPeer* peer, const uint8_t* command, const uint8_t*& cursor)
{
    if (!ChannelUsable(peer, command[1])) return -1;
    const uint16_t length = Get16(command + 6);
    const uint8_t* data = TakeData(r, cursor, length);
    if (!data) return -1;
    // Unsequenced packets may arrive in whatever order, but each only once.
    // incomingUnsequencedGroup is the start of a block of 1024 groups and the bitmap records which
    // of them came: group 1030 is bit 6 of the block at 1024.
    uint32_t group = Get16(command + 4);
    const uint32_t index = group % kUnsequencedWindowSize;
    // A group below the block start is read as wrapped. With the block at 64512, group 5 counts as
    // 65541, lies within the limit of 97280 and opens block 0. With the block at 2048, group 1000
    // counts as 66536, is over 34816 and is dropped as old.
    if (group < peer->incomingUnsequencedGroup) group += 0x10000;
    if (group >= uint32_t(peer->incomingUnsequencedGroup) + kFreeUnsequencedWindows * kUnsequencedWindowSize) return 0;
    group &= 0xFFFF;
    if (group - index != peer->incomingUnsequencedGroup) {
        peer->incomingUnsequencedGroup = uint16_t(group - index);
        std::memset(peer->unsequencedWindow, 0, sizeof(peer->unsequencedWindow));
    } else if (peer->unsequencedWindow[index / 32] & (1u << (index % 32))) {
        return 0;
    }
    if (!QueueIncoming(peer, command[0], command[1], 0, 0, data, length, kRudpPacketUnsequenced, 0)) return -1;
    // Set only once the packet is queued: after a failure above the group must still count as not
    // received.
    peer->unsequencedWindow[index / 32] |= 1u << (index % 32);
    return 0;
}

// Whichever fragment arrives first creates the packet at its full length; the others find it by
// startSequence and copy their piece in. For reliable packets that is the reliable number of the
// first fragment, for unreliable ones the unreliable number that all fragments share.
int HandleSendFragment(Receive& r, RudpPeer* peer, const uint8_t* command, const uint8_t*& cursor, bool reliable)
{
    if (!ChannelUsable(peer, command[1])) return -1;
    uint32_t fragmentLength = Get16(command + 6);
    const uint8_t* data = TakeData(r, cursor, fragmentLength);
    if (!data) return -1;
    RudpChannel& channel = peer->channels[command[1]];
    const uint16_t startSequence = Get16(command + 4);
    const uint16_t reliableSequence = reliable ? startSequence : Get16(command + 2);
    // A packet already delivered or too far ahead is skipped without an error, so the rest of the
    // datagram is still read.
    if (!InWindow(reliableSequence, channel.incomingReliableSequenceNumber)) return 0;
    if (!reliable && reliableSequence == channel.incomingReliableSequenceNumber &&
        startSequence <= channel.incomingUnreliableSequenceNumber)
        return 0;
    const uint32_t fragmentCount = Get32(command + 8);
    const uint32_t fragmentNumber = Get32(command + 12);
    const uint32_t totalLength = Get32(command + 16);
    const uint32_t fragmentOffset = Get32(command + 20);
    // The order matters: fragmentOffset is known to be below totalLength before the subtraction,
    // so that cannot wrap. A total below the fragment count would mean fragments without a byte,
    // which the sender does not produce.
    if (fragmentCount == 0 || fragmentCount > kRudpMaxFragments || fragmentNumber >= fragmentCount ||
        totalLength > r.host->maximumPacketSize || totalLength < fragmentCount || fragmentOffset >= totalLength ||
        fragmentLength > totalLength - fragmentOffset)
        return -1;

    const uint8_t kind = reliable ? kRudpSendFragment : kRudpSendUnreliableFragment;
    RudpIncomingCommand* start = nullptr;
    auto& list = reliable ? channel.incomingReliableCommands : channel.incomingUnreliableCommands;
    const uint16_t incoming = channel.incomingReliableSequenceNumber;
    // Searches from the back with the same rules for wrapped numbers as QueueIncoming, since the
    // list was ordered by them.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        RudpIncomingCommand* c = *it;
        if (!reliable && (c->command & kRudpCommandMask) == kRudpSendUnsequenced) continue;
        if (reliableSequence >= incoming) {
            if (c->reliableSequenceNumber < incoming) continue;
        } else if (c->reliableSequenceNumber >= incoming) {
            break;
        }
        if (!reliable) {
            if (c->reliableSequenceNumber < reliableSequence) break;
            if (c->reliableSequenceNumber > reliableSequence) continue;
            if (c->unreliableSequenceNumber > startSequence) continue;
            if (c->unreliableSequenceNumber < startSequence) break;
        } else {
            if (c->reliableSequenceNumber > startSequence) continue;
            if (c->reliableSequenceNumber < startSequence) break;
        }
        // Another command under the same number with a different kind, length or fragment count
        // contradicts this one. Writing into it could miss its buffer, so the datagram ends here.
        if ((c->command & kRudpCommandMask) != kind || !c->packet || totalLength != c->packet->dataLength ||
            fragmentCount != c->fragmentCount)
            return -1;
        start = c;
        break;
    }
    if (!start) {
        start = QueueIncoming(peer, command[0], command[1], reliableSequence, reliable ? 0 : startSequence, nullptr,
                              totalLength, reliable ? kRudpPacketReliable : kRudpPacketUnreliableFragment,
                              fragmentCount);
        if (!start) return -1;
    }
    if (start == &g_discarded) return 0;
    // A fragment received twice must not lower the count again, or the packet would be dispatched
    // with a hole in it. Fragment 40, for example, is bit 8 of word 1.
    if ((start->fragments[fragmentNumber / 32] & (1u << (fragmentNumber % 32))) == 0) {
        --start->fragmentsRemaining;
        start->fragments[fragmentNumber / 32] |= 1u << (fragmentNumber % 32);
        if (fragmentOffset + fragmentLength > start->packet->dataLength)
            fragmentLength = uint32_t(start->packet->dataLength - fragmentOffset);
        std::memcpy(start->packet->data + fragmentOffset, data, fragmentLength);
        // QueueIncoming leaves fragmented packets undispatched, so the last piece has to do it
        // here.
        if (start->fragmentsRemaining == 0) {
            if (reliable)
                DispatchReliable(peer, channel);
            else
                DispatchUnreliable(peer, channel);
        }
    }
    return 0;
}

// A ping changes nothing here; its use lies in the acknowledgement that HandleDatagram sends for
// it. The bandwidth and throttle handlers use the same test to refuse peers that are not
// connected.
int HandlePingLike(RudpPeer* peer)
{
    return peer->state == kRudpConnected || peer->state == kRudpDisconnectLater ? 0 : -1;
}

int HandleBandwidthLimit(Receive& r, RudpPeer* peer, const uint8_t* command)
{
    if (HandlePingLike(peer) != 0) return -1;
    // Taken off under the old value and added under the new one, so the host's count stays right
    // whether the limit appears, disappears or only changes.
    if (peer->incomingBandwidth != 0) --r.host->bandwidthLimitedPeers;
    peer->incomingBandwidth = Get32(command + 4);
    peer->outgoingBandwidth = Get32(command + 8);
    if (peer->incomingBandwidth != 0) ++r.host->bandwidthLimitedPeers;
    if (peer->incomingBandwidth == 0 && r.host->outgoingBandwidth == 0)
        peer->windowSize = kMaxWindowSize;
    else if (peer->incomingBandwidth == 0 || r.host->outgoingBandwidth == 0)
        peer->windowSize = WindowFromBandwidth(std::max(peer->incomingBandwidth, r.host->outgoingBandwidth));
    else
        peer->windowSize = WindowFromBandwidth(std::min(peer->incomingBandwidth, r.host->outgoingBandwidth));
    return 0;
}

int HandleThrottleConfigure(RudpPeer* peer, const uint8_t* command)
{
    if (HandlePingLike(peer) != 0) return -1;
    peer->packetThrottleInterval = Get32(command + 4);
    peer->packetThrottleAcceleration = Get32(command + 8);
    peer->packetThrottleDeceleration = Get32(command + 12);
    return 0;
}

void QueueAcknowledgement(RudpPeer* peer, const uint8_t* command, uint16_t sentTime)
{
    const uint8_t channelId = command[1];
    const uint16_t sequence = Get16(command + 2);
    // Numbers in the two windows just past the accepted range get no acknowledgement, so the
    // sender keeps them and tries again. With the current window at 2 these are windows 9 and 10.
    // An old number counts as window 18 or so and is acknowledged, because a repeat means that the
    // earlier acknowledgement was lost.
    if (channelId < peer->channels.size()) {
        const RudpChannel& channel = peer->channels[channelId];
        uint32_t window = sequence / kReliableWindowSize;
        const uint32_t current = channel.incomingReliableSequenceNumber / kReliableWindowSize;
        if (sequence < channel.incomingReliableSequenceNumber) window += kReliableWindows;
        if (window >= current + kFreeReliableWindows - 1 && window <= current + kFreeReliableWindows) return;
    }
    peer->outgoingDataTotal += 8;
    peer->acknowledgements.push_back({sentTime, command[0], channelId, sequence});
}

// Parses one (opened) datagram; 1 when it produced the event.
int HandleDatagram(RudpHost* host, RudpEvent* event, const uint8_t* data, size_t length)
{
    // Reads the header, finds the peer and then runs one command after another until the data ends
    // or a command is refused. What was handled before a refused command stays in effect.
    if (length < 2) return 0;
    const uint16_t rawPeerId = Get16(data);
    const uint8_t sessionId = uint8_t((rawPeerId & kHeaderSessionMask) >> 12);
    const uint16_t flags = rawPeerId & (kHeaderFlagSentTime | kHeaderFlagCompressed);
    const uint16_t peerId = rawPeerId & 0x0FFF;
    const size_t headerSize = (flags & kHeaderFlagSentTime) ? 4 : 2;
    if (length < headerSize) return 0;
    RudpPeer* peer = nullptr;
    if (peerId != kRudpPeerIdNone) {
        if (peerId >= host->peers.size()) return 0;
        peer = &host->peers[peerId];
        // The sender must match the slot's address and, once the other side's id is known, the
        // session bits. While connecting outwards that id is not known yet, so the session is not
        // compared.
        if (peer->state == kRudpDisconnected || peer->state == kRudpZombie ||
            !rudp_address_equal(peer->address, host->receivedAddress) ||
            (peer->outgoingPeerId < kRudpPeerIdNone && sessionId != peer->incomingSessionId))
            return 0;
    }
    // No compressor is installed: a compressed datagram cannot be read.
    if (flags & kHeaderFlagCompressed) return 0;
    if (peer) {
        peer->address = host->receivedAddress;
        peer->incomingDataTotal += uint32_t(length);
        peer->totalDataReceived += length;
    }

    Receive r{host, event, data + length};
    const uint8_t* cursor = data + headerSize;
    while (cursor < r.end) {
        if (r.end - cursor < 4) break;
        const uint8_t* command = cursor;
        const uint8_t number = command[0] & kRudpCommandMask;
        if (number >= kRudpCommandCount) break;
        const uint32_t size = kRudpCommandSizes[number];
        // The fixed part must lie wholly in the datagram, so the handlers can read its fields
        // without checks. They get the cursor by reference only if data follows.
        if (size == 0 || size_t(r.end - cursor) < size) break;
        cursor += size;
        // A datagram without a peer may hold exactly one connect command and nothing behind it.
        // The other handlers can therefore count on a peer that is not null.
        if (!peer && (number != kRudpConnect || cursor < r.end)) break;
        int result = 0;
        switch (number) {
        case kRudpAcknowledge: result = HandleAcknowledge(r, peer, command); break;
        case kRudpConnect:
            if (peer) {
                result = -1;
                break;
            }
            peer = HandleConnect(r, command);
            if (!peer) result = -1;
            break;
        case kRudpVerifyConnect: result = HandleVerifyConnect(r, peer, command); break;
        case kRudpDisconnect: result = HandleDisconnect(r, peer, command); break;
        case kRudpPing: result = HandlePingLike(peer); break;
        case kRudpSendReliable: result = HandleSendReliable(r, peer, command, cursor); break;
        case kRudpSendUnreliable: result = HandleSendUnreliable(r, peer, command, cursor); break;
        case kRudpSendUnsequenced: result = HandleSendUnsequenced(r, peer, command, cursor); break;
        case kRudpSendFragment: result = HandleSendFragment(r, peer, command, cursor, true); break;
        case kRudpSendUnreliableFragment: result = HandleSendFragment(r, peer, command, cursor, false); break;
        case kRudpBandwidthLimit: result = HandleBandwidthLimit(r, peer, command); break;
        case kRudpThrottleConfigure: result = HandleThrottleConfigure(peer, command); break;
        default: result = -1; break;
        }
        // Leaves before the acknowledgement below, so a refused reliable command is sent again by
        // the other side.
        if (result < 0) break;
        if (peer && (command[0] & kRudpFlagAcknowledge)) {
            // An acknowledgement returns the sender's time from the header, so without that time
            // none can be made.
            if (!(flags & kHeaderFlagSentTime)) break;
            const uint16_t sentTime = Get16(data + 2);
            // The handler may have changed the state or reset the peer, so it is read afresh here.
            // While a disconnect is being acknowledged, the disconnect itself is the one command
            // still answered.
            switch (peer->state) {
            case kRudpDisconnecting:
            case kRudpAcknowledgingConnect:
            case kRudpDisconnected:
            case kRudpZombie: break;
            case kRudpAcknowledgingDisconnect:
                if (number == kRudpDisconnect) QueueAcknowledgement(peer, command, sentTime);
                break;
            default: QueueAcknowledgement(peer, command, sentTime); break;
            }
        }
    }
    return event && event->type != kRudpEventNone ? 1 : 0;
}

// --- sockets ---------------------------------------------------------------

void ToSockaddr(const RudpAddress& address, int32_t family, sockaddr_storage* out, socklen_t* length)
{
    std::memset(out, 0, sizeof(*out));
    // family is the address type used in this code, where 2 means IPv6 and the rest IPv4. It is
    // not an AF_ constant.
    if (family == 2) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(out);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(address.port);
        in6->sin6_scope_id = address.scopeId;
        std::memcpy(&in6->sin6_addr, address.host, 16);
        *length = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(out);
        in4->sin_family = AF_INET;
        in4->sin_port = htons(address.port);
        std::memcpy(&in4->sin_addr, address.host + 12, 4);
        *length = sizeof(sockaddr_in);
    }
}

void FromSockaddr(const sockaddr_storage& in, int32_t type, RudpAddress* out)
{
    *out = RudpAddress();
    out->type = type;
    if (in.ss_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&in);
        std::memcpy(out->host, &in6->sin6_addr, 16);
        out->port = ntohs(in6->sin6_port);
        out->scopeId = uint16_t(in6->sin6_scope_id);
    } else {
        const auto* in4 = reinterpret_cast<const sockaddr_in*>(&in);
        // IPv4 is held in the mapped IPv6 form, with the four address bytes last. An IPv6 socket
        // reports IPv4 senders in the same form, so addresses can be compared over all 16 bytes.
        out->host[10] = out->host[11] = 0xFF;
        std::memcpy(out->host + 12, &in4->sin_addr, 4);
        out->port = ntohs(in4->sin_port);
    }
}

bool IsMapped(const uint8_t* host)
{
    static const uint8_t prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return std::memcmp(host, prefix, 12) == 0;
}

int SocketSend(RudpHost* host, const RudpAddress& address, const RudpBuffer* buffers, size_t count)
{
    // An IPv4 socket can reach only addresses in the mapped form.
    if (host->addressType != 2 && !IsMapped(address.host)) return -1;
    sockaddr_storage to;
    socklen_t toLength = 0;
    ToSockaddr(address, host->addressType, &to, &toLength);
    iovec vectors[kRudpMaxBuffers + 1];
    for (size_t i = 0; i < count; ++i) {
        vectors[i].iov_base = const_cast<void*>(buffers[i].data);
        vectors[i].iov_len = buffers[i].length;
    }
    msghdr message{};
    message.msg_name = &to;
    message.msg_namelen = toLength;
    message.msg_iov = vectors;
    message.msg_iovlen = count;
    const ssize_t sent = sendmsg(host->socket, &message, MSG_NOSIGNAL);
    // A full socket buffer counts as 0 bytes sent and not as an error. The datagram is gone as if
    // lost on the way, and its reliable commands are resent after their timeout.
    if (sent < 0) return errno == EWOULDBLOCK || errno == EAGAIN ? 0 : -1;
    return int(sent);
}

// --- sending ---------------------------------------------------------------

struct Datagram {
    uint8_t header[4];
    uint16_t headerFlags = 0;
    RudpBuffer buffers[kRudpMaxBuffers];
    // The first buffer is kept for the header, which is filled in last, once it is known whether a
    // sent time goes along.
    size_t bufferCount = 1;
    uint32_t commandCount = 0;
    // Starts at the size of the longer header, so adding the sent time later cannot push the
    // datagram over the limit.
    uint32_t packetSize = 4;
    // The buffers only point at data, so the acknowledgement bytes live here until the datagram
    // has been sent.
    uint8_t acks[kRudpMaxCommands][8];
    // Commands that are freed once queued (unreliable ones without data)
    // go out from here.
    uint8_t slots[kRudpMaxCommands][300];
};

// Room for commands: the MTU less what sealing adds.
uint32_t DatagramLimit(const RudpPeer* peer)
{
    const uint32_t overhead = peer->host->crypto.context ? uint32_t(std::max(peer->host->crypto.overhead, 0)) : 0;
    return peer->mtu > overhead ? peer->mtu - overhead : 0;
}

void SendAcknowledgements(RudpPeer* peer, Datagram& d)
{
    const uint32_t limit = DatagramLimit(peer);
    while (!peer->acknowledgements.empty()) {
        // The datagram is full. What is left goes into another one, for which continueSending
        // makes SendOutgoing run a further round.
        if (d.commandCount >= kRudpMaxCommands || d.bufferCount >= kRudpMaxBuffers || limit < d.packetSize + 8) {
            peer->host->continueSending = true;
            break;
        }
        const RudpAcknowledgement ack = peer->acknowledgements.front();
        peer->acknowledgements.pop_front();
        uint8_t* out = d.acks[d.commandCount];
        out[0] = kRudpAcknowledge;
        out[1] = ack.channel;
        Put16(out + 2, ack.reliableSequenceNumber);
        // Bytes 4 and 5 name the command being acknowledged, and HandleAcknowledge reads only that
        // field for it. Bytes 6 and 7 return the sent time for the round trip.
        Put16(out + 4, ack.reliableSequenceNumber);
        Put16(out + 6, ack.sentTime);
        d.buffers[d.bufferCount++] = {out, 8};
        ++d.commandCount;
        d.packetSize += 8;
        // Acknowledging a disconnect is the last thing this peer does. The datagram being built
        // still goes out, because SendOutgoing tests the state only before it starts one.
        if ((ack.command & kRudpCommandMask) == kRudpDisconnect) DispatchState(peer, kRudpZombie);
    }
}

// 1 when the peer timed out.
int CheckTimeouts(RudpHost* host, RudpPeer* peer, RudpEvent* event)
{
    // Moves overdue commands back to the outgoing queue, or gives the peer up. The caller looks at
    // nextTimeout first, so the list is walked only when its front is due.
    auto& sent = peer->sentReliableCommands;
    auto insert = peer->outgoingReliableCommands.begin();
    for (auto it = sent.begin(); it != sent.end();) {
        RudpOutgoingCommand* command = *it;
        if (TimeDifference(host->serviceTime, command->sentTime) < command->roundTripTimeout) {
            ++it;
            continue;
        }
        // Remembers the oldest send still unanswered since the last acknowledgement, and the
        // limits below are measured from it. With the 30000 that rudp_peer_timeout sets by
        // default, the peer is given up once that send is 30 seconds old.
        if (peer->earliestTimeout == 0 || TimeLess(command->sentTime, peer->earliestTimeout))
            peer->earliestTimeout = command->sentTime;
        if (peer->earliestTimeout != 0 &&
            (TimeDifference(host->serviceTime, peer->earliestTimeout) >= peer->timeoutMaximum ||
             (command->roundTripTimeout >= command->roundTripTimeoutLimit &&
              TimeDifference(host->serviceTime, peer->earliestTimeout) >= peer->timeoutMinimum))) {
            NotifyDisconnect(host, peer, event, kRudpEventDisconnectTimeout);
            return 1;
        }
        // The bytes no longer count as in transit; they are added again on the next send.
        // RemoveSentReliable relies on this when an acknowledgement comes late.
        if (command->packet) peer->reliableDataInTransit -= command->fragmentLength;
        ++peer->packetsLost;
        ++peer->totalPacketsLost;
        // The wait is set anew from the present estimate: a round trip of 100 with a variance of
        // 20 gives 180 ms.
        command->roundTripTimeout = peer->roundTripTime + 4 * peer->roundTripTimeVariance;
        command->roundTripTimeoutLimit = peer->timeoutLimit * command->roundTripTimeout;
        const bool wasFirst = it == sent.begin();
        it = sent.erase(it);
        // Lost commands go back in front of the queue, in their order.
        insert = std::next(peer->outgoingReliableCommands.insert(insert, command));
        if (wasFirst && !sent.empty()) peer->nextTimeout = sent.front()->sentTime + sent.front()->roundTripTimeout;
    }
    return 0;
}

// Packs reliable commands while the windows and the datagram have room. The answer is true when no
// command got past the window tests, and SendOutgoing may then add a ping, which carries no packet
// and belongs to no channel and so is not held back by them.
bool SendReliableCommands(RudpHost* host, RudpPeer* peer, Datagram& d)
{
    const uint32_t limit = DatagramLimit(peer);
    bool windowExceeded = false;
    bool windowWrap = false;
    bool canPing = true;
    auto& outgoing = peer->outgoingReliableCommands;
    for (auto it = outgoing.begin(); it != outgoing.end();) {
        RudpOutgoingCommand* command = *it;
        RudpChannel* channel = command->Channel() < peer->channels.size() ? &peer->channels[command->Channel()] : nullptr;
        const uint32_t window = command->reliableSequenceNumber / kReliableWindowSize;
        if (channel) {
            // Before the first command of a window goes out, the window before it must not be full
            // and the eight from this one on must be unused. For window 12 the mask is 0xF00F,
            // which is windows 12 to 15 and 0 to 3. Otherwise numbers could wrap onto ones still
            // waiting for an acknowledgement. Once set, this holds back the channel commands for
            // the rest of the pass.
            if (!windowWrap && command->sendAttempts < 1 && command->reliableSequenceNumber % kReliableWindowSize == 0 &&
                (channel->reliableWindows[(window + kReliableWindows - 1) % kReliableWindows] >= kReliableWindowSize ||
                 (channel->usedReliableWindows & (((0xFFu << window) | (0xFFu >> (kReliableWindows - window))) & 0xFFFF))))
                windowWrap = true;
            if (windowWrap) {
                ++it;
                continue;
            }
        }
        if (command->packet) {
            if (!windowExceeded) {
                // The throttle scales the window: 16 of 32 on 65536 leaves 32768 bytes in transit.
                // One MTU is always allowed, so reliable data keeps moving even at throttle 0.
                // Commands without a packet are not held back.
                const uint32_t windowSize = (peer->packetThrottle * peer->windowSize) / kThrottleScale;
                if (peer->reliableDataInTransit + command->fragmentLength > std::max(windowSize, peer->mtu))
                    windowExceeded = true;
            }
            if (windowExceeded) {
                ++it;
                continue;
            }
        }
        canPing = false;
        const uint32_t need = command->size + (command->packet ? command->fragmentLength : 0);
        // A command with a packet takes two buffers, one for its fixed part and one for the data,
        // hence the + 1.
        if (d.commandCount >= kRudpMaxCommands || d.bufferCount + 1 >= kRudpMaxBuffers ||
            limit < d.packetSize + need) {
            host->continueSending = true;
            break;
        }
        // Counted on the first send only. A resent command is still in its window, and
        // RemoveSentReliable takes it off just once.
        if (channel && command->sendAttempts < 1) {
            channel->usedReliableWindows |= uint16_t(1u << window);
            ++channel->reliableWindows[window];
        }
        ++command->sendAttempts;
        if (command->roundTripTimeout == 0) {
            command->roundTripTimeout = peer->roundTripTime + 4 * peer->roundTripTimeVariance;
            command->roundTripTimeoutLimit = peer->timeoutLimit * command->roundTripTimeout;
        }
        // The list is in sending order, so the deadline follows its front. It is set here only
        // when this command becomes the front.
        if (peer->sentReliableCommands.empty()) peer->nextTimeout = host->serviceTime + command->roundTripTimeout;
        it = outgoing.erase(it);
        peer->sentReliableCommands.push_back(command);
        command->sentTime = host->serviceTime;
        // Reliable commands need the sent time in the header, since the other side cannot
        // acknowledge them without it.
        d.headerFlags |= kHeaderFlagSentTime;
        // Points straight into the command, which stays alive in sentReliableCommands until it is
        // acknowledged.
        d.buffers[d.bufferCount++] = {command->bytes, command->size};
        d.packetSize += command->size;
        if (command->packet) {
            d.buffers[d.bufferCount++] = {command->packet->data + command->fragmentOffset, command->fragmentLength};
            d.packetSize += command->fragmentLength;
            peer->reliableDataInTransit += command->fragmentLength;
        }
        ++d.commandCount;
        ++peer->packetsSent;
        ++peer->totalPacketsSent;
    }
    return canPing;
}

void SendUnreliableCommands(RudpHost* host, RudpPeer* peer, Datagram& d)
{
    const uint32_t limit = DatagramLimit(peer);
    auto& outgoing = peer->outgoingUnreliableCommands;
    for (auto it = outgoing.begin(); it != outgoing.end();) {
        RudpOutgoingCommand* command = *it;
        const uint32_t need = command->size + (command->packet ? command->fragmentLength : 0);
        if (d.commandCount >= kRudpMaxCommands || d.bufferCount + 1 >= kRudpMaxBuffers ||
            limit < d.packetSize + need) {
            host->continueSending = true;
            break;
        }
        if (command->packet && command->fragmentOffset == 0) {
            // Stepping by 7 modulo 32 visits each value from 0 to 31 once in 32 packets, so drops
            // are spread evenly. At throttle 16 the values 17 to 31 are dropped, 15 packets of 32;
            // at 32 none are. Only the first fragment is tested, so a packet is sent or dropped as
            // a whole.
            peer->packetThrottleCounter = (peer->packetThrottleCounter + kThrottleCounter) % kThrottleScale;
            if (peer->packetThrottleCounter > peer->packetThrottle) {
                // Throttled: the whole packet (every fragment) is dropped.
                const uint16_t reliable = command->reliableSequenceNumber;
                const uint16_t unreliable = command->unreliableSequenceNumber;
                for (;;) {
                    ReleasePacket(command->packet);
                    delete command;
                    it = outgoing.erase(it);
                    if (it == outgoing.end()) break;
                    command = *it;
                    if (command->reliableSequenceNumber != reliable || command->unreliableSequenceNumber != unreliable)
                        break;
                }
                continue;
            }
        }
        it = outgoing.erase(it);
        if (command->packet) {
            d.buffers[d.bufferCount++] = {command->bytes, command->size};
        } else {
            std::memcpy(d.slots[d.commandCount], command->bytes, command->size);
            d.buffers[d.bufferCount++] = {d.slots[d.commandCount], command->size};
        }
        d.packetSize += command->size;
        ++d.commandCount;
        if (command->packet) {
            d.buffers[d.bufferCount++] = {command->packet->data + command->fragmentOffset, command->fragmentLength};
            d.packetSize += command->fragmentLength;
            // Kept until ReleaseSentUnreliable, because the buffers still point at the command and
            // its packet.
            peer->sentUnreliableCommands.push_back(command);
        } else {
            delete command;
        }
    }
    // Not while this datagram still points at sent unreliable data.
    if (peer->state == kRudpDisconnectLater && peer->outgoingReliableCommands.empty() &&
        peer->outgoingUnreliableCommands.empty() && peer->sentReliableCommands.empty() &&
        peer->sentUnreliableCommands.empty())
        rudp_peer_disconnect(peer, peer->eventData);
}

// May run only after SocketSend or a failed seal, when the datagram no longer needs the data. The
// sent flag is set before the release, so a free callback can still read it.
void ReleaseSentUnreliable(RudpPeer* peer)
{
    for (RudpOutgoingCommand* command : peer->sentUnreliableCommands) {
        if (command->packet) {
            command->packet->flags |= kRudpPacketSent;
            ReleasePacket(command->packet);
        }
        delete command;
    }
    peer->sentUnreliableCommands.clear();
}

// Each round builds at most one datagram per peer, and rounds repeat while one of them reports
// more to send. Acknowledgements are packed first, then reliable commands and at last unreliable
// ones in the room left. Answers 1 when a timeout filled the event and -1 when sealing or sending
// failed.
int SendOutgoing(RudpHost* host, RudpEvent* event, bool checkTimeouts)
{
    host->continueSending = true;
    while (host->continueSending) {
        host->continueSending = false;
        for (RudpPeer& peerRef : host->peers) {
            RudpPeer* peer = &peerRef;
            if (peer->state == kRudpDisconnected || peer->state == kRudpZombie) continue;
            // A peer waiting to disconnect goes once everything left.
            if (peer->state == kRudpDisconnectLater && peer->outgoingReliableCommands.empty() &&
                peer->outgoingUnreliableCommands.empty() && peer->sentReliableCommands.empty() &&
                peer->sentUnreliableCommands.empty())
                rudp_peer_disconnect(peer, peer->eventData);
            Datagram d;
            if (!peer->acknowledgements.empty()) SendAcknowledgements(peer, d);
            // Timeouts are checked before reliable commands are packed, so overdue ones can go out
            // again in this same datagram. If the peer is given up, the datagram begun for it is
            // dropped.
            if (checkTimeouts && !peer->sentReliableCommands.empty() &&
                TimeGreaterEqual(host->serviceTime, peer->nextTimeout) && CheckTimeouts(host, peer, event) == 1) {
                if (event && event->type != kRudpEventNone) return 1;
                continue;
            }
            // A ping is needed only when nothing reliable is in flight, as those commands draw an
            // acknowledgement anyway. lastReceiveTime moves on acknowledgements, so a quiet
            // connection gets one ping per interval. The order of the tests matters, because
            // SendReliableCommands does its sending as part of the condition.
            if ((peer->outgoingReliableCommands.empty() || SendReliableCommands(host, peer, d)) &&
                peer->sentReliableCommands.empty() &&
                TimeDifference(host->serviceTime, peer->lastReceiveTime) >= peer->pingInterval &&
                DatagramLimit(peer) >= d.packetSize + kRudpCommandSizes[kRudpPing]) {
                rudp_peer_ping(peer);
                SendReliableCommands(host, peer, d);
            }
            if (!peer->outgoingUnreliableCommands.empty()) SendUnreliableCommands(host, peer, d);
            if (d.commandCount == 0) continue;

            if (peer->packetLossEpoch == 0) {
                peer->packetLossEpoch = host->serviceTime;
            } else if (TimeDifference(host->serviceTime, peer->packetLossEpoch) >= kPacketLossInterval &&
                       peer->packetsSent > 0) {
                // Loss as a share of 65536: 5 lost of 100 sent gives 3276. The product is formed
                // in 64 bits because the count times 65536 can pass 32. It is then smoothed in the
                // same way as the round trip, and the counts start again.
                const uint32_t loss = uint32_t(uint64_t(peer->packetsLost) * kPacketLossScale / peer->packetsSent);
                peer->packetLossVariance -= peer->packetLossVariance / 4;
                if (loss >= peer->packetLoss)
                    peer->packetLoss += (loss - peer->packetLoss) / 8;
                else
                    peer->packetLoss -= (peer->packetLoss - loss) / 8;
                const uint32_t spread = loss >= peer->packetLoss ? loss - peer->packetLoss : peer->packetLoss - loss;
                peer->packetLossVariance += spread / 4;
                peer->packetLossEpoch = host->serviceTime;
                peer->packetsSent = 0;
                peer->packetsLost = 0;
            }

            uint16_t peerId = peer->outgoingPeerId;
            // Until the other side's id is known, the header carries the id for "no peer" without
            // session bits. Afterwards id 5 in session 2 with a sent time gives 0xA005.
            if (peer->outgoingPeerId < kRudpPeerIdNone) peerId |= uint16_t((peer->outgoingSessionId & 3) << 12);
            peerId |= d.headerFlags;
            Put16(d.header, peerId);
            if (d.headerFlags & kHeaderFlagSentTime) {
                Put16(d.header + 2, uint16_t(host->serviceTime & 0xFFFF));
                d.buffers[0] = {d.header, 4};
            } else {
                d.buffers[0] = {d.header, 2};
            }

            const RudpBuffer* buffers = d.buffers;
            size_t count = d.bufferCount;
            RudpBuffer sealed;
            // The hook writes into sendBuffer and answers 1 when that is to be sent. A negative
            // answer stops the sending, and with other values the plain buffers go out as they
            // are.
            if (host->crypto.seal) {
                size_t length = 0;
                const int result =
                    host->crypto.seal(host->crypto.context, peer->address, d.buffers, d.bufferCount, host->sendBuffer, &length);
                if (result < 0) {
                    ReleaseSentUnreliable(peer);
                    return -1;
                }
                if (result == 1) {
                    sealed = {host->sendBuffer, length};
                    buffers = &sealed;
                    count = 1;
                }
            }
            peer->lastSendTime = host->serviceTime;
            const int sent = SocketSend(host, peer->address, buffers, count);
            ReleaseSentUnreliable(peer);
            if (sent < 0) return -1;
            host->totalSentData += uint32_t(sent);
            peer->totalDataSent += uint32_t(sent);
            ++host->totalSentPackets;
        }
    }
    return 0;
}

// The common way in for datagrams from the socket and from rudp_host_take_datagram.
// receivedAddress is set first, because HandleDatagram compares it with the peer's address and
// HandleConnect stores it.
int TakeDatagram(RudpHost* host, const RudpAddress& from, const uint8_t* data, size_t size, RudpEvent* event)
{
    host->receivedAddress = from;
    host->totalReceivedData += size;
    ++host->totalReceivedPackets;
    if (host->crypto.open) {
        size_t opened = 0;
        const int result = host->crypto.open(host->crypto.context, from, data, size, host->openBuffer, &opened);
        if (result < 0) return 0;  // forged, replayed or damaged: dropped
        // Only on 1 does the opened data replace the original; on 0 the bytes go on as they came.
        if (result == 1) {
            data = host->openBuffer;
            size = opened;
        }
    }
    if (host->intercept) {
        // Sees the data after opening. 1 means that it dealt with the datagram itself, a negative
        // value is an error for the caller, and 0 passes the datagram on.
        const int result = host->intercept(host, data, size);
        if (result == 1) return 0;
        if (result < 0) return -1;
    }
    return HandleDatagram(host, event, data, size);
}

int ReceiveIncoming(RudpHost* host, RudpEvent* event)
{
    // The limit gives sending and dispatching a turn even when datagrams arrive faster than they
    // are read.
    for (int i = 0; i < kDatagramsPerPass; ++i) {
        sockaddr_storage from{};
        socklen_t fromLength = sizeof(from);
        // No more than the host's MTU is read, which is why HandleConnect grants no larger one.
        iovec vector{host->receiveBuffer, host->mtu};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = fromLength;
        message.msg_iov = &vector;
        message.msg_iovlen = 1;
        const ssize_t length = recvmsg(host->socket, &message, 0);
        if (length < 0) {
            // Besides an empty socket these are errors left over from earlier sends, such as a
            // port that refused, or an interrupted call. They concern one address at most and must
            // not bring the whole host down, so only this pass ends.
            if (errno == EWOULDBLOCK || errno == EAGAIN || errno == ECONNREFUSED || errno == ECONNRESET || errno == EINTR)
                return 0;
            return -1;
        }
        if (message.msg_flags & MSG_TRUNC) return -1;
        RudpAddress sender;
        FromSockaddr(from, host->addressType, &sender);
        const int result = TakeDatagram(host, sender, host->receiveBuffer, size_t(length), event);
        if (result != 0) return result;
    }
    return 0;
}

// Turns the next waiting state change or packet into an event, one per call. The event must not be
// null, which rudp_host_service checks.
int DispatchIncoming(RudpHost* host, RudpEvent* event)
{
    while (!host->dispatchQueue.empty()) {
        RudpPeer* peer = host->dispatchQueue.front();
        host->dispatchQueue.pop_front();
        // Cleared before the peer is handled, so that it can be queued again below or by a reset.
        peer->needsDispatch = false;
        switch (peer->state) {
        case kRudpConnectionPending:
        case kRudpConnectionSucceeded:
            ChangeState(peer, kRudpConnected);
            event->type = kRudpEventConnect;
            event->peer = peer;
            event->data = peer->eventData;
            return 1;
        case kRudpZombie:
            host->recalculateBandwidthLimits = true;
            event->type = kRudpEventDisconnect;
            event->peer = peer;
            // The data stays readable until the next service call.
            std::memcpy(host->openBuffer, peer->eventData, kRudpDataBlock);
            // Points at the copy because the reset below wipes the peer's own eventData.
            event->data = host->openBuffer;
            rudp_peer_reset(peer);
            return 1;
        case kRudpConnected: {
            if (peer->dispatchedCommands.empty()) continue;
            RudpIncomingCommand* in = peer->dispatchedCommands.front();
            peer->dispatchedCommands.pop_front();
            event->type = kRudpEventReceive;
            event->peer = peer;
            event->channelId = in->channelId;
            event->packet = in->packet;
            // Gives up the queue's reference without destroying the packet, even at 0: it now
            // belongs to whoever receives the event.
            if (in->packet->refCount > 0) --in->packet->refCount;
            peer->totalWaitingData -= std::min(peer->totalWaitingData, in->packet->dataLength);
            delete in;
            // The peer goes to the back of the queue, so several busy peers take turns packet by
            // packet.
            if (!peer->dispatchedCommands.empty()) QueueDispatch(peer);
            return 1;
        }
        default: break;
        }
    }
    return 0;
}

}  // namespace

// --- public operations -----------------------------------------------------

int rudp_initialize()
{
    // The first reading fixes the zero point of the clock.
    rudp_time_get();
    return 0;
}

void rudp_deinitialize() {}

uint32_t rudp_time_get()
{
    using namespace std::chrono;
    static const steady_clock::time_point start = steady_clock::now();
    // The + 1 keeps the first reading off 0, which the epochs use for "not set". The value wraps
    // after about 49 days, which the time helpers above allow for.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now() - start).count()) + 1;
}

RudpPacket* rudp_packet_create(const void* data, size_t length, uint32_t flags)
{
    if (length > kRudpMaxPacketSize) return nullptr;
    auto* packet = new (std::nothrow) RudpPacket();
    if (!packet) return nullptr;
    // The packet uses the caller's memory directly, so that must live as long as the packet;
    // rudp_packet_destroy does not free it.
    if (flags & kRudpPacketNoAllocate) {
        packet->data = static_cast<uint8_t*>(const_cast<void*>(data));
    } else if (length > 0) {
        packet->data = new (std::nothrow) uint8_t[length];
        if (!packet->data) {
            delete packet;
            return nullptr;
        }
        // Null data gives a zeroed buffer of the given length. QueueIncoming relies on this for
        // fragmented packets.
        if (data)
            std::memcpy(packet->data, data, length);
        else
            std::memset(packet->data, 0, length);
    }
    packet->flags = flags;
    packet->dataLength = length;
    return packet;
}

void rudp_packet_destroy(RudpPacket* packet)
{
    if (!packet) return;
    // Called while the packet and its data still exist, so the callback can read both.
    if (packet->freeCallback) packet->freeCallback(packet);
    if (!(packet->flags & kRudpPacketNoAllocate)) delete[] packet->data;
    delete packet;
}

// Opens a non-blocking UDP socket and sets up all peer slots. Null for a bad peer count or when
// the socket cannot be opened or bound; after a failed bind both the socket and the host are
// released here.
RudpHost* rudp_host_create(const RudpAddress* address, int32_t type, size_t peerCount, size_t channelLimit,
                           uint32_t incomingBandwidth, uint32_t outgoingBandwidth)
{
    if (peerCount == 0 || peerCount > kRudpMaxPeers) return nullptr;
    const int family = type == 2 ? AF_INET6 : AF_INET;
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    int off = 0;
    // Lets one IPv6 socket serve IPv4 as well, with those addresses in the mapped form.
    if (family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof(off));
    auto* host = new RudpHost();
    host->socket = fd;
    host->addressType = type == 2 ? 2 : 1;
    if (address) {
        sockaddr_storage bind{};
        socklen_t length = 0;
        ToSockaddr(*address, host->addressType, &bind, &length);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&bind), length) != 0) {
            ::close(fd);
            delete host;
            return nullptr;
        }
        sockaddr_storage bound{};
        socklen_t boundLength = sizeof(bound);
        // Reads the address back, because binding to port 0 lets the system choose the port.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLength) == 0)
            FromSockaddr(bound, host->addressType, &host->address);
    }
    // ReceiveIncoming reads until the socket is empty and would hang there on a blocking one. All
    // waiting is left to select in rudp_host_service.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on));
    int buffer = int(kSocketBuffer);
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof(buffer));
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof(buffer));
    if (channelLimit == 0 || channelLimit > 255) channelLimit = 255;
    host->channelLimit = uint32_t(channelLimit);
    host->incomingBandwidth = incomingBandwidth;
    host->outgoingBandwidth = outgoingBandwidth;
    const uint32_t seed = uint32_t(reinterpret_cast<uintptr_t>(host)) + rudp_time_get();
    host->randomSeed = (seed << 16) | (seed >> 16);
    // The slots are sized once. Events and dispatchQueue hold pointers to them, so the container
    // must not be resized later.
    host->peers.resize(peerCount);
    for (size_t i = 0; i < peerCount; ++i) {
        RudpPeer& peer = host->peers[i];
        peer.host = host;
        // The slot index is the id the other side puts in its headers, by which HandleDatagram
        // finds the peer again.
        peer.incomingPeerId = uint16_t(i);
        peer.mtu = host->mtu;
    }
    return host;
}

// Tells the other sides nothing, as the socket is closed before the peers are reset. Connections
// that should end politely must be disconnected first.
void rudp_host_destroy(RudpHost* host)
{
    if (!host) return;
    ::close(host->socket);
    for (RudpPeer& peer : host->peers) rudp_peer_reset(&peer);
    delete host;
}

// Takes a free slot and queues the connect command. Nothing is sent until the next service or
// flush, and success shows later as a connect event. Null means that there is no host or no free
// slot. data, if given, must hold kRudpDataBlock bytes.
RudpPeer* rudp_host_connect(RudpHost* host, const RudpAddress& address, size_t channelCount, const uint8_t* data)
{
    if (!host) return nullptr;
    channelCount = std::clamp<size_t>(channelCount, 1, 255);
    RudpPeer* peer = nullptr;
    for (RudpPeer& current : host->peers)
        if (current.state == kRudpDisconnected) {
            peer = &current;
            break;
        }
    if (!peer) return nullptr;
    peer->channels.assign(channelCount, RudpChannel());
    peer->state = kRudpConnecting;
    peer->address = address;
    // A new id for each attempt lets HandleConnect tell a resend from a new connection from the
    // same port.
    peer->connectId = ++host->randomSeed;
    peer->windowSize = host->outgoingBandwidth == 0 ? kMaxWindowSize : WindowFromBandwidth(host->outgoingBandwidth);

    RudpOutgoingCommand* connect = NewCommand(kRudpConnect | kRudpFlagAcknowledge, 0xFF);
    uint8_t* c = connect->bytes;
    Put16(c + 4, peer->incomingPeerId);
    c[6] = peer->incomingSessionId;
    c[7] = peer->outgoingSessionId;
    Put32(c + 8, peer->mtu);
    Put32(c + 12, peer->windowSize);
    Put32(c + 16, uint32_t(channelCount));
    Put32(c + 20, host->incomingBandwidth);
    Put32(c + 24, host->outgoingBandwidth);
    Put32(c + 28, peer->packetThrottleInterval);
    Put32(c + 32, peer->packetThrottleAcceleration);
    Put32(c + 36, peer->packetThrottleDeceleration);
    std::memcpy(c + 40, &peer->connectId, 4);
    if (data) std::memcpy(c + 44, data, kRudpDataBlock);
    QueueOutgoing(peer, connect, nullptr, 0, 0);
    return peer;
}

void rudp_host_set_crypto(RudpHost* host, const RudpCryptoHooks* hooks)
{
    if (!host) return;
    // The hooks are copied, so the caller's struct may go afterwards; what context points at must
    // stay.
    host->crypto = hooks ? *hooks : RudpCryptoHooks();
}

// Sends what is queued without checking timeouts or reading the socket, so it raises no event.
int rudp_host_flush(RudpHost* host)
{
    host->serviceTime = rudp_time_get();
    return SendOutgoing(host, nullptr, false);
}

// Feeds in a datagram that was read elsewhere. Data packets it completes are not returned here but
// wait for rudp_host_service.
int rudp_host_take_datagram(RudpHost* host, const RudpAddress& from, const uint8_t* data, size_t length,
                            RudpEvent* event)
{
    if (!host || !data || length > kRudpDatagramBuffer) return -1;
    RudpEvent ignored;
    if (!event) event = &ignored;
    *event = RudpEvent();
    host->serviceTime = rudp_time_get();
    return TakeDatagram(host, from, data, length, event);
}

// Answers 1 with an event, 0 when the time is up and -1 on an error. Results already waiting are
// handed out before the socket is touched, one per call, so callers repeat the call until it
// answers 0. A timeout of 0 makes a single pass.
int rudp_host_service(RudpHost* host, RudpEvent* event, uint32_t timeout)
{
    if (!host) return -1;
    if (event) {
        *event = RudpEvent();
        for (RudpPeer& peer : host->peers) {
            if (peer.state == kRudpConnected && !peer.acknowledgedPackets.empty()) {
                event->type = kRudpEventAcknowledged;
                event->peer = &peer;
                event->packet = peer.acknowledgedPackets.front();
                // The packet now belongs to the caller, who has to destroy it.
                peer.acknowledgedPackets.pop_front();
                return 1;
            }
        }
        if (DispatchIncoming(host, event) == 1) return 1;
    }
    host->serviceTime = rudp_time_get();
    const uint32_t deadline = host->serviceTime + timeout;
    for (;;) {
        if (TimeDifference(host->serviceTime, host->bandwidthThrottleEpoch) >= 1000)
            host->bandwidthThrottleEpoch = host->serviceTime;  // no limits are ever set here
        // Sends before reading, so that queued commands do not wait, and again afterwards, so that
        // acknowledgements for what just came leave without delay.
        int result = SendOutgoing(host, event, true);
        if (result != 0) return result;
        result = ReceiveIncoming(host, event);
        if (result != 0) return result;
        result = SendOutgoing(host, event, true);
        if (result != 0) return result;
        if (event && DispatchIncoming(host, event) == 1) return 1;
        host->serviceTime = rudp_time_get();
        if (TimeGreaterEqual(host->serviceTime, deadline)) return 0;
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(host->socket, &readable);
        // The deadline is known to lie ahead here, so the distance is the time left. 1500 ms
        // becomes 1 second and 500000 microseconds.
        const uint32_t wait = TimeDifference(deadline, host->serviceTime);
        timeval tv{long(wait / 1000), long((wait % 1000) * 1000)};
        const int ready = select(host->socket + 1, &readable, nullptr, nullptr, &tv);
        // An interrupted wait is not an error: the loop goes on with the time that remains.
        if (ready < 0 && errno != EINTR) return -1;
        host->serviceTime = rudp_time_get();
        if (ready <= 0 && TimeGreaterEqual(host->serviceTime, deadline)) return 0;
    }
}

// Queues the packet as one command or as fragments. On 0 the queue holds references to it and
// frees it in the end; on -1 none was taken and the packet is still the caller's. Sending happens
// in the next service or flush.
int rudp_peer_send(RudpPeer* peer, uint8_t channelId, RudpPacket* packet)
{
    if (!peer || !packet || peer->state != kRudpConnected || channelId >= peer->channels.size() ||
        packet->dataLength > peer->host->maximumPacketSize)
        return -1;
    RudpChannel& channel = peer->channels[channelId];
    RudpHost* host = peer->host;
    const uint32_t overhead = host->crypto.context ? uint32_t(std::max(host->crypto.overhead, 0)) : 0;
    const uint32_t fragmentLength = peer->mtu - kRudpFragmentOverhead - overhead;
    if (packet->dataLength > fragmentLength) {
        // Rounded up: with 1000 bytes per fragment a packet of 2500 makes three, at offsets 0,
        // 1000 and 2000, the last with 500 bytes.
        const uint32_t fragmentCount = uint32_t((packet->dataLength + fragmentLength - 1) / fragmentLength);
        if (fragmentCount > kRudpMaxFragments) return -1;
        uint8_t command;
        uint16_t startSequence;
        // Fragments go unreliably only if the flags ask for it and no reliable flag is set. A
        // channel whose unreliable numbers have run out also sends reliably, which starts that
        // count again at 0.
        if ((packet->flags & (kRudpPacketReliable | kRudpPacketUnreliableFragment)) == kRudpPacketUnreliableFragment &&
            channel.outgoingUnreliableSequenceNumber < 0xFFFF) {
            command = kRudpSendUnreliableFragment;
            startSequence = uint16_t(channel.outgoingUnreliableSequenceNumber + 1);
        } else {
            command = kRudpSendFragment | kRudpFlagAcknowledge;
            // The number that SetupOutgoingCommand will give the first fragment. Nothing else may
            // be queued on the channel in between. After number 10 a packet of three fragments
            // uses 11, 12 and 13, and each of them names 11 as its start.
            startSequence = uint16_t(channel.outgoingReliableSequenceNumber + 1);
        }
        uint32_t offset = 0;
        for (uint32_t number = 0; offset < packet->dataLength; ++number, offset += fragmentLength) {
            const uint32_t length = uint32_t(std::min<size_t>(fragmentLength, packet->dataLength - offset));
            RudpOutgoingCommand* fragment = NewCommand(command, channelId);
            uint8_t* f = fragment->bytes;
            Put16(f + 4, startSequence);
            Put16(f + 6, uint16_t(length));
            Put32(f + 8, fragmentCount);
            Put32(f + 12, number);
            Put32(f + 16, uint32_t(packet->dataLength));
            Put32(f + 20, offset);
            QueueOutgoing(peer, fragment, packet, offset, uint16_t(length));
        }
        return 0;
    }
    uint8_t command;
    if ((packet->flags & (kRudpPacketReliable | kRudpPacketUnsequenced)) == kRudpPacketUnsequenced)
        command = kRudpSendUnsequenced | kRudpFlagUnsequenced;
    else if ((packet->flags & kRudpPacketReliable) || channel.outgoingUnreliableSequenceNumber >= 0xFFFF)
        command = kRudpSendReliable | kRudpFlagAcknowledge;
    else
        command = kRudpSendUnreliable;
    RudpOutgoingCommand* out = NewCommand(command, channelId);
    // Reliable commands have the length right after the shared 4 bytes. The other two kinds have
    // their second sequence number there and the length behind it.
    const uint32_t lengthAt = (command & kRudpCommandMask) == kRudpSendReliable ? 4 : 6;
    Put16(out->bytes + lengthAt, uint16_t(packet->dataLength));
    QueueOutgoing(peer, out, packet, 0, uint16_t(packet->dataLength));
    return 0;
}

// Sent as a reliable command on the connection itself, so its acknowledgement renews the round
// trip time and lastReceiveTime.
void rudp_peer_ping(RudpPeer* peer)
{
    if (peer->state != kRudpConnected) return;
    QueueOutgoing(peer, NewCommand(kRudpPing | kRudpFlagAcknowledge, 0xFF), nullptr, 0, 0);
}

void rudp_peer_ping_interval(RudpPeer* peer, uint32_t interval) { peer->pingInterval = interval ? interval : 500; }

// Times are in milliseconds, and 0 brings a value back to its default. The minimum and maximum are
// measured by CheckTimeouts from the oldest unanswered send.
void rudp_peer_timeout(RudpPeer* peer, uint32_t limit, uint32_t minimum, uint32_t maximum)
{
    peer->timeoutLimit = limit ? limit : 32;
    peer->timeoutMinimum = minimum ? minimum : 5000;
    peer->timeoutMaximum = maximum ? maximum : 30000;
}

namespace {
// The flag decides how the notice travels: with the acknowledge flag it is resent until answered,
// otherwise it is sent once.
void QueueDisconnect(RudpPeer* peer, uint8_t flags, const uint8_t* data)
{
    RudpOutgoingCommand* out = NewCommand(kRudpDisconnect | flags, 0xFF);
    if (data) std::memcpy(out->bytes + 4, data, kRudpDataBlock);
    QueueOutgoing(peer, out, nullptr, 0, 0);
}
}  // namespace

void rudp_peer_disconnect(RudpPeer* peer, const uint8_t* data)
{
    if (peer->state == kRudpDisconnecting || peer->state == kRudpDisconnected ||
        peer->state == kRudpAcknowledgingDisconnect || peer->state == kRudpZombie)
        return;
    // data may be the peer's own eventData, as in the calls from SendOutgoing, so it is copied
    // before the peer is changed.
    uint8_t kept[kRudpDataBlock];
    if (data) std::memcpy(kept, data, kRudpDataBlock);
    // Packets not sent yet are dropped; rudp_peer_disconnect_later is the call that lets them out
    // first.
    ResetQueues(peer);
    const bool connected = peer->state == kRudpConnected || peer->state == kRudpDisconnectLater;
    QueueDisconnect(peer, connected ? kRudpFlagAcknowledge : kRudpFlagUnsequenced, data ? kept : nullptr);
    if (connected) {
        // Must come before the state is set, because OnDisconnect reads the old one to adjust the
        // counts.
        OnDisconnect(peer);
        peer->state = kRudpDisconnecting;
    } else {
        // A peer that is not connected gets no answer to wait for. The notice is sent at once,
        // since the reset would free it from the queue.
        rudp_host_flush(peer->host);
        rudp_peer_reset(peer);
    }
}

void rudp_peer_disconnect_later(RudpPeer* peer, const uint8_t* data)
{
    if ((peer->state == kRudpConnected || peer->state == kRudpDisconnectLater) &&
        !(peer->outgoingReliableCommands.empty() && peer->outgoingUnreliableCommands.empty() &&
          peer->sentReliableCommands.empty())) {
        // Only marks the peer. From here rudp_peer_send refuses new packets, and the real
        // disconnect follows when the last command has gone out and been acknowledged. With
        // nothing waiting it is done straight away below.
        peer->state = kRudpDisconnectLater;
        if (data)
            std::memcpy(peer->eventData, data, kRudpDataBlock);
        else
            std::memset(peer->eventData, 0, kRudpDataBlock);
    } else {
        rudp_peer_disconnect(peer, data);
    }
}

// Sends one notice that may get lost and frees the slot at once. The application gets no event for
// it. A peer already disconnecting or waiting as a zombie is just reset.
void rudp_peer_disconnect_now(RudpPeer* peer, const uint8_t* data)
{
    if (peer->state == kRudpDisconnected) return;
    if (peer->state != kRudpZombie && peer->state != kRudpDisconnecting) {
        uint8_t kept[kRudpDataBlock];
        if (data) std::memcpy(kept, data, kRudpDataBlock);
        ResetQueues(peer);
        QueueDisconnect(peer, kRudpFlagUnsequenced, data ? kept : nullptr);
        rudp_host_flush(peer->host);
    }
    rudp_peer_reset(peer);
}

// Frees the slot without telling the other side. The order matters: the hook needs the address,
// OnDisconnect the old state, and ResetQueues must free the commands before ResetPeerValues
// destroys the lists that hold them.
void rudp_peer_reset(RudpPeer* peer)
{
    RudpHost* host = peer->host;
    if (peer->state != kRudpDisconnected && host->crypto.peerReset)
        host->crypto.peerReset(host->crypto.context, peer->address);
    OnDisconnect(peer);
    ResetQueues(peer);
    ResetPeerValues(peer);
}

// --- addresses -------------------------------------------------------------

namespace {
// Takes digits only; empty text is refused, so a colon with nothing behind it is not a port.
bool ParsePort(const char* text, uint16_t* port)
{
    if (!*text) return false;
    uint32_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        value = (value * 10 + uint32_t(*p - '0')) % 65536;
    }
    *port = uint16_t(value);
    return true;
}

// Cuts ":port" from the last 6 characters; false when a port was there but
// did not read.
bool SplitPort(char* text, uint16_t* port)
{
    // A port has at most five digits, so with its colon it fits in the last six characters. Text
    // without a colon there is left whole and the port unchanged, which counts as success.
    const size_t length = std::strlen(text);
    for (size_t i = length; i > 0 && length - i < 6; --i) {
        if (text[i - 1] == ':') {
            if (!ParsePort(text + i, port)) return false;
            text[i - 1] = 0;
            return true;
        }
    }
    return true;
}
}  // namespace

// Reads IPv6 plain or in brackets with an optional port, and IPv4 with an optional port; host
// names are not looked up. The work is done on a local result, so address is written only on
// success.
int rudp_address_parse(const char* text, RudpAddress* address)
{
    if (!text || !address) return 0;
    char copy[256];
    // Parsed in a copy because the port and bracket are cut off by writing zeros into the text.
    std::snprintf(copy, sizeof(copy), "%s", text);
    RudpAddress result;
    char* body = copy;
    if (copy[0] == '[') {
        const size_t length = std::strlen(copy);
        if (length < 9) return 0;
        for (size_t i = length; i > 0 && length - i < 6; --i) {
            if (copy[i - 1] == ':') {
                if (!ParsePort(copy + i, &result.port)) return 0;
                // The port must follow the closing bracket directly, so a colon inside the address
                // is not taken for one.
                if (i < 2 || copy[i - 2] != ']') return 0;
                copy[i - 2] = 0;
                break;
            }
        }
        body = copy + 1;
        // A bracket left unclosed (no port) is not an address.
        if (char* close = std::strchr(body, ']')) {
            if (close[1] != 0) return 0;
            *close = 0;
        }
    }
    in6_addr v6;
    // Tried before a port is split off: the last group of a plain IPv6 address also follows a
    // colon and would be cut away as a port.
    if (inet_pton(AF_INET6, body, &v6) == 1) {
        result.type = 2;
        std::memcpy(result.host, &v6, 16);
        *address = result;
        return 1;
    }
    // Brackets are only for IPv6, so what failed above is not tried as IPv4.
    if (copy[0] == '[') return 0;
    if (!SplitPort(body, &result.port)) return 0;
    in_addr v4;
    if (inet_pton(AF_INET, body, &v4) != 1) return 0;
    result.type = 1;
    std::memset(result.host, 0, 16);
    result.host[10] = result.host[11] = 0xFF;
    std::memcpy(result.host + 12, &v4, 4);
    *address = result;
    return 1;
}

// Writes the form that rudp_address_parse reads, with brackets around IPv6 so that the port stays
// apart from the address. Text longer than size is cut by snprintf.
void rudp_address_format(const RudpAddress& address, char* out, size_t size)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (IsMapped(address.host)) {
        inet_ntop(AF_INET, address.host + 12, text, sizeof(text));
        std::snprintf(out, size, "%s:%u", text, unsigned(address.port));
    } else {
        inet_ntop(AF_INET6, address.host, text, sizeof(text));
        std::snprintf(out, size, "[%s]:%u", text, unsigned(address.port));
    }
}

// Only host and port count; type and scopeId are not compared.
bool rudp_address_equal(const RudpAddress& a, const RudpAddress& b)
{
    return std::memcmp(a.host, b.host, 16) == 0 && a.port == b.port;
}

}  // namespace Vesk
