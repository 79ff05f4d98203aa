/*
 * Shows a card through two child areas, one for each face, instead of textures of its own. The
 * image setters pass straight to these parts, so the textures kept by Card stay unset. DrawSelf
 * paints nothing itself; it makes one part visible and hides the other.
 */
#include "framework/ui/cards/CompositeCard.h"

#include "framework/ui/cards/FaceCache.h"
#include "framework/ui/core/Area.h"

namespace Duv {

namespace {

// The front part: drawn from the installed face cache where it can be.
class CachedFront : public Area {
public:
    CachedFront() : Area(kBackgroundImage) {}
    ~CachedFront() override
    {
        // The cache is told while the part still exists, so that it does not keep a part that is
        // gone.
        if (FaceCache* cache = FaceCache::Get()) cache->Forget(this);
    }
    void Draw(Vesk::Renderer& context, int32_t pass, int32_t current, int32_t anim) override
    {
        FaceCache* cache = FaceCache::Get();
        // The callback names Area::Draw directly; a virtual call would come back here and recurse.
        // When the cache answers false, the part draws in the ordinary way.
        if (cache && cache->Draw(*this, context, pass, current, anim,
                                 [this](Vesk::Renderer& r, int32_t p, int32_t c, int32_t a) { Area::Draw(r, p, c, a); }))
            return;
        Area::Draw(context, pass, current, anim);
    }
};

}  // namespace

CompositeCard::CompositeCard() : m_front(new CachedFront), m_back(new Area(kBackgroundImage))
{
    AddChild(m_front);
    // Matches the face-down default of a new card.
    m_front->SetVisible(false);
    AddChild(m_back);
}

CompositeCard::~CompositeCard() = default;

void CompositeCard::SetFrontImage(const char* name) { m_front->SetTexture(LoadImage(name)); }

void CompositeCard::SetFrontTexture(Vesk::Texture* texture) { m_front->SetTexture(texture); }

void CompositeCard::SetBackImage(const char* name) { m_back->SetTexture(LoadImage(name)); }

void CompositeCard::SetBackTexture(Vesk::Texture* texture) { m_back->SetTexture(texture); }

void CompositeCard::SetSize(float width, float height)
{
    Card::SetSize(width, height);
    // The parts cover the whole card, so they have to follow its size.
    m_front->SetSize(width, height);
    m_back->SetSize(width, height);
}

void CompositeCard::DrawSelf(Vesk::Renderer&) { UpdateFaces(); }

void CompositeCard::UpdateFaces()
{
    const bool front = ShowsFront(GetShownFacing());
    // Runs at each draw with the front up, before that part becomes visible, so PrepareFront has
    // to bear repeated calls.
    if (front) PrepareFront();
    m_front->SetVisible(front);
    m_back->SetVisible(!front);
}

Area* CompositeCard::GetFrontPart() const
{
    // Prepares the front even while the back shows, so the caller gets a finished part; the cast
    // is needed because preparing may change the card.
    const_cast<CompositeCard*>(this)->PrepareFront();
    return m_front;
}

// Goes to the part directly and not through GetFrontPart, so adding to the front does not trigger
// PrepareFront.
void CompositeCard::AddToFront(Component* component) { m_front->AddChild(component); }

void CompositeCard::AddToBack(Component* component) { m_back->AddChild(component); }

void CompositeCard::AddToFrontAt(Component* component, float x, float y) { m_front->AddChildAt(component, x, y); }

}  // namespace Duv
