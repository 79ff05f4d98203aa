// The civil face's parts that depend on who looks at the card and where it
// lies: costs for the owner or the viewer, notes and zone icons of the card
// lists, the wonder progress row, the tooltip, and a change of definition.
#include <cstring>

#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/CivilCardLayers.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {

using namespace faceart;

namespace {

// One row of the note table: the key of its text, its icon, and what SetNoteCode does with the
// backdrop. A backdrop of -1 also ends SetNoteCode before its icon step, so such a row can only
// show text.
struct NoteEntry {
    const char* key;
    const char* icon;  // under "Cards/icons/" unless it holds a folder
    int backdrop;      // 1 kept or made, 0 removed, -1 unchanged
};

// A note's code is its index here, so a row can't be moved or inserted without changing the codes
// that callers pass. SetNoteCode and LayoutNotes also test codes by number: 12 is note-deck and 17
// is note-future-deck, the two rows without an icon.
const NoteEntry kNotes[] = {
    {"note-discard", "discard", 1},
    {"note-red-hand", "hand_red", 1},
    {"note-blue-hand", "hand_blue", 1},
    {"note-green-hand", "hand_green", 1},
    {"note-yellow-hand", "hand_yellow", 1},
    {"note-red-table", "board_red", 1},
    {"note-blue-table", "board_blue", 1},
    {"note-green-table", "board_green", 1},
    {"note-yellow-table", "board_yellow", 1},
    {"note-row1", "row1", 0},
    {"note-row2", "row2", 0},
    {"note-row3", "row3", 0},
    {"note-deck", nullptr, 0},
    {"note-red-table-ravaged", "board_red_ravaged", 1},
    {"note-blue-table-ravaged", "board_blue_ravaged", 1},
    {"note-green-table-ravaged", "board_green_ravaged", 1},
    {"note-yellow-table-ravaged", "board_yellow_ravaged", 1},
    {"note-future-deck", nullptr, -1},
    {"note-golstav-prize", "GameScene/golstav-medal.png", 1},
};

// The upper bound is the last index of kNotes and has to move with the table's length. The code a
// new face starts with, -1, gives null.
const NoteEntry* FindNote(int code) { return code >= 0 && code <= 18 ? &kNotes[code] : nullptr; }

// The cast of a null player gives null, so a card without an owner, or a table without a viewer,
// ends as a null image that the callers test for.
PlayerImage* ImageOf(Vesk::Player* player)
{
    auto* zov = dynamic_cast<Player*>(player);
    return zov ? zov->GetImage() : nullptr;
}

}  // namespace

PlayerImage* CivilCard::OwnerImage() const { return ImageOf(FindPlayer()); }

PlayerImage* CivilCard::ViewerImage() const { return ImageOf(GetFaceEnvironment().GetViewer()); }

// The printed cost only serves to choose the icon: any difference, up or down, takes the bonus
// one. With 3 printed, a shown 2 and a shown 4 both get it, while the digits come from the same
// images in every case.
Duv::Area* MakeBuildingCostPanel(const CardDefinition& d, int printed, int shown)
{
    Duv::Area* panel = MakePanel("building_cost", 210, 132);
    const bool unit = d.IsMilitaryUnitTech();
    const bool bonus = shown != printed;
    const char* icon = unit ? (bonus ? "Cards/img/cards_cost_bonus/resource_cost_military.png"
                                     : "Cards/img/resource_cost_military.png")
                            : (bonus ? "Cards/img/cards_cost_bonus/resource_cost.png" : "Cards/img/resource_cost.png");
    Duv::Area* image = MakeImage("icon", icon, 130, 130);
    panel->AddChildAt(image, 0, 0);
    panel->AddChildAt(MakeImage("resource", "Cards/img/resource_small.png", 115, 90, true), 210 - 57.5f, 76);
    // Placed by the unscaled icon, half its 130 width in; the scale set on the panel below then
    // shrinks icon, resource and number together.
    MakeNumberImage(shown, panel, image->GetX() + 65, 66, "Cards/img/cost_", 1, false, false);
    panel->SetScale(CivilCard::kScale, CivilCard::kScale);
    return panel;
}

void CivilCard::BuildBuildingCost()
{
    if (!IsFaceBuilt()) return;  // the build lays out the costs of its moment
    const CardDefinition& d = *m_definition;
    if (!(d.IsProductionTech() || d.IsUrbanTech() || d.IsMilitaryUnitTech()) || d.GetBuildingCost() <= 0) return;
    const int printed = d.GetBuildingCost();
    int shown = printed;
    FaceEnvironment& environment = GetFaceEnvironment();
    Player* viewer = environment.GetViewer();
    // True only for an urban card while the viewer is making a raid loot choice; the owner's own
    // price is then passed over.
    const bool raid = d.IsUrbanTech() && viewer && environment.IsRaidLootChoiceOf(viewer);
    // The owner's price comes first. Without an owner, or in a raid choice, the viewer's price is
    // used if the card is at location 1, and otherwise the printed cost stays.
    if (PlayerImage* owner = OwnerImage(); owner && !raid) shown = owner->GetBuildCost(&d);
    else if (PlayerImage* image = ViewerImage(); image && IsAtLocation(1)) shown = image->GetBuildCost(&d);
    m_layers->Set("building_cost", MakeBuildingCostPanel(d, printed, shown));
}

