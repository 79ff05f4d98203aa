#pragma once
// A posed skeleton of the runtime (SkeletonData.h): bones with their local
// pose and world transform, slots with their colour and attachment, the
// draw order, the skin and a clock.
#include <deque>
#include <functional>

#include "framework/ui/skeleton/SkeletonData.h"

namespace Duv::skel {

class Bone {
public:
    Bone(const BoneData& data, Skeleton& skeleton, Bone* parent);

    // The files are y-up; while set, world transforms turn the skeleton over
    // for a y-down screen. One switch for every skeleton.
    static bool yDown;

    void SetToSetupPose();
    // From the parent's world transform (computed first) and the local pose.
    void UpdateWorldTransform();

    const BoneData& GetData() const { return m_data; }
    Bone* GetParent() const { return m_parent; }
    Skeleton& GetSkeleton() const { return m_skeleton; }
    bool IsActive() const { return active; }

    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World transform: a world point is (a x + b y + worldX, c x + d y + worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    bool active = true;

private:
    const BoneData& m_data;
    Skeleton& m_skeleton;
    Bone* m_parent;
};

class Slot {
public:
    Slot(const SlotData& data, Bone& bone) : m_data(data), m_bone(bone) {}
    const SlotData& GetData() const { return m_data; }
    Bone& GetBone() const { return m_bone; }

    Color color;
    Attachment* attachment = nullptr;

private:
    const SlotData& m_data;
    Bone& m_bone;
};

class Skeleton {
public:
    explicit Skeleton(const SkeletonData& data);
    ~Skeleton();
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& GetData() const { return m_data; }
    const std::vector<std::unique_ptr<Bone>>& GetBones() const { return m_bones; }
    const std::vector<std::unique_ptr<Slot>>& GetSlots() const { return m_slots; }
    const std::vector<Slot*>& GetDrawOrder() const { return m_drawOrder; }
    Bone* GetRootBone() const { return m_bones.empty() ? nullptr : m_bones.front().get(); }
    Bone* FindBone(const std::string& name) const;
    Slot* FindSlot(const std::string& name) const;

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // The default skin's attachment of that name for the slot; null for an
    // empty name. Bones that need another skin stay inactive.
    Attachment* GetAttachment(int slot, const std::string& name) const;
    void UpdateWorldTransform();
    // The skeleton's clock.
    void Update(float delta) { time += delta; }

    Color color;
    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    float time = 0;

private:
    void UpdateActiveBones();

    const SkeletonData& m_data;
    std::vector<std::unique_ptr<Bone>> m_bones;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<Slot*> m_drawOrder;
};

// --- animation states -----------------------------------------------------------------------

enum EventType { EventStart = 0, EventInterrupt = 1, EventEnd = 2, EventComplete = 3, EventDispose = 4, EventUser = 5 };

class AnimationState;
class TrackEntry;

using AnimationStateListener = std::function<void(AnimationState*, EventType, TrackEntry*, Event*)>;

class TrackEntry {
public:
    const Animation* GetAnimation() const { return m_animation; }
    bool GetLoop() const { return m_loop; }
    float GetTrackTime() const { return m_trackTime; }
    // The time within the animation: wrapped while looping, held at the end
    // otherwise.
    float GetAnimationTime() const;

    AnimationStateListener listener;
    // The owner's object; disposer runs when another object takes its place
    // or the entry goes.
    void* rendererObject = nullptr;
    std::function<void(void*)> rendererObjectDisposer;
    void SetRendererObject(void* object, std::function<void(void*)> disposer);
    ~TrackEntry();

private:
    friend class AnimationState;
    const Animation* m_animation = nullptr;
    bool m_loop = false;
    float m_trackTime = 0;
    float m_lastApplied = -1;
};

// Mixing settings; animations here switch at once.
struct AnimationStateData {
    explicit AnimationStateData(const SkeletonData& data) : skeletonData(data) {}
    const SkeletonData& skeletonData;
    float defaultMix = 0;
};

// Tracks of animations. Notices queue up and reach the listeners (the
// entry's, then the state's) at the next Apply, so a listener set on an
// entry right after SetAnimation hears its start.
class AnimationState {
public:
    explicit AnimationState(const AnimationStateData& data) : m_data(data) {}
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Null for an unknown name (the track keeps what it plays).
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    TrackEntry* GetCurrent(int track) const;
    void Update(float delta);
    // Poses the skeleton and delivers the queued notices.
    bool Apply(Skeleton& skeleton);

    AnimationStateListener listener;

private:
    struct Notice {
        EventType type;
        TrackEntry* entry;
        Event event;
    };
    void Queue(EventType type, TrackEntry* entry, const Event* event = nullptr);
    void Drain();
    void Retire(std::unique_ptr<TrackEntry> entry);

    const AnimationStateData& m_data;
    std::vector<std::unique_ptr<TrackEntry>> m_tracks;
    std::vector<std::unique_ptr<TrackEntry>> m_retired;  // kept until their notices are out
    std::deque<Notice> m_queue;
    bool m_draining = false;
};

}  // namespace Duv::skel
