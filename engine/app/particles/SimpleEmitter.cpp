/*
 * Runs a particle emitter on the CPU: it draws parameters at random, spawns particles into fixed
 * slots, ages and moves them, and hands them to the renderer as quads. Start clears the state and
 * calls Restart, which draws the values shared by one cycle. Update then turns time into whole
 * milliseconds, ages live particles through Advance, and spawns by rate while the cycle runs.
 * Spawn and Advance mark a particle dirty, and Draw rebuilds its cached matrix only then. The
 * random helpers share one seed, so the order of draws is part of the result.
 */
#include "engine/app/particles/SimpleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/app/render/RenderState.h"
#include "engine/app/render/Renderer.h"

namespace Vesk {

namespace {

// Shared by the emitters without a lock. Adding, removing or moving a draw shifts the later ones,
// so a seeded run then plays out differently.
uint32_t g_emitterSeed = 1;
constexpr float kDegToRad = 3.14159265f / 180.0f;

uint8_t Channel(uint32_t argb, int shift) { return uint8_t(argb >> shift); }

}  // namespace

// --- random draws -----------------------------------------------------------------

void SeedEmitterRandom(uint32_t seed) { g_emitterSeed = seed; }

int EmitterRand()
{
    // The unsigned product wraps modulo 2^32. Bits 16 to 30 are returned because the low bits of
    // such a generator repeat after short periods. Seed 1 becomes 2745024, which gives 41.
    g_emitterSeed = g_emitterSeed * 214013u + 2531011u;
    return int((g_emitterSeed >> 16) & 0x7FFF);
}

// Dividing by the largest draw, not by 32768, lets the result reach exactly 1, so a range can
// return both of its ends.
float EmitterRandomUnit() { return float(EmitterRand()) / 32767.0f; }

float EmitterRandomRange(float a, float b) { return a + (b - a) * EmitterRandomUnit(); }

// --- attributes -------------------------------------------------------------------

float EmitterAttribute::SampleCurve(float t) const
{
    const size_t n = std::min(curveTimes.size(), curveValues.size());
    // Without times the curve is a constant, its last value. With no values either it is 0, so in
    // base + curve x variation only the base remains.
    if (n == 0) return curveValues.empty() ? 0.0f : curveValues.back();
    // Finds the first key after t and interpolates from the one before it. With times 0, 0.5, 1
    // and values 0, 10, 4, t = 0.75 gives 10 + 0.5 x (4 - 10) = 7. Equal times leave f at 0
    // instead of dividing by zero.
    for (size_t i = 1; i < n; ++i) {
        if (t < curveTimes[i]) {
            float span = curveTimes[i] - curveTimes[i - 1];
            float f = span != 0.0f ? (t - curveTimes[i - 1]) / span : 0.0f;
            return curveValues[i - 1] + f * (curveValues[i] - curveValues[i - 1]);
        }
    }
    return curveValues[n - 1];
}

void EmitterAttribute::Draw(float& base, float& variation) const
{
    base = enabled ? EmitterRandomRange(baseMin, baseMax) : 0.0f;
    variation = EmitterRandomRange(variationMin, variationMax);
    // A base of 10 and a drawn variation of 4 store -6, so a curve value of 0 gives 10 and a curve
    // value of 1 gives 4.
    if (!absolute) variation -= base;
}

uint32_t EmitterColorGradient::Sample(float t) const
{
    if (colors.empty()) return 0xFFFFFFFF;
    if (!IsPresent()) return colors.front();
    for (size_t b = 1; b < times.size(); ++b) {
        if (t < times[b]) {
            float span = times[b] - times[b - 1];
            float f = span != 0.0f ? (t - times[b - 1]) / span : 0.0f;
            uint32_t from = colors[b - 1], to = colors[b];
            // Blended colours start out opaque and the keys' own alpha is not blended, since
            // Advance replaces the top byte with the alpha attribute's value.
            uint32_t out = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                float v = float(Channel(from, shift)) + (float(Channel(to, shift)) - float(Channel(from, shift))) * f;
                out |= uint32_t(uint8_t(std::clamp(v, 0.0f, 255.0f))) << shift;
            }
            return out;
        }
    }
    return colors[times.size() - 1];
}