// Builds the science cost and the revolution cost as two separate layers. Their art and sizes
// follow m_small as it is now, so a face that changes form needs them built again.
void CivilCard::BuildTechCost()
{
    if (!IsFaceBuilt()) return;
    const CardDefinition& d = *m_definition;
    // Let go before the cost is looked at, so a card that costs no science keeps no layer from an
    // earlier call. The revolution cost below is treated the same way.
    m_layers->Release("tech_cost");
    PlayerImage* owner = OwnerImage();
    PlayerImage* viewer = ViewerImage();
    // The printed cost holds unless the card is at location 0 with an owner or at location 1 with
    // a viewer. The flag asks that player's image for the price of taking the same card by
    // revolution.
    auto shownCost = [&](int printed, bool revolution) {
        int shown = printed;
        if (owner && IsAtLocation(0)) shown = owner->GetScienceCost(&d, revolution);
        if (viewer && IsAtLocation(1)) shown = viewer->GetScienceCost(&d, revolution);
        return shown;
    };
    const int printed = d.GetScienceCost();
    if (printed > 0) {
        const int shown = shownCost(printed, false);
        const bool bonus = shown != printed;
        const char* prefix = bonus ? "Cards/img/cards_cost_bonus/tech_cost_" : "Cards/img/tech_cost_";
        const char* icon = bonus ? "Cards/img/cards_cost_bonus/science_cost.png" : "Cards/img/science_cost.png";
        Duv::Area* layer = nullptr;
        if (m_small) {
            layer = MakeImage("tech_cost", icon, 160, 160);
            MakeNumberImage(shown, layer, 80, 80, prefix, 1.3f, false, false);
        } else {
            layer = MakePanel("tech_cost", 179, 125);
            layer->AddChildAt(MakeImage("icon", icon, 126, 126), 0, 0);
            layer->AddChildAt(MakeImage("science", "Cards/img/science_small.png", 86, 126), 93, 0);
            MakeNumberImage(shown, layer, 179.0f / 3, 62.5f, prefix, 1, false, false);
        }
        layer->SetScale(CivilCard::kScale, CivilCard::kScale);
        m_layers->Set("tech_cost", layer);
    }
    m_layers->Release("revolution_cost");
    const int revolution = d.GetRevolutionCost();
    if (revolution >= 1) {
        const int shown = shownCost(revolution, true);
        // Unlike the science cost, only a lower price takes the bonus icon: with 6 printed, 5 gets
        // it and 7 keeps the plain one.
        const char* icon =
            shown < revolution ? "Cards/img/cards_cost_bonus/science_cost_rev.png" : "Cards/img/science_cost_rev.png";
        const float size = m_small ? 125 : 101;
        Duv::Area* layer = MakeImage("revolution_cost", icon, size, m_small ? 125 : 103);
        MakeNumberImage(shown, layer, layer->GetWidth() / 2, layer->GetHeight() / 2, "Cards/img/big_",
                        m_small ? 0.6f : 0.5f, false, false);
        layer->SetScale(CivilCard::kScale, CivilCard::kScale);
        m_layers->Set("revolution_cost", layer);
    }
}

// Swaps the note's icon and backdrop; the text is written later by LayoutNotes. Call
// SetShowBackdrop before this: LayoutNotes releases a backdrop that is not to be shown, and
// setting the same code again returns at once without making a new one.
void CivilCard::SetNoteCode(int code)
{
    if (code == m_noteCode) return;
    PrepareFront();
    m_noteCode = code;
    Layers& L = *m_layers;
    if (Duv::Component* holder = L.Get("zone_holder")) holder->SetVisible(false);
    L.Release("zone_holder");
    // An empty holder is made for every new code, even one without a row, so the old icon is
    // always gone and LayoutNotes still finds a holder to place.
    L.Set("zone_holder", MakePanel("zone_holder", 140, 140));
    const NoteEntry* note = FindNote(code);
    if (!note || note->backdrop < 0) return;
    if (note->backdrop == 0) {
        L.Release("backdrop");
        if (code == 12) return;
    } else {
        // A backdrop already there is fitted again, since the face may have changed between its
        // small and full heights after it was made.
        Duv::Component* backdrop = L.Get("backdrop");
        if (backdrop) {
            backdrop->SetPosition(0, 0);
            backdrop->SetSize(GetWidth(), GetHeight());
        } else {
            Duv::Area* made = MakeImage("backdrop", "common/frames/beige_middle.png", GetWidth(), GetHeight());
            made->SetAlpha(153);
            L.Set("backdrop", made);
            backdrop = made;
        }
        if (m_showBackdrop) AddLayer(backdrop, 0, 0);
    }
    // A name with a slash is used as the whole path; a bare one is completed, so "row1" becomes
    // "Cards/icons/row1.png".
    if (note->icon) {
        Vesk::String name = std::strchr(note->icon, '/') ? Vesk::String(note->icon)
                                                          : Vesk::String("Cards/icons/") + note->icon + ".png";
        L.Get("zone_holder")->AddChildAt(MakeImage("zone_icon", name.CStr(), 140, 140), 0, 0);
    }
}

