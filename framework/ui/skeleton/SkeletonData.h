#pragma once
// A small skeletal-animation runtime of our own: skeleton data read from a
// JSON skeleton file (bones, slots, skins with region, mesh and the plain
// attachment kinds, events, and animations with rotate, translate, scale,
// colour, attachment and event timelines), a posed skeleton with world
// transforms, and animation states that play animations on tracks and
// report their start, interruption, end, completion, disposal and events.
//
// Skeleton files are y-up with angles in degrees; the bone y-down switch
// turns the whole skeleton over for a y-down screen.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Duv::skel {

// Bone and key angles are stored in degrees.
inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

class Bone;
class Skeleton;
class Skin;
class Slot;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // Active only while the skeleton's skin names it.
    bool skinRequired = false;
};

struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    Color color;
    std::string attachmentName;
};

enum class AttachmentType { Region, Mesh, BoundingBox, Path, Point, Clipping };

class Attachment {
public:
    explicit Attachment(std::string name) : m_name(std::move(name)) {}
    virtual ~Attachment() = default;
    virtual AttachmentType GetType() const = 0;
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

// What a textured attachment draws from: the image (an engine texture the
// loader supplies) and the part of it used, with texture coordinates 0 to 1
// over that part.
struct AttachmentRegion {
    void* rendererObject = nullptr;
    // Keeps the renderer object alive as long as an attachment shows it.
    std::shared_ptr<void> hold;
    float u = 0, v = 0, u2 = 1, v2 = 1;
    bool rotated = false;
    float offsetX = 0, offsetY = 0;
    float width = 0, height = 0;                  // region size in pixels
    float originalWidth = 0, originalHeight = 0;  // untrimmed size
};

class RegionAttachment : public Attachment {
public:
    using Attachment::Attachment;
    AttachmentType GetType() const override { return AttachmentType::Region; }
    // The corners' offsets from the bone after the placement below changed.
    void UpdateOffset();
    // The corners in world space, top-left, top-right, bottom-right,
    // bottom-left (as the file's y-up space sees them), x and y each.
    void ComputeWorldVertices(const Bone& bone, float out[8]) const;
    // Texture coordinates of the same corners.
    void GetCornerUVs(float out[8]) const;

    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 32, height = 32;
    Color color;
    AttachmentRegion region;

private:
    float m_offset[8] = {};
};

class MeshAttachment : public Attachment {
public:
    using Attachment::Attachment;
    AttachmentType GetType() const override { return AttachmentType::Mesh; }
    // Every vertex in world space, x and y each (GetWorldVerticesLength floats).
    void ComputeWorldVertices(const Slot& slot, float* out) const;
    int GetWorldVerticesLength() const { return m_worldVerticesLength; }
    // The region coordinates mapped into the region.
    void UpdateUVs();
    // Unweighted: x, y per vertex. Weighted: per vertex a bone count, then
    // per bone its index, x, y and weight.
    void SetVertices(std::vector<float> vertices, bool weighted, int vertexCount);
    bool IsWeighted() const { return m_weighted; }

    std::string path;
    Color color;
    AttachmentRegion region;
    std::vector<float> regionUVs;
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;

private:
    std::vector<float> m_vertices;
    bool m_weighted = false;
    int m_worldVerticesLength = 0;
};

// The attachment kinds that hold only their name here.
template <AttachmentType T>
class PlainAttachment : public Attachment {
public:
    using Attachment::Attachment;
    AttachmentType GetType() const override { return T; }
};
using BoundingBoxAttachment = PlainAttachment<AttachmentType::BoundingBox>;
using PathAttachment = PlainAttachment<AttachmentType::Path>;
using PointAttachment = PlainAttachment<AttachmentType::Point>;
using ClippingAttachment = PlainAttachment<AttachmentType::Clipping>;

// Makes the attachments while a skeleton file is read; a null answer leaves
// the attachment out of the skin.
class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    virtual RegionAttachment* NewRegionAttachment(Skin& skin, const std::string& name, const std::string& path) = 0;
    virtual MeshAttachment* NewMeshAttachment(Skin& skin, const std::string& name, const std::string& path) = 0;
    virtual BoundingBoxAttachment* NewBoundingBoxAttachment(Skin& skin, const std::string& name) = 0;
    virtual PathAttachment* NewPathAttachment(Skin& skin, const std::string& name) = 0;
    virtual PointAttachment* NewPointAttachment(Skin& skin, const std::string& name) = 0;
    virtual ClippingAttachment* NewClippingAttachment(Skin& skin, const std::string& name) = 0;
    // After the file's values are set: the file's values are all an
    // attachment of this program needs, so the default adds nothing.
    virtual void ConfigureAttachment(Attachment* attachment) {}
};