// --- transforms -------------------------------------------------------------------

Affine2D Affine2D::Then(const Affine2D& o) const
{
    Affine2D r;
    r.a = o.a * a + o.c * b;
    r.b = o.b * a + o.d * b;
    r.c = o.a * c + o.c * d;
    r.d = o.b * c + o.d * d;
    r.tx = o.a * tx + o.c * ty + o.tx;
    r.ty = o.b * tx + o.d * ty + o.ty;
    return r;
}

// Rows 0 and 1 hold the images of the x and y axes and row 3 the translation, matching a point
// multiplied as a row vector from the left.
Affine2D Affine2D::From(const Transform43& t)
{
    Affine2D r;
    r.a = t.m[0][0];
    r.b = t.m[0][1];
    r.c = t.m[1][0];
    r.d = t.m[1][1];
    r.tx = t.m[3][0];
    r.ty = t.m[3][1];
    return r;
}

void Affine2D::To(Transform43& t) const
{
    t.m[0][0] = a;
    t.m[0][1] = b;
    t.m[1][0] = c;
    t.m[1][1] = d;
    t.m[3][0] = tx;
    t.m[3][1] = ty;
}

void Affine2D::Apply(float px, float py, float& outX, float& outY) const
{
    outX = a * px + c * py + tx;
    outY = b * px + d * py + ty;
}

// --- emitter ----------------------------------------------------------------------

SimpleEmitter::SimpleEmitter() = default;
SimpleEmitter::~SimpleEmitter() = default;

void SimpleEmitter::SetCapacity(int capacity)
{
    capacity = std::max(capacity, 0);
    // Pool and live flags must keep the same length, as they are indexed together. Particles in
    // slots that survive the resize stay allocated, but none remains live.
    m_pool.resize(size_t(capacity));
    m_live.assign(size_t(capacity), false);
    m_liveCount = 0;
}

void SimpleEmitter::SetTexture(Texture* texture, float width, float height, bool rotated)
{
    m_texture = texture;
    // Spawn divides sizes by the texture width, so a width that is not positive becomes 1. The
    // texture is held as a plain pointer and is not owned here.
    m_textureWidth = width > 0 ? width : 1.0f;
    m_textureHeight = height > 0 ? height : 1.0f;
    m_pivotX = (rotated ? m_textureHeight : m_textureWidth) / 2.0f;
    m_pivotY = (rotated ? m_textureWidth : m_textureHeight) / 2.0f;
}

const SimpleParticle* SimpleEmitter::GetParticle(int slot) const
{
    if (slot < 0 || size_t(slot) >= m_pool.size() || !m_live[size_t(slot)]) return nullptr;
    return m_pool[size_t(slot)].get();
}

void SimpleEmitter::Start()
{
    std::fill(m_live.begin(), m_live.end(), false);
    m_liveCount = 0;
    m_accumulator = 0;
    // Elapsed time and duration must both be zero before Restart, which subtracts one from the
    // other to carry an overrun.
    m_cycleElapsed = 0;
    m_cycleDuration = 0;
    m_sinceSpawn = 0;
    stopped = false;
    m_firstSpawn = true;
    Restart();
}

