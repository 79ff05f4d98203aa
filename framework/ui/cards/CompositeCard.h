#pragma once
// A card whose faces are two areas, a front part and a back part, that can
// carry further components (frames, pictures, texts, tokens). Drawing shows
// the part of the face the card shows and hides the other, so the whole
// face turns over with the flip. The back part is added after the front
// part and lies above it.
#include "framework/ui/cards/Card.h"

namespace Duv {

class Area;

class CompositeCard : public Card {
public:
    // Face down: the front part starts hidden.
    CompositeCard();
    ~CompositeCard() override;

    // The parts' background images instead of the card's own.
    void SetFrontImage(const char* name) override;
    void SetFrontTexture(Vesk::Texture* texture) override;
    void SetBackImage(const char* name) override;
    void SetBackTexture(Vesk::Texture* texture) override;

    // The card and both parts; what the parts hold keeps its size.
    void SetSize(float width, float height) override;
    // Only chooses the part to show: the parts draw themselves as children.
    void DrawSelf(Vesk::Renderer& context) override;
    void UpdateFaces();

    void AddToFront(Component* component);
    void AddToBack(Component* component);
    void AddToFrontAt(Component* component, float x, float y);
    // The front part with what it holds (made first, see PrepareFront).
    Area* GetFrontPart() const;
    Area* GetBackPart() const { return m_back; }

protected:
    // Fills the front part when it is first needed: the first time it is
    // shown, or asked for. Cards that lie face down never pay for a front.
    // The default has no front to fill.
    virtual void PrepareFront() {}
    Area* FrontPart() const { return m_front; }

private:
    Vesk::RefPtr<Area> m_front;
    Vesk::RefPtr<Area> m_back;
};

}  // namespace Duv