class Skin {
public:
    explicit Skin(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const { return m_name; }
    void SetAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* GetAttachment(int slot, const std::string& name) const;
    std::vector<int>& GetBones() { return m_bones; }
    const std::vector<int>& GetBones() const { return m_bones; }

private:
    std::string m_name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> m_attachments;
    std::vector<int> m_bones;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// How a key eases toward the next: straight, held, or a cubic curve
// through (0, 0), (cx1, cy1), (cx2, cy2), (1, 1).
struct Curve {
    enum Kind { Linear, Stepped, Bezier } kind = Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    float Apply(float p) const;
};

class Timeline {
public:
    virtual ~Timeline() = default;
    // The pose at time t; events between lastTime (exclusive) and t
    // (inclusive) are added to events when given.
    virtual void Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* events) const = 0;
};

// Bone rotations (degrees, added to the setup rotation), translations
// (added to the setup place) and scales (times the setup scale).
class BoneTimeline : public Timeline {
public:
    enum Kind { Rotate, Translate, Scale };
    struct Key {
        float time = 0, x = 0, y = 0;
        Curve curve;
    };
    BoneTimeline(Kind kind, int bone) : m_kind(kind), m_bone(bone) {}
    void Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* events) const override;
    std::vector<Key> keys;

private:
    Kind m_kind;
    int m_bone;
};

// Keys of one slot's value.
template <class Value>
class SlotTimeline : public Timeline {
public:
    struct Key {
        float time = 0;
        Value value{};
        Curve curve;
    };
    explicit SlotTimeline(int slot) : m_slot(slot) {}
    void Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* events) const override;
    std::vector<Key> keys;

private:
    int m_slot;
};
// Colours, eased between keys.
using ColorTimeline = SlotTimeline<Color>;
// Attachment names (empty: none), held from key to key.
using AttachmentTimeline = SlotTimeline<std::string>;
template <>
void SlotTimeline<Color>::Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* events) const;
template <>
void SlotTimeline<std::string>::Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* events) const;

class EventTimeline : public Timeline {
public:
    void Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* events) const override;
    std::vector<Event> events;  // by time
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    const std::string& GetName() const { return m_name; }
    float GetDuration() const { return m_duration; }
    // Looping animations wrap both times into one loop.
    void Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events) const;

private:
    std::string m_name;
    std::vector<std::unique_ptr<Timeline>> m_timelines;
    float m_duration;
};

class SkeletonData {
public:
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<std::unique_ptr<EventData>> events;
    std::vector<std::unique_ptr<Animation>> animations;

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    Skin* FindSkin(const std::string& name) const;
    const EventData* FindEvent(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
};

// Reads skeleton files with the loader's attachments, every length times
// the scale.
class SkeletonJson {
public:
    explicit SkeletonJson(AttachmentLoader* loader) : m_loader(loader) {}
    float scale = 1;
    // Null, with the reason in GetError, when the text is no skeleton.
    std::unique_ptr<SkeletonData> ReadSkeletonData(const char* json, size_t length);
    const std::string& GetError() const { return m_error; }

private:
    AttachmentLoader* m_loader;
    std::string m_error;
};

}  // namespace Duv::skel
