#pragma once
// A card: a component with a front and a back image that turns over with a
// flip when its facing changes. A facing shows the front when it is 0, or
// when it is 2 and the card's player (its own link or its nearest
// ancestor's) is the local player; with no player, 2 shows the back.
//
// The flip is the animated property "facing": a value v from 0 to pi turns
// the card edge-on about its vertical axis over the first half and back
// over the second, changing the face shown at the middle. A facing set by
// code flips at the next frame; an owner that animates its changes flips it
// with its own timing, and an instant apply shows the new face at once.
// Nothing flips while a saved game is replayed.
#include "framework/ui/core/Component.h"

namespace Duv {

inline constexpr char kCardTypeName[] = "Card";
inline constexpr char kPropFacing[] = "facing";

enum CardFacing : int32_t { kFacingUp = 0, kFacingDown = 1, kFacingLocalOnly = 2 };

class Card : public Component {
public:
    Card();
    Card(Vesk::Texture* front, Vesk::Texture* back);
    ~Card() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kCardTypeName; }

    // Images by name from the resource manager; both go through the
    // texture setters, which composite cards redirect to their parts.
    virtual void SetFrontImage(const char* name);
    virtual void SetFrontTexture(Vesk::Texture* texture);
    virtual void SetBackImage(const char* name);
    virtual void SetBackTexture(Vesk::Texture* texture);
    // Stored; the flip follows (see above). The default is every card's; the
    // slot stays for the game's faces.
    virtual void SetFacing(int32_t facing) { m_facing = facing; }
    virtual void SetDisplayedFacing(int32_t facing) { m_displayedFacing = facing; }

    Vesk::Texture* GetFrontTexture() const { return m_front; }
    Vesk::Texture* GetBackTexture() const { return m_back; }
    int32_t GetFacing() const { return m_facing; }
    int32_t GetAppliedFacing() const { return m_appliedFacing; }
    int32_t GetDisplayedFacing() const { return m_displayedFacing; }
    // The displayed facing while the card is animating, else the facing.
    int32_t GetShownFacing() const;
    // Whether a facing value shows the front for this card's player.
    bool ShowsFront(int32_t facing) const;
    // The running flip, or null.
    Vesk::AnimInstance* GetFlip() const;

    void DrawSelf(Vesk::Renderer& context) override;
    bool Update(float elapsedMs) override;
    void ApplyChanges() override;
    void AnimateChanges(float duration, int32_t easing, bool instant) override;
    bool IsAnimating() const override;
    bool ApplyAnimValue(Vesk::AnimInstance* instance) override;

private:
    // Starts (or, with instant, shows at once) the turn to the current
    // facing when it shows the other face than the applied one.
    void Flip(float duration, bool instant);

    Vesk::RefPtr<Vesk::Texture> m_front;
    Vesk::RefPtr<Vesk::Texture> m_back;
    int32_t m_facing = kFacingDown;
    int32_t m_appliedFacing = kFacingDown;
    int32_t m_displayedFacing = kFacingDown;
};

}  // namespace Duv
