#pragma once
// One player's four ratings on one line (food, resources, science, culture:
// the stock and its change per turn), the bonus resources and science only
// some cards may use under them, the LOUVRE reminder, and the tokens the
// table puts beside it. It shows the board model's values; it never
// recalculates them.
#include <array>
#include <vector>

#include "engine/core/RefCount.h"
#include "framework/ui/display/MultiArea.h"

namespace Duv {
class BMLabel;
}
namespace Vesk {
class BaseScene;
}

namespace Zov {

class Player;
class PlayerImage;

class NationRatingsArea : public Duv::MultiArea {
public:
    enum Group { kFood = 0, kResources, kScience, kCulture };

    NationRatingsArea(bool show, bool withBackground);
    void SetVisible(bool visible) override;

    // colourIndex: the player's colour (its stripe).
    void Update(const PlayerImage& image, int colourIndex, int louvreGain);
    using Duv::MultiArea::Update;
    void SetStripe(int colourIndex);
    // Right of the card row's first group, under the row (its bottom edge).
    void PlaceBelowCardRow(float rowScaleX, float rowBottom, float uiScale);
    void PlaceAtTop(float uiScale);
    // The ratings answer the pointer (their explanations) and the LOUVRE
    // reminder tells what it is and takes taps; shown: the table's player,
    // local: whether that is this client's own seat.
    void RegisterTargets(Vesk::BaseScene* scene, Player* shown, bool local);
    void AddMarker(Duv::Component* marker);
    void RemoveMarker(Duv::Component* marker);

    Duv::BMLabel* GetValueLabel(int group) const { return m_value[group]; }
    Duv::BMLabel* GetRateLabel(int group) const { return m_rate[group]; }
    Duv::Area* GetTouchArea(int group) const { return m_touch[group]; }
    Duv::BMLabel* GetUnitResourcesLabel() const { return m_unitResources; }
    Duv::BMLabel* GetUrbanResourcesLabel() const { return m_urbanResources; }
    Duv::BMLabel* GetUnitScienceLabel() const { return m_unitScience; }
    Duv::BMLabel* GetLouvreLabel() const { return m_louvre; }
    Duv::Area* GetRow() const { return m_row; }
    const std::vector<Vesk::RefPtr<Duv::Component>>& GetMarkers() const { return m_markers; }

    // "+3", "+0", "-2".
    static Vesk::String FormatSignedNumber(int n);

private:
    void Build();
    static void FitTouchArea(Duv::Area* area, Duv::BMLabel* a, Duv::BMLabel* b, float widening);
    void ReachMarkers();

    Vesk::RefPtr<Duv::BMLabel> m_value[4], m_rate[4];
    Vesk::RefPtr<Duv::Area> m_touch[4];
    Vesk::RefPtr<Duv::BMLabel> m_unitResources, m_urbanResources, m_unitScience, m_cultureHint, m_louvre;
    Vesk::RefPtr<Duv::Area> m_background, m_row;
    bool m_show, m_withBackground;
    std::vector<Vesk::RefPtr<Duv::Component>> m_markers;
    // The hit area's widening: left, top, right, bottom.
    std::array<float, 4> m_margins{0, 0, 0, 0};
};

}  // namespace Zov