void SimpleEmitter::Restart()
{
    m_startDelay = startDelayEnabled ? EmitterRandomRange(startDelayMin, startDelayMax) : 0.0f;
    m_sinceCycleStart = 0;
    // A cycle of 1000 ms that ended at 1010 lets the next one begin at 10. This has to happen
    // before the new duration is drawn.
    m_cycleElapsed -= m_cycleDuration;  // the overrun carries into the new cycle
    m_cycleDuration = EmitterRandomRange(cycleMin, cycleMax);
    float base, variation;
    spawnRate.Draw(base, variation);
    // Rates, ages and lives are cut to whole numbers, so a drawn rate of 2.7 counts as 2.
    m_rateBase = int32_t(base);
    m_rateVariation = int32_t(variation);
    initialAge.Draw(base, variation);
    m_ageBase = int32_t(base);
    m_ageVariation = int32_t(variation);
    life.Draw(base, variation);
    m_lifeBase = int32_t(base);
    m_lifeVariation = int32_t(variation);
    positionX.Draw(m_posXBase, m_posXVariation);
    positionY.Draw(m_posYBase, m_posYVariation);
    areaWidth.Draw(m_areaWBase, m_areaWVariation);
    areaHeight.Draw(m_areaHBase, m_areaHVariation);

    // The flags are worked out once per cycle. Advance relies on them, so a curve added or a
    // switch flipped in mid-cycle does not alter them until the next Restart.
    m_derived = 0;
    if (size.HasCurve()) m_derived |= kEmitSizeCurve;
    if (direction.enabled && direction.HasCurve()) m_derived |= kEmitDirectionCurve;
    if (spin.enabled && spin.HasCurve()) m_derived |= kEmitSpinCurve;
    if (speed.enabled) m_derived |= kEmitSpeed;
    if (driftX.enabled) m_derived |= kEmitDriftX;
    if (driftY.enabled) m_derived |= kEmitDriftY;
    if (gradient.IsPresent()) m_derived |= kEmitGradient;
}

float SimpleEmitter::CycleFraction() const
{
    // A cycle without duration samples its curves at 0. The fraction can pass 1 when the last step
    // overruns, and curves then hold their last value.
    return m_cycleDuration > 0.0f ? m_cycleElapsed / m_cycleDuration : 0.0f;
}

void SimpleEmitter::Update(float dt)
{
    // A long frame ages particles by at most 250 ms plus the carried fraction. The part below 1 ms
    // is kept: 16.6 ms advances 16 and leaves 0.6, so short frames lose no time.
    float a = std::min(dt * 1000.0f, 250.0f) + m_accumulator;
    if (a < 1.0f) {
        m_accumulator = a;
        return;
    }
    const int32_t n = int32_t(a);
    m_accumulator = a - float(n);

    // Ageing comes before spawning, so a slot freed here can be refilled in the same update and a
    // new particle is not aged by time from before its birth.
    for (size_t slot = 0; slot < m_pool.size(); ++slot) {
        if (!m_live[slot]) continue;
        if (!Advance(*m_pool[slot], dt, n)) {
            m_live[slot] = false;
            --m_liveCount;
        }
    }
    // Restart resets this wait, so each cycle has its own delay. Particles already alive have been
    // advanced above and go on moving meanwhile.
    if (m_sinceCycleStart < m_startDelay) {
        m_sinceCycleStart += float(n);
        return;
    }
    if (m_firstSpawn) {
        m_firstSpawn = false;
        SpawnInFreeSlots(1);
    }
    if (m_cycleElapsed < m_cycleDuration) {
        m_cycleElapsed += float(n);
    } else {
        // Returning here also skips the minimum count below, so the remaining particles can die
        // out and IsFinished can become true.
        if (!loop || stopped) return;
        Restart();
    }

    m_sinceSpawn += n;
    float rate = float(m_rateBase) + spawnRate.SampleCurve(CycleFraction()) * float(m_rateVariation);
    if (rate > 0.0f) {
        float interval = 1000.0f / rate;
        if (float(m_sinceSpawn) >= interval) {
            // At 20 per second the interval is 50 ms: 130 ms owe 2 particles, spend 100 and leave
            // 30. If only one slot is free, 80 ms remain and fmod cuts them to 30, so a full pool
            // builds up no backlog.
            int due = int(float(m_sinceSpawn) / interval);
            int k = std::min(GetCapacity() - m_liveCount, due);
            float spent = std::floor(float(k) * interval);
            m_sinceSpawn = int32_t(std::fmod(float(m_sinceSpawn) - spent, interval));
            SpawnInFreeSlots(k);
        }
    }
    if (m_liveCount < minLiveCount) SpawnInFreeSlots(minLiveCount - m_liveCount);
}