Vesk::String CivilCard::GetNoteText() const
{
    const NoteEntry* note = FindNote(m_noteCode);
    return note ? Text(kGameStrings, Vesk::String(note->key)) : Vesk::String("");
}

// Places what SetNoteCode made. A small face shows at most the icon, on the card itself; a full
// face hangs icon and text below its lower edge, outside its own height.
void CivilCard::LayoutNotes()
{
    Layers& L = *m_layers;
    const float W = GetWidth(), H = GetHeight();
    if (Duv::Component* backdrop = L.Get("backdrop")) {
        if (m_showBackdrop) {
            backdrop->SetSize(W, H);
            AddLayer(backdrop, 0, 0);
        } else {
            L.Release("backdrop");
        }
    }
    Duv::Component* holder = L.Get("zone_holder");
    if (!holder) return;
    if (m_small) {
        if (!m_showNoteWhenSmall) {
            // Only taken off the face: the holder stays among the layers, so a later layout can
            // place it again.
            holder->RemoveFromParent();
            return;
        }
        holder->SetByCenter(true);
        holder->SetScale(1, 1);
        AddLayer(holder, W * 3 / 4, H * 2 / 3);
        return;
    }
    holder->SetByCenter(true);
    holder->SetScale(0.7f, 0.7f);
    // The icon's drawn side, 98 units. Centred at 49, H + 49, it covers x from 0 to 98 and starts
    // exactly at the card's lower edge; the text beside it starts at x = 98.
    const float drawn = 140 * 0.7f;
    AddLayer(holder, drawn / 2, H + drawn / 2);
    // The label is made once and reused, so its size, alignment and text are all set again on each
    // layout.
    Vesk::RefPtr<Duv::Component>& slot = L.parts["note"];
    if (!slot) slot = MakeLabel("note", kFaceSmallNote);
    auto* note = static_cast<Duv::BMLabel*>(slot.Get());
    // These two notes have no icon, so their text is centred over the whole width with a margin of
    // 4.15 on each side. On a 269.75 wide card that gives 261.45 units, against 146.85 for a text
    // beside an icon.
    const bool wide = m_noteCode == 12 || m_noteCode == 17;
    note->SetByCenter(false);
    if (wide) note->SetSize(W - 8.3f, drawn);
    else note->SetSize(W - 98 - 24.9f, drawn);
    note->SetHAlign(wide ? Duv::BMLabel::kAlignCentre : Duv::BMLabel::kAlignLeft);
    note->SetFontSize(18);
    note->SetText(GetNoteText().CStr());
    AddLayer(note, wide ? 4.15f : 98, H);
}

void CivilCard::AddBlueToken(Duv::Component* token)
{
    if (!token) return;
    if (!m_definition->IsWonder()) {
        MyCard::AddBlueToken(token);
        return;
    }
    // A wonder shows its stages as a slot row; the tokens themselves stay hidden.
    token->SetVisible(false);
    m_blueTokens.emplace_back(token);
    RefreshWonderProgress();
}

// Makes the row anew from the number of blue tokens and stores it without adding it to the face;
// ShowWonderProgress does that. The old row is released first, so each return after that leaves
// the card with none.
void CivilCard::RefreshWonderProgress()
{
    if (!IsFaceBuilt()) return;
    Layers& L = *m_layers;
    L.Release("wonder_progress");
    PlayerImage* owner = OwnerImage();
    if (!owner) return;
    const CardDefinition& d = *m_definition;
    // Only the wonder its owner is still building has a row, with LOUVRE as the one exception.
    if (owner->unfinishedWonder != &d && d.GetId() != "LOUVRE") return;
    const int stages = int(d.GetWonderStageCosts().size());
    Vesk::RefPtr<Duv::Area> row;
    AddStageTokens(row, stages, GetBlueTokenCount(), 40);
    row->SetName("wonder_progress");
    float scale = 1;
    // Fits stages + 1 slots of 40 units into the drawn width of the cost layer. With 4 stages and
    // a cost 160 wide, the scale is 160 / 5 / 40 = 0.8, so a slot is drawn 32 wide.
    if (Duv::Component* cost = L.Get("wonder_cost"))
        scale = cost->GetScaleX() * cost->GetWidth() / float(stages + 1) / 40;
    row->SetScale(scale, scale);
    L.Set("wonder_progress", row);
}

