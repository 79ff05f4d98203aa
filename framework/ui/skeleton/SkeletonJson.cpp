// Reading skeleton files. Everything in a file is checked before it is
// used: names must resolve, parents come before their children, mesh
// indices stay within their vertices and weighted vertices name real bones.
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>

#include "framework/ui/skeleton/SkeletonData.h"

namespace Duv::skel {

namespace {

using Json = rapidjson::Value;

// Element counts beyond which a file is refused.
constexpr size_t kMaxVertices = 65535;

// Thrown by any reading step to refuse the whole file. ReadSkeletonData catches it and hands the
// reason on as the error text, so it never leaves this file.
struct Failure {
    std::string reason;
};

// Returns the fallback when the node is no object, the key is absent or the value is not a number.
// A wrongly typed value therefore reads as if it had been left out, and callers that need a value
// must check for it themselves.
float Number(const Json& node, const char* key, float fallback)
{
    if (!node.IsObject()) return fallback;
    auto it = node.FindMember(key);
    return it != node.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : fallback;
}

// Same rule as Number, for strings: absent or wrongly typed gives the fallback. Callers that pass
// "" use the empty result to mean "not given", as ReadBones does for a bone without a parent.
std::string Text(const Json& node, const char* key, const std::string& fallback)
{
    if (!node.IsObject()) return fallback;
    auto it = node.FindMember(key);
    return it != node.MemberEnd() && it->value.IsString() ? it->value.GetString() : fallback;
}

// Numbers from a file become indices and counts only within their range
// (NaN and infinities never are).
bool IndexIn(float v, size_t count) { return v >= 0 && v < float(count); }

// Turns a float into an int without ever casting one that does not fit, which would be undefined.
// 2147483520 is the largest float below 2^31, so both ends clamp to that size. The negated test
// also catches NaN, which ends up at the lower bound. Fractions are cut toward zero: 3.9 gives 3.
int WholeNumber(float v)
{
    if (!(v > -2147483520.0f)) return v > 0 ? 2147483520 : -2147483520;
    return v < 2147483520.0f ? int(v) : 2147483520;
}

// Only a real JSON true counts. The number 1 or the string "true" reads as false.
bool Flag(const Json& node, const char* key)
{
    if (!node.IsObject()) return false;
    auto it = node.FindMember(key);
    return it != node.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

// Returns a pointer into the parsed document, so it is valid only while that document lives. Null
// means the key is absent or the node is no object; a JSON null value still gives a non-null
// pointer, which is why callers check the type as well.
const Json* Member(const Json& node, const char* key)
{
    if (!node.IsObject()) return nullptr;
    auto it = node.FindMember(key);
    return it == node.MemberEnd() ? nullptr : &it->value;
}

// "rrggbbaa" or "rrggbb".
Color ParseColor(const std::string& hex)
{
    Color c;
    // Reads the two hex digits starting at the given position. A pair that is missing or does not
    // parse to its end gives 1, so "ff8000" comes out as r 1, g 128/255 (about 0.5), b 0 and a 1.
    auto channel = [&](size_t at) {
        if (hex.size() < at + 2) return 1.0f;
        char* end = nullptr;
        const std::string pair = hex.substr(at, 2);
        const long v = std::strtol(pair.c_str(), &end, 16);
        return end && *end == 0 ? float(v) / 255.0f : 1.0f;
    };
    c.r = channel(0);
    c.g = channel(2);
    c.b = channel(4);
    c.a = channel(6);
    return c;
}

Color ColorOf(const Json& node) { return ParseColor(Text(node, "color", "ffffffff")); }

// Collects the numbers of a list and skips every other element, so the result can be shorter than
// the list. Callers must check the size of the result, not of the JSON array. A null node or one
// that is no list gives an empty vector.
std::vector<float> Floats(const Json* node)
{
    std::vector<float> out;
    if (!node || !node->IsArray()) return out;
    for (const Json& v : node->GetArray())
        if (v.IsNumber()) out.push_back(v.GetFloat());
    return out;
}

// Accepts three spellings: the string "stepped", a list of four numbers, or one number in "curve"
// with the rest in "c2", "c3" and "c4". Anything else leaves the curve as its default constructor
// made it, without an error.
Curve CurveOf(const Json& key)
{
    Curve curve;
    const Json* c = Member(key, "curve");
    if (!c) return curve;
    if (c->IsString() && std::string(c->GetString()) == "stepped") {
        curve.kind = Curve::Stepped;
    } else if (c->IsArray() && c->Size() >= 4) {
        const std::vector<float> v = Floats(c);
        // Counted again because Floats drops non-numbers: a list of four with one string in it
        // yields only three values, and v[3] would then be out of bounds.
        if (v.size() >= 4) curve = {Curve::Bezier, v[0], v[1], v[2], v[3]};
    } else if (c->IsNumber()) {
        // The missing control values default to 0, 1 and 1, so a key with only "curve": 0.25
        // becomes the curve 0.25, 0, 1, 1.
        curve = {Curve::Bezier, c->GetFloat(), Number(key, "c2", 0), Number(key, "c3", 1), Number(key, "c4", 1)};
    }
    return curve;
}

// Builds one SkeletonData from one parsed document. The steps share m_data, and each looks up
// names that earlier steps stored there. A failing step throws, and the half-built data is
// destroyed together with the Reader.
class Reader {
public:
    Reader(AttachmentLoader* loader, float scale) : m_loader(loader), m_scale(scale) {}

    std::unique_ptr<SkeletonData> Read(const Json& root)
    {
        if (!root.IsObject()) throw Failure{"not a skeleton"};
        m_data = std::make_unique<SkeletonData>();
        if (const Json* info = Member(root, "skeleton")) m_data->name = Text(*info, "name", "");
        // The order of these calls matters. Slots look up bones, skins look up slots and bones,
        // and animations look up bones, slots and events; moved earlier, a step would reject valid
        // names as unknown. An absent section arrives as null and is skipped.
        ReadBones(Member(root, "bones"));
        ReadSlots(Member(root, "slots"));
        ReadSkins(Member(root, "skins"));
        ReadEvents(Member(root, "events"));
        ReadAnimations(Member(root, "animations"));
        // Gives the data away and leaves m_data null, so a Reader serves for a single read.
        return std::move(m_data);
    }

private:
    void ReadBones(const Json* bones)
    {
        if (!bones) return;
        if (!bones->IsArray()) throw Failure{"bones: not a list"};
        for (const Json& node : bones->GetArray()) {
            BoneData bone;
            bone.name = Text(node, "name", "");
            bone.index = int(m_data->bones.size());
            // The bone is not in the list yet, so any match here is a duplicate. Names must be
            // unique because parents, slots, skins and animations refer to bones by name.
            if (bone.name.empty() || m_data->FindBone(bone.name) >= 0) throw Failure{"bone without a unique name"};
            const std::string parent = Text(node, "parent", "");
            if (!parent.empty()) {
                // Only bones already stored can be found, so a parent's index is smaller than its
                // child's. A bone that names itself or a later bone as parent fails here, which
                // also rules out cycles.
                bone.parent = m_data->FindBone(parent);
                if (bone.parent < 0) throw Failure{"bone " + bone.name + ": parent not before it"};
            }
            // Lengths and positions take the file scale; rotation and the scale factors do not,
            // since they are independent of the unit of length. With a scale of 0.5, an x of 40
            // becomes 20 while a scaleX of 2 stays 2.
            bone.length = Number(node, "length", 0) * m_scale;
            bone.x = Number(node, "x", 0) * m_scale;
            bone.y = Number(node, "y", 0) * m_scale;
            bone.rotation = Number(node, "rotation", 0);
            bone.scaleX = Number(node, "scaleX", 1);
            bone.scaleY = Number(node, "scaleY", 1);
            bone.skinRequired = Flag(node, "skin");
            m_data->bones.push_back(bone);
        }
    }

    void ReadSlots(const Json* slots)
    {
        if (!slots) return;
        if (!slots->IsArray()) throw Failure{"slots: not a list"};
        for (const Json& node : slots->GetArray()) {
            SlotData slot;
            slot.name = Text(node, "name", "");
            slot.index = int(m_data->slots.size());
            // The bone is stored as an index into m_data->bones, which ReadBones has filled by
            // now. A slot without a known bone refuses the file.
            slot.bone = m_data->FindBone(Text(node, "bone", ""));
            if (slot.name.empty() || slot.bone < 0) throw Failure{"slot " + slot.name + ": no bone"};
            slot.color = ColorOf(node);
            // Kept as a name, not resolved: the skins that hold the attachments are read after the
            // slots.
            slot.attachmentName = Text(node, "attachment", "");
            m_data->slots.push_back(slot);
        }
    }

    // Both forms: a list of {name, bones, attachments}, or a mapping from
    // skin name to its attachments.
    void ReadSkins(const Json* skins)
    {
        if (!skins) return;
        if (skins->IsArray()) {
            for (const Json& node : skins->GetArray()) {
                Skin& skin = AddSkin(Text(node, "name", ""));
                if (const Json* bones = Member(node, "bones"); bones && bones->IsArray())
                    for (const Json& b : bones->GetArray()) {
                        const int index = b.IsString() ? m_data->FindBone(b.GetString()) : -1;
                        if (index < 0) throw Failure{"skin " + skin.GetName() + ": unknown bone"};
                        skin.GetBones().push_back(index);
                    }
                if (const Json* attachments = Member(node, "attachments")) ReadSkinAttachments(skin, *attachments);
            }
        } else if (skins->IsObject()) {
            for (auto it = skins->MemberBegin(); it != skins->MemberEnd(); ++it)
                ReadSkinAttachments(AddSkin(it->name.GetString()), it->value);
        } else {
            throw Failure{"skins: neither list nor mapping"};
        }
    }

    // Adds an empty skin and returns a reference to it. The reference stays good while further
    // skins are added, because the vector holds pointers and growing it does not move the skins
    // themselves.
    Skin& AddSkin(const std::string& name)
    {
        if (name.empty() || m_data->FindSkin(name)) throw Failure{"skin without a unique name"};
        m_data->skins.push_back(std::make_unique<Skin>(name));
        Skin& skin = *m_data->skins.back();
        // Only a plain pointer; the skins list keeps ownership.
        if (name == "default") m_data->defaultSkin = &skin;
        return skin;
    }

    void ReadSkinAttachments(Skin& skin, const Json& slots)
    {
        if (!slots.IsObject()) throw Failure{"skin " + skin.GetName() + ": attachments not a mapping"};
        for (auto s = slots.MemberBegin(); s != slots.MemberEnd(); ++s) {
            const int slot = m_data->FindSlot(s->name.GetString());
            if (slot < 0 || !s->value.IsObject()) throw Failure{"skin " + skin.GetName() + ": unknown slot"};
            for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
                std::unique_ptr<Attachment> attachment = ReadAttachment(skin, a->name.GetString(), a->value);
                // A null attachment means the loader declined to make one, for example because its
                // image is missing. The entry is then left out and the rest of the skin is still
                // read, unlike an unknown slot or type, which refuses the file.
                if (attachment) skin.SetAttachment(slot, a->name.GetString(), std::move(attachment));
            }
        }
    }

    // Asks the loader for an object of the right type and then fills it from the node. The raw
    // pointer the loader returns goes straight into a unique_ptr, so a later throw, such as from
    // ReadMesh, still frees it.
    std::unique_ptr<Attachment> ReadAttachment(Skin& skin, const std::string& key, const Json& node)
    {
        if (!node.IsObject()) throw Failure{"attachment " + key + ": not a mapping"};
        // The names fall back in a chain: the name defaults to the key and the path to the name.
        // For key "head" with no other entry, both are "head"; with a name of "head2" and no path,
        // both are "head2".
        const std::string name = Text(node, "name", key);
        const std::string path = Text(node, "path", name);
        const std::string type = Text(node, "type", "region");
        std::unique_ptr<Attachment> made;
        if (type == "region") {
            std::unique_ptr<RegionAttachment> region(m_loader->NewRegionAttachment(skin, name, path));
            if (!region) return nullptr;
            region->path = path;
            region->x = Number(node, "x", 0) * m_scale;
            region->y = Number(node, "y", 0) * m_scale;
            region->rotation = Number(node, "rotation", 0);
            region->scaleX = Number(node, "scaleX", 1);
            region->scaleY = Number(node, "scaleY", 1);
            region->width = Number(node, "width", 32) * m_scale;
            region->height = Number(node, "height", 32) * m_scale;
            region->color = ColorOf(node);
            // Called last, once position, rotation, scale and size are in place.
            region->UpdateOffset();
            made = std::move(region);
        } else if (type == "mesh") {
            std::unique_ptr<MeshAttachment> mesh(m_loader->NewMeshAttachment(skin, name, path));
            if (!mesh) return nullptr;
            mesh->path = path;
            mesh->color = ColorOf(node);
            ReadMesh(*mesh, node, key);
            made = std::move(mesh);
        } else if (type == "boundingbox") {
            made.reset(m_loader->NewBoundingBoxAttachment(skin, name));
        } else if (type == "path") {
            made.reset(m_loader->NewPathAttachment(skin, name));
        } else if (type == "point") {
            made.reset(m_loader->NewPointAttachment(skin, name));
        } else if (type == "clipping") {
            made.reset(m_loader->NewClippingAttachment(skin, name));
        } else {
            throw Failure{"attachment " + key + ": unknown type " + type};
        }
        // Reached only by finished attachments: a declined region or mesh has already returned
        // above, and the test covers the other types.
        if (made) m_loader->ConfigureAttachment(made.get());
        return made;
    }

    // Checks the lists against each other before the mesh takes them, because drawing indexes by
    // triangle without checking again. On failure it throws, leaving the caller to drop the partly
    // filled mesh.
    void ReadMesh(MeshAttachment& mesh, const Json& node, const std::string& key)
    {
        mesh.regionUVs = Floats(Member(node, "uvs"));
        const std::vector<float> triangles = Floats(Member(node, "triangles"));
        std::vector<float> vertices = Floats(Member(node, "vertices"));
        // Texture coordinates come in pairs and define the vertex count. The limit keeps each
        // triangle index within uint16_t: with 65535 vertices the highest index is 65534.
        const size_t count = mesh.regionUVs.size() / 2;
        if (mesh.regionUVs.size() % 2 || count > kMaxVertices || triangles.size() % 3)
            throw Failure{"mesh " + key + ": malformed"};
        for (float t : triangles) {
            if (!IndexIn(t, count)) throw Failure{"mesh " + key + ": triangle index out of range"};
            mesh.triangles.push_back(uint16_t(t));
        }
        // The file has no marker for weights; the list sizes decide. Four vertices have 8 texture
        // coordinates, so 8 vertex numbers are plain x, y pairs, while a vertex bound to two bones
        // alone takes 1 + 2 * 4 = 9 numbers.
        const bool weighted = vertices.size() != mesh.regionUVs.size();
        if (!weighted) {
            for (float& v : vertices) v *= m_scale;
        } else {
            // Per vertex a bone count, then per bone index, x, y, weight.
            size_t v = 0;
            for (size_t i = 0; i < count; ++i) {
                if (v >= vertices.size()) throw Failure{"mesh " + key + ": weights cut short"};
                const float bones = vertices[v++];
                // The count may equal the number of bones, hence the + 1. The range test must come
                // first, since the cast to size_t is only valid for a checked value. The second
                // test makes sure all four numbers of each bone entry are there before the loop
                // below touches them.
                if (!IndexIn(bones, m_data->bones.size() + 1) || v + size_t(bones) * 4 > vertices.size())
                    throw Failure{"mesh " + key + ": weights cut short"};
                for (size_t j = 0; j < size_t(bones); ++j, v += 4) {
                    if (!IndexIn(vertices[v], m_data->bones.size())) throw Failure{"mesh " + key + ": unknown bone"};
                    // Only x and y are lengths. The bone index before them and the weight after
                    // them must stay unscaled.
                    vertices[v + 1] *= m_scale;
                    vertices[v + 2] *= m_scale;
                }
            }
            // Numbers left over mean the list was read under the wrong layout or belongs to
            // another vertex count, so the mesh is refused.
            if (v != vertices.size()) throw Failure{"mesh " + key + ": weights do not match the vertices"};
        }
        // The list is moved out here, so vertices must not be used below. The size comparison that
        // set weighted had to happen before this.
        mesh.SetVertices(std::move(vertices), weighted, int(count));
        mesh.hullLength = WholeNumber(Number(node, "hull", 0));
        mesh.UpdateUVs();
    }

    void ReadEvents(const Json* events)
    {
        if (!events) return;
        if (!events->IsObject()) throw Failure{"events: not a mapping"};
        for (auto it = events->MemberBegin(); it != events->MemberEnd(); ++it) {
            // Each definition is its own heap object, so the pointers that animation events take
            // to it stay valid as the list grows.
            auto e = std::make_unique<EventData>();
            e->name = it->name.GetString();
            if (it->value.IsObject()) {
                e->intValue = WholeNumber(Number(it->value, "int", 0));
                e->floatValue = Number(it->value, "float", 0);
                e->stringValue = Text(it->value, "string", "");
            }
            m_data->events.push_back(std::move(e));
        }
    }

    // Keys in time order; the duration grows to the last.
    template <class Timeline, class ReadKey>
    void ReadKeys(Timeline& timeline, const Json& keys, float& duration, ReadKey read)
    {
        if (!keys.IsArray()) throw Failure{"timeline: not a list"};
        for (const Json& node : keys.GetArray()) {
            if (!node.IsObject()) throw Failure{"timeline: key not a mapping"};
            typename Timeline::Key key;
            key.time = Number(node, "time", 0);
            read(key, node);
            // Equal times pass and keep their order: 0, 0.5, 0.5 is accepted, 0.5 followed by 0.2
            // is refused. A key without a time counts as 0, so it is only valid before any later
            // time.
            if (!timeline.keys.empty() && key.time < timeline.keys.back().time) throw Failure{"timeline: keys out of order"};
            duration = std::max(duration, key.time);
            timeline.keys.push_back(key);
        }
    }

    void ReadAnimations(const Json* animations)
    {
        if (!animations) return;
        if (!animations->IsObject()) throw Failure{"animations: not a mapping"};
        for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
            std::vector<std::unique_ptr<Timeline>> timelines;
            // Passed by reference through all timeline readers, so it ends as the latest key or
            // event time of the whole animation. It stays 0 if there are no keys.
            float duration = 0;
            const Json& anim = it->value;
            if (const Json* bones = Member(anim, "bones"); bones && bones->IsObject())
                for (auto b = bones->MemberBegin(); b != bones->MemberEnd(); ++b)
                    ReadBoneTimelines(b->name.GetString(), b->value, timelines, duration);
            if (const Json* slots = Member(anim, "slots"); slots && slots->IsObject())
                for (auto s = slots->MemberBegin(); s != slots->MemberEnd(); ++s)
                    ReadSlotTimelines(s->name.GetString(), s->value, timelines, duration);
            if (const Json* events = Member(anim, "events"); events && events->IsArray()) {
                auto timeline = std::make_unique<EventTimeline>();
                for (const Json& node : events->GetArray()) {
                    const EventData* data = m_data->FindEvent(Text(node, "name", ""));
                    if (!data) throw Failure{"animation event: unknown"};
                    Event e;
                    e.data = data;
                    e.time = Number(node, "time", 0);
                    // Values missing on the key come from the event's definition. Passing the int
                    // through float loses nothing, since the definition's value itself came from a
                    // float.
                    e.intValue = WholeNumber(Number(node, "int", float(data->intValue)));
                    e.floatValue = Number(node, "float", data->floatValue);
                    e.stringValue = Text(node, "string", data->stringValue);
                    duration = std::max(duration, e.time);
                    timeline->events.push_back(e);
                }
                // Events may be listed in any order, unlike the keys in ReadKeys, and are sorted
                // here. The stable sort keeps events with the same time in file order.
                std::stable_sort(timeline->events.begin(), timeline->events.end(),
                                 [](const Event& a, const Event& b) { return a.time < b.time; });
                timelines.push_back(std::move(timeline));
            }
            m_data->animations.push_back(std::make_unique<Animation>(it->name.GetString(), std::move(timelines), duration));
        }
    }