void SimpleEmitter::SpawnInFreeSlots(int count)
{
    // The pool never grows: spawns beyond it are skipped.
    for (size_t slot = 0; slot < m_pool.size() && count > 0; ++slot) {
        if (m_live[slot]) continue;
        Spawn(int(slot));
        --count;
    }
}

void SimpleEmitter::Spawn(int slot)
{
    // Life, position, area and initial age follow the emitter's cycle, so they are sampled at t.
    // Curves that run over the particle's own life are sampled at 0 here and at its age in
    // Advance.
    const float t = CycleFraction();
    std::unique_ptr<SimpleParticle>& made = m_pool[size_t(slot)];
    // Pivot and texture size are copied only when the slot's particle is first made; a reused
    // particle keeps them.
    if (!made) {
        made = std::make_unique<SimpleParticle>();
        made->pivotX = m_pivotX;
        made->pivotY = m_pivotY;
        made->textureWidth = m_textureWidth;
        made->textureHeight = m_textureHeight;
    }
    SimpleParticle& p = *made;
    m_live[size_t(slot)] = true;
    ++m_liveCount;
    p.scaleX = p.scaleY = 1.0f;
    p.angle = p.spinAngle = 0.0f;

    p.life = p.remaining = int32_t(float(m_lifeBase) + life.SampleCurve(t) * float(m_lifeVariation));
    if (speed.enabled) speed.Draw(p.speedBase, p.speedVariation);
    direction.Draw(p.directionBase, p.directionVariation);
    // Fixed now unless a direction curve steers the particle as it lives.
    const float birthDirection = p.directionBase + direction.SampleCurve(0.0f) * p.directionVariation;
    p.directionCos = std::cos(birthDirection * kDegToRad);
    p.directionSin = std::sin(birthDirection * kDegToRad);
    size.Draw(p.sizeBase, p.sizeVariation);
    // Turns pixels into a scale: a size of 32 on a texture 64 wide gives 0.5. The height takes the
    // same scale, which keeps the image's proportions.
    p.sizeBase /= m_textureWidth;
    p.sizeVariation /= m_textureWidth;
    p.scaleX = p.scaleY = p.sizeBase + size.SampleCurve(0.0f) * p.sizeVariation;
    if (spin.enabled) {
        spin.Draw(p.spinBase, p.spinVariation);
        p.spinAngle = (p.spinBase + spin.SampleCurve(0.0f) * p.spinVariation) * kDegToRad;
    }
    if (driftX.enabled) driftX.Draw(p.driftXBase, p.driftXVariation);
    if (driftY.enabled) driftY.Draw(p.driftYBase, p.driftYVariation);
    p.birthColor = p.color = gradient.Sample(0.0f);
    p.alphaBase = alpha.enabled ? EmitterRandomRange(alpha.baseMin, alpha.baseMax) : 0.0f;
    // Alpha is stored relative to its base whatever the attribute's absolute flag says, unlike in
    // EmitterAttribute::Draw.
    p.alphaVariation = EmitterRandomRange(alpha.variationMin, alpha.variationMax) - p.alphaBase;

    p.x = x;
    p.y = y;
    if (positionX.enabled) p.x += m_posXBase + positionX.SampleCurve(t) * m_posXVariation;
    if (positionY.enabled) p.y += m_posYBase + positionY.SampleCurve(t) * m_posYVariation;
    const float w = m_areaWBase + areaWidth.SampleCurve(t) * m_areaWVariation;
    const float h = m_areaHBase + areaHeight.SampleCurve(t) * m_areaHVariation;
    switch (shape) {
        case kEmitLine:
            // A line runs from the position to (w, h): with w = 100 and h = 50, an offset of 40
            // lands at (40, 20). A vertical line has no slope to divide by and is handled apart.
            if (w == 0.0f) {
                p.y += EmitterRandomUnit() * h;
            } else {
                float offset = EmitterRandomUnit() * w;
                p.x += offset;
                p.y += (h / w) * offset;
            }
            break;
        case kEmitRectangle:
            p.x += EmitterRandomUnit() * w - w / 2.0f;
            p.y += EmitterRandomUnit() * h - h / 2.0f;
            break;
        case kEmitEllipse: {
            if (w == 0.0f || h == 0.0f) break;
            if (ellipseEdge) {
                float low = edgeAngleMode == 1 ? -180.0f : 0.0f;
                float high = edgeAngleMode == 1 ? 0.0f : edgeAngleMode == 2 ? 180.0f : 360.0f;
                float angle = EmitterRandomRange(low, high) * kDegToRad;
                p.x += std::cos(angle) * w / 2.0f;
                p.y += std::sin(angle) * h / 2.0f;
                // Edge particles fly off along their angle on the ellipse, unless a direction
                // curve steers them.
                if (!(m_derived & kEmitDirectionCurve)) {
                    p.directionCos = std::cos(angle);
                    p.directionSin = std::sin(angle);
                }
            } else {
                // Draws points in a square until one falls inside the circle of diameter w, which
                // spreads them evenly, then squeezes y to the height. With w = 100 and h = 50, an
                // oy of 40 becomes 20.
                const float r = std::fabs(w) / 2.0f;
                float ox, oy;
                do {
                    ox = EmitterRandomRange(-r, r);
                    oy = EmitterRandomRange(-r, r);
                } while (ox * ox + oy * oy > r * r);
                p.x += ox;
                p.y += oy * (h / w);
            }
            break;
        }
        default: break;
    }
    p.angle = p.spinAngle + (alignToDirection ? std::atan2(p.directionSin, p.directionCos) : 0.0f);
    p.emitterTransform = m_transform;
    p.dirty = true;

    float age = float(m_ageBase) + initialAge.SampleCurve(t) * float(m_ageVariation);
    if (age >= 1.0f) {
        // The head start stops 1 ms short of death: a life of 500 and an age of 800 give 499,
        // leaving 1 ms, so the particle still appears.
        age = std::min(age, float(p.life - 1));
        int32_t n = int32_t(age);
        if (n >= 1 && !Advance(p, float(n) / 1000.0f, n)) {
            m_live[size_t(slot)] = false;
            --m_liveCount;
        }
    }
}

