#pragma once
// A particle-effects library as a cached resource. The library file is a
// small XML description of our own: shared images, and named effects made of
// emitters with their parameters. An effect makes emitter groups that a
// particle component updates and draws.
#include <memory>
#include <vector>

#include "engine/app/particles/EmitterSet.h"
#include "engine/app/resources/Resource.h"
#include "engine/core/String.h"

namespace pugi {
class xml_node;
}

namespace Vesk {

class Texture;

class ParticleEffect;

class ResParticleLib : public Resource {
public:
    // A particle image: its pixels come from an engine texture.
    class ParticleImage {
    public:
        explicit ParticleImage(const char* fileName);
        ~ParticleImage();
        // Takes the texture of that name from the resource manager (the
        // current group, premultiplied) and waits until it is loaded.
        bool Load();
        Texture* GetTexture() const;
        const String& GetFileName() const { return m_fileName; }
        float GetWidth() const { return m_width; }
        float GetHeight() const { return m_height; }

    private:
        String m_fileName;
        RefPtr<Texture> m_texture;
        float m_width = 0, m_height = 0;
    };

    // The library object: images and effects, built by Load.
    class EffectsLibrary {
    public:
        ~EffectsLibrary();
        // Reads the file; false when it cannot be read (the library is then
        // empty). Our descriptions need no separate compile step, so the
        // flag changes nothing.
        bool Load(const char* fileName, bool compile);
        const ParticleEffect* GetEffect(const char* name) const;
        int GetEffectCount() const { return int(m_effects.size()); }
        const ParticleImage* GetImage(int index) const;
        int GetImageCount() const { return int(m_images.size()); }

    private:
        std::unique_ptr<ParticleImage> CreateImage(const char* fileName) const;
        void ReadEffect(const pugi::xml_node& node, const std::vector<String>& imageNames);

        std::vector<std::unique_ptr<ParticleImage>> m_images;
        std::vector<std::unique_ptr<ParticleEffect>> m_effects;
    };

    explicit ResParticleLib(const char* name);
    ~ResParticleLib() override;

    const char* GetName() const override { return m_name.CStr(); }
    // Reloads an unloaded library, respectively unloads it.
    void AcquireDependencies() override;
    void ReleaseDependencies() override;

    // Null when the library is not loaded or has no such effect.
    const ParticleEffect* GetEffect(const char* name) const;
    bool IsLoaded() const { return m_library != nullptr; }
    const EffectsLibrary* GetLibrary() const { return m_library.get(); }

private:
    void Load();

    String m_name;
    std::unique_ptr<EffectsLibrary> m_library;
};

// One emitter of an effect as described: its parameters, pool size and image.
struct ParticleEmitterDesc {
    EmitterDescription settings;
    int capacity = 32;
    const ResParticleLib::ParticleImage* image = nullptr;
};

class ParticleEffect {
public:
    explicit ParticleEffect(const char* name) : m_name(name) {}
    const String& GetName() const { return m_name; }
    int GetEmitterCount() const { return int(m_emitters.size()); }
    const ParticleEmitterDesc& GetEmitter(int index) const { return *m_emitters[size_t(index)]; }
    ParticleEmitterDesc& AddEmitter();
    // A started group with one emitter per description, textured from its
    // image.
    RefPtr<EmitterGroup> CreateGroup() const;

private:
    String m_name;
    std::vector<std::unique_ptr<ParticleEmitterDesc>> m_emitters;
};

}  // namespace Vesk