    // Adds up to three timelines for one bone, in the fixed order rotate, translate, scale,
    // whatever the order in the file. Other keys in the node are ignored.
    void ReadBoneTimelines(const std::string& name, const Json& node, std::vector<std::unique_ptr<Timeline>>& out,
                           float& duration)
    {
        const int bone = m_data->FindBone(name);
        if (bone < 0 || !node.IsObject()) throw Failure{"animation: unknown bone " + name};
        const struct {
            const char* key;
            BoneTimeline::Kind kind;
        } kinds[] = {{"rotate", BoneTimeline::Rotate}, {"translate", BoneTimeline::Translate}, {"scale", BoneTimeline::Scale}};
        for (const auto& k : kinds) {
            const Json* keys = Member(node, k.key);
            if (!keys) continue;
            auto timeline = std::make_unique<BoneTimeline>(k.kind, bone);
            // Only translations are lengths and take the file scale. A missing x or y must leave
            // the bone unchanged, so it is 1 for scale keys and 0 for translation.
            const float scale = k.kind == BoneTimeline::Translate ? m_scale : 1.0f;
            const float fallback = k.kind == BoneTimeline::Scale ? 1.0f : 0.0f;
            ReadKeys(*timeline, *keys, duration, [&](BoneTimeline::Key& key, const Json& n) {
                if (k.kind == BoneTimeline::Rotate) {
                    // Accepts either spelling; "angle" wins when both are present.
                    key.x = Number(n, "angle", Number(n, "value", 0));
                } else {
                    key.x = Number(n, "x", fallback) * scale;
                    key.y = Number(n, "y", fallback) * scale;
                }
                key.curve = CurveOf(n);
            });
            out.push_back(std::move(timeline));
        }
    }

