/*
 * Runs particle effects and turns their live particles into textured quads. AddEffect looks an
 * effect up in a library and hands it to the manager, which creates an emitter group for it if the
 * particle limit allows. Update advances the emitters and then drops finished groups, which gives
 * their capacity back. DrawSelf sets the model transform and lends the renderer to the manager for
 * one DrawLayers call; outside that call DrawSprite returns at once.
 */
#include "framework/ui/effects/Particle.h"

#include <cmath>

#include "engine/app/particles/EmitterSet.h"
#include "engine/app/particles/ResParticleLib.h"
#include "engine/app/render/RenderState.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"

namespace Duv {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
// Bounds the summed emitter capacities of the running effects, not the number of particles alive
// at the moment.
constexpr int kMaxParticles = 5000;
constexpr int kLayers = 1;

// The emitters' colours are 0xAARRGGBB: for 0x80FF4000, shift 24 gives alpha 128, 16 gives red
// 255, 8 gives green 64 and 0 gives blue 0.
uint8_t Channel(uint32_t argb, int shift) { return uint8_t((argb >> shift) & 0xFF); }

}  // namespace

// One playing effect. DrawLayers reads the plain effect pointer on each draw, so the effect has to
// live as long as this entry.
struct Particle::ParticleManager::Running {
    Vesk::RefPtr<Vesk::ResParticleLib> library;  // keeps the effect's images
    const Vesk::ParticleEffect* effect = nullptr;
    Vesk::RefPtr<Vesk::EmitterGroup> group;
    int capacity = 0;
};

// --- manager ------------------------------------------------------------------------------

Particle::ParticleManager::ParticleManager(int maxParticles, int layers)
    : m_layers(size_t(layers > 0 ? layers : 0)), m_maxParticles(maxParticles)
{
}

// Defined here because destroying m_layers needs the complete Running, which the header only
// declares.
Particle::ParticleManager::~ParticleManager() = default;

int Particle::ParticleManager::GetEffectCount() const
{
    int n = 0;
    for (const auto& layer : m_layers) n += int(layer.size());
    return n;
}

int Particle::ParticleManager::GetCapacityInUse() const
{
    int n = 0;
    for (const auto& layer : m_layers)
        for (const Running& r : layer) n += r.capacity;
    return n;
}

int Particle::ParticleManager::AddEffect(Vesk::ResParticleLib* library, const Vesk::ParticleEffect& effect, float x,
                                         float y, float width, float height, int layer)
{
    if (layer < 0 || layer >= int(m_layers.size())) return 0;
    int capacity = 0;
    for (int i = 0; i < effect.GetEmitterCount(); ++i) capacity += effect.GetEmitter(i).capacity;
    // The whole capacity is reserved up front, so a running effect can't be cut short by the limit
    // later. With 4800 in use and a limit of 5000, an effect of 300 is refused and nothing is
    // changed.
    if (GetCapacityInUse() + capacity > m_maxParticles) return 0;
    Running running;
    running.library = library;
    running.effect = &effect;
    running.group = effect.CreateGroup();
    running.capacity = capacity;
    Vesk::Affine2D place;
    place.tx = x;
    place.ty = y;
    // Both sizes must be above 0 to replace the emission area; with 100 by 0 the effect keeps its
    // own.
    const bool sized = width > 0 && height > 0;
    for (int i = 0; i < running.group->GetEmitterCount(); ++i) {
        Vesk::SimpleEmitter& emitter = running.group->GetEmitter(i);
        emitter.SetTransform(place);
        if (!sized) continue;
        for (auto [attribute, size] : {std::pair{&emitter.areaWidth, width}, std::pair{&emitter.areaHeight, height}}) {
            *attribute = Vesk::EmitterAttribute();
            // Starting from a default attribute discards whatever the effect had set there, and
            // equal minimum and maximum make the size a constant.
            attribute->enabled = true;
            attribute->baseMin = attribute->baseMax = size;
        }
    }
    // The new area takes effect from the first cycle on.
    if (sized) running.group->Start();
    m_layers[size_t(layer)].push_back(std::move(running));
    return 1;
}

void Particle::ParticleManager::Update(float elapsedMs)
{
    // The emitters count in seconds, the component in milliseconds: 16 ms becomes 0.016.
    const float dt = elapsedMs / 1000.0f;
    for (auto& layer : m_layers) {
        for (const Running& r : layer)
            for (int i = 0; i < r.group->GetEmitterCount(); ++i) r.group->GetEmitter(i).Update(dt);
        // Erasing waits until the loop over the layer is done, since it moves the entries. It also
        // releases the library reference and lowers GetCapacityInUse, making room for new effects.
        std::erase_if(layer, [](const Running& r) { return r.group->IsFinished(); });
    }
}

void Particle::ParticleManager::SetViewport(float width, float height, float centreX, float centreY)
{
    m_viewport[0] = width;
    m_viewport[1] = height;
    m_viewport[2] = centreX;
    m_viewport[3] = centreY;
}

