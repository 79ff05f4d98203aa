// The table's notification queue: one notice shown at a time; its close
// button hides it, it fades and leaves, and the next queued one follows.
#include "engine/app/input/Gesture.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/scene/TableNotification.h"

namespace Zov {

namespace {

constexpr float kGapBelowRow = 20.0f;

}  // namespace

void GameScene::QueueNotification(Vesk::RefPtr<TableNotification> notification)
{
    if (!notification) return;
    m_notificationQueue.push_back(notification);
    ShowNextNotification();
}

void GameScene::ShowNextNotification()
{
    if (m_notification || !m_root || m_notificationQueue.empty()) return;
    m_notification = m_notificationQueue.front();
    m_notificationQueue.pop_front();
    m_notification->SetPosition((m_root->GetWidth() - m_notification->GetWidth()) / 2,
                                GetCardRowExtent() + kGapBelowRow);
    m_root->AddChild(m_notification);
    m_notification->Show();
}

bool GameScene::OnNotificationGesture(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!m_notification || !component || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    if (component == m_notification->GetCloseButton()) {
        if (m_session->SendTutorialTrigger(TutorialAction::NotificationHide)) return true;
        PlaySound("BUTTON_GENERIC");
        // It removes itself when its fade ends; the table forgets it now.
        Vesk::RefPtr<TableNotification> closed = m_notification;
        m_notification.Reset();
        closed->Hide();
        ShowNextNotification();
        m_session->RefreshTable();
        return true;
    }
    // A tap on the notice itself goes no further.
    return IsOrInside(component, m_notification.Get());
}

}  // namespace Zov
