#pragma once
// Skeletal animations in the component tree. SpineSkeleton loads a skeleton
// from a JSON skeleton file at construction, keeps its clock and draws its
// region and mesh attachments through the engine's renderer; Spine adds
// animation states, starts animations by name and reports the animations'
// start, end, completed loops and events to four delegates. Every
// attachment image is a separate image file found by name. A file that
// cannot be read leaves a component that draws nothing.
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/core/Component.h"
#include "framework/ui/skeleton/Skeleton.h"

namespace Duv {

inline constexpr char kSpineSkeletonTypeName[] = "SpineSkeleton";
inline constexpr char kSpineTypeName[] = "Spine";

// Attachment images from the resource manager: "<folder><name>.png" with a
// folder, else the attachment's path. No image, no attachment.
class SpineAttachmentLoader : public skel::AttachmentLoader {
public:
    explicit SpineAttachmentLoader(const char* folder) : m_folder(folder ? folder : "") {}
    skel::RegionAttachment* NewRegionAttachment(skel::Skin& skin, const std::string& name,
                                                const std::string& path) override;
    skel::MeshAttachment* NewMeshAttachment(skel::Skin& skin, const std::string& name, const std::string& path) override;
    skel::BoundingBoxAttachment* NewBoundingBoxAttachment(skel::Skin& skin, const std::string& name) override;
    skel::PathAttachment* NewPathAttachment(skel::Skin& skin, const std::string& name) override;
    skel::PointAttachment* NewPointAttachment(skel::Skin& skin, const std::string& name) override;
    skel::ClippingAttachment* NewClippingAttachment(skel::Skin& skin, const std::string& name) override;

private:
    // The whole texture as the region, or false without an image.
    bool FindRegion(const std::string& name, const std::string& path, skel::AttachmentRegion& region) const;
    template <class Textured>
    Textured* NewTextured(const std::string& name, const std::string& path) const;

    std::string m_folder;
};

// How skeleton files are read: through the platform's file interface.
class SpineExtension {
public:
    static SpineExtension* Create() { return new SpineExtension; }
    virtual ~SpineExtension() = default;
    // The whole file, its size in length; null when it cannot be opened.
    virtual std::unique_ptr<char[]> ReadFile(const char* path, int* length);
};

class SpineSkeleton : public Component {
public:
    SpineSkeleton(const char* skeletonFile, skel::AttachmentLoader* loader, float scale);
    ~SpineSkeleton() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kSpineSkeletonTypeName; }
    // Only the skeleton's clock moves; a plain skeleton plays nothing.
    bool Update(float elapsedMs) override;
    void DrawSelf(Vesk::Renderer& context) override;

    bool IsLoaded() const { return m_skeleton != nullptr; }
    skel::Skeleton* GetSkeleton() const { return m_skeleton.get(); }
    skel::Bone* GetRootBone() const { return m_rootBone; }
    const skel::SkeletonData* GetSkeletonData() const { return m_data.get(); }
    const std::string& GetLoadError() const { return m_loadError; }

    float timeScale = 1;
    // Outlines of the region attachments and the bones.
    bool debugSlots = false;
    bool debugBones = false;

private:
    void DrawDebug(Vesk::Renderer& context);

    std::unique_ptr<skel::SkeletonData> m_data;
    std::unique_ptr<skel::Skeleton> m_skeleton;
    skel::Bone* m_rootBone = nullptr;
    bool m_ownsData = false;
    std::string m_loadError;
};

class Spine : public SpineSkeleton {
public:
    using NameDelegate = void (*)(void* userData, const char* animation);
    using EventDelegate = void (*)(void* userData, const char* animation, const skel::Event* event);
    template <class F>
    struct Delegate {
        void* userData = nullptr;
        F function = nullptr;
    };

    static Spine* Create(const char* skeletonFile, const char* imageFolder, float scale);
    Spine(const char* skeletonFile, skel::AttachmentLoader* loader, float scale);
    ~Spine() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kSpineTypeName; }

    // With none, a state over new mixing settings of the skeleton's data.
    void AddAnimationState(skel::AnimationStateData* data);
    size_t GetAnimationStateCount() const { return m_states.size(); }
    skel::AnimationState* GetAnimationState(size_t index) const;
    // On track 0 of that state; null for an unknown name or state.
    skel::TrackEntry* SetAnimation(const char* name, bool loop, size_t stateIndex = 0);
    // The clock and every state move by elapsed x time scale; the states
    // pose the skeleton, whose world transforms follow.
    bool Update(float elapsedMs) override;

    virtual void OnAnimationStart(const char* animation);
    virtual void OnAnimationEnd(const char* animation);
    virtual void OnAnimationComplete(const char* animation);
    virtual void OnAnimationEvent(const char* animation, const skel::Event* event);
    // What a track entry reports; interruptions and disposals go nowhere.
    void OnTrackEvent(skel::AnimationState* state, skel::EventType type, skel::TrackEntry* entry, skel::Event* event);

    Delegate<NameDelegate> onStart, onEnd, onComplete;
    Delegate<EventDelegate> onEvent;

private:
    std::vector<std::unique_ptr<skel::AnimationState>> m_states;
    std::vector<std::unique_ptr<skel::AnimationStateData>> m_stateData;
};

}  // namespace Duv
