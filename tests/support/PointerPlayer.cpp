#include "tests/support/PointerPlayer.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/app/input/Gesture.h"
#include "engine/app/scene/BaseScene.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Area.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/input/ControlArea.h"
#include "game/table/input/Reminders.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/model/CardRowModel.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eModules.h"

namespace civtest {

namespace {

// A person's hand: a press lasts a little, and taps are apart.
constexpr uint64_t kPressMs = 60, kAfterTapMs = 450;
// Frames the table gets after a gesture to show its answer: a tap on what
// also takes double taps arrives after the double tap's wait (300 ms).
constexpr int kSettleFrames = 12;
// Menus a person opens in a turn before he ends it.
constexpr int kMenusPerTurn = 4;
// Menu buttons a person tries in a turn before he gives up on the menus.
constexpr int kChoicesPerTurn = 12;

std::string ClassOf(const Duv::Component& component)
{
    int status = 0;
    const char* mangled = typeid(component).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : mangled;
    if (text.rfind("Zov::", 0) == 0) text = text.substr(5);
    return text;
}

bool Shown(const Duv::Component* component)
{
    for (const Duv::Component* c = component; c; c = c->GetParent())
        if (!c->IsVisible()) return false;
    return component != nullptr;
}

void Walk(Duv::Component* component, const std::function<bool(Duv::Component*)>& visit)
{
    if (!component || !component->IsVisible()) return;
    if (!visit(component)) return;
    for (const auto& child : component->GetChildren()) Walk(child.Get(), visit);
}

bool TakesTaps(Duv::Component* component)
{
    return component->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0) && component->GetWidth() > 4 &&
           component->GetHeight() > 4;
}

bool IsInside(const Duv::Component* component, const Duv::Component* part)
{
    for (const Duv::Component* c = component; c; c = c->GetParent())
        if (c == part) return true;
    return false;
}

}  // namespace

PointerPlayer::PointerPlayer(Duv::Game& game, uint32_t seed, std::function<void(float)> frame)
    : m_game(game), m_random(seed), m_frame(std::move(frame))
{
}

Zov::GameScene* PointerPlayer::Table() const
{
    for (uint32_t n = m_game.GetSceneCount(); n-- > 0;)
        if (auto* scene = dynamic_cast<Zov::GameScene*>(m_game.GetScene(n))) return scene;
    return nullptr;
}

void PointerPlayer::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        m_frame(33);
        ++m_frames;
    }
}

Vesk::ScreenPixel PointerPlayer::ToWindow(float x, float y) const
{
    // Without a design screen the window's pixels are design units.
    m_game.ApplyScreenTransform();
    if (const Vesk::VirtualScreen* screen = m_game.GetVirtualScreen()) return screen->DesignToDevicePixel(x, y);
    return Vesk::ScreenPixel{int32_t(x), int32_t(y)};
}

void PointerPlayer::Press(float x, float y, bool down)
{
    // Design units to the window's pixels, then the platform's pointer input.
    const Vesk::ScreenPixel p = ToWindow(x, y);
    if (down) s3ePointerOnMotion(p.x, p.y);
    s3ePointerOnButton(0, down, p.x, p.y);
    s3eCallbacksProcess();
}

bool PointerPlayer::FindReachablePoint(Duv::Component* component, float& x, float& y) const
{
    if (!Shown(component)) return false;
    const float w = component->GetWidth(), h = component->GetHeight();
    // The middle first, then a grid: cards in a fan cover each other's parts.
    static const float kSpots[][2] = {{0.5f, 0.5f},  {0.15f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f},  {0.85f, 0.5f},
                                      {0.5f, 0.2f},  {0.5f, 0.8f},  {0.1f, 0.2f}, {0.1f, 0.85f}, {0.9f, 0.2f},
                                      {0.9f, 0.85f}, {0.3f, 0.2f},  {0.3f, 0.8f}, {0.7f, 0.2f},  {0.7f, 0.8f}};
    for (const auto& spot : kSpots) {
        const Duv::Vec2f at = component->DisplayedLocalToWorld(w * spot[0], h * spot[1]);
        // What the gesture router would hit: the topmost scene that takes gestures and has a part there.
        for (uint32_t n = m_game.GetSceneCount(); n-- > 0;) {
            Vesk::BaseScene* scene = m_game.GetScene(n);
            if (!scene || scene->IsInputBlocked() || scene->IsPaused()) continue;
            Vesk::GestureAccepter* hit = scene->FindComponentAt(at.x, at.y, Vesk::kTapGestureEvent);
            if (!hit) continue;
            auto* part = dynamic_cast<Duv::Component*>(hit);
            if (part && (IsInside(part, component) || IsInside(component, part))) {
                x = at.x;
                y = at.y;
                return true;
            }
            break;
        }
    }
    return false;
}

