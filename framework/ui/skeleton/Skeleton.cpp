/*
 * Poses a skeleton from its shared setup data and plays animations onto it. In each frame
 * AnimationState::Update advances the track clocks, and Apply writes the local poses and queues
 * notices, which Drain then hands to listeners. Apply leaves the world transforms alone, so
 * Skeleton::UpdateWorldTransform has to follow before anything reads them. Bones, slots, skeletons
 * and states keep references to their data, which must outlive them.
 */
#include "framework/ui/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace Duv::skel {

// Read only while a root bone is transformed, so a change shows after the next
// UpdateWorldTransform.
bool Bone::yDown = false;

// --- bones ----------------------------------------------------------------------------------

Bone::Bone(const BoneData& data, Skeleton& skeleton, Bone* parent) : m_data(data), m_skeleton(skeleton), m_parent(parent)
{
    SetToSetupPose();
}

void Bone::SetToSetupPose()
{
    x = m_data.x;
    y = m_data.y;
    rotation = m_data.rotation;
    scaleX = m_data.scaleX;
    scaleY = m_data.scaleY;
}

void Bone::UpdateWorldTransform()
{
    // The y axis is the x axis turned by 90 degrees. At rotation 0 this gives la = scaleX, ld =
    // scaleY and lb = lc = 0.
    const float rx = rotation * kDegToRad, ry = (rotation + 90) * kDegToRad;
    const float la = std::cos(rx) * scaleX, lb = std::cos(ry) * scaleY;
    const float lc = std::sin(rx) * scaleX, ld = std::sin(ry) * scaleY;
    if (!m_parent) {
        // Only roots take in the skeleton's scale, place and flip; children inherit them through
        // the parent's matrix. The flip leaves m_skeleton.y itself alone: y = 10 in a skeleton at
        // y = 100 lands at 90.
        const float sx = m_skeleton.scaleX, sy = m_skeleton.scaleY * (yDown ? -1.0f : 1.0f);
        a = la * sx;
        b = lb * sx;
        c = lc * sy;
        d = ld * sy;
        worldX = x * sx + m_skeleton.x;
        worldY = y * sy + m_skeleton.y;
        return;
    }
    const Bone& p = *m_parent;
    // Parent matrix times local matrix. The parent must already hold this frame's values, or the
    // child trails behind it.
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
}

// --- skeleton -------------------------------------------------------------------------------

Skeleton::Skeleton(const SkeletonData& data) : m_data(data)
{
    for (const BoneData& bone : data.bones) {
        // Parents come first in the data.
        Bone* parent = bone.parent >= 0 ? m_bones[size_t(bone.parent)].get() : nullptr;
        m_bones.push_back(std::make_unique<Bone>(bone, *this, parent));
    }
    for (const SlotData& slot : data.slots) {
        // Slots live on the heap, so the raw pointers in m_drawOrder stay valid while m_slots
        // grows.
        m_slots.push_back(std::make_unique<Slot>(slot, *m_bones[size_t(slot.bone)]));
        m_drawOrder.push_back(m_slots.back().get());
    }
    // The bones posed themselves when built; the slots get their colour and attachment here, so
    // m_slots must be filled first.
    SetToSetupPose();
    UpdateActiveBones();
}

Skeleton::~Skeleton() = default;

Bone* Skeleton::FindBone(const std::string& name) const
{
    // The stored index doubles as the position in m_bones, which is built in data order.
    const int i = m_data.FindBone(name);
    return i >= 0 ? m_bones[size_t(i)].get() : nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) const
{
    const int i = m_data.FindSlot(name);
    return i >= 0 ? m_slots[size_t(i)].get() : nullptr;
}