void CivilCard::ShowWonderProgress(bool show)
{
    PrepareFront();
    if (!show) {
        m_layers->Release("wonder_progress");
        return;
    }
    RefreshWonderProgress();
    // There is no row when the refresh found no owner or a wonder that is not under construction.
    // For age 3 the row sits 12.45 units lower.
    if (Duv::Component* row = m_layers->Get("wonder_progress")) {
        const float H = GetHeight();
        AddLayer(row, GetWidth() * 2 / 5, m_definition->GetAge() == 3 ? H - 66.4f : H - 78.85f);
    }
}

// Changes the pointer alone; picture and parts go on showing the former card. ChangeDefinition
// also renews those.
void CivilCard::SetDefinition(const CardDefinition* definition)
{
    m_definition = const_cast<CardDefinition*>(definition);
}

void CivilCard::ChangeDefinition(const CardDefinition* definition)
{
    PrepareFront();
    // The large picture of the card it showed is not kept for it: a face
    // shown large takes the new card's, at the same width.
    SetDefinition(definition);
    m_largeComing.Reset();
    if (Vesk::ResourceManager* resources = m_largePicture ? Vesk::GetResourceManager() : nullptr)
        m_large = resources->MakeOwnTexture(PictureFile(true).CStr(), true, m_largeWidth);
    m_pictureLoaded = false;
    LoadPicture();
    DestroyAllParts();
    BuildFace();
}

// The form is remembered because m_small is cleared before the build: the parts are built as for a
// full face, then ShowSmall or ShowLarge brings back the form it had.
void CivilCard::RebuildFace()
{
    if (!IsFaceBuilt()) return;
    const bool small = m_small;
    DestroyAllParts();
    m_small = false;
    BuildFace();
    if (small) ShowSmall();
    else ShowLarge();
}

// The text depends on the number of players as well as the card, so it is read again here without
// building the other parts.
void CivilCard::RefreshEffectText()
{
    if (!IsFaceBuilt()) return;
    if (auto* text = static_cast<Duv::BMLabel*>(m_layers->Get("effect_text"))) {
        text->SetText(
            TextWithNumber(kCivilTexts, GetIdentifier(), GetFaceEnvironment().GetPlayerCount()).CStr());
        text->SetFontSize(kEffectFontSize);  // a shorter text may take a larger size again
    }
}

// Technologies other than governments get a text filled with a number and the card's icon,
// governments a fixed text. Wonders, leaders and action cards get a general text with their own
// effect appended, if they have one; a card of no known kind gets an empty string.
Vesk::String CivilCard::GetTooltip() const
{
    const CardDefinition& d = *m_definition;
    const Vesk::String image = Vesk::String("<img src='") + d.GetIconPath() + "' h='f'/>";
    auto withBoth = [&](const char* key, int n) {
        CardTextSource* source = GetCardTextSource();
        return source ? source->GetString(kTooltips, Vesk::String(key), n, image) : Vesk::String("");
    };
    if (d.IsProductionTech()) return withBoth("tooltip_card_tech_prod", d.GetBuildingKind());
    // The building kind is shifted to the numbering this text expects: kind 2 is passed as 0 here,
    // and kind 7 as 0 for units below.
    if (d.IsUrbanTech()) return withBoth("tooltip_card_tech_urban", d.GetBuildingKind() - 2);
    if (d.IsMilitaryUnitTech()) return withBoth("tooltip_card_tech_unit", d.GetBuildingKind() - 7);
    if (d.IsSpecialTech()) return withBoth("tooltip_card_tech_spec", d.GetSpecialTechType());
    if (d.IsGovernment()) return Text(kTooltips, Vesk::String("tooltip_card_tech_gov"));
    const char* key = d.IsWonder() ? "tooltip_card_wonder" : d.IsLeader() ? "tooltip_card_leader"
                                                           : d.IsActionCard() ? "tooltip_card_action" : nullptr;
    if (!key) return Vesk::String("");
    Vesk::String text = Text(kTooltips, Vesk::String(key));
    const Vesk::String effect = TextWithNumber(kCivilTexts, d.GetId(), GetFaceEnvironment().GetPlayerCount());
    if (!effect.IsEmpty()) AppendEffectTooltip(text, effect);
    return text;
}

}  // namespace Zov
