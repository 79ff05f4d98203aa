#pragma once
// What every game card on the table has beyond the composite card: where it
// lies (location code), its key in the table's card registry, the blue and
// yellow tokens stacked on it, the radio mark shown while a player picks
// cards, and the effect line of its tooltip.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/cards/CompositeCard.h"

namespace Zov {

class Button;

inline constexpr char kMyCardTypeName[] = "MyCard";

class MyCard : public Duv::CompositeCard {
public:
    MyCard();
    ~MyCard() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMyCardTypeName; }

    virtual Vesk::String GetIdentifier() const { return Vesk::String("NO_IDENT"); }
    virtual void ShowSmall() {}
    virtual void ShowLarge() {}
    virtual void AddBlueToken(Duv::Component* token);

    int GetLocation() const { return m_location; }
    void SetLocation(int location) { m_location = location; }
    bool IsAtLocation(int location) const { return m_location == location; }
    Vesk::String GetFrontImageName() const { return m_frontImageName; }
    void SetFrontImageName(const Vesk::String& name) { m_frontImageName = name; }
    Vesk::String GetUniqueKey() const { return m_uniqueKey; }
    void SetUniqueKey(const Vesk::String& key) { m_uniqueKey = key; }

    using TokenList = std::vector<Vesk::RefPtr<Duv::Component>>;
    void AddYellowToken(Duv::Component* token);
    int GetBlueTokenCount() const { return int(m_blueTokens.size()); }
    int GetYellowTokenCount() const { return int(m_yellowTokens.size()); }
    const TokenList& GetBlueTokens() const { return m_blueTokens; }
    const TokenList& GetYellowTokens() const { return m_yellowTokens; }
    Duv::Component* GetLastBlueToken() const;
    Duv::Component* GetLastYellowToken() const;
    // The newest token leaves the list (still the card's child); null when none.
    Vesk::RefPtr<Duv::Component> PopBlueToken();
    Vesk::RefPtr<Duv::Component> PopYellowToken();
    void ApplyBlueTokenChanges();
    void ApplyYellowTokenChanges();
    void AnimateBlueTokenChanges(float duration, int32_t easing);
    void AnimateYellowTokenChanges(float duration, int32_t easing);
    void InheritBlueTokenLayers();
    void InheritYellowTokenLayers();
    void SetBlueTokensVisible(bool visible);
    void SetYellowTokensVisible(bool visible);
    // The detailed yellow token picture (detail and zoom views) or the plain one.
    void SetYellowTokenDetail(bool detail);

    void ShowRadio();
    void HideRadio();
    void SetHighlighted(bool highlighted);
    bool IsHighlighted() const { return m_highlighted; }
    Button* GetRadio() const { return m_radio; }

    // Whether the front's parts are built: a face is built the first time
    // its front is shown or asked for, so cards lying face down build none.
    bool IsFaceBuilt() const { return m_faceBuilt; }

    // Appends the grey effect line of a tooltip.
    static void AppendEffectTooltip(Vesk::String& text, const Vesk::String& effect);

    static constexpr float kTokenSize = 40;

protected:
    void PrepareFront() override;
    // Builds the front's parts (once, from PrepareFront).
    virtual void BuildFront() {}
    void PlaceToken(Duv::Component* token, int index, float firstRow, float rowStep);
    TokenList m_blueTokens;

private:
    Vesk::String m_frontImageName;
    int m_location = 5;
    bool m_highlighted = false;
    bool m_faceBuilt = false;
    TokenList m_yellowTokens;
    float m_tokenWidth = kTokenSize, m_tokenHeight = kTokenSize;
    Vesk::String m_uniqueKey;
    Vesk::RefPtr<Button> m_radio;
};

}  // namespace Zov
