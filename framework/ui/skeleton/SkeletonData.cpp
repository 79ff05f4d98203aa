/*
 * Samples keyframed animations and turns attachments into vertices. Animation::Apply wraps the
 * time and passes it to its timelines, which find their keys with Locate and write into the
 * skeleton's local bone poses and slots, or collect events. The ComputeWorldVertices methods read
 * the bones' world transforms, so Skeleton::UpdateWorldTransform must run between the two. Region
 * corners also depend on an earlier UpdateOffset, and mesh texture coordinates on UpdateUVs.
 */
#include "framework/ui/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>

#include "framework/ui/skeleton/Skeleton.h"

namespace Duv::skel {

namespace {

// The key before t and the eased share of the way to the next one; -1 when
// t lies before the first key, the last index when at or after it.
template <class Key>
int Locate(const std::vector<Key>& keys, float t, float& p)
{
    p = 0;
    if (keys.empty() || t < keys.front().time) return -1;
    if (t >= keys.back().time) return int(keys.size()) - 1;
    // Needs keys sorted by time. The checks above guarantee a later key exists. With keys at 0, 1
    // and 3 and t = 2, next is the third key, i is 1 and the share before easing is 0.5.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const int i = int(next - keys.begin()) - 1;
    const Key& a = keys[size_t(i)];
    const float span = next->time - a.time;
    p = a.curve.Apply(span > 0 ? (t - a.time) / span : 0);
    return i;
}

float Lerp(float a, float b, float p) { return a + (b - a) * p; }

}  // namespace

// --- attachments ------------------------------------------------------------------------------

void RegionAttachment::UpdateOffset()
{
    // Missing sizes fall back to the attachment's own, so an image without trim data fills the
    // whole rectangle.
    const float ow = region.originalWidth > 0 ? region.originalWidth : width;
    const float oh = region.originalHeight > 0 ? region.originalHeight : height;
    const float rw = region.width > 0 ? region.width : ow, rh = region.height > 0 ? region.height : oh;
    const float regionScaleX = ow > 0 ? width / ow * scaleX : scaleX;
    const float regionScaleY = oh > 0 ? height / oh * scaleY : scaleY;
    // Trimmed images keep their place inside the untrimmed rectangle. With width 50, scaleX 2,
    // original width 100, region width 80 and offset 10, regionScaleX is 1 and the image spans -40
    // to 40.
    const float x0 = -width / 2 * scaleX + region.offsetX * regionScaleX;
    const float y0 = -height / 2 * scaleY + region.offsetY * regionScaleY;
    const float x1 = x0 + rw * regionScaleX;
    const float y1 = y0 + rh * regionScaleY;
    const float cs = std::cos(rotation * kDegToRad), sn = std::sin(rotation * kDegToRad);
    // Top-left, top-right, bottom-right, bottom-left of the y-up space.
    const float corners[8] = {x0, y1, x1, y1, x1, y0, x0, y0};
    for (int i = 0; i < 8; i += 2) {
        // Rotation and placement are baked in here, leaving only the bone's matrix for
        // ComputeWorldVertices. Changes to size, scale, rotation, place or region need another
        // call.
        m_offset[i] = corners[i] * cs - corners[i + 1] * sn + x;
        m_offset[i + 1] = corners[i] * sn + corners[i + 1] * cs + y;
    }
}

void RegionAttachment::ComputeWorldVertices(const Bone& bone, float out[8]) const
{
    for (int i = 0; i < 8; i += 2) {
        const float ox = m_offset[i], oy = m_offset[i + 1];
        out[i] = ox * bone.a + oy * bone.b + bone.worldX;
        out[i + 1] = ox * bone.c + oy * bone.d + bone.worldY;
    }
}

void RegionAttachment::GetCornerUVs(float out[8]) const
{
    // Same corner order as m_offset, so both arrays can be read with one index.
    const float uvs[8] = {region.u, region.v, region.u2, region.v, region.u2, region.v2, region.u, region.v2};
    std::copy(uvs, uvs + 8, out);
}

void MeshAttachment::SetVertices(std::vector<float> vertices, bool weighted, int vertexCount)
{
    m_vertices = std::move(vertices);
    m_weighted = weighted;
    // Counts output floats, not stored ones; weighted vertices store more than two each.
    m_worldVerticesLength = vertexCount * 2;
}

void MeshAttachment::UpdateUVs()
{
    uvs.resize(regionUVs.size());
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        // A region from u = 0.25 to 0.75 maps 0.5 to 0.5 and 1 to 0.75. The results go stale when
        // region or regionUVs change.
        uvs[i] = Lerp(region.u, region.u2, regionUVs[i]);
        uvs[i + 1] = Lerp(region.v, region.v2, regionUVs[i + 1]);
    }
}