    void ReadSlotTimelines(const std::string& name, const Json& node, std::vector<std::unique_ptr<Timeline>>& out,
                           float& duration)
    {
        const int slot = m_data->FindSlot(name);
        if (slot < 0 || !node.IsObject()) throw Failure{"animation: unknown slot " + name};
        if (const Json* keys = Member(node, "color")) {
            auto timeline = std::make_unique<ColorTimeline>(slot);
            ReadKeys(*timeline, *keys, duration, [](ColorTimeline::Key& key, const Json& n) {
                key.value = ColorOf(n);
                key.curve = CurveOf(n);
            });
            out.push_back(std::move(timeline));
        }
        if (const Json* keys = Member(node, "attachment")) {
            auto timeline = std::make_unique<AttachmentTimeline>(slot);
            // Attachment keys carry no curve, as a name cannot be blended. A key without a name
            // stores an empty one.
            ReadKeys(*timeline, *keys, duration,
                     [](AttachmentTimeline::Key& key, const Json& n) { key.value = Text(n, "name", ""); });
            out.push_back(std::move(timeline));
        }
    }

    // Borrowed, never deleted here; it must outlive the read.
    AttachmentLoader* m_loader;
    float m_scale;
    std::unique_ptr<SkeletonData> m_data;
};

}  // namespace

std::unique_ptr<SkeletonData> SkeletonJson::ReadSkeletonData(const char* json, size_t length)
{
    // Cleared first, so after a successful read no error from an earlier call remains.
    m_error.clear();
    if (!json || !m_loader) {
        m_error = "nothing to read";
        return nullptr;
    }
    // Must stay alive until Read returns, because the Reader works on pointers into it. The parse
    // takes an explicit length, so the text needs no terminating zero.
    rapidjson::Document document;
    document.Parse(json, length);
    if (document.HasParseError()) {
        m_error = "not JSON";
        return nullptr;
    }
    try {
        return Reader(m_loader, scale).Read(document);
    } catch (const Failure& failure) {
        m_error = failure.reason;
        return nullptr;
    }
}

}  // namespace Duv::skel