bool PointerPlayer::Drag(Duv::Component* component, float dx, float dy)
{
    float x = 0, y = 0;
    if (!FindReachablePoint(component, x, y)) return false;
    Press(x, y, true);
    Frames(1);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        s_clock += 30;
        const Vesk::ScreenPixel p = ToWindow(x + dx * float(i) / kSteps, y + dy * float(i) / kSteps);
        s3ePointerOnMotion(p.x, p.y);
        s3eCallbacksProcess();
        Frames(1);
    }
    s_clock += 30;
    Press(x + dx, y + dy, false);
    s_clock += kAfterTapMs;
    ++m_gestures;
    Frames(kSettleFrames);
    return true;
}

bool PointerPlayer::TapBackground(Duv::Component* component)
{
    if (!Shown(component)) return false;
    for (int gy = 1; gy < 8; ++gy) {
        for (int gx = 1; gx < 8; ++gx) {
            const Duv::Vec2f at =
                component->DisplayedLocalToWorld(component->GetWidth() * float(gx) / 8, component->GetHeight() * float(gy) / 8);
            for (uint32_t n = m_game.GetSceneCount(); n-- > 0;) {
                Vesk::BaseScene* scene = m_game.GetScene(n);
                if (!scene || scene->IsInputBlocked() || scene->IsPaused()) continue;
                Vesk::GestureAccepter* hit = scene->FindComponentAt(at.x, at.y, Vesk::kTapGestureEvent);
                if (!hit) continue;
                if (dynamic_cast<Duv::Component*>(hit) != component) break;
                Press(at.x, at.y, true);
                Frames(1);
                s_clock += kPressMs;
                Press(at.x, at.y, false);
                s_clock += kAfterTapMs;
                ++m_gestures;
                Frames(kSettleFrames);
                return true;
            }
        }
    }
    return false;
}

bool PointerPlayer::Tap(Duv::Component* component)
{
    float x = 0, y = 0;
    if (!FindReachablePoint(component, x, y)) return false;
    Press(x, y, true);
    Frames(1);
    s_clock += kPressMs;
    Press(x, y, false);
    s_clock += kAfterTapMs;
    ++m_gestures;
    Frames(kSettleFrames);
    return true;
}

