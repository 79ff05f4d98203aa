#pragma once
// Effects made of simple emitters: a group is one effect, a set is what a
// component carries and updates, draws and moves with itself; the registry
// keeps named groups.
#include <map>
#include <memory>
#include <vector>

#include "engine/app/app/EngineServices.h"
#include "engine/app/particles/SimpleEmitter.h"
#include "engine/core/RefCount.h"
#include "engine/core/String.h"

namespace Vesk {

class EmitterGroup : public RefCount {
public:
    virtual ~EmitterGroup();

    SimpleEmitter& AddEmitter();
    int GetEmitterCount() const { return int(m_emitters.size()); }
    SimpleEmitter& GetEmitter(int index) const { return *m_emitters[size_t(index)]; }
    // Every emitter is non-looping and finished; a looping one never is.
    bool IsFinished() const;
    void Start();

private:
    std::vector<std::unique_ptr<SimpleEmitter>> m_emitters;
};

class EmitterSet : public RefCount {
public:
    virtual ~EmitterSet();

    void Add(EmitterGroup* group);
    void Draw(Renderer& renderer);
    bool HasUnfinished() const;
    // The owner's world transform, copied into every emitter and particle.
    void SetTransform(const Transform43& transform);
    // Updates every group in order and drops those that have finished.
    void Update(float dtSeconds);
    int GetGroupCount() const { return int(m_groups.size()); }

private:
    std::vector<RefPtr<EmitterGroup>> m_groups;
};

class EmitterRegistry : public EmitterService {
public:
    ~EmitterRegistry() override;
    void Register(const String& name, EmitterGroup* group) { m_groups[name] = group; }
    EmitterGroup* Find(const String& name) const;
    void Clear() override { m_groups.clear(); }
    size_t GetCount() const { return m_groups.size(); }

private:
    std::map<String, RefPtr<EmitterGroup>> m_groups;
};

// The process-wide registry (created by the application object), or null.
EmitterRegistry* GetEmitterRegistry();
void SetEmitterRegistry(EmitterRegistry* registry);

}  // namespace Vesk