void MeshAttachment::ComputeWorldVertices(const Slot& slot, float* out) const
{
    if (!m_weighted) {
        const Bone& bone = slot.GetBone();
        for (int i = 0; i < m_worldVerticesLength; i += 2) {
            const float vx = m_vertices[size_t(i)], vy = m_vertices[size_t(i) + 1];
            out[i] = vx * bone.a + vy * bone.b + bone.worldX;
            out[i + 1] = vx * bone.c + vy * bone.d + bone.worldY;
        }
        return;
    }
    // Each vertex is the weighted sum of its bind positions under its bones
    // (counts and indices were checked when the file was read).
    const auto& bones = slot.GetBone().GetSkeleton().GetBones();
    // Walks records of varying length: a count, then four floats per bone, so a vertex on two
    // bones takes 9.
    size_t v = 0;
    for (int i = 0; i < m_worldVerticesLength; i += 2) {
        const int count = int(m_vertices[v++]);
        float wx = 0, wy = 0;
        for (int j = 0; j < count; ++j, v += 4) {
            const Bone& bone = *bones[size_t(m_vertices[v])];
            const float bx = m_vertices[v + 1], by = m_vertices[v + 2], weight = m_vertices[v + 3];
            // Weights are used as stored, without normalising; a sum below 1 would pull the vertex
            // toward the world origin.
            wx += (bx * bone.a + by * bone.b + bone.worldX) * weight;
            wy += (bx * bone.c + by * bone.d + bone.worldY) * weight;
        }
        out[i] = wx;
        out[i + 1] = wy;
    }
}

// --- skins and data -------------------------------------------------------------------------

void Skin::SetAttachment(int slot, const std::string& name, std::unique_ptr<Attachment> attachment)
{
    // An earlier attachment under the same slot and name is destroyed, and pointers to it from
    // GetAttachment go with it.
    m_attachments[{slot, name}] = std::move(attachment);
}

Attachment* Skin::GetAttachment(int slot, const std::string& name) const
{
    auto it = m_attachments.find({slot, name});
    return it == m_attachments.end() ? nullptr : it->second.get();
}

int SkeletonData::FindBone(const std::string& n) const
{
    // A linear search; the first of several equal names wins.
    for (const BoneData& b : bones)
        if (b.name == n) return b.index;
    return -1;
}

int SkeletonData::FindSlot(const std::string& n) const
{
    for (const SlotData& s : slots)
        if (s.name == n) return s.index;
    return -1;
}

Skin* SkeletonData::FindSkin(const std::string& n) const
{
    for (const auto& skin : skins)
        if (skin->GetName() == n) return skin.get();
    return nullptr;
}