void Skeleton::SetToSetupPose()
{
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose()
{
    for (const auto& bone : m_bones) bone->SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose()
{
    for (size_t i = 0; i < m_slots.size(); ++i) {
        Slot& slot = *m_slots[i];
        slot.color = slot.GetData().color;
        slot.attachment = GetAttachment(int(i), slot.GetData().attachmentName);
    }
}

Attachment* Skeleton::GetAttachment(int slot, const std::string& name) const
{
    if (name.empty()) return nullptr;
    return m_data.defaultSkin ? m_data.defaultSkin->GetAttachment(slot, name) : nullptr;
}

void Skeleton::UpdateActiveBones()
{
    // One pass is enough because parents precede their children, so a parent's flag is already
    // final.
    for (const auto& bone : m_bones) {
        const BoneData& data = bone->GetData();
        bool active = !data.skinRequired;
        // A bone under an inactive one is inactive too.
        if (bone->GetParent() && !bone->GetParent()->active) active = false;
        bone->active = active;
    }
}

void Skeleton::UpdateWorldTransform()
{
    // Relies on the same parents-first order; inactive bones are computed too.
    for (const auto& bone : m_bones) bone->UpdateWorldTransform();
}

// --- track entries --------------------------------------------------------------------------

TrackEntry::~TrackEntry()
{
    if (rendererObject && rendererObjectDisposer) rendererObjectDisposer(rendererObject);
}

void TrackEntry::SetRendererObject(void* object, std::function<void(void*)> disposer)
{
    // Setting the same object again only swaps the disposer, without running the old one.
    if (rendererObject && rendererObject != object && rendererObjectDisposer) rendererObjectDisposer(rendererObject);
    rendererObject = object;
    rendererObjectDisposer = std::move(disposer);
}

float TrackEntry::GetAnimationTime() const
{
    const float duration = m_animation ? m_animation->GetDuration() : 0;
    if (duration <= 0) return m_trackTime;
    // At track time 2.5 with a duration of 1, a looping entry gives 0.5 and a plain one gives 1.
    return m_loop ? std::fmod(m_trackTime, duration) : std::min(m_trackTime, duration);
}

// --- animation state --------------------------------------------------------------------------

AnimationState::~AnimationState() = default;

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop)
{
    // Checked before the track is touched, so a failed call changes nothing.
    const Animation* animation = m_data.skeletonData.FindAnimation(name);
    if (!animation || track < 0) return nullptr;
    if (size_t(track) >= m_tracks.size()) m_tracks.resize(size_t(track) + 1);
    // Queued notices hold raw entry pointers, so the replaced entry moves to m_retired rather than
    // being destroyed here.
    if (std::unique_ptr<TrackEntry> old = std::move(m_tracks[size_t(track)])) {
        Queue(EventInterrupt, old.get());
        Queue(EventEnd, old.get());
        Queue(EventDispose, old.get());
        Retire(std::move(old));
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->m_animation = animation;
    entry->m_loop = loop;
    Queue(EventStart, entry.get());
    m_tracks[size_t(track)] = std::move(entry);
    return m_tracks[size_t(track)].get();
}

TrackEntry* AnimationState::GetCurrent(int track) const
{
    return track >= 0 && size_t(track) < m_tracks.size() ? m_tracks[size_t(track)].get() : nullptr;
}


void AnimationState::Update(float delta)
{
    // Track time is never wrapped; Apply counts finished loops from the full value.
    for (const std::unique_ptr<TrackEntry>& entry : m_tracks)
        if (entry) entry->m_trackTime += delta;
}

bool AnimationState::Apply(Skeleton& skeleton)
{
    bool applied = false;
    // Tracks apply in rising order, so a higher track overwrites what a lower one set. Listeners
    // wait for Drain below, so they can't change m_tracks during this walk.
    for (size_t t = 0; t < m_tracks.size(); ++t) {
        TrackEntry* entry = m_tracks[t].get();
        if (!entry) continue;
        const Animation& animation = *entry->m_animation;
        const float last = entry->m_lastApplied, now = entry->m_trackTime;
        std::vector<Event> events;
        animation.Apply(skeleton, last, now, entry->m_loop, &events);
        for (const Event& e : events) Queue(EventUser, entry, &e);
        const float duration = animation.GetDuration();
        if (duration > 0) {
            if (entry->m_loop) {
                // Counts the loop ends passed since the last Apply: with duration 2, going from
                // 1.5 to 6.5 gives 3 - 0 = 3 notices. A fresh entry's last of -1 counts as loop 0.
                const float done = std::floor(now / duration) - (last < 0 ? 0 : std::floor(last / duration));
                for (int i = 0; i < int(done); ++i) Queue(EventComplete, entry);
            } else if (now >= duration && last < duration) {
                // Sent once, since last is at or past the duration from then on.
                Queue(EventComplete, entry);
            }
        }
        entry->m_lastApplied = now;
        applied = true;
    }
    Drain();
    return applied;
}

void AnimationState::Queue(EventType type, TrackEntry* entry, const Event* event)
{
    Notice notice{type, entry, {}};
    // Copied because the caller's event list is gone before the notice is delivered.
    if (event) notice.event = *event;
    m_queue.push_back(std::move(notice));
}

void AnimationState::Retire(std::unique_ptr<TrackEntry> entry) { m_retired.push_back(std::move(entry)); }

void AnimationState::Drain()
{
    // Listeners may set animations: their notices join this drain.
    if (m_draining) return;
    m_draining = true;
    while (!m_queue.empty()) {
        // Taken off the queue before the calls, as listeners may add to it. The event pointer
        // refers to this local copy and is valid only during the call.
        Notice notice = std::move(m_queue.front());
        m_queue.pop_front();
        Event* event = notice.type == EventUser ? &notice.event : nullptr;
        if (notice.entry->listener) notice.entry->listener(this, notice.type, notice.entry, event);
        if (listener) listener(this, notice.type, notice.entry, event);
    }
    // No queued notice points at the retired entries any more. Destroying them runs their renderer
    // disposers, after listeners have heard EventDispose.
    m_retired.clear();
    m_draining = false;
}

}  // namespace Duv::skel
