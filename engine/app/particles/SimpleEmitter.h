#pragma once
// The engine's own small particle system: an emitter runs cycles of a drawn
// duration, spawns textured particles by rate into a fixed pool and moves,
// turns, scales and colours them over their lives along curves.
#include <cstdint>
#include <memory>
#include <vector>

namespace Vesk {

class Renderer;
class Texture;
struct Transform43;

// The 15-bit generator behind every draw of the emitters (0..32767); one
// sequence per process, so a fixed seed repeats a whole simulation.
void SeedEmitterRandom(uint32_t seed);
int EmitterRand();
// A draw in 0..1, and in [a, b].
float EmitterRandomUnit();
float EmitterRandomRange(float a, float b);

// One parameter: a base range, a curve over a life (times 0..1) and a
// variation range.
struct EmitterAttribute {
    bool enabled = false;
    float baseMin = 0.0f, baseMax = 0.0f;
    std::vector<float> curveValues;
    std::vector<float> curveTimes;
    float variationMin = 0.0f, variationMax = 0.0f;
    // When false the variation is stored relative to the base, so that
    // base + curve x variation runs from the base to the drawn variation.
    bool absolute = false;

    bool HasCurve() const { return curveTimes.size() >= 2 && curveValues.size() >= curveTimes.size(); }
    float SampleCurve(float t) const;
    // The base (0 when disabled) and the variation of one draw.
    void Draw(float& base, float& variation) const;
};

// ARGB colours along a life.
struct EmitterColorGradient {
    std::vector<uint32_t> colors;
    std::vector<float> times;

    bool IsPresent() const { return times.size() >= 2 && colors.size() >= times.size(); }
    uint32_t Sample(float t) const;
};

enum EmitterShape { kEmitPoint = 0, kEmitLine = 1, kEmitRectangle = 2, kEmitEllipse = 3 };

enum EmitterDerivedFlags : uint32_t {
    kEmitSizeCurve = 0x1,
    kEmitDirectionCurve = 0x2,
    kEmitSpinCurve = 0x4,
    kEmitSpeed = 0x8,
    kEmitDriftX = 0x10,
    kEmitDriftY = 0x20,
    kEmitGradient = 0x40,
};

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Affine2D Then(const Affine2D& outer) const;
    void Apply(float x, float y, float& outX, float& outY) const;
    // The x and y parts of a 4x3 transform, and back (z untouched).
    static Affine2D From(const Transform43& t);
    void To(Transform43& t) const;
};

struct SimpleParticle {
    float x = 0, y = 0;
    float pivotX = 0, pivotY = 0;
    float textureWidth = 0, textureHeight = 0;
    float scaleX = 1, scaleY = 1;
    float angle = 0;      // radians, what is drawn
    float spinAngle = 0;  // radians, the turning accumulated so far
    uint32_t color = 0xFFFFFFFF;  // ARGB
    int32_t life = 0, remaining = 0;  // ms
    float sizeBase = 0, sizeVariation = 0;
    float spinBase = 0, spinVariation = 0;  // degrees
    float speedBase = 0, speedVariation = 0;
    float directionBase = 0, directionVariation = 0;  // degrees
    float directionCos = 1, directionSin = 0;
    float alphaBase = 0, alphaVariation = 0;
    float driftXBase = 0, driftXVariation = 0;
    float driftYBase = 0, driftYVariation = 0;
    uint32_t birthColor = 0xFFFFFFFF;
    bool dirty = true;
    Affine2D matrix;
    Affine2D emitterTransform;
};

// What an emitter is: every parameter, copied whole into each emitter made
// from a description.
struct EmitterDescription {
    bool startDelayEnabled = false;
    float startDelayMin = 0, startDelayMax = 0;  // ms
    EmitterAttribute initialAge;                 // ms
    float cycleMin = 0, cycleMax = 0;            // ms
    EmitterAttribute life;                       // ms
    EmitterAttribute spawnRate;                  // per second
    EmitterAttribute size;                       // pixels
    EmitterAttribute spin;                       // degrees
    EmitterAttribute speed;                      // units per second
    EmitterAttribute direction;                  // degrees
    EmitterAttribute driftX, driftY;             // units per second
    EmitterAttribute alpha;                      // 0..1
    EmitterColorGradient gradient;
    EmitterAttribute positionX, positionY;
    EmitterAttribute areaWidth, areaHeight;
    int32_t shape = kEmitPoint;
    bool ellipseEdge = false;
    int32_t edgeAngleMode = 0;  // 1: -180..0 degrees, 2: 0..180, else 0..360
    int minLiveCount = 0;
    float x = 0, y = 0;
    bool loop = false;
    bool alignToDirection = false;
    bool additive = false;
    bool stopped = false;
};

class SimpleEmitter : public EmitterDescription {
public:
    SimpleEmitter();
    ~SimpleEmitter();
    SimpleEmitter(const SimpleEmitter&) = delete;
    SimpleEmitter& operator=(const SimpleEmitter&) = delete;

    // Sizes the pool (particles are made on first use of a slot and reused).
    void SetCapacity(int capacity);
    // The particles' image: its size, and its rectangle's half size as the
    // pivot (rotated atlas entries swap the two).
    void SetTexture(Texture* texture, float width, float height, bool rotated = false);
    // Begins the first cycle: the first update spawns one particle at once.
    void Start();
    // A stopped looping emitter ends with its current cycle.
    void Stop() { stopped = true; }
    void Restart();
    void Update(float dtSeconds);
    // The live particles as quads of the texture's size, additive or alpha
    // blended; the renderer's state is left as it was.
    void Draw(Renderer& renderer);
    void SetTransform(const Affine2D& transform);

    bool IsFinished() const;
    int GetLiveCount() const { return m_liveCount; }
    int GetCapacity() const { return int(m_pool.size()); }
    // The particle of a live slot, or null.
    const SimpleParticle* GetParticle(int slot) const;
    uint32_t GetDerivedFlags() const { return m_derived; }
    float GetAccumulator() const { return m_accumulator; }
    float GetCycleElapsed() const { return m_cycleElapsed; }
    float GetCycleDuration() const { return m_cycleDuration; }

private:
    void SpawnInFreeSlots(int count);
    void Spawn(int slot);
    // Ages the particle by n ms (dt seconds of movement); false when it died.
    bool Advance(SimpleParticle& p, float dt, int32_t n);
    float CycleFraction() const;

    Texture* m_texture = nullptr;
    float m_textureWidth = 1, m_textureHeight = 1;
    float m_pivotX = 0.5f, m_pivotY = 0.5f;
    float m_accumulator = 0;
    std::vector<std::unique_ptr<SimpleParticle>> m_pool;
    std::vector<bool> m_live;
    int m_liveCount = 0;
    bool m_firstSpawn = false;
    uint32_t m_derived = 0;
    // Per-cycle values.
    int32_t m_rateBase = 0, m_rateVariation = 0;
    int32_t m_sinceSpawn = 0;
    int32_t m_ageBase = 0, m_ageVariation = 0;
    int32_t m_lifeBase = 0, m_lifeVariation = 0;
    float m_posXBase = 0, m_posXVariation = 0;
    float m_posYBase = 0, m_posYVariation = 0;
    float m_areaWBase = 0, m_areaWVariation = 0;
    float m_areaHBase = 0, m_areaHVariation = 0;
    float m_cycleDuration = 0, m_cycleElapsed = 0;
    float m_startDelay = 0, m_sinceCycleStart = 0;
    Affine2D m_transform;
};

}  // namespace Vesk
