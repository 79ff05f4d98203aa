// A challenge's slot: its picture in the difficulty's frame with the icon of
// its state (locked, open, in progress, finished), the shadow it floats
// over while selected, and the reveal of a new state after a win.
#include <algorithm>
#include <cmath>

#include "game/challenges/ChallengeStart.h"
#include "game/challenges/ChallengesStore.h"

namespace Zov {

namespace {

constexpr float kSlotWidth = 400, kSlotHeight = 388;
constexpr float kIconWidth = 162, kIconHeight = 122;
// Scale of a slot at rest; a fully selected one is a tenth larger, 0.583.
constexpr float kListScale = 0.53f;
constexpr float kHoverMs = 300;

Vesk::RefPtr<Duv::Area> MakeImage(const Vesk::String& image, float width, float height)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(image.CStr(), Duv::kBackgroundImage));
    area->SetSize(width, height);
    area->SetTapIgnored(true);
    return area;
}

// The order of the tests decides: locked hides everything else, and the combined icon must be
// tried before the two single ones.
const char* StateIcon(bool locked, bool finished, bool inProgress)
{
    if (locked) return "scenarios/images/locked.png";
    if (finished && inProgress) return "scenarios/images/finished_inprogress.png";
    if (finished) return "scenarios/images/finished.png";
    if (inProgress) return "scenarios/images/inprogress.png";
    return "scenarios/images/available.png";
}

}  // namespace

Challenge::~Challenge() = default;

bool Challenge::HasSavedGame() const { return HasChallengeSave(id); }

// Builds the slot as a tree of images and hands it back in out. The parts are kept in the
// challenge's own fields only in reveal mode, because the animations need them later; a plain
// build leaves those fields as they were.
void Challenge::BuildSlotView(Vesk::RefPtr<Duv::Area>& out, bool reveal)
{
    bool locked = !unlocked, finished = IsFinished(), inProgress = HasSavedGame();
    // Reveal mode shows the state before the last result; the badge carries the new one.
    if (reveal) {
        // The earlier state follows from the present one: a challenge finished now was open
        // before, and one not finished now was locked and has just opened. So a win shows the open
        // icon under a finished badge, and a new unlock shows the locked icon under an open badge.
        locked = !finished;
        finished = false;
        inProgress = false;
    }
    Vesk::RefPtr<Duv::Area> view(new Duv::Area(Duv::kBackgroundNone));
    view->SetName(id);
    view->SetSize(kSlotWidth, kSlotHeight);
    view->SetByCenter(true);

    Vesk::RefPtr<Duv::Area> shownPicture = MakeImage(GetImageName(locked), 340, 284);
    shownPicture->SetName("picture");
    shownPicture->SetPosition(30, 38);
    Vesk::RefPtr<Duv::Area> icon = MakeImage(StateIcon(locked, finished, inProgress), kIconWidth, kIconHeight);
    icon->SetName(locked ? "locked" : finished ? "finished" : inProgress ? "inprogress" : "open");
    icon->SetByCenter(true);
    icon->SetPosition(200, 325);
    Vesk::RefPtr<Duv::Area> newState;
    if (reveal) {
        newState = MakeImage(IsFinished() ? "scenarios/images/finished.png" : "scenarios/images/available.png",
                             kIconWidth, kIconHeight);
        newState->SetName(IsFinished() ? "finishedBadge" : "openBadge");
        newState->SetByCenter(true);
        newState->SetPosition(200, 325);
        // The badge lies exactly over the icon and starts invisible, until PlayBadgeAnimation
        // fades it in.
        newState->SetAlpha(0);
        newState->ApplyChanges();
    }
    Vesk::RefPtr<Duv::Area> difficultyFrame =
        MakeImage(Vesk::String::Format("scenarios/UI_imgs/slot%d.png", int(difficulty)), kSlotWidth, kSlotHeight);
    difficultyFrame->SetName("frame");

    view->AddChild(shownPicture);
    view->AddChild(icon);
    if (newState) view->AddChild(newState);
    // The frame goes in last, after the picture and the icons, and the shadow is later put behind
    // them all by BuildShadow.
    view->AddChild(difficultyFrame);
    if (reveal) {
        picture = shownPicture;
        overlay = icon;
        badge = newState;
        frame = difficultyFrame;
    }
    out = view;
}

