/*
 * Turns a card by comparing facings: the one wanted, the one last applied, and the one displayed
 * while an animation runs. SetFacing only stores the wish; Update and AnimateChanges pass it to
 * Flip, which either shows the new face at once or puts an animation on the main timeline.
 * ApplyAnimValue then turns the animated value into a face and an angle, and DrawSelf picks the
 * texture from the result.
 */
#include "framework/ui/cards/Card.h"

#include <numbers>

#include "engine/app/render/Texture.h"
#include "engine/session/GameSession.h"
#include "engine/session/Player.h"
#include "framework/ui/core/Area.h"

namespace Duv {

namespace {

// What the tree's frames give a flip nobody animated.
constexpr float kFrameFlipSeconds = 0.4f;
// Quadratic in-out.
constexpr int32_t kFlipEasing = 1;

}  // namespace

Card::Card() = default;

Card::Card(Vesk::Texture* front, Vesk::Texture* back) : m_front(front), m_back(back) {}

Card::~Card() = default;

bool Card::IsKindOf(const char* typeName) const { return typeName == kCardTypeName || Component::IsKindOf(typeName); }

void Card::SetFrontImage(const char* name) { SetFrontTexture(LoadImage(name)); }

void Card::SetFrontTexture(Vesk::Texture* texture) { m_front = texture; }

void Card::SetBackTexture(Vesk::Texture* texture) { m_back = texture; }

void Card::SetBackImage(const char* name) { SetBackTexture(LoadImage(name)); }

bool Card::ShowsFront(int32_t facing) const
{
    if (facing == kFacingUp) return true;
    // A value other than 0 and 2 shows the back.
    if (facing != kFacingLocalOnly) return false;
    const Vesk::Player* player = GetPlayer();
    return player && player->IsLocal();
}

int32_t Card::GetShownFacing() const { return IsAnimating() ? m_displayedFacing : m_facing; }

Vesk::AnimInstance* Card::GetFlip() const
{
    Vesk::AnimTimeline* timeline = GetTimeline();
    return timeline ? timeline->FindByTag(kPropFacing) : nullptr;
}

bool Card::IsAnimating() const { return Component::IsAnimating() || GetFlip() != nullptr; }

void Card::DrawSelf(Vesk::Renderer& context)
{
    Vesk::Texture* texture = ShowsFront(GetShownFacing()) ? m_front.Get() : m_back.Get();
    if (texture) DrawTexture(context, texture);
}

bool Card::Update(float elapsedMs)
{
    // The frame's own apply is instant; a facing nobody animated still turns.
    if (!IsReplayingSavedGame()) Flip(kFrameFlipSeconds, false);
    return Component::Update(elapsedMs);
}

void Card::ApplyChanges()
{
    if (IsReplayingSavedGame()) return;
    Component::ApplyChanges();
    // Marks the facing as applied without a turn, so the next Flip finds nothing to do.
    m_appliedFacing = m_facing;
}

void Card::AnimateChanges(float duration, int32_t easing, bool instant)
{
    if (IsReplayingSavedGame()) return;
    // This records the facing as applied, so the next Update does not start a second flip with the
    // frame timing. The easing goes to the base class only; a flip uses its own.
    Flip(duration, instant);
    Component::AnimateChanges(duration, easing, instant);
}

void Card::Flip(float duration, bool instant)
{
    const bool toFront = ShowsFront(m_facing);
    // Faces are compared, not values: going from 1 to 2 on another player's card shows the back
    // both times, so the value is recorded without a turn.
    if (ShowsFront(m_appliedFacing) == toFront) {
        m_appliedFacing = m_facing;
        return;
    }
    Vesk::AnimTimeline& timeline = GetMainTimeline();
    // Looked up before the new flip is added, since both carry the same tag.
    Vesk::AnimInstance* old = timeline.FindByTag(kPropFacing);
    if (instant) {
        // A flip still running would overwrite the face shown now.
        if (old) timeline.Remove(old);
        m_displayedFacing = toFront ? kFacingUp : kFacingDown;
        // A flip removed halfway may have left the card tilted.
        DisplayedGeometry().angleY = 0;
        MarkTransformDirty(false, true);
    } else {
        // A turn reversed midway goes on from where it is: a flip to the front stopped at 2.0 runs
        // from 2.0 back to 0. Without one it starts at the opposite end.
        const float from = old ? old->GetFloat() : (toFront ? 0.0f : std::numbers::pi_v<float>);
        const float to = toFront ? std::numbers::pi_v<float> : 0.0f;
        Vesk::AnimInstance* flip =
            Vesk::CreateAnimInstance(Vesk::CreateFloatAnim(from, to, duration, kFlipEasing), this, kPropFacing, 1, 0, true);
        flip->state = Vesk::kAnimRunning;
        flip->delay = GetNextAnimationDelay();
        TakePendingCallbacks(flip);
        timeline.Add(flip);
        if (old) timeline.Remove(old);
    }
    // Without this every frame would see the same difference and start the flip again.
    m_appliedFacing = m_facing;
}

bool Card::ApplyAnimValue(Vesk::AnimInstance* instance)
{
    if (instance->tag != kPropFacing) return Component::ApplyAnimValue(instance);
    const float v = instance->GetFloat();
    // At v = 1.0 the back shows at angle 1.0; at v = 2.0 the front shows at pi - 2.0, about 1.14.
    // Folding the second half back keeps the angle from passing edge-on.
    m_displayedFacing = v > std::numbers::pi_v<float> / 2 ? kFacingUp : kFacingDown;
    DisplayedGeometry().angleY = v <= std::numbers::pi_v<float> / 2 ? v : std::numbers::pi_v<float> - v;
    MarkTransformDirty(false, true);
    return true;
}

}  // namespace Duv
