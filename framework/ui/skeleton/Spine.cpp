/*
 * Loads skeletons, draws them as components and plays animations on them. Constructing a component
 * reads the file into memory, parses it and builds a posed skeleton, with the attachment loader
 * supplying one whole texture per region or mesh. If loading fails the component still exists, but
 * has an error text and no skeleton, and updating and drawing then do nothing. Each frame, the
 * update advances the animation states, applies them and recomputes the world transforms, which
 * drawing then reads. Animation events travel from a track entry's listener to the component and
 * on to the owner's delegates.
 */
#include "framework/ui/skeleton/Spine.h"

#include <cstdio>

#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "platform/s3eFile.h"

namespace Duv {

namespace {

// Puts red in the lowest byte and alpha in the highest, so Pack(255, 0, 0, 255) is 0xff0000ff. The
// widening before each shift keeps the alpha shift in unsigned arithmetic.
uint32_t Pack(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

}  // namespace

// --- attachment loader ---------------------------------------------------------------------

bool SpineAttachmentLoader::FindRegion(const std::string& name, const std::string& path,
                                       skel::AttachmentRegion& region) const
{
    // With a folder set, the image is found by attachment name and the path is ignored. No
    // separator is inserted, so the folder must end in one: "images/" and "head" give
    // "images/head.png". Without a folder the path is used as it is.
    std::string image = path;
    if (!m_folder.empty()) {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "%s%s.png", m_folder.c_str(), name.c_str());
        image = buffer;
    }
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    Vesk::Texture* texture = resources ? resources->GetTexture(image.c_str(), true) : nullptr;
    // A missing file still gives an empty texture.
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return false;
    texture->AddRef();
    // Owns the reference taken just above. Copies of the region share this one holder, and the
    // texture is released when the last copy goes, so rendererObject is valid as long as some
    // region still has hold.
    region.hold = std::shared_ptr<void>(texture, [](void* t) { Vesk::Release(static_cast<Vesk::Texture*>(t)); });
    region.rendererObject = texture;
    // Each image is a texture of its own, not part of an atlas, so the region spans the full 0 to
    // 1 range, with no rotation or trimmed border.
    region.u = region.v = 0;
    region.u2 = region.v2 = 1;
    region.rotated = false;
    region.offsetX = region.offsetY = 0;
    region.width = region.originalWidth = float(texture->GetWidth());
    region.height = region.originalHeight = float(texture->GetHeight());
    return true;
}

// Common to regions and meshes, the two types that need an image. Without one it returns null
// before creating anything, and the skeleton reader then leaves the attachment out. The caller
// owns the result.
template <class Textured>
Textured* SpineAttachmentLoader::NewTextured(const std::string& name, const std::string& path) const
{
    skel::AttachmentRegion region;
    if (!FindRegion(name, path, region)) return nullptr;
    auto* attachment = new Textured(name);
    attachment->region = region;
    return attachment;
}

skel::RegionAttachment* SpineAttachmentLoader::NewRegionAttachment(skel::Skin&, const std::string& name,
                                                                   const std::string& path)
{
    return NewTextured<skel::RegionAttachment>(name, path);
}

skel::MeshAttachment* SpineAttachmentLoader::NewMeshAttachment(skel::Skin&, const std::string& name,
                                                               const std::string& path)
{
    return NewTextured<skel::MeshAttachment>(name, path);
}

skel::BoundingBoxAttachment* SpineAttachmentLoader::NewBoundingBoxAttachment(skel::Skin&, const std::string& name)
{
    return new skel::BoundingBoxAttachment(name);
}

skel::PathAttachment* SpineAttachmentLoader::NewPathAttachment(skel::Skin&, const std::string& name)
{
    return new skel::PathAttachment(name);
}

skel::PointAttachment* SpineAttachmentLoader::NewPointAttachment(skel::Skin&, const std::string& name)
{
    return new skel::PointAttachment(name);
}

skel::ClippingAttachment* SpineAttachmentLoader::NewClippingAttachment(skel::Skin&, const std::string& name)
{
    return new skel::ClippingAttachment(name);
}

// --- file reading ----------------------------------------------------------------------------

std::unique_ptr<char[]> SpineExtension::ReadFile(const char* path, int* length)
{
    if (length) *length = 0;
    const s3eFileHandle file = path ? s3eFileOpen(path, "rb") : 0;
    if (!file) return nullptr;
    const int32_t size = s3eFileGetSize(file);
    // One byte more than the file, for the terminating zero. A negative size is treated as an
    // empty file.
    std::unique_ptr<char[]> buffer(new char[size_t(size > 0 ? size : 0) + 1]);
    const uint32_t read = size > 0 ? s3eFileRead(buffer.get(), 1, uint32_t(size), file) : 0;
    // Terminates after the bytes actually read, not the expected size, so a short read exposes no
    // uninitialised bytes.
    buffer[read] = 0;
    if (length) *length = int(read);
    s3eFileClose(file);
    return buffer;
}

// --- skeleton ---------------------------------------------------------------------------------

SpineSkeleton::SpineSkeleton(const char* skeletonFile, skel::AttachmentLoader* loader, float scale)
{
    // The tree draws nothing without a size; the skeleton draws about its
    // origin whatever the size is.
    SetSize(1, 1);
    // A static setting shared by all bones, not just this skeleton's. It is set before any
    // skeleton is built here, so the first world transforms already use it.
    skel::Bone::yDown = true;
    int length = 0;
    std::unique_ptr<SpineExtension> extension(SpineExtension::Create());
    std::unique_ptr<char[]> text = extension->ReadFile(skeletonFile, &length);
    if (!text) {
        m_loadError = "cannot open the skeleton file";
        return;
    }
    // The loader is used only while reading, which is why Spine::Create can pass one that lives on
    // its stack.
    skel::SkeletonJson json(loader);
    json.scale = scale;
    m_data = json.ReadSkeletonData(text.get(), size_t(length));
    if (!m_data) {
        m_loadError = json.GetError();
        return;
    }
    // Set only after a successful read; the destructor uses it to decide whether the data may be
    // deleted.
    m_ownsData = true;
    m_skeleton = std::make_unique<skel::Skeleton>(*m_data);
    m_rootBone = m_skeleton->GetRootBone();
    // Gives the bones valid world positions before the first update, so a skeleton drawn at once
    // appears in its initial pose.
    m_skeleton->UpdateWorldTransform();
}

SpineSkeleton::~SpineSkeleton()
{
    // The skeleton was built on the data, so it has to go first. Data that is not owned is
    // released from the pointer without being deleted.
    m_skeleton.reset();
    if (!m_ownsData) (void)m_data.release();
}

bool SpineSkeleton::IsKindOf(const char* typeName) const
{
    return typeName == kSpineSkeletonTypeName || Component::IsKindOf(typeName);
}

bool SpineSkeleton::Update(float elapsedMs)
{
    // Elapsed time arrives in milliseconds and the skeleton counts in seconds: 16 ms at a
    // timeScale of 0.5 advances it by 0.008.
    if (m_skeleton) m_skeleton->Update(elapsedMs * timeScale / 1000.0f);
    return true;
}

// Draws slots in draw order under the component's own matrix. State is pushed first and popped
// last, so nothing between the two may return early; slots that are not drawn are skipped with
// continue.
void SpineSkeleton::DrawSelf(Vesk::Renderer& context)
{
    if (!m_skeleton) return;
    context.PushState();
    context.SetModelTransform(GetDrawMatrix(true).ToTransform());
    const Color4 own = GetEffectiveColor(true);
    const skel::Color& whole = m_skeleton->color;
    // Declared outside the loop so that successive meshes can reuse the storage.
    std::vector<float> world;
    std::vector<Vesk::Vec3> positions;
    std::vector<Vesk::Vec2> uvs;
    std::vector<uint32_t> colors;
    for (const skel::Slot* slot : m_skeleton->GetDrawOrder()) {
        skel::Attachment* attachment = slot->attachment;
        if (!attachment || slot->color.a == 0 || !slot->GetBone().active) continue;
        const skel::Color& c = slot->color;
        // The product is cast straight to a byte, so the component's colour supplies the 0 to 255
        // range and the other two act as factors. An own alpha of 255 with a slot alpha of 0.5
        // gives 127.5, stored as 127.
        const uint32_t color = Pack(uint8_t(own.r * whole.r * c.r), uint8_t(own.g * whole.g * c.g),
                                    uint8_t(own.b * whole.b * c.b), uint8_t(own.a * whole.a * c.a));
        if (attachment->GetType() == skel::AttachmentType::Region) {
            auto& region = static_cast<skel::RegionAttachment&>(*attachment);
            if (region.color.a == 0) continue;
            float corners[8], coords[8];
            region.ComputeWorldVertices(slot->GetBone(), corners);
            region.GetCornerUVs(coords);
            Vesk::Vec3 p[4];
            Vesk::Vec2 uv[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = {corners[2 * i], corners[2 * i + 1], 0};
                uv[i] = {coords[2 * i], coords[2 * i + 1]};
            }
            context.SetTextures(static_cast<Vesk::Texture*>(region.region.rendererObject), nullptr);
            context.SetColor(color, true);
            context.DrawQuad(p, uv, nullptr, false);
        } else if (attachment->GetType() == skel::AttachmentType::Mesh) {
            auto& mesh = static_cast<skel::MeshAttachment&>(*attachment);
            if (mesh.color.a == 0 || mesh.triangles.empty()) continue;
            // Sized before the call because ComputeWorldVertices writes through a bare pointer.
            world.resize(size_t(mesh.GetWorldVerticesLength()));
            mesh.ComputeWorldVertices(*slot, world.data());
            positions.clear();
            uvs.clear();
            // Expands the indexed mesh into a flat list with three entries per triangle, so two
            // triangles sharing an edge give 6 positions, not 4. The lookups are not checked here;
            // they rely on ReadMesh having refused any index beyond the vertex count.
            for (uint16_t index : mesh.triangles) {
                positions.push_back({world[2 * index], world[2 * index + 1], 0});
                uvs.push_back({mesh.uvs[2 * index], mesh.uvs[2 * index + 1]});
            }
            colors.assign(positions.size(), color);
            context.SetTextures(static_cast<Vesk::Texture*>(mesh.region.rendererObject), nullptr);
            context.DrawTriangles(int(positions.size()), positions.data(), uvs.data(), colors.data(), true, 0, nullptr);
        }
    }
    if (debugSlots || debugBones) DrawDebug(context);
    context.PopState();
}

// Runs inside the state DrawSelf has pushed, so its coordinates are in skeleton space too. It
// expects a skeleton to exist, which DrawSelf has checked.
void SpineSkeleton::DrawDebug(Vesk::Renderer& context)
{
    context.SetTextures(nullptr, nullptr);
    if (debugSlots) {
        context.SetColor(0xffff0000u, false);
        // Slot colour and bone activity are not considered, so regions that DrawSelf skips as
        // invisible still get an outline.
        for (const skel::Slot* slot : m_skeleton->GetDrawOrder()) {
            if (!slot->attachment || slot->attachment->GetType() != skel::AttachmentType::Region) continue;
            float corners[8];
            static_cast<skel::RegionAttachment*>(slot->attachment)->ComputeWorldVertices(slot->GetBone(), corners);
            Vesk::Vec3 strip[5];
            // Five points for four corners: i % 4 brings the last point back to corner 0 and
            // closes the outline.
            for (int i = 0; i < 5; ++i) strip[i] = {corners[2 * (i % 4)], corners[2 * (i % 4) + 1], 0};
            context.DrawLineStrip(5, strip, nullptr, false, 0, nullptr);
        }
    }
    if (debugBones) {
        bool first = true;
        for (const auto& bone : m_skeleton->GetBones()) {
            const float x = bone->worldX, y = bone->worldY, length = bone->GetData().length;
            // The tip is the bone's local point (length, 0) taken through its world matrix, which
            // needs only the a and c column. A bone of length 0 shows just its mark.
            const Vesk::Vec3 line[2] = {{x, y, 0}, {length * bone->a + x, length * bone->c + y, 0}};
            const uint32_t lineColors[2] = {0xff0000ffu, 0xff0000ffu};
            context.DrawLines(2, line, lineColors, false, 0, nullptr);
            const Vesk::Vec3 mark[3] = {{x, y - 5, 0}, {x - 3, y + 3, 0}, {x + 3, y + 3, 0}};
            // The first bone gets its own colour. Parents precede children in the data, so the
            // first is a root.
            const uint32_t markColor = first ? 0xffff0000u : 0xff00ff00u;
            const uint32_t markColors[3] = {markColor, markColor, markColor};
            context.DrawTriangles(3, mark, nullptr, markColors, false, 0, nullptr);
            first = false;
        }
    }
}

// --- animated skeleton -------------------------------------------------------------------------

Spine* Spine::Create(const char* skeletonFile, const char* imageFolder, float scale)
{
    SpineAttachmentLoader loader(imageFolder);
    return new Spine(skeletonFile, &loader, scale);
}

Spine::Spine(const char* skeletonFile, skel::AttachmentLoader* loader, float scale)
    : SpineSkeleton(skeletonFile, loader, scale)
{
    // Provides state 0, the one SetAnimation needs when called with index 0. If loading failed,
    // nothing is added.
    AddAnimationState(nullptr);
}

Spine::~Spine()
{
    // States refer to their state data, so they are cleared first. Both must go before the base
    // destructor frees the skeleton data they were built from.
    m_states.clear();
    m_stateData.clear();
    onStart = onEnd = onComplete = {};
    onEvent = {};
}

bool Spine::IsKindOf(const char* typeName) const { return typeName == kSpineTypeName || SpineSkeleton::IsKindOf(typeName); }

// With null, a state data object is created and kept here for the new state. One passed in stays
// the caller's. Without skeleton data no state is added, so later lookups by index return null.
void Spine::AddAnimationState(skel::AnimationStateData* data)
{
    if (!GetSkeletonData()) return;
    if (!data) {
        m_stateData.push_back(std::make_unique<skel::AnimationStateData>(*GetSkeletonData()));
        data = m_stateData.back().get();
    }
    m_states.push_back(std::make_unique<skel::AnimationState>(*data));
}

skel::AnimationState* Spine::GetAnimationState(size_t index) const
{
    return index < m_states.size() ? m_states[index].get() : nullptr;
}

// Plays on track 0 of the chosen state. Returns null when the state does not exist, the name is
// null or the state gives no entry, so callers must check before using the entry.
skel::TrackEntry* Spine::SetAnimation(const char* name, bool loop, size_t stateIndex)
{
    skel::AnimationState* state = GetAnimationState(stateIndex);
    skel::TrackEntry* entry = state && name ? state->SetAnimation(0, name, loop) : nullptr;
    if (!entry) return nullptr;
    entry->listener = [this](skel::AnimationState* s, skel::EventType type, skel::TrackEntry* e, skel::Event* event) {
        OnTrackEvent(s, type, e, event);
    };
    // Cast to Component first because the pointer is stored untyped: OnTrackEvent casts it back to
    // exactly that type, and a different one could yield a wrong address.
    entry->SetRendererObject(static_cast<Component*>(this), nullptr);
    return entry;
}

// Replaces the base update and does not call it, since that would advance the skeleton's time
// twice. States are applied in the order they were added, so a later one works on the pose the
// earlier ones left. World transforms come last, as they must include every state's changes.
bool Spine::Update(float elapsedMs)
{
    skel::Skeleton* skeleton = GetSkeleton();
    if (!skeleton) return true;
    const float dt = elapsedMs * timeScale / 1000.0f;
    skeleton->Update(dt);
    for (const auto& state : m_states) {
        state->Update(dt);
        state->Apply(*skeleton);
    }
    skeleton->UpdateWorldTransform();
    return true;
}

void Spine::OnTrackEvent(skel::AnimationState*, skel::EventType type, skel::TrackEntry* entry, skel::Event* event)
{
    // Copied into a local string, so the name passed to the delegates stays valid even if one of
    // them replaces the animation and the entry goes away.
    const std::string name = entry && entry->GetAnimation() ? entry->GetAnimation()->GetName() : std::string();
    // The owner may drop the component from a delegate.
    Vesk::RefPtr<Component> keep(static_cast<Component*>(entry ? entry->rendererObject : nullptr));
    // The component stored on the entry receives the event; without an entry or a stored component
    // it is this one. The reference in keep lasts until the function returns, thus through the
    // whole delegate call.
    Spine* target = keep ? static_cast<Spine*>(keep.Get()) : this;
    switch (type) {
    case skel::EventStart: target->OnAnimationStart(name.c_str()); break;
    case skel::EventEnd: target->OnAnimationEnd(name.c_str()); break;
    case skel::EventComplete: target->OnAnimationComplete(name.c_str()); break;
    case skel::EventUser: target->OnAnimationEvent(name.c_str(), event); break;
    default: break;
    }
}

void Spine::OnAnimationStart(const char* animation)
{
    // Delegates are optional, so an unset function is skipped. The owner's userData is passed back
    // as the first argument, here and in the three handlers below.
    if (onStart.function) onStart.function(onStart.userData, animation);
}

void Spine::OnAnimationEnd(const char* animation)
{
    if (onEnd.function) onEnd.function(onEnd.userData, animation);
}

void Spine::OnAnimationComplete(const char* animation)
{
    if (onComplete.function) onComplete.function(onComplete.userData, animation);
}

void Spine::OnAnimationEvent(const char* animation, const skel::Event* event)
{
    if (onEvent.function) onEvent.function(onEvent.userData, animation, event);
}

}  // namespace Duv
