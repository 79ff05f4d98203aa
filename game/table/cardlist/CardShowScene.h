#pragma once
// The cards of one deck of the card list as large faces on a strip that
// scrolls sideways, scrolled to the card tapped in the list. It borrows the
// list's own faces (no copies) and gives them back in their small layout
// when it hides; the list, suspended meanwhile, then lays them out again.
// Opened from the events tab it notes for each later-age event where it
// lies and who knows it.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/table/scene/BaseScene.h"

namespace Duv {
class Area;
class UIScrollArea;
}  // namespace Duv

namespace Zov {

class CardListScene;
class CivilCard;
class Label;
class MilitaryCard;

extern const char kCardShowSceneTypeName[];

class CardShowScene : public BaseScene {
public:
    using CivilFaces = std::vector<Vesk::RefPtr<CivilCard>>;
    using MilitaryFaces = std::vector<Vesk::RefPtr<MilitaryCard>>;

    // The large face's height on the art grid, at the faces' scale.
    static constexpr float kLargeHeight = 397.57f;

    explicit CardShowScene(CardListScene& owner);
    ~CardShowScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kCardShowSceneTypeName || BaseScene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kCardShowSceneTypeName; }

    void Build() override;
    bool Update(float dtMs) override;
    bool OnBackPressed() override;
    bool ClosesOnOutsideTap() const override { return true; }
    void ShowOverlayWindow(bool show) override;

    void SetAge(int age) { m_age = age < 0 ? 0 : age; }
    int GetAge() const { return m_age; }
    void SetCivilCards(CivilCard* selected, const CivilFaces& faces);
    void SetMilitaryCards(MilitaryCard* selected, const MilitaryFaces& faces);
    void SetEventNotes(const std::vector<Vesk::RefPtr<Duv::Area>>& pies, int pastCount,
                       const std::vector<Vesk::String>& notes);
    void ShowCivilCards();
    void ShowMilitaryCards(bool eventsMode);
    // Lets go of the list's faces it borrowed (the list closes).
    void ReleaseFaces();

    Label* GetTitle() const { return m_title.Get(); }
    Duv::UIScrollArea* GetStrip() const { return m_strip.Get(); }
    // The strip's scale and a face's width on it.
    float GetStripScale() const;
    // The x the tapped face was remembered at (its left edge for a civil
    // face, the slot after it for a military one).
    float GetSelectedX() const { return m_selectedX; }
    static Vesk::String AgeNumeral(int age);

private:
    Vesk::String Text(const char* key) const;
    Vesk::String TextWithNumeral(const char* key) const;
    void ClearStrip();
    void PlaceOnStrip(Duv::Component* face, float x);
    void ScrollToSelected();
    void BuildIcons(MilitaryCard& face);

    CardListScene* m_owner;
    int m_age = 0;
    Vesk::RefPtr<CivilCard> m_selectedCivil;
    Vesk::RefPtr<MilitaryCard> m_selectedMilitary;
    CivilFaces m_civil;
    MilitaryFaces m_military;
    std::vector<Vesk::RefPtr<Duv::Area>> m_pies;
    std::vector<Vesk::String> m_notes;
    int m_pastCount = 0;
    Vesk::RefPtr<Label> m_title;
    Vesk::RefPtr<Duv::UIScrollArea> m_strip;
    float m_selectedX = 0;
    float m_canvasHeight = 0;
};

}  // namespace Zov
