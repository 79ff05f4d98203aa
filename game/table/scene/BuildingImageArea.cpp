/*
 * Keeps one card's billboard in step with the card's state. SetCard rebuilds the picture only when
 * it gets a different card, and otherwise just refreshes the visible parts and the tokens. Rebuild
 * picks the picture by card type, drops what the previous card left, and scales the result to
 * kFinalWidth, except for leaders and pacts, which return earlier. PlaceTokens keeps a pool of
 * token images in m_tokens, which the two last-token methods search from the end. DrawSelf fits
 * the pictures to their drawn size just before the base class draws them.
 */
#include "game/table/scene/BuildingImageArea.h"
#include "engine/app/render/Texture.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/faces/NumberImages.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/resources/ResourceManager.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/cards/CardInstance.h"

namespace Zov {

// Compared by address in IsKindOf, so only this array itself matches, not another string with the
// same text.
const char kBuildingImageAreaTypeName[] = "BuildingImageArea";

namespace {

// Indexed by GetBuildingKind, so the order matters: kind 2 is "lab". GetBillboardName's limit of
// 10 has to grow with the table.
const char* const kBuildingNames[] = {"farm",    "mine",    "lab",      "temple",    "library",  "theater",
                                      "arena",   "infantry", "cavalry", "artillery", "airforces"};
// Indexed by GetSpecialTechType, from 0 to 3.
const char* const kSpecialNames[] = {"colonization", "civil", "military", "construction"};
constexpr int kTokensPerRow = 9;

// The number a part's name ends in after "_", or -1.
int PartNumber(const Vesk::String& name)
{
    const std::string s(name.CStr());
    const size_t underscore = s.rfind('_');
    // "farm_12" gives 12, while "farm_", "farm" and "farm_2b" all give -1.
    if (underscore == std::string::npos || underscore + 1 >= s.size()) return -1;
    for (size_t i = underscore + 1; i < s.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return -1;
    return std::atoi(s.c_str() + underscore + 1);
}

bool EndsWith(const Vesk::String& name, const char* tail)
{
    const std::string s(name.CStr());
    const size_t n = std::strlen(tail);
    // The length is tested first, since the unsigned subtraction would wrap for a name shorter
    // than the tail.
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

}  // namespace

// Wonders and governments are named by their id, the other cards by kind and age: a lab of age 2
// is "lab_2". A kind outside the tables keeps "void".
Vesk::String GetBillboardName(const CardDefinition& card)
{
    if (card.IsWonder()) return Vesk::String("wonder_") + card.GetBaseId();
    if (card.IsGovernment()) return Vesk::String("government_") + card.GetBaseId();
    const char* name = "void";
    const int kind = card.GetBuildingKind();
    if ((card.IsProductionTech() || card.IsUrbanTech() || card.IsMilitaryUnitTech()) && kind >= 0 && kind <= 10)
        name = kBuildingNames[kind];
    else if (card.IsSpecialTech() && card.GetSpecialTechType() >= 0 && card.GetSpecialTechType() <= 3)
        name = kSpecialNames[card.GetSpecialTechType()];
    return Vesk::String::Format("%s_%d", name, card.GetAge());
}

// Decides both the file ending in GetBillboardPath and the way Rebuild loads the picture, so the
// two agree.
bool UsesLayeredBillboard(const CardDefinition& card)
{
    if (card.IsWonder()) return !card.IsRavagedWonder();
    return card.IsProductionTech() || card.IsUrbanTech() || card.IsMilitaryUnitTech();
}

Vesk::String GetBillboardPath(const CardDefinition& card)
{
    std::string name(GetBillboardName(card).CStr());
    // The cast matters because tolower is undefined for negative char values. An id of PYRAMIDS
    // ends up as "buildings/billboard_wonder_pyramids.psd".
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return Vesk::String::Format("buildings/billboard_%s.%s", name.c_str(), UsesLayeredBillboard(card) ? "psd" : "png");
}

BuildingImageArea::BuildingImageArea() { SetKind(Duv::kBackgroundNone); }

BuildingImageArea::~BuildingImageArea() = default;

void BuildingImageArea::SetCard(CardInstance* card, bool underConstruction, int colonies, const MilitaryCard* face)
{
    // The face is the caller's: held only while this call may rebuild.
    struct FaceForThisCall {
        // A reference to the member itself, so the destructor clears m_face on every return path
        // below.
        const MilitaryCard*& held;
        ~FaceForThisCall() { held = nullptr; }
    } faceForThisCall{m_face};
    m_face = face;
    // Forgetting the card as well means that the same card, handed in again later, is rebuilt from
    // scratch.
    if (!card) {
        m_card = nullptr;
        RemoveAllChildren();
        m_sized.clear();
        ClearParts();
        m_tokens.clear();
        SetKind(Duv::kBackgroundNone);
        return;
    }
    // Only the pointer is compared. New token counts on the same card skip the rebuild, so
    // pictures stay in place and only newly visible parts fade in.
    if (card != m_card) {
        m_card = card;
        Rebuild();
    }
    if (const CardDefinition* civil = card->GetCivil()) {
        // Rebuild has already hidden the area for a leader, so there is nothing to refresh.
        if (civil->IsLeader()) return;
        if (civil->IsWonder()) {
            const int stages = int(civil->GetBaseWonderStageCosts().size());
            // A finished wonder shows its last stage. With four stages, a wonder under
            // construction with two blue tokens shows stage 2, a finished one stage 4.
            const int built = underConstruction ? card->GetBlueTokens() : stages;
            // This basilica's picture skips a stage.
            const bool skips = civil->GetBaseId() == Vesk::String("ST_PETERS_BASILICA") && built == 2;
            ShowWonderStage(skips ? built + 1 : built);
            // The stages built so far as tokens under a wonder being built;
            // the paintings on a finished LOUVRE.
            if (Duv::Component* old = FindChild("tokens")) old->RemoveFromParent();
            // Stays null for a finished wonder other than LOUVRE, and then no holder is added.
            Vesk::RefPtr<Duv::Area> tokens;
            if (underConstruction)
                AddStageTokens(tokens, stages, card->GetBlueTokens(), kStageTokenSize);
            else if (civil->GetBaseId() == Vesk::String("LOUVRE"))
                AddLouvreTokens(tokens, card->GetBlueTokens(), card->GetBlueTokens(), kStageTokenSize);
            if (tokens) {
                // The next call finds and removes the holder by this name, so holders do not pile
                // up.
                tokens->SetName("tokens");
                tokens->SetByCenter(true);
                tokens->SetPosition(GetWidth() / 2, GetHeight() - 25);
                AddChild(tokens);
            }
            return;
        }
        // Yellow tokens count the built copies: with two of them, the parts ending in _1 and _2
        // show.
        m_yellow = card->GetYellowTokens();
        m_blue = card->GetBlueTokens();
        ShowPartsUpTo(m_yellow);
        PlaceTokens(civil->IsFarm(), m_blue);
        return;
    }
    if (const MilitaryCardDefinition* military = card->GetMilitary())
        if (military->IsTerritory()) ShowPartsUpTo(colonies);
}

// Shows exactly one stage, unlike ShowPartsUpTo, which adds parts up. Parts ending in "img" stay
// visible at every stage; other parts without a number are hidden.
void BuildingImageArea::ShowWonderStage(int stage)
{
    for (const auto& part : GetParts())
        part->SetVisible(EndsWith(part->GetName(), "img") || PartNumber(part->GetName()) == stage);
}

void BuildingImageArea::ShowPartsUpTo(int n)
{
    for (const auto& part : GetParts()) {
        const int k = PartNumber(part->GetName());
        // Parts without a number keep whatever visibility they have.
        if (k < 0) continue;
        const bool shown = k <= n;
        // Parts already visible take the other branch, so a repeated call does not fade them in
        // again.
        if (shown && !part->IsVisible()) {
            // A new copy fades in a moment after it is built.
            const uint8_t alpha = part->GetColor().a;
            part->SetVisible(true);
            part->SetAlpha(0);
            // Commits the zero alpha as the starting state. The alpha read beforehand is then set
            // as the target of the animation.
            part->ApplyChanges();
            part->SetAlpha(alpha);
            part->SetNextAnimationDelay(0.2f);
            part->AnimateChanges(0.3f, 0, false);
        } else {
            part->SetVisible(shown);
        }
    }
}

void BuildingImageArea::PlaceTokens(bool farm, int count)
{
    const float W = GetWidth(), H = GetHeight();
    const float f = farm ? 0.8f : 0.85f;
    for (int i = 0; i < count; ++i) {
        // The pool grows by one image at a time and is reused on later calls. Sack or stone is
        // fixed when an image is made, which holds because Rebuild empties the pool for another
        // card.
        if (size_t(i) >= m_tokens.size()) {
            Vesk::RefPtr<Duv::Area> token(new Duv::Area(farm ? "buildings/sack.png" : "buildings/stone.png",
                                                        Duv::kBackgroundImage));
            token->SetName(Vesk::String::Format("token%d", i).CStr());
            m_tokens.push_back(token);
        }
        Duv::Area& token = *m_tokens[size_t(i)];
        const float width = W * (farm ? 0.22f : 0.19f);
        const Duv::Vec2f image = Duv::ImageDesignSize(token.GetTexture());
        // Keeps the image's proportions, or makes the token square when the image has no width to
        // divide by.
        token.SetSize(width, image.x > 0 ? width * image.y / image.x : width);
        // Nine is odd, so i alone would flip parity from row to row; row + i equals 10 * row +
        // column and follows the column. On a farm 270 wide and 200 high, token 10 is in row 1,
        // column 1, at x = 27 and y = 160 + 12 * 3 = 196.
        const int row = i / kTokensPerRow, column = i % kTokensPerRow;
        // Rows of nine; odd columns sit a little lower.
        token.SetPosition(float(column) * 0.1f * W, H * f + 0.06f * H * float(2 * row + (row + i) % 2));
        token.SetVisible(true);
    }
    // Row by row, even columns first, so the odd ones are drawn over them.
    for (const auto& token : m_tokens) token->RemoveFromParent();
    // Columns lie closer together than a token is wide, so the order of adding decides what
    // overlaps. Eleven tokens go in as 0, 2, 4, 6, 8, 1, 3, 5, 7, 9, 10.
    for (int row = 0; row * kTokensPerRow < count; ++row)
        for (int pass = 0; pass < 2; ++pass)
            for (int column = pass; column < kTokensPerRow; column += 2) {
                const int i = row * kTokensPerRow + column;
                if (i < count) AddChild(m_tokens[size_t(i)]);
            }
    // Surplus images stay in the pool, hidden and without a parent; the last-token methods skip
    // them by these two signs.
    for (size_t i = size_t(count); i < m_tokens.size(); ++i) m_tokens[i]->SetVisible(false);
}

void BuildingImageArea::DrawSelf(Vesk::Renderer& context)
{
    for (const Vesk::RefPtr<Duv::Component>& component : GetParts()) {
        auto* part = dynamic_cast<Duv::Area*>(component.Get());
        Vesk::Texture* texture = part && part->IsVisible() ? part->GetTexture() : nullptr;
        // A null texture also stands for a part that is no Area, so part can be used from here on.
        // Hidden parts wait until they are shown.
        if (!texture || part->GetKind() != Duv::kBackgroundImage) continue;
        std::unique_ptr<SizedPart>& sized = m_sized[part];
        if (!sized) {
            // A picture made from the document's own pixels has no file to decode again.
            if (texture->GetFilePath().IsEmpty()) continue;
            sized = std::make_unique<SizedPart>();
            // Recorded once, at the part's first draw, so later draws keep using this file
            // whatever texture the part carries by then.
            sized->file = texture->GetFilePath();
            sized->premultiply = texture->GetPremultiply();
        }
        sized->picture.ShowOn(*part, sized->file, sized->premultiply);
    }
    Duv::MultiArea::DrawSelf(context);
}

void BuildingImageArea::Rebuild()
{
    // The map is keyed by raw part pointers, so it has to be emptied together with the parts; a
    // new part at a reused address would otherwise get the old part's file.
    m_sized.clear();
    ClearParts();
    RemoveAllChildren();
    m_tokens.clear();
    // Undoes the hiding that a leader shown before may have left.
    SetVisible(true);
    if (!m_card) return;
    if (const CardDefinition* civil = m_card->GetCivil()) {
        if (civil->IsLeader()) {
            SetVisible(false);
            return;
        }
        const Vesk::String path = GetBillboardPath(*civil);
        if (UsesLayeredBillboard(*civil)) {
            Load(path.CStr());
        } else {
            Vesk::ResourceManager* resources = Vesk::GetResourceManager();
            Vesk::Texture* texture = resources ? resources->GetTexture(path.CStr(), true) : nullptr;
            SetKind(Duv::kBackgroundImage);
            SetTexture(texture);
            const Duv::Vec2f size = Duv::ImageDesignSize(texture);
            // The qualified call runs Area's own version without virtual dispatch and sets the
            // picture's natural size; the scaling follows at the end.
            Duv::Area::SetSize(size.x, size.y);
        }
    } else if (const MilitaryCardDefinition* military = m_card->GetMilitary()) {
        if (military->IsTactic()) {
            Duv::Area::SetSize(100, 100);
            // The tent is made once and kept by m_tent while detached. Its children are removed
            // each time so that the last tactic's army does not remain.
            if (!m_tent) {
                m_tent = new Duv::Area("buildings/billboard_tactic_tent.png", Duv::kBackgroundImage);
                m_tent->SetName("tent");
                m_tent->SetSize(300, 300);
                m_tent->SetPosition(0, 0);
            }
            m_tent->RemoveAllChildren();
            // The army the tactic asks for, in small icons on the tent.
            Vesk::RefPtr<Duv::Area> army(new Duv::Area(Duv::kBackgroundNone));
            army->SetName("army");
            army->SetPosition(115, 89);
            army->SetSize(90, 25);
            MilitaryCard::AddArmyIcons(army, *military, 25, 1.0f);
            m_tent->AddChild(army);
            AddChild(m_tent);
        } else if (military->IsPact()) {
            Duv::Area::SetSize(650, 650);
            // m_face is set only during SetCard, so a Rebuild called from elsewhere adds no pact
            // view.
            if (Vesk::RefPtr<Duv::Area> view = m_face ? m_face->CreatePactView() : nullptr) {
                view->SetExtensionMargins(100, 100, 100, 100);
                view->SetByCenter(true);
                AddChildAt(view, GetWidth() / 2, GetHeight() - 60);
            }
            SetTapIgnored(false);
            // Returning here keeps the pact at 650 by 650 instead of scaling it to kFinalWidth.
            return;
        } else if (military->IsTerritory()) {
            Load("buildings/billboard_colonies.psd");
        }
    }
    // Scales to the final width in proportion: 540 by 400 becomes 270 by 200. An area without
    // width is left alone, which also avoids dividing by zero.
    const float w = GetWidth(), h = GetHeight();
    if (w > 0) SetSize(kFinalWidth, kFinalWidth * h / w);
}

Duv::Vec2f BuildingImageArea::GetLastTokenWorldPosition()
{
    for (auto it = m_tokens.rbegin(); it != m_tokens.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->GetParent() == this) return (*it)->DisplayedLocalToWorld(0, 0);
    return DisplayedLocalToWorld(GetWidth() / 2, GetHeight() / 2);
}

// Call it after SetCard has placed the tokens, because the token's current position is taken as
// the end of its flight. Without a shown token nothing happens.
void BuildingImageArea::AnimateLastTokenFrom(float x, float y, float delay)
{
    Duv::Area* last = nullptr;
    for (auto it = m_tokens.rbegin(); it != m_tokens.rend() && !last; ++it)
        if ((*it)->IsVisible() && (*it)->GetParent() == this) last = it->Get();
    if (!last) return;
    // The token flies from the point (a bank, a card) onto the billboard.
    const float homeX = last->GetX(), homeY = last->GetY();
    // Token positions are relative to the billboard, so the world point has to be converted first.
    const Duv::Vec3f from = WorldToLocal(x, y, 0);
    last->SetPosition(from.x, from.y);
    // Fixes the far point as the start; the home position set next becomes the target.
    last->ApplyChanges();
    last->SetPosition(homeX, homeY);
    last->SetNextAnimationDelay(delay);
    last->AnimateChanges(kTokenFlightSeconds, kTokenFlightEase, false);
}

}  // namespace Zov
