/*
 * Works out which faces accept a dragged worker and what badge each of them shows. The badge is
 * first built as plain data: the two functions that make cost badges put questions to the board,
 * and small helpers append pictures and a number to the badge they are handed. MakeCostBadgeArea
 * then turns the finished data into an area. Pictures are drawn in the order they were pushed, and
 * a cost left at -1 means no number.
 */
#include "game/table/input/ActionHints.h"

#include "framework/ui/core/Area.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/NumberImages.h"

namespace Zov {

namespace {

constexpr float kBadgeW = CostBadge::kWidth, kBadgeH = CostBadge::kHeight;

// Offsets count from the badge's top-left corner: 210 - 93 = 117 puts this icon flush with the
// right edge, and the centred resource at 210 - 57.5 = 152.5 ends there too.
const BadgePicture kYellowIcon{"Cards/img/yellow_card_reminder_icon.png", 93, 100, kBadgeW - 93, 66};
const BadgePicture kPretolin{"GameScene/pretolin.png", 100, 100, -50, 0};
const BadgePicture kResource{"Cards/img/resource_small.png", 115, 90, kBadgeW - 115.0f / 2, 66 + 10, true};
const BadgePicture kDeniedFrame{"Cards/img/resource_cost_denied.png", 184, 130, 0, 0};

BadgePicture CostFrame(const CardDefinition* card, bool bonus)
{
    const bool military = card->IsMilitaryUnitTech();
    std::string image = bonus ? "Cards/img/cards_cost_bonus/" : "Cards/img/";
    image += military ? "resource_cost_military.png" : "resource_cost.png";
    return {image, 130, 130, 0, 0};
}

BadgePicture UrbanLimitFrame(const PlayerImage& board)
{
    // The limit is part of the file name: a limit of 3 asks for urban_limit_denied3.png, so each
    // limit the board can return needs its own picture.
    return {"Cards/img/urban_limit_denied" + std::to_string(board.GetUrbanLimit()) + ".png", 130, 130, 0, 0};
}

bool HasPretolinDiscount(const PlayerImage& board, const CardDefinition* card)
{
    return board.CanUseLeaderLabDiscount(card);
}

// No action of the kind the card needs is left (the leader who lends a
// military action and the lab discount aside): the badge says only that.
bool AddMissingActionPicture(const PlayerImage& board, const CardDefinition* card, CostBadge& badge)
{
    const bool military = card->IsMilitaryUnitTech();
    const bool lender = board.IsLeaderTolvarekAny() && !board.militaryForCivilUsed && board.GetMilitaryActions() >= 1;
    // With 0 civil actions, 1 military action and the lender unused, a card that is no military
    // unit gets no picture here and the caller goes on; without the lender and the lab discount it
    // gets no_civ_action.png.
    if (board.GetCivilActions() < 1 && !military && !lender && !board.CanUseLeaderLabDiscount(card)) {
        badge.pictures.push_back({"Cards/img/no_civ_action.png", 116, 106, 0, 0});
        return true;
    }
    if (board.GetMilitaryActions() < 1 && military) {
        badge.pictures.push_back({"Cards/img/no_mil_action.png", 116, 106, 0, 0});
        return true;
    }
    return false;
}

bool HandHoldsDiscountFor(const PlayerImage& board, const CardDefinition* card, bool upgrades)
{
    for (const CivilHandEntryRef& entry : board.civilHand) {
        if (!entry || !entry->card || !board.IsHandEntryUsable(*entry)) continue;
        if (upgrades ? entry->card->IsBuildOrUpgradeDiscountFor(card) : entry->card->IsBuildDiscountFor(card))
            return true;
    }
    return false;
}

void AddPricedCost(const CardDefinition* card, int cost, bool bonus, CostBadge& badge)
{
    badge.pictures.push_back(CostFrame(card, bonus));
    badge.pictures.push_back(kResource);
    badge.cost = cost;
    badge.numberX = 65;
    badge.numberY = kBadgeH / 2;
}

void AddDeniedCost(int cost, CostBadge& badge)
{
    badge.pictures.push_back(kDeniedFrame);
    badge.cost = cost;
    badge.numberX = kBadgeW / 3;
    badge.numberY = kBadgeH / 2;
}

}  // namespace

bool IsBuildHintAllowed(PlayerImage& board, const CardDefinition* card)
{
    if (!card) return false;
    return board.CanBuild(card, false) || board.CanBuildIncludingActionCards(card, false) ||
           (board.CanUseLeaderLabDiscount(card) && board.resources >= board.GetBuildCost(card) - 1);
}

CostBadge MakeBuildCostBadge(PlayerImage& board, const CardDefinition* card)
{
    CostBadge badge;
    if (!card) return badge;
    int cost = board.GetBuildCostWith(card, nullptr);
    const bool underLimit = board.IsUnderUrbanLimit(card);
    if (IsBuildHintAllowed(board, card)) {
        if (!underLimit) {
            badge.pictures.push_back(UrbanLimitFrame(board));
            return badge;
        }
        if (!board.CanBuild(card, false) && board.CanBuildIncludingActionCards(card, false))
            badge.pictures.push_back(kYellowIcon);
        if (HasPretolinDiscount(board, card)) {
            badge.pictures.push_back(kPretolin);
            --cost;
        }
        // The comparison comes after the lab discount is taken off: a card with a building cost of
        // 5 and no other change now costs 4, and 4 != 5 picks the bonus frame.
        AddPricedCost(card, cost, card->GetBuildingCost() != cost, badge);
        return badge;
    }
    // From here the build is refused, and the reasons are tried in order: missing action, urban
    // limit, price. The first that applies ends the badge.
    if (AddMissingActionPicture(board, card, badge)) return badge;
    if (HasPretolinDiscount(board, card)) badge.pictures.push_back(kPretolin);
    if (!underLimit) {
        badge.pictures.push_back(UrbanLimitFrame(board));
        return badge;
    }
    if (HandHoldsDiscountFor(board, card, false)) badge.pictures.push_back(kYellowIcon);
    AddDeniedCost(cost, badge);
    return badge;
}

bool IsDestroyHintDenied(const PlayerImage& board, const CardDefinition* from)
{
    if (!from) return true;
    const bool military = from->IsMilitaryUnitTech();
    return military ? board.GetMilitaryActions() < 1 : board.GetCivilActions() < 1;
}

bool IsUpgradeCandidate(const PlayerImage& board, const CardDefinition* from, const CardDefinition* to)
{
    return from && to && to->GetBuildingKind() == from->GetBuildingKind() &&
           (to->IsBuildableTech() || board.CanUseLeaderLabDiscount(to));
}

// The candidate test stands first because it also rejects null cards, so the board's upgrade
// questions get two real definitions.
bool IsUpgradeHintAllowed(PlayerImage& board, const CardDefinition* from, const CardDefinition* to)
{
    return IsUpgradeCandidate(board, from, to) &&
           (board.CanUpgrade(from, to, false) || board.CanUpgradeIncludingActionCards(from, to, false));
}

bool GetsUpgradeBadge(const CardDefinition* from, const CardDefinition* to)
{
    return from && to && to != from && to->GetAge() > from->GetAge() && to->GetBuildingKind() == from->GetBuildingKind();
}

CostBadge MakeUpgradeCostBadge(PlayerImage& board, const CardDefinition* from, const CardDefinition* to)
{
    CostBadge badge;
    // The order of these tests matters: AddMissingActionPicture needs a real 'from' and itself
    // writes the picture into the badge. With no target, the result is that picture or an empty
    // badge.
    if (!from || AddMissingActionPicture(board, from, badge) || !to) return badge;
    int cost = board.GetUpgradeCost(from, to, nullptr);
    const bool now = board.CanUpgrade(from, to, false);
    const bool withCard = board.CanUpgradeIncludingActionCards(from, to, false);
    const bool discount = board.CanUseLeaderLabDiscount(to) && board.resources >= cost - 1;
    if (!now && !withCard && !discount) {
        if (HandHoldsDiscountFor(board, to, true)) badge.pictures.push_back(kYellowIcon);
        AddDeniedCost(cost, badge);
        return badge;
    }
    // One way is named, the action card before the lab discount. The price drops by 1 only when
    // the discount is the sole way: with a cost of 3 and 2 resources the badge shows 2.
    if (!now && withCard) {
        badge.pictures.push_back(kYellowIcon);
    } else if (!now && discount) {
        badge.pictures.push_back(kPretolin);
        --cost;
    }
    // The bonus frame depends on the target's build cost on this board, not on the upgrade price,
    // so the decrement above does not affect it.
    AddPricedCost(to, cost, board.GetBuildCost(to) != to->GetBuildingCost(), badge);
    return badge;
}

Vesk::RefPtr<Duv::Area> MakeCostBadgeArea(const CostBadge& badge)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(Duv::kBackgroundNone));
    area->SetName("costBadge");
    area->SetSize(kBadgeW, kBadgeH);
    for (const BadgePicture& picture : badge.pictures) {
        Vesk::RefPtr<Duv::Area> image(new Duv::Area(picture.image.c_str(), Duv::kBackgroundImage));
        image->SetSize(picture.width, picture.height);
        image->SetByCenter(picture.centred);
        image->SetPosition(picture.x, picture.y);
        area->AddChild(image);
    }
    // A cost of 0 is a real price and gets its digit; only a negative cost leaves the number out.
    if (badge.cost >= 0) MakeNumberImage(badge.cost, area, badge.numberX, badge.numberY, "Cards/img/cost_", 1.0f, false, false);
    return area;
}

}  // namespace Zov
