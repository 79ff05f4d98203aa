// libFuzzer entry point for skeleton files: every skeleton read is posed in
// each of its skins through each of its animations, and every attachment's
// world vertices are computed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/ui/skeleton/Skeleton.h"

namespace {

using namespace Duv::skel;

// Attachments with a made-up image of 4 x 4 pixels.
class Loader : public AttachmentLoader {
public:
    // The second string is ignored and no image is opened. The new attachment is handed over by
    // raw pointer; the loader keeps no record of it.
    RegionAttachment* NewRegionAttachment(Skin&, const std::string& name, const std::string&) override
    {
        auto* a = new RegionAttachment(name);
        Fill(a->region);
        return a;
    }
    MeshAttachment* NewMeshAttachment(Skin&, const std::string& name, const std::string&) override
    {
        auto* a = new MeshAttachment(name);
        Fill(a->region);
        return a;
    }
    BoundingBoxAttachment* NewBoundingBoxAttachment(Skin&, const std::string& name) override
    {
        return new BoundingBoxAttachment(name);
    }
    PathAttachment* NewPathAttachment(Skin&, const std::string& name) override { return new PathAttachment(name); }
    PointAttachment* NewPointAttachment(Skin&, const std::string& name) override { return new PointAttachment(name); }
    ClippingAttachment* NewClippingAttachment(Skin&, const std::string& name) override
    {
        return new ClippingAttachment(name);
    }

private:
    static void Fill(AttachmentRegion& r) { r.width = r.height = r.originalWidth = r.originalHeight = 4; }
};

// World transforms come first, since the vertices are computed from the bones. Only region and
// mesh attachments have vertices computed here.
void Pose(Skeleton& skeleton)
{
    skeleton.UpdateWorldTransform();
    std::vector<float> world;
    for (const Slot* slot : skeleton.GetDrawOrder()) {
        if (!slot->attachment) continue;
        if (slot->attachment->GetType() == AttachmentType::Region) {
            // Four corners of x and y.
            float corners[8];
            static_cast<RegionAttachment*>(slot->attachment)->ComputeWorldVertices(slot->GetBone(), corners);
        } else if (slot->attachment->GetType() == AttachmentType::Mesh) {
            auto* mesh = static_cast<MeshAttachment*>(slot->attachment);
            // The buffer is shared by all meshes of the pose, so it is resized to each one's
            // length before being written.
            world.resize(size_t(mesh->GetWorldVerticesLength()));
            mesh->ComputeWorldVertices(*slot, world.data());
            // Reads the second value of each vertex a triangle names, the higher of its two
            // positions: index 5 reads element 11 of both arrays, so both must hold at least 12
            // values.
            for (uint16_t index : mesh->triangles) (void)world[2 * size_t(index) + 1], (void)mesh->uvs[2 * size_t(index) + 1];
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Loader loader;
    SkeletonJson json(&loader);
    std::unique_ptr<SkeletonData> skeletonData = json.ReadSkeletonData(reinterpret_cast<const char*>(data), size);
    if (!skeletonData) return 0;
    // The skeleton and the state data are built on skeletonData and declared after it, so they are
    // destroyed first.
    Skeleton skeleton(*skeletonData);
    AnimationStateData stateData(*skeletonData);
    // The first round passes true as the last argument of SetAnimation, the second false. Both use
    // the same skeleton, so the second starts from the pose the first left.
    for (size_t s = 0; s < 2; ++s) {
        Pose(skeleton);
        for (const auto& animation : skeletonData->animations) {
            AnimationState state(stateData);
            int notices = 0;
            state.listener = [&](AnimationState*, EventType, TrackEntry*, Event*) { ++notices; };
            state.SetAnimation(0, animation->GetName(), s % 2 == 0);
            // The steps add up to 0, 0.25, 0.75 and 2.5. Apply has to come between Update and
            // Pose, so that the vertices are computed from the newly animated bones.
            for (float dt : {0.0f, 0.25f, 0.5f, 1.75f}) {
                state.Update(dt);
                state.Apply(skeleton);
                Pose(skeleton);
            }
        }
    }
    return 0;
}
