#pragma once
// The picture ("billboard") that stands on a player's board for one card in
// play: a building or unit with one picture part per built copy and a sack
// or stone per blue token, a wonder at its current stage, a tactic in its
// tent, or the colonies. The player's area makes one per card and hands it
// the card again whenever the card or its tokens change.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "framework/ui/display/MultiArea.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

class CardDefinition;
class CardInstance;
class MilitaryCard;

extern const char kBuildingImageAreaTypeName[];

// "farm_1", "wonder_PYRAMIDS", "government_DESPOTISM", "void_0" ...
Vesk::String GetBillboardName(const CardDefinition& card);
// Buildable technologies and wonders (not ravaged ones) are layered pictures.
bool UsesLayeredBillboard(const CardDefinition& card);
// "buildings/billboard_" + the name in lower case + ".psd" or ".png".
Vesk::String GetBillboardPath(const CardDefinition& card);

class BuildingImageArea : public Duv::MultiArea {
public:
    static constexpr float kFinalWidth = 270.0f;
    static constexpr float kStageTokenSize = 40.0f;
    static constexpr float kTokenFlightSeconds = 0.4f;
    static constexpr int32_t kTokenFlightEase = 17;

    BuildingImageArea();
    ~BuildingImageArea() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kBuildingImageAreaTypeName || Duv::MultiArea::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kBuildingImageAreaTypeName; }

    // underConstruction: the card is its player's wonder being built (its
    // blue tokens count the stages built); colonies: the entries of the
    // player's colony list.
    // face: the card's view, whose pact view a pact's billboard shows.
    void SetCard(CardInstance* card, bool underConstruction = false, int colonies = 0,
                 const MilitaryCard* face = nullptr);
    void Rebuild();
    // Parts named "..._k" are visible exactly when k <= n; a part that turns
    // visible fades in.
    void ShowPartsUpTo(int n);
    // The last shown token flies in from the world point after the delay (seconds).
    void AnimateLastTokenFrom(float x, float y, float delay);
    // Where the last shown token stands, or the centre of the billboard without one.
    Duv::Vec2f GetLastTokenWorldPosition();
    CardInstance* GetCard() const { return m_card; }
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetTokenImages() const { return m_tokens; }

protected:
    void DrawSelf(Vesk::Renderer& context) override;

private:
    void ShowWonderStage(int stage);
    void PlaceTokens(bool farm, int count);

    CardInstance* m_card = nullptr;
    const MilitaryCard* m_face = nullptr;
    std::vector<Vesk::RefPtr<Duv::Area>> m_tokens;
    Vesk::RefPtr<Duv::Area> m_tent;
    // Each picture part's file, decoded at the width the part is drawn: a
    // board shows a billboard of some 600 pixels 100 to 250 wide.
    struct SizedPart {
        Vesk::String file;
        bool premultiply = true;
        faceart::SizedPicture picture;
    };
    std::map<const Duv::Component*, std::unique_ptr<SizedPart>> m_sized;
    int m_blue = 0, m_yellow = 0;
};

}  // namespace Zov