const EventData* SkeletonData::FindEvent(const std::string& n) const
{
    for (const auto& e : events)
        if (e->name == n) return e.get();
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(const std::string& n) const
{
    for (const auto& a : animations)
        if (a->GetName() == n) return a.get();
    return nullptr;
}

// --- curves and timelines ----------------------------------------------------------------------

float Curve::Apply(float p) const
{
    // Zero progress holds the current key's value until the next key's time.
    if (kind == Stepped) return 0;
    if (kind == Linear) return p;
    // The curve's parameter for x = p, found by halving, then its y.
    auto at = [](float a, float b, float s) {
        const float r = 1 - s;
        // The end points are 0 and 1, so the first Bezier term vanishes and the last is just s
        // cubed.
        return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
    };
    // Halving needs x to rise with s, which holds while cx1 and cx2 lie within 0 to 1. After 24
    // rounds the interval is about 6e-8 wide, near float precision.
    float lo = 0, hi = 1, s = p;
    for (int i = 0; i < 24; ++i) {
        s = (lo + hi) / 2;
        if (at(cx1, cx2, s) < p) lo = s;
        else hi = s;
    }
    return at(cy1, cy2, s);
}

void BoneTimeline::Apply(Skeleton& skeleton, float, float t, std::vector<Event>*) const
{
    Bone& bone = *skeleton.GetBones()[size_t(m_bone)];
    // Values are built on the setup pose, not the current one, so repeated calls don't add up.
    const BoneData& setup = bone.GetData();
    float p = 0;
    const int i = Locate(keys, t, p);
    // Neutral values: before the first key, or without keys, the bone goes back to its setup
    // value.
    float vx = m_kind == Scale ? 1.0f : 0.0f, vy = vx;
    if (i >= 0) {
        const Key& a = keys[size_t(i)];
        // The last key pairs with itself, which makes the difference zero and holds its value.
        const Key& b = keys[size_t(i) + 1 < keys.size() ? size_t(i) + 1 : size_t(i)];
        float dx = b.x - a.x;
        // Rotations turn the short way.
        if (m_kind == Rotate) dx -= 360.0f * std::round(dx / 360.0f);
        // From 350 to 10 the raw difference of -340 becomes 20, so halfway gives 360 rather than
        // 180.
        vx = a.x + dx * p;
        vy = Lerp(a.y, b.y, p);
    }
    // Each kind writes only its own fields, so separate timelines can drive one bone together.
    switch (m_kind) {
    case Rotate: bone.rotation = setup.rotation + vx; break;
    case Translate:
        bone.x = setup.x + vx;
        bone.y = setup.y + vy;
        break;
    case Scale:
        bone.scaleX = setup.scaleX * vx;
        bone.scaleY = setup.scaleY * vy;
        break;
    }
}

template <>
void ColorTimeline::Apply(Skeleton& skeleton, float, float t, std::vector<Event>*) const
{
    float p = 0;
    const int i = Locate(keys, t, p);
    // Unlike bones, the slot keeps its current colour before the first key.
    if (i < 0) return;
    const Color& a = keys[size_t(i)].value;
    const Color& b = keys[size_t(i) + 1 < keys.size() ? size_t(i) + 1 : size_t(i)].value;
    skeleton.GetSlots()[size_t(m_slot)]->color = {Lerp(a.r, b.r, p), Lerp(a.g, b.g, p), Lerp(a.b, b.b, p),
                                                  Lerp(a.a, b.a, p)};
}

template <>
void AttachmentTimeline::Apply(Skeleton& skeleton, float, float t, std::vector<Event>*) const
{
    float p = 0;
    const int i = Locate(keys, t, p);
    if (i < 0) return;
    // The name is looked up on each call; an empty or unknown one clears the slot's attachment.
    skeleton.GetSlots()[size_t(m_slot)]->attachment = skeleton.GetAttachment(m_slot, keys[size_t(i)].value);
}

void EventTimeline::Apply(Skeleton& skeleton, float lastTime, float t, std::vector<Event>* out) const
{
    if (!out) return;
    // With a loop of 2, going from 1.75 to 0.25 first collects events after 1.75, then those up to
    // 0.25. Resetting lastTime to -1 lets an event at time 0 count.
    if (lastTime > t) {
        // Wrapped into a new loop: the rest of the old one first.
        Apply(skeleton, lastTime, 3.4e38f, out);
        lastTime = -1;
    }
    // The open start and closed end keep an event on the boundary of two successive calls from
    // being reported twice.
    for (const Event& e : events)
        if (e.time > lastTime && e.time <= t) out->push_back(e);
}

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : m_name(std::move(name)), m_timelines(std::move(timelines)), m_duration(duration)
{
}

void Animation::Apply(Skeleton& skeleton, float lastTime, float time, bool loop, std::vector<Event>* events) const
{
    if (loop && m_duration > 0) {
        time = std::fmod(time, m_duration);
        // A negative lastTime marks an entry not yet applied and stays as it is, so events at time
        // 0 fire on the first call.
        if (lastTime > 0) lastTime = std::fmod(lastTime, m_duration);
    }
    // Timelines run in stored order; where two write the same value, the later one wins.
    for (const auto& timeline : m_timelines) timeline->Apply(skeleton, lastTime, time, events);
}

}  // namespace Duv::skel