bool SimpleEmitter::Advance(SimpleParticle& p, float dt, int32_t n)
{
    p.remaining -= n;
    if (p.remaining < 1) return false;
    // The share of life used up, the position on the particle's curves: 250 ms left of 1000 gives
    // 0.75.
    const float u = p.life > 0 ? 1.0f - float(p.remaining) / float(p.life) : 1.0f;
    if (m_derived & kEmitSizeCurve) p.scaleX = p.scaleY = p.sizeBase + size.SampleCurve(u) * p.sizeVariation;

    // Recovered from the stored cosine and sine because an edge spawn may have replaced the drawn
    // direction.
    float directionDegrees = std::atan2(p.directionSin, p.directionCos) / kDegToRad;
    if (m_derived & kEmitSpeed) {
        float s = (p.speedBase + speed.SampleCurve(u) * p.speedVariation) * dt;
        float c = p.directionCos, sn = p.directionSin;
        if (m_derived & kEmitDirectionCurve) {
            directionDegrees = p.directionBase + direction.SampleCurve(u) * p.directionVariation;
            c = std::cos(directionDegrees * kDegToRad);
            sn = std::sin(directionDegrees * kDegToRad);
        }
        float stepX = c * s, stepY = sn * s;
        if (m_derived & kEmitDriftX) stepX += (p.driftXBase + driftX.SampleCurve(u) * p.driftXVariation) * dt;
        if (m_derived & kEmitDriftY) stepY += (p.driftYBase + driftY.SampleCurve(u) * p.driftYVariation) * dt;
        p.x += stepX;
        p.y += stepY;
    }
    // Spin turns per advance; an aligned particle also faces its direction.
    if (m_derived & kEmitSpinCurve) p.spinAngle += spin.SampleCurve(u) * p.spinVariation * kDegToRad;
    if ((m_derived & kEmitSpinCurve) || alignToDirection)
        p.angle = p.spinAngle + (alignToDirection ? directionDegrees * kDegToRad : 0.0f);

    uint32_t rgb = (m_derived & kEmitGradient) ? gradient.Sample(u) : p.birthColor;
    float a = (p.alphaBase + alpha.SampleCurve(u) * p.alphaVariation) * 255.0f;
    p.color = (rgb & 0x00FFFFFFu) | (uint32_t(uint8_t(std::clamp(a, 0.0f, 255.0f))) << 24);
    p.dirty = true;
    return true;
}