// Needs slot to be set first. The shadow becomes a child of the slot, one layer below it, and its
// position 212, 208 is the one UpdateHover gives at rest: 210 + 2 and 204 + 4.
void Challenge::BuildShadow()
{
    if (!slot) return;
    shadow = MakeImage("scenarios/UI_imgs/slot_shadow.png", 420, 408);
    shadow->SetName("shadow");
    shadow->SetByCenter(true);
    shadow->SetPosition(212, 208);
    const int32_t layer = slot->GetCurrentLayer(Duv::kLayerInherit) - 1;
    shadow->SetDrawLayer(layer);
    shadow->SetAnimLayer(layer);
    slot->AddChildAtBack(shadow);
}

// BuildSlotView sets the badge only in reveal mode, so after a plain build alone there is nothing
// to animate.
void Challenge::PlayBadgeAnimation(float delay)
{
    if (!badge) return;
    badge->SetAlpha(0);
    badge->ApplyChanges();
    // Invisible for the delay, then it fades in.
    badge->SetAlpha(0);
    badge->AnimateColor(delay, 0, 0);
    badge->SetAlpha(255);
    badge->AnimateAllProperties(0.8f, 0, 0);
}

// The bright picture is set at once; only the badge waits for the delay.
void Challenge::PlayBadgeAndPictureAnimation(float delay)
{
    PlayBadgeAnimation(delay);
    if (picture) picture->SetTexture(Duv::LoadImage(GetImageName(false).CStr()));
}

// UpdateHover adds its offsets to this position, so call it once the slot is laid out and not
// while it is hovering, or the offset of that moment would become part of the rest position.
void Challenge::StoreRestPosition()
{
    if (!slot) return;
    restX = slot->GetX();
    restY = slot->GetY();
}

void Challenge::Select()
{
    if (selected) return;
    selected = true;
    selectTime = 0;
    settled = false;
}

// selectTime is left running, so the sway goes on from where it was while its strength falls to
// zero.
void Challenge::Deselect()
{
    if (!selected) return;
    selected = false;
    deselectTime = 0;
    settled = false;
}

// The weight w runs from 0 to 1 over 300 ms after selection and back after deselection, and scales
// the sway, lift and growth alike. After 150 ms selected, w = 0.5: the slot is lifted by 4 and 8
// units, plus the sway, at a scale of 1.05 * 0.53 = 0.5565.
void Challenge::UpdateHover(float elapsedMs)
{
    if (settled) return;
    selectTime += elapsedMs;
    deselectTime += elapsedMs;
    float w = 0;
    if (selected) {
        w = std::min(1.0f, selectTime / kHoverMs);
    } else if (deselectTime > kHoverMs) {
        // With w still 0, the rest of this pass puts the slot back exactly at rest; later calls
        // return early. A selected slot never settles, since its sway goes on.
        settled = true;
    } else {
        w = 1 - std::min(1.0f, deselectTime / kHoverMs);
    }
    const float t = selectTime;
    const float a = float(2 * w * (0.7 * std::sin(t / 600.0) + 0.7 * std::sin(t / 350.0)));
    const float b = float(2 * w * (1.3 * std::sin(t / 750.0) + 1.3 * std::sin(t / 450.0)));
    // The sway cancels out in the shadow's position below: a + 2 - dx is 2 + 8 * w, and b + 4 - dy
    // is 4 + 16 * w. At w = 1 the shadow sits at 220, 228 inside the slot.
    const float dx = a - 8 * w, dy = b - 16 * w;
    if (slot) {
        slot->SetPosition(restX + dx, restY + dy);
        const float s = (1 + 0.1f * w) * kListScale;
        slot->SetScale(s, s);
    }
    // The shadow moves against the slot's offset: the slot lifts off it.
    if (shadow) shadow->SetPosition(shadow->GetWidth() * 0.5f + a + 2 - dx, shadow->GetHeight() * 0.5f + b + 4 - dy);
}

}  // namespace Zov
