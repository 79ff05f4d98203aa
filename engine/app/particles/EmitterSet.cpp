/*
 * Runs particle effects as groups of emitters inside a set. The owner calls Update, SetTransform
 * and Draw on the set, which pass the call on to each emitter in order. Groups are reference
 * counted, so one can outlive its removal from a set or the registry.
 */
#include "engine/app/particles/EmitterSet.h"

#include "engine/app/render/RenderTypes.h"

namespace Vesk {

namespace {
EmitterRegistry* g_emitterRegistry = nullptr;
}

EmitterRegistry* GetEmitterRegistry() { return g_emitterRegistry; }
void SetEmitterRegistry(EmitterRegistry* registry) { g_emitterRegistry = registry; }

EmitterGroup::~EmitterGroup() = default;

SimpleEmitter& EmitterGroup::AddEmitter()
{
    m_emitters.push_back(std::make_unique<SimpleEmitter>());
    return *m_emitters.back();
}

bool EmitterGroup::IsFinished() const
{
    // One looping emitter keeps the whole group alive. A group without emitters counts as
    // finished, so the next Update drops it.
    for (const auto& emitter : m_emitters)
        if (emitter->loop || !emitter->IsFinished()) return false;
    return true;
}

void EmitterGroup::Start()
{
    for (auto& emitter : m_emitters) emitter->Start();
}

EmitterSet::~EmitterSet() = default;

void EmitterSet::Add(EmitterGroup* group)
{
    if (group) m_groups.push_back(RefPtr<EmitterGroup>(group));
}

void EmitterSet::Draw(Renderer& renderer)
{
    for (auto& group : m_groups)
        for (int i = 0; i < group->GetEmitterCount(); ++i) group->GetEmitter(i).Draw(renderer);
}

bool EmitterSet::HasUnfinished() const
{
    for (const auto& group : m_groups)
        if (!group->IsFinished()) return true;
    return false;
}

void EmitterSet::SetTransform(const Transform43& transform)
{
    // Flattened once, then shared by all emitters.
    const Affine2D flat = Affine2D::From(transform);
    for (auto& group : m_groups)
        for (int i = 0; i < group->GetEmitterCount(); ++i) group->GetEmitter(i).SetTransform(flat);
}

void EmitterSet::Update(float dt)
{
    for (size_t i = 0; i < m_groups.size();) {
        RefPtr<EmitterGroup> group = m_groups[i];
        for (int e = 0; e < group->GetEmitterCount(); ++e) group->GetEmitter(e).Update(dt);
        // After an erase the next group has moved into slot i, so i stays put; advancing would
        // skip that group's update.
        if (group->IsFinished())
            m_groups.erase(m_groups.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

EmitterRegistry::~EmitterRegistry()
{
    // Clears the global only if it still points here, so a registry installed since then is kept.
    if (g_emitterRegistry == this) g_emitterRegistry = nullptr;
}

EmitterGroup* EmitterRegistry::Find(const String& name) const
{
    auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second.Get();
}

}  // namespace Vesk
