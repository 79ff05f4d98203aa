#pragma once
// Short notices that fold in at the top of the screen one after another,
// whatever scene is showing. The game object builds each notice and queues
// it; the pop-up scene, kept on top of the stack, shows the queued notices
// in order, each for its own time, skips notices about the session already
// open, and reports a tap on the shown notice through its data provider.
#include <cstdint>
#include <deque>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/core/Timer.h"
#include "framework/app/scenes/Scene.h"

namespace Duv {

inline constexpr char kPopupDataProviderTypeName[] = "PopupDataProvider";
inline constexpr char kPopupTapedEventTypeName[] = "PopupTapedEvent";

class PopupDataProvider : public Vesk::DataProvider {
public:
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kPopupDataProviderTypeName || Vesk::DataProvider::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kPopupDataProviderTypeName; }
    void OnListenerAdded(Vesk::DataListener* listener) override {}
};

class PopupTapedEvent : public Vesk::DataEvent {
public:
    explicit PopupTapedEvent(Vesk::Config* data) : data(data) {}
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kPopupTapedEventTypeName || Vesk::DataEvent::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kPopupTapedEventTypeName; }

    Vesk::RefPtr<Vesk::Config> data;
};

struct PopupEntry {
    Vesk::RefPtr<Area> notice;
    int32_t durationMs = 0;
    Vesk::String name;
    Vesk::RefPtr<Vesk::Config> data;
};

class PopupScene : public Scene {
public:
    // Seconds of the fold-in and of the fold-away.
    static constexpr float kFoldSeconds = 0.4f;
    // A notice without a positive duration is shown this long.
    static constexpr int32_t kDefaultDurationMs = 1000;
    // The shown notice leaves this long after its own duration.
    static constexpr int32_t kFinishExtraMs = 1000;

    PopupScene();
    ~PopupScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kPopupSceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kPopupSceneTypeName; }

    void Build() override;
    void Enqueue(const PopupEntry& entry);
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    // The shown notice is done: the next one is shown.
    void FinishShown();

    PopupDataProvider* GetProvider() const { return m_provider.Get(); }
    Area* GetShownNotice() const { return m_shown.Get(); }
    size_t GetQueueLength() const { return m_queue.size(); }
    const Vesk::Timer& GetFinishTimer() const { return m_finishTimer; }

private:
    static void OnFinishTimer(void* scene);
    void ShowFront();

    Vesk::RefPtr<Area> m_shown;
    Vesk::RefPtr<Vesk::Config> m_shownData;
    std::deque<PopupEntry> m_queue;
    Vesk::Timer m_finishTimer;
    Vesk::RefPtr<PopupDataProvider> m_provider;
};

}  // namespace Duv