void SimpleEmitter::SetTransform(const Affine2D& transform)
{
    m_transform = transform;
    // Live particles follow the emitter when it moves. Free slots are skipped because Spawn copies
    // the current transform.
    for (size_t slot = 0; slot < m_pool.size(); ++slot) {
        if (!m_live[slot]) continue;
        m_pool[slot]->emitterTransform = transform;
        m_pool[slot]->dirty = true;
    }
}

bool SimpleEmitter::IsFinished() const
{
    // Before Start these values are all zero, so a fresh emitter counts as finished.
    return m_sinceCycleStart >= m_startDelay && m_cycleElapsed >= m_cycleDuration && m_liveCount == 0;
}

void SimpleEmitter::Draw(Renderer& renderer)
{
    renderer.PushState();
    renderer.SetTextures(m_texture, nullptr);
    renderer.SetBlendMode(additive ? kBlendAdditive : kBlendAlpha);
    const Vec3 quad[4] = {{0, 0, 0}, {m_textureWidth, 0, 0}, {m_textureWidth, m_textureHeight, 0}, {0, m_textureHeight, 0}};
    const Vec2* uvs = Renderer::GetQuadUVs(0);
    for (size_t slot = 0; slot < m_pool.size(); ++slot) {
        if (!m_live[slot]) continue;
        SimpleParticle& p = *m_pool[slot];
        if (p.dirty) {
            // Scale, turn about the pivot, move to the position, then the
            // emitter's own transform.
            Affine2D local;
            const float cs = std::cos(p.angle), sn = std::sin(p.angle);
            local.a = cs * p.scaleX;
            local.b = sn * p.scaleX;
            local.c = -sn * p.scaleY;
            local.d = cs * p.scaleY;
            // Chosen so that the pivot lands on the particle's position: at angle 0, scale 2,
            // pivot 8 and x = 100, tx is 84, and 2 x 8 + 84 = 100.
            local.tx = p.x - (local.a * p.pivotX + local.c * p.pivotY);
            local.ty = p.y - (local.b * p.pivotX + local.d * p.pivotY);
            p.matrix = local.Then(p.emitterTransform);
            p.dirty = false;
        }
        Transform43 model;
        p.matrix.To(model);
        renderer.SetModelTransform(model);
        renderer.SetColor(MakeColor(Channel(p.color, 16), Channel(p.color, 8), Channel(p.color, 0), Channel(p.color, 24)),
                          false);
        renderer.DrawQuad(quad, uvs, nullptr, false);
    }
    // Pairs with the push at the top, so an early return added in between would leave the
    // renderer's state stack unbalanced.
    renderer.PopState();
}

}  // namespace Vesk
