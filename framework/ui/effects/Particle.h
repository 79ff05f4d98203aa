#pragma once
// A component that plays particle effects inside its rectangle. Effects
// come from particle libraries (the engine's particle library resource) and
// run on the engine's emitters; the component's manager advances them by
// the frame time and draws every live particle as a sprite through the
// renderer. The emitters draw from their own seeded generator, so a seed
// repeats a whole effect.
#include <vector>

#include "framework/ui/core/Component.h"

namespace Vesk {
class EmitterGroup;
class ParticleEffect;
class ResParticleLib;
}  // namespace Vesk

namespace Duv {

inline constexpr char kParticleTypeName[] = "Particle";

class Particle : public Component {
public:
    // An image a sprite is cut from: frames are cells of width x height in
    // the texture, row by row.
    struct SpriteImage {
        Vesk::Texture* texture = nullptr;
        float width = 0, height = 0;
        int frames = 1;
    };

    class ParticleManager : public Vesk::RefCount {
    public:
        ParticleManager(int maxParticles, int layers);
        virtual ~ParticleManager();

        // A started instance of the effect on the layer; 0 when the layer
        // does not exist or the particle limit would be passed.
        int AddEffect(Vesk::ResParticleLib* library, const Vesk::ParticleEffect& effect, float x, float y,
                      float width, float height, int layer);
        void Update(float elapsedMs);
        void SetViewport(float width, float height, float centreX, float centreY);
        // Every layer for -1; each live particle goes to DrawSprite.
        void DrawLayers(int layer, float tween);
        // One particle: angle in degrees, colour bytes, alpha 0 to 1.
        virtual void DrawSprite(const SpriteImage& image, float x, float y, int frame, float handleX, float handleY,
                                float angle, float scaleX, float scaleY, uint8_t red, uint8_t green, uint8_t blue,
                                float alpha, bool additive);

        int GetEffectCount() const;
        int GetCapacityInUse() const;
        float GetViewportWidth() const { return m_viewport[0]; }
        float GetViewportHeight() const { return m_viewport[1]; }

        // The draw in progress, or null.
        Vesk::Renderer* renderer = nullptr;
        // The quad of the sprite drawn last.
        Vesk::Vec3 quad[4];

    private:
        struct Running;
        std::vector<std::vector<Running>> m_layers;
        int m_maxParticles;
        float m_viewport[4] = {0, 0, 0, 0};
    };

    Particle();
    ~Particle() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kParticleTypeName; }

    // The named effect of the library at (x, y) of the component; the area
    // size only when both are above 0. 0 when the library has no such effect.
    int AddEffect(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width, float height);
    bool Update(float elapsedMs) override;
    void DrawSelf(Vesk::Renderer& context) override;
    ParticleManager* GetManager() const { return m_manager; }

private:
    Vesk::RefPtr<ParticleManager> m_manager;
};

}  // namespace Duv