bool PointerPlayer::Act()
{
    // The hot-seat cover: the next person takes the machine.
    if (auto* cover = dynamic_cast<Zov::NextPlayerScene*>(m_game.FindScene(Zov::kNextPlayerSceneTypeName))) {
        if (cover->IsShown()) {
            m_dialogs.insert("NextPlayerScene");
            return !cover->IsWaiting() && Tap(cover->GetButton());
        }
    }
    Zov::GameScene* table = Table();
    if (!table || !table->GetRoot()) return false;
    Duv::Component* root = table->GetRoot();

    // A shown dialog or question takes the gestures first: one of its buttons.
    std::vector<Duv::Component*> dialogs;
    Walk(root, [&](Duv::Component* c) {
        const bool dialog = c->IsKindOf(Zov::kDialogTypeName) || c->IsKindOf(Zov::kConfirmDialogTypeName) ||
                            c->GetName() == Vesk::String("questionView");
        if (dialog) {
            dialogs.push_back(c);
            return false;
        }
        return true;
    });
    if (Duv::Area* shown = table->GetShownDialogView()) {
        bool known = false;
        for (Duv::Component* d : dialogs) known = known || IsInside(shown, d);
        if (!known) dialogs.push_back(shown);
    }
    for (Duv::Component* dialog : dialogs) {
        m_dialogs.insert(dialog->GetName() == Vesk::String("questionView") ? "question answers" : ClassOf(*dialog));
        std::vector<Duv::Component*> buttons, draggable;
        Walk(dialog, [&](Duv::Component* c) {
            if (c == dialog) return true;
            // Units and cards a person drags: moved up, towards what the dialog sends.
            if (c->AcceptsGesture(Vesk::kDragGestureEvent, 0, 0) && c->GetWidth() > 4 && c->GetHeight() > 4 &&
                c->GetWidth() * c->GetHeight() < 0.25f * dialog->GetWidth() * dialog->GetHeight())
                draggable.push_back(c);
            if (c->IsKindOf("ActionButton")) {
                if (!static_cast<Zov::ActionButton*>(c)->IsDisabled()) buttons.push_back(c);
                return false;
            }
            // The minimise button only hides the dialog: a person wants it answered.
            if (auto* d = dynamic_cast<Zov::Dialog*>(dialog); d && c == d->GetMinimiseButton()) return false;
            if (TakesTaps(c) && c->GetWidth() * c->GetHeight() < 0.5f * dialog->GetWidth() * dialog->GetHeight()) {
                buttons.push_back(c);
                return false;
            }
            return true;
        });
        std::vector<Duv::Component*> reachable;
        float x, y;
        for (Duv::Component* b : buttons)
            if (FindReachablePoint(b, x, y)) reachable.push_back(b);
        std::vector<Duv::Component*> reachableDrags;
        for (Duv::Component* d : draggable)
            if (FindReachablePoint(d, x, y)) reachableDrags.push_back(d);
        if (!reachableDrags.empty() && (reachable.empty() || Chance(0.5)))
            return Drag(Pick(reachableDrags), 0, -0.3f * dialog->GetHeight());
        if (Duv::Component* choice = Pick(reachable)) return Tap(choice);
    }

    // An open action menu: one of its enabled buttons, else the card closes it.
    Zov::ActionMenu* menu = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (c->IsKindOf("ActionMenu")) {
            menu = static_cast<Zov::ActionMenu*>(c);
            return false;
        }
        return !menu;
    });
    if (menu) {
        std::vector<Duv::Component*> enabled;
        float x, y;
        for (const auto& button : menu->GetButtons()) {
            if (!button || !Shown(button.Get())) continue;
            m_commands.insert(button->command.CStr());
            // Leaving the game is a person's choice, not a move of the game.
            if (button->IsDisabled() || button->command == Vesk::String("do_resign")) continue;
            if (FindReachablePoint(button.Get(), x, y)) enabled.push_back(button.Get());
        }
        // A cancel is chosen rarely: the menu was opened to move.
        std::vector<Duv::Component*> moves;
        for (Duv::Component* b : enabled)
            if (static_cast<Zov::ActionButton*>(b)->command != Vesk::String("cancel")) moves.push_back(b);
        // Choices the rules keep refusing end in a cancel, then in the end of the turn.
        if (++m_choicesThisTurn > kChoicesPerTurn) moves.clear();
        if (!moves.empty() && !Chance(0.1)) return Tap(Pick(moves));
        if (!enabled.empty() && m_choicesThisTurn <= kChoicesPerTurn + 2) return Tap(Pick(enabled));
        // Nothing to choose: a tap beside the menu on the detail's own
        // background closes it, as a tap on the card itself does.
        m_detailOpener = nullptr;
        for (Duv::Component* c = menu->GetParent(); c; c = c->GetParent())
            if (TakesTaps(c) && TapBackground(c)) return true;
    }

    // The event card's OK.
    Duv::Component* eventOk = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (c->GetName() == Vesk::String("eventOk")) eventOk = c;
        return !eventOk;
    });
    if (eventOk && Tap(eventOk)) return true;

    Zov::InGameControlArea* controls = table->GetControlArea();
    if (!controls) return false;
    auto enabled = [&](int id) { return controls->IsButtonShown(id) && controls->IsButtonEnabled(id); };

    auto cardsOf = [&](Duv::PlayerHand* hand, std::vector<Duv::Component*>& into) {
        if (!hand) return;
        for (const auto& card : hand->GetCards())
            if (Shown(card.Get())) into.push_back(card.Get());
    };

    // Military cards above the hand limit, or those an event takes: mark as
    // many as the confirm wants by the cards' mark buttons (before any
    // reminder, which only shows the card).
    if (table->IsChoosingDiscards()) {
        if (enabled(Zov::InGameControlArea::Confirm)) return Tap(controls->GetButton(Zov::InGameControlArea::Confirm));
        std::vector<Duv::Component*> unmarked;
        float x, y;
        Walk(root, [&](Duv::Component* c) {
            if (c->GetName() != Vesk::String("discardMark")) return true;
            auto* mark = dynamic_cast<Zov::Button*>(c);
            if (mark && mark->GetVisualState() != Zov::Button::Pressed && FindReachablePoint(c, x, y))
                unmarked.push_back(c);
            return false;
        });
        if (!unmarked.empty()) return Tap(Pick(unmarked));
    }
    // A question waiting for the person shows its reminder: a tap opens it.
    std::vector<Duv::Component*> reminders;
    Walk(root, [&](Duv::Component* c) {
        if (!c->IsKindOf(Zov::kReminderTypeName)) return true;
        float x, y;
        if (FindReachablePoint(c, x, y)) reminders.push_back(c);
        return false;
    });
    bool anyControl = false;
    for (int id = 0; id < Zov::InGameControlArea::kButtonCount; ++id) anyControl = anyControl || enabled(id);
    if (!reminders.empty() && (!anyControl || Chance(0.1))) {
        m_dialogs.insert("reminder");
        Duv::Component* reminder = Pick(reminders);
        m_detailOpener = reminder;
        return Tap(reminder);
    }

    for (int id : {Zov::InGameControlArea::Confirm, Zov::InGameControlArea::Continue}) {
        if (enabled(id)) return Tap(controls->GetButton(id));
    }

    // Politics or actions: open a card's menu, or pass / end the turn.
    const bool politics = enabled(Zov::InGameControlArea::PassPolitics);
    const bool actions = enabled(Zov::InGameControlArea::EndTurn);
    if (!politics && !actions) return false;
    if (m_menusThisTurn < kMenusPerTurn && m_choicesThisTurn <= kChoicesPerTurn && Chance(politics ? 0.35 : 0.8)) {
        std::vector<Duv::Component*> cards;
        cardsOf(table->GetHand(table->GetLocalPlayer(), true), cards);
        if (actions) {
            cardsOf(table->GetHand(table->GetLocalPlayer(), false), cards);
            for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
                Duv::CardSlot* slot = table->GetRowSlot(i);
                if (slot && slot->GetCard() && Shown(slot->GetCard())) cards.push_back(slot->GetCard());
            }
        }
        std::vector<Duv::Component*> reachable;
        float x, y;
        for (Duv::Component* c : cards)
            if (FindReachablePoint(c, x, y)) reachable.push_back(c);
        if (Duv::Component* card = Pick(reachable)) {
            ++m_menusThisTurn;
            m_detailOpener = card;
            if (Tap(card)) return true;
        }
    }
    if (!politics) m_menusThisTurn = m_choicesThisTurn = 0;
    return Tap(controls->GetButton(politics ? Zov::InGameControlArea::PassPolitics : Zov::InGameControlArea::EndTurn));
}

