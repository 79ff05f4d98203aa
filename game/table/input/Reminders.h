#pragma once
// The reminders of a player's pending questions: one small button per
// question on the player's reminder strip, wars first, with a picture by
// the question's kind. A tap on one is handled by the table (the question's
// dialog comes back, or its card opens).
#include <string>
#include <vector>

#include "game/table/scene/TableButtons.h"

namespace Vesk {
class BaseScene;
}

namespace Zov {

class Player;
class PlayerImage;
class UnresolvedAction;

extern const char kReminderTypeName[];

class Reminder : public Button {
public:
    static constexpr float kHeight = 128.0f;

    // The question is the model's; the reminder only refers to it.
    Reminder(UnresolvedAction* question, const Player* owner);
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kReminderTypeName || Button::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kReminderTypeName; }
    void ShowNormal() override;
    void ShowPressed() override;
    void ShowDisabled() override;

    UnresolvedAction* GetQuestion() const { return m_question; }
    // The "tooltips" key of its hint: "tooltip_reminder_" and a word by the question's kind.
    static std::string TooltipKeyOf(const UnresolvedAction& question);
    // The picture and width for the question (an empty picture: none).
    static const char* PictureOf(const UnresolvedAction& question, float& width);

private:
    static std::string PictureFor(const UnresolvedAction* question, const Player* owner, float* width = nullptr);

    UnresolvedAction* m_question;
};

// The reminders of one player, following the pending questions of his board model.
class ReminderStrip {
public:
    explicit ReminderStrip(Duv::Area* strip) : m_strip(strip) {}
    // The scene whose hotkey list the reminders join.
    void SetHotkeyScene(Vesk::BaseScene* scene) { m_scene = scene; }
    // Follows the questions: new ones get a reminder, gone ones leave the
    // strip and the hotkeys' list, and the strip is laid out again; true
    // when the questions changed.
    bool Sync(const PlayerImage& image, const Player* owner);
    // Each reminder scaled to the strip's height, side by side with a gap of
    // 20, moving to its place over 0.4 seconds (a new one fading in).
    void Layout();
    const std::vector<Vesk::RefPtr<Reminder>>& GetReminders() const { return m_reminders; }
    // The reminders take taps again (after a change of state).
    void EnableTaps(int32_t layer);

private:
    Vesk::RefPtr<Duv::Area> m_strip;
    Vesk::BaseScene* m_scene = nullptr;
    std::vector<Vesk::RefPtr<Reminder>> m_reminders;
};

}  // namespace Zov