void Particle::ParticleManager::DrawLayers(int layer, float)
{
    for (size_t l = 0; l < m_layers.size(); ++l) {
        if (layer >= 0 && size_t(layer) != l) continue;
        for (const Running& r : m_layers[l]) {
            for (int i = 0; i < r.group->GetEmitterCount(); ++i) {
                const Vesk::SimpleEmitter& emitter = r.group->GetEmitter(i);
                const Vesk::ResParticleLib::ParticleImage* source = r.effect->GetEmitter(i).image;
                SpriteImage image;
                if (source) image = {source->GetTexture(), source->GetWidth(), source->GetHeight(), 1};
                for (int slot = 0; slot < emitter.GetCapacity(); ++slot) {
                    const Vesk::SimpleParticle* p = emitter.GetParticle(slot);
                    // Slots without a live particle give null, so the loop must cover the full
                    // capacity rather than stop at the first gap.
                    if (!p) continue;
                    float x = 0, y = 0;
                    // The transform stored in the particle is applied, not the emitter's current
                    // one.
                    p->emitterTransform.Apply(p->x, p->y, x, y);
                    // Without a library image the sprite has no texture and takes its size from
                    // the particle itself.
                    const SpriteImage sprite = source ? image : SpriteImage{nullptr, p->textureWidth, p->textureHeight, 1};
                    // The particle's angle is in radians and DrawSprite takes degrees, hence the
                    // division. Alpha goes from a byte to the range 0 to 1.
                    DrawSprite(sprite, x, y, 0, p->pivotX, p->pivotY, p->angle / kDegToRad, p->scaleX, p->scaleY,
                               Channel(p->color, 16), Channel(p->color, 8), Channel(p->color, 0),
                               float(Channel(p->color, 24)) / 255.0f, emitter.additive);
                }
            }
        }
    }
}

void Particle::ParticleManager::DrawSprite(const SpriteImage& image, float x, float y, int frame, float handleX,
                                           float handleY, float angle, float scaleX, float scaleY, uint8_t red,
                                           uint8_t green, uint8_t blue, float alpha, bool additive)
{
    if (!renderer) return;
    renderer->SetTextures(image.texture, nullptr);
    // Clamping comes before the conversion because a value outside 0 to 255 would not fit the
    // byte. An alpha of 128 / 255 rounds back to 128.
    const uint8_t a = uint8_t(std::lround(std::fmin(std::fmax(alpha, 0.0f), 1.0f) * 255.0f));
    // The renderer's colour has red in the lowest byte, the reverse of the particles' order: alpha
    // 128, red 255, green 64, blue 0 gives 0x800040FF.
    renderer->SetColor(uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16 | uint32_t(a) << 24, false);
    renderer->SetBlendMode(additive ? Vesk::kBlendAdditive : Vesk::kBlendAlpha);

    const float w = image.width, h = image.height;
    // Corners are measured from the handle, so scaling and rotation turn around it and it lands
    // exactly on (x, y). A 64 x 32 image with handle (32, 16) and scale 2 spans -64 to 64 across
    // and -32 to 32 down.
    const float left = -handleX * scaleX, top = -handleY * scaleY;
    const float right = (w - handleX) * scaleX, bottom = (h - handleY) * scaleY;
    const float cs = std::cos(angle * kDegToRad), sn = std::sin(angle * kDegToRad);
    // Top-left, top-right, bottom-right, bottom-left.
    const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        const float cx = corners[i][0], cy = corners[i][1];
        quad[i] = {cx * cs - cy * sn + x, cx * sn + cy * cs + y, 1.0f};
    }

    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A single-frame image, which is what DrawLayers passes, keeps the full texture range 0 to 1.
    if (image.frames >= 2 && image.texture && w > 0 && h > 0) {
        float W = float(image.texture->GetWidth()), H = float(image.texture->GetHeight());
        const Vesk::ResourceManager* resources = Vesk::GetResourceManager();
        // Cell sizes stay in full-resolution units while the texture is half as large in low
        // resolution, so its size is doubled to match.
        if (resources && resources->IsLowResolution()) {
            W *= 2;
            H *= 2;
        }
        // At least one column, so that a cell wider than the texture doesn't lead to a division by
        // zero below. In a 256 x 128 texture with 64 x 64 cells, frame 5 is column 1, row 1: u
        // 0.25 to 0.5, v 0.5 to 1.
        const int columns = std::max(int(W / w), 1);
        const int column = frame % columns, row = frame / columns;
        u0 = float(column) * w / W;
        u1 = float(column + 1) * w / W;
        v0 = float(row) * h / H;
        v1 = float(row + 1) * h / H;
    }
    const Vesk::Vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    renderer->DrawQuad(quad, uvs, nullptr, false);
}

// --- component --------------------------------------------------------------------------------

Particle::Particle() : m_manager(new ParticleManager(kMaxParticles, kLayers)) {}

Particle::~Particle() = default;

// The comparison is of addresses, not text. The inline constant has one address in the whole
// program, so callers must pass kParticleTypeName itself to match here.
bool Particle::IsKindOf(const char* typeName) const { return typeName == kParticleTypeName || Component::IsKindOf(typeName); }

int Particle::AddEffect(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width, float height)
{
    const Vesk::ParticleEffect* found = library && effect ? library->GetEffect(effect) : nullptr;
    if (!found) return 0;
    return m_manager->AddEffect(library, *found, x, y, width, height, 0);
}

bool Particle::Update(float elapsedMs)
{
    m_manager->Update(elapsedMs);
    return true;
}

void Particle::DrawSelf(Vesk::Renderer& context)
{
    context.PushState();
    // Puts the particles' coordinates in the component's own space, so effects move with it. The
    // surrounding push and pop keep this transform from reaching later draws.
    context.SetModelTransform(GetDrawMatrix(true).ToTransform());
    m_manager->SetViewport(GetWidth(), GetHeight(), GetWidth() / 2, GetHeight() / 2);
    m_manager->renderer = &context;
    m_manager->DrawLayers(-1, 1.0f);
    // Cleared so that no pointer to the renderer outlasts this draw.
    m_manager->renderer = nullptr;
    context.PopState();
}

}  // namespace Duv