bool PointerPlayer::PlayUntil(const std::function<bool()>& done, int64_t frameLimit, int64_t stallFrames,
                              const std::function<size_t()>& progress)
{
    const int64_t start = m_frames;
    size_t seen = progress();
    int64_t lastChange = m_frames;
    int idleLooks = 0;
    while (!done()) {
        if (m_frames - start > frameLimit) {
            m_stuck = "not done after " + std::to_string(frameLimit) + " frames\n" + DescribeShownWidgets();
            return false;
        }
        const size_t now = progress();
        if (now != seen) {
            seen = now;
            lastChange = m_frames;
            // Something was decided: the menus may offer other choices now.
            m_choicesThisTurn = 0;
        }
        if (m_frames - lastChange > stallFrames) {
            m_stuck = "nothing happened for " + std::to_string(stallFrames) + " frames after " +
                      std::to_string(now) + " events\n" + DescribeShownWidgets();
            return false;
        }
        // The computer players think on frames; a person looks now and then.
        if (Act())
            idleLooks = 0;
        else
            Frames(++idleLooks < 4 ? 1 : 5);
    }
    return true;
}

std::string PointerPlayer::DescribeShownWidgets() const
{
    std::string out = "scenes:";
    for (uint32_t n = 0; n < m_game.GetSceneCount(); ++n)
        if (Vesk::BaseScene* scene = m_game.GetScene(n))
            out += std::string(" ") + scene->GetTypeName() + (scene->IsInputBlocked() ? "(blocked)" : "");
    out += "\n";
    Zov::GameScene* table = Table();
    if (!table || !table->GetRoot()) return out + "no table\n";
    if (Zov::InGameControlArea* controls = table->GetControlArea()) {
        out += "control buttons:";
        for (int id = 0; id < Zov::InGameControlArea::kButtonCount; ++id)
            if (controls->IsButtonShown(id))
                out += " " + std::to_string(id) + (controls->IsButtonEnabled(id) ? "(enabled)" : "(disabled)");
        out += "\n";
    }
    Walk(table->GetRoot(), [&](Duv::Component* c) {
        if (!TakesTaps(c) && !c->IsKindOf("ActionButton")) return true;
        const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0);
        const Duv::Vec2f b = c->DisplayedLocalToWorld(c->GetWidth(), c->GetHeight());
        char line[256];
        std::string name = c->GetName().CStr();
        if (c->IsKindOf("ActionButton")) {
            const auto* button = static_cast<const Zov::ActionButton*>(c);
            name = std::string(button->command.CStr()) + (button->IsDisabled() ? " (disabled)" : "");
        }
        std::snprintf(line, sizeof line, "  %s \"%s\" (%.0f,%.0f)-(%.0f,%.0f)\n", ClassOf(*c).c_str(), name.c_str(),
                      a.x, a.y, b.x, b.y);
        out += line;
        return true;
    });
    return out;
}

}  // namespace civtest
