/*
 * Runs a first-in, first-out queue of timed notices with one on screen at a time. Enqueue and
 * Build both start ShowFront, which needs the root, so entries queued earlier wait for Build. The
 * shown entry stays at the front of the queue until the finish timer leads to FinishShown, which
 * drops it and calls ShowFront again.
 */
#include "framework/app/scenes/PopupScene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/session/GameSession.h"
#include "framework/app/game/Game.h"

namespace Duv {

PopupScene::PopupScene() : m_provider(new PopupDataProvider)
{
    m_finishTimer.callback = &PopupScene::OnFinishTimer;
    m_finishTimer.userData = this;
}

PopupScene::~PopupScene()
{
    // The timer holds a bare pointer to this scene, so it is stopped and unhooked before the scene
    // goes.
    m_finishTimer.running = false;
    m_finishTimer.callback = nullptr;
}

void PopupScene::OnFinishTimer(void* scene)
{
    Vesk::RefPtr<PopupScene> hold(static_cast<PopupScene*>(scene));
    hold->FinishShown();
}

void PopupScene::Build()
{
    Scene::Build();
    if (!m_shown && !m_queue.empty()) ShowFront();
}

void PopupScene::Enqueue(const PopupEntry& entry)
{
    if (!entry.notice) return;
    entry.notice->AcceptGesture(Vesk::kTapGestureEvent);
    m_queue.push_back(entry);
    if (!m_shown) ShowFront();
}

void PopupScene::ShowFront()
{
    // Skipped notices finish at once: a loop, not recursion.
    while (!m_queue.empty()) {
        // A reference into the queue: it must not be used after the pop_front below.
        PopupEntry& entry = m_queue.front();
        m_shown = entry.notice;
        m_shownData = entry.data;

        Vesk::BaseGame* game = Vesk::GetGame();
        Vesk::GameSession* session = game ? game->GetCurrentSession() : nullptr;
        if (entry.data && entry.data->Has("sessionID") && session &&
            session->GetSessionId() == entry.data->GetInt("sessionID", 0)) {
            m_shown.Reset();
            m_shownData.Reset();
            m_queue.pop_front();
            continue;
        }

        if (!m_root) {  // shown once the scene is built
            m_shown.Reset();
            m_shownData.Reset();
            return;
        }
        m_root->AddChild(m_shown);
        int32_t durationMs = entry.durationMs;
        // A duration of 0 becomes 1000 ms, and the finish timer then runs 1000 + 1000 = 2000 ms.
        if (durationMs < 1) durationMs = kDefaultDurationMs;

        Game* framework = Game::Get();
        const float ui = framework ? framework->GetUIScale() : 1.0f;
        Area* notice = m_shown;
        notice->SetScale(ui, 0.01f);
        notice->ApplyChanges();
        notice->SetScale(ui, ui);
        notice->AnimateAllProperties(kFoldSeconds, 0, 0);
        notice->AnimateAllForced(float(durationMs) / 1000.0f);
        notice->SetScale(ui, 0.01f);
        notice->SetAlpha(0);
        notice->AnimateAllProperties(kFoldSeconds, 0, 0);

        m_finishTimer.Start(float(durationMs + kFinishExtraMs), false);
        return;
    }
    m_shown.Reset();
    m_shownData.Reset();
}

void PopupScene::FinishShown()
{
    m_finishTimer.running = false;
    if (m_shown) m_shown->RemoveFromParentLater();
    m_shown.Reset();
    m_shownData.Reset();
    // The notice just finished is still the front entry; without this pop ShowFront would show it
    // again.
    if (!m_queue.empty()) m_queue.pop_front();
    ShowFront();
}

bool PopupScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // Type names are compared by pointer, not by characters. The tap goes on to the base scene as
    // well.
    if (sender && m_shown && sender == static_cast<Vesk::GestureAccepter*>(m_shown.Get()) && event &&
        event->GetTypeName() == Vesk::kTapGestureEvent)
        m_provider->Notify(new PopupTapedEvent(m_shownData));
    return Scene::OnEvent(sender, event);
}

}  // namespace Duv
