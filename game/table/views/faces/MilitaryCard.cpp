/*
 * Shows a military card as a stack of named layers held in m_parts, in a large or a small form.
 * Compose makes the layers the definition calls for, ShowLarge and ShowSmall settle the form, size
 * and background, and Arrange hangs the layers on the front. Until the face is built, the two Show
 * methods merely record m_small, the size and the back, so a card held face down costs little.
 * Compose reads m_small and Arrange reads the card's size, so both must be set before those calls.
 * The picture comes from a shared, a sized or an own texture, depending on who sets the width it
 * is shown at.
 */
#include "game/table/views/faces/MilitaryCard.h"

#include <algorithm>
#include <cstring>

#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/NameTables.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/cards/CardTexts.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/TacticDisplays.h"

namespace Zov {

using namespace faceart;

namespace {

Vesk::String ColourName(int index) { return Vesk::GetColorName(index); }

}  // namespace

// Maps a card type to the word its image files are named with: types 0 and 1 share one, and so do
// 4 and 7. Type 3 gives "Tactics", hence "Tactics_bottom.png". A type outside 0 to 7 gives an
// empty string instead of reading past the table.
const char* MilitaryCard::GetTypeFolder(int type)
{
    static const char* const kNames[] = {"Event", "Event", "Defence", "Tactics", "Aggression", "War", "Pact",
                                         "Aggression"};
    return type >= 0 && type < 8 ? kNames[type] : "";
}

// The definition must not be null here, because ShowLarge reads its age for the back image.
MilitaryCard::MilitaryCard(const MilitaryCardDefinition* definition)
    : m_definition(const_cast<MilitaryCardDefinition*>(definition))
{
    SetLocation(4);
    // The qualified call goes past this class's own SetFacing, which would also look after the
    // front and the picture.
    MyCard::SetFacing(Duv::kFacingDown);
    SetFrontImage("Cards/img/nothing.png");
    ShowLarge();
}

// Builds the front by faking a change of form: m_small is flipped first, so the Show method called
// next finds the other form and runs Compose. With m_small at 0 it becomes 1, and ShowLarge then
// sets it back to 0 and composes. Without the flip the Show method would take the layers as
// already made. It also needs IsFaceBuilt to answer true by now, or the Show method returns early.
void MilitaryCard::BuildFront()
{
    // The form chosen so far, composed as a change of form composes it.
    const bool small = m_small != 0;
    m_small = small ? 0 : 1;
    if (small) ShowSmall();
    else ShowLarge();
}

// Takes the tokens off the card, so that one still referenced elsewhere is not left hanging on a
// card that is gone.
MilitaryCard::~MilitaryCard()
{
    for (auto& token : m_tokens) token->RemoveFromParent();
}

// Compares the text of the names, not their addresses, and accepts this type and the types it
// stands for further up. A null name matches nothing.
bool MilitaryCard::IsKindOf(const char* typeName) const
{
    if (!typeName) return false;
    if (!std::strcmp(typeName, kMilitaryCardTypeName) || !std::strcmp(typeName, kMyCardTypeName) ||
        !std::strcmp(typeName, "Card") || !std::strcmp(typeName, "Component"))
        return true;
    return false;
}

Vesk::String MilitaryCard::GetName() const
{
    return m_definition ? m_definition->GetColoredName() : Vesk::String("");
}

Vesk::String MilitaryCard::GetIdentifier() const { return m_definition ? m_definition->GetId() : Vesk::String(""); }

// Without a definition the age is 99 rather than 0, since 0 is a real age that Compose treats
// apart from the later ones.
int MilitaryCard::GetAge() const { return m_definition ? m_definition->GetAge() : 99; }

Vesk::String MilitaryCard::GetTitle() const { return Text("milNames", GetIdentifier()); }

// Asks for the front part before looking, whereas FindLayer sees just what m_parts holds at the
// moment. Code in this class that runs while the face is being made uses FindLayer.
Duv::Component* MilitaryCard::GetLayer(const char* name) const
{
    GetFrontPart();
    return FindLayer(name);
}

// Uses find rather than the index operator, so asking for a layer does not leave an empty entry
// behind. Null means either no entry or an entry without a part.
Duv::Component* MilitaryCard::FindLayer(const char* name) const
{
    auto it = m_parts.find(name);
    return it == m_parts.end() ? nullptr : it->second.Get();
}

Duv::Area* MilitaryCard::GetPictureArea() const { return static_cast<Duv::Area*>(FindLayer("picture")); }

// Files a part under its name without placing it on the card; AddLayer does that. A null part
// leaves an empty entry, which the caller erases if it matters.
void MilitaryCard::Put(const char* name, Duv::Component* part)
{
    Vesk::RefPtr<Duv::Component>& slot = m_parts[name];
    // The old part must leave its parent before the slot is overwritten. Afterwards it could no
    // longer be reached by name and would stay on the card beside its replacement.
    if (slot && slot != part) slot->RemoveFromParent();
    slot = part;
    if (part) part->SetName(name);
}

// The base class goes first because LoadPicture asks GetFacing and must see the new side.
void MilitaryCard::SetFacing(int32_t facing)
{
    MyCard::SetFacing(facing);
    // A face another player holds is not built here: it is when it shows.
    if (ShowsFront(facing)) PrepareFront();
    LoadPicture();
}

// Picks the picture's file and where its texture comes from. With a width set by SetPictureShownAt
// the card decodes its own copy; without one it uses the sized picture if that has a width
// already, and otherwise the whole shared texture until the first draw. It is called again
// whenever the facing, the layers or the width change.
void MilitaryCard::LoadPicture()
{
    auto* picture = static_cast<Duv::Area*>(FindLayer("picture"));
    // Bonus cards have no picture layer. A card lying face down loads nothing; SetFacing calls
    // again when it is turned.
    if (!picture || GetFacing() == Duv::kFacingDown) return;
    Vesk::String name = Vesk::String("Cards/img/military/") + GetIdentifier() + ".png";
    // A card without a picture of its own shows its kind's.
    if (!ImageExists(name.CStr()))
        name = Vesk::String("Cards/img/military/kind_") + GetTypeFolder(m_definition->GetType()) + ".png";
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    picture->SetKind(Duv::kBackgroundImage);
    // DrawSelf hands this name to the sized picture later, so it has to be the final one, after
    // the fallback to the kind's picture.
    m_pictureFile = name;
    // The layer is new after a Compose, but the width last drawn is still known, so the picture is
    // asked for at that width and the whole one is not needed in between.
    if (m_pictureShownAt <= 0 && resources && m_sized.GetWidth() > 0) {
        picture->SetTexture(m_sized.Show(name, m_sized.GetWidth()));
        return;
    }
    if (m_pictureShownAt <= 0 || !resources) {
        // Until first drawn, when its own at the width drawn takes over.
        picture->SetTexture(resources ? resources->GetTexture(name.CStr(), true) : nullptr);
        return;
    }
    picture->SetTexture(faceart::OwnPicture(m_ownPicture, m_ownPictureName, name, picture->GetWidth() * m_pictureShownAt));
}

// Switches between a width given from outside (above 0, in window pixels per unit) and the width
// found when drawing (0 or less). The side no longer in use gives up its picture, so the card does
// not hold two. The new value is stored before LoadPicture, which chooses by it.
void MilitaryCard::SetPictureShownAt(float pixelsPerUnit)
{
    if (pixelsPerUnit == m_pictureShownAt) return;
    m_pictureShownAt = pixelsPerUnit;
    if (pixelsPerUnit <= 0) {
        m_ownPicture.Reset();
        m_ownPictureName = Vesk::String();
    } else {
        m_sized.Reset();
    }
    LoadPicture();
}

// The file name stays empty until LoadPicture has run with the front showing, so a card that was
// never turned up asks for no picture here.
void MilitaryCard::DrawSelf(Vesk::Renderer& context)
{
    // On the table (a list sets the width itself) the picture is decoded
    // at the width it is drawn, before its area draws it.
    if (m_pictureShownAt <= 0 && !m_pictureFile.IsEmpty() && ShowsFront(GetFacing()))
        if (Duv::Area* picture = GetPictureArea(); picture && picture->IsVisible()) m_sized.ShowOn(*picture, m_pictureFile);
    MyCard::DrawSelf(context);
}

// Whatever form the card had, it ends in the large one: a built face is composed for the new
// definition and ShowLarge then changes the form if it was small. The old layers go first, since a
// layer the new definition lacks, such as an army, would otherwise be arranged again.
void MilitaryCard::SetDefinition(const MilitaryCardDefinition* definition)
{
    ReleaseLayers();
    m_definition = const_cast<MilitaryCardDefinition*>(definition);
    if (IsFaceBuilt()) Compose();
    else m_small = 0;
    ShowLarge();
}

// Takes the layers off the front but keeps them in m_parts, so that Arrange can hang them up again
// in the right order.
void MilitaryCard::DetachLayers()
{
    for (auto& [name, part] : m_parts)
        if (part) part->RemoveFromParent();
    // These two are held by members of their own rather than in m_parts, so the loop above does
    // not reach them.
    if (m_pie) m_pie->RemoveFromParent();
    if (m_noteLabel) m_noteLabel->RemoveFromParent();
}

// Detaching comes before clearing: an emptied map gives up this card's references, but the layers
// would still be children of the front.
void MilitaryCard::ReleaseLayers()
{
    DetachLayers();
    m_parts.clear();
}

// Makes the layers for the definition's type and files them in m_parts; none is placed on the
// front until Arrange runs. m_small must already hold the form wanted, since the strength image,
// its numbers and the cost row depend on it.
void MilitaryCard::Compose()
{
    const MilitaryCardDefinition& d = *m_definition;
    ReleaseLayers();
    m_faceScale = kScale;
    const int type = d.GetType();
    const Vesk::String age = CivilCard::AgeName(d.GetAge());
    const Vesk::String folder = GetTypeFolder(type);
    const Vesk::String mil("Cards/img/military/");
    SetBackImage((Vesk::String("Cards/images/ageMil") + age + ".png").CStr());
    SetFrontImage("Cards/img/nothing.png");
    // The large size is used for either form while composing; ShowSmall sets its own height
    // afterwards, and Arrange works out most places anew from that.
    SetSize(650 * kScale, 958 * kScale);
    const float w = GetWidth(), h = GetHeight();
    const bool bonus = d.IsBonus();

    if (bonus) {
        SetFrontImageName(mil + folder + "_back.png");
        SetFrontImage(GetFrontImageName().CStr());
    } else {
        Put("picture", MakePanel("picture", 650 * kScale, 409 * kScale));
        // The panel has to be filed before LoadPicture, which finds it by name.
        FindLayer("picture")->SetPosition(0, 5);
        LoadPicture();
    }

    if (bonus) {
        // One half of a bonus card: the icon is centred at a third of the panel and the number at
        // two thirds. On a panel 270 wide that is 90 and 180, times kScale.
        auto container = [&](const char* name, const char* image, float iw, int value) {
            Duv::Area* area = MakePanel(name, 270 * kScale, 220 * kScale, true);
            const float cw = area->GetWidth(), ch = area->GetHeight();
            area->AddChildAt(MakeImage("icon", image, iw * kScale, 180 * kScale, true), cw / 3, ch / 2);
            MakeNumberImage(value, area, 2 * cw / 3, ch / 2, "Cards/img/big_", 0.7f, false, false);
            Put(name, area);
        };
        container("defence", "Cards/img/strength_small.png", 171, d.GetDefenceValue());
        container("colonisation", "Cards/img/colonization_bonus.png", 193, d.GetIyValue());
    } else {
        // Events and territories after the first age have another top. An event of age 2 takes
        // "Event_I_II_top.png" and one of age 0 "Event_top.png", while a war takes "War_top.png"
        // at any age.
        const bool laterAge = (d.IsEvent() || d.IsTerritory()) && d.GetAge() != 0;
        Put("top", MakeImage("top", (mil + folder + (laterAge ? "_I_II_top.png" : "_top.png")).CStr(), w, 108 * kScale));
        Put("bottom", MakeImage("bottom", (mil + folder + "_bottom.png").CStr(), w, 670 * kScale));
        if (d.IsSpecial()) {
            FindLayer("top")->SetColor(246, 150, 151, 255);
            FindLayer("bottom")->SetColor(246, 150, 151, 255);
        }
        // The size, place and font size given here are provisional: Arrange sets them again for
        // the form shown.
        Duv::BMLabel* title = MakeLabel("title", kFaceCardTitle);
        title->SetFont("#merri");
        title->SetText(GetTitle().CStr());
        title->SetByCenter(true);
        title->SetSize(527 * kScale, 94 * kScale);
        title->SetPosition(w * 0.5f, 468 * kScale);
        title->SetHAlign(2);
        title->SetVAlign(3);
        title->SetLineMode(2);
        title->SetTextColorRGBA(0, 0, 0, 255);
        title->SetShrinkToFit(true);
        title->SetFontSize(70);
        title->SetShrinkToFit(false);
        Put("title", title);
    }

    // Made 53 units high and then scaled as a whole, unlike the layers whose sizes are multiplied
    // by kScale. Arrange reads its position back from the layer, so what is set here is where it
    // stays.
    Duv::Area* ageImage = MakeImageByHeight("age", (Vesk::String("Cards/img/age") + age + ".png").CStr(), 53, true);
    ageImage->SetScale(kScale, kScale);
    ageImage->SetPosition(w * 0.5f, 52 * kScale);
    Put("age", ageImage);

    if (d.IsTactic()) {
        Duv::Area* army = MakePanel("army", 480 * kScale, 150 * kScale, true);
        army->SetPosition(w * 0.5f, 660 * kScale);
        AddArmyIcons(army, d, 124, kScale);
        Put("army", army);
        // Above 0 the second value is drawn as a number on a strength image; below 0 a picture
        // without a number stands for it; at 0 there is no such layer.
        const int second = d.GetTacticSecondValue();
        if (second > 0) {
            Duv::Area* image = MakeImage("strength2", "Cards/img/military/strength_small.png", 140 * kScale, 146 * kScale, true);
            MakeNumberImage(second, image, image->GetWidth() / 2, image->GetHeight() / 2, "Cards/img/big_", 0.4f,
                            m_small != 0, false);
            Put("strength2", image);
        } else if (second < 0) {
            Put("strength2", MakeImage("strength2", "Cards/img/hussars_gui_plus123.png", 145 * kScale, 206 * kScale, true));
        }
        const int strength = d.GetTacticStrength();
        if (strength > 0) {
            Duv::Area* image = MakeImage(
                "strength", m_small ? "Cards/img/unit_strength_small.png" : "Cards/img/strength.png", 196 * kScale, 206 * kScale,
                true);
            MakeNumberImage(strength, image, image->GetWidth() / 2, image->GetHeight() / 2, "Cards/img/big_", 0.5f,
                            m_small != 0, false);
            Put("strength", image);
        }
    }

    if (d.IsTerritory()) {
        // Every immediate effect the colony gives is shown, side by side.
        Vesk::RefPtr<Duv::Area> immediate(MakePanel("immediate", 540 * kScale, 140 * kScale, true));
        struct Effect {
            const char* image;
            int value;
            bool asCards;
        };
        // The last field chooses the drawing: true repeats a card image as often as the value
        // says, false shows one icon with the value beside it. Values of 0 or less are left out
        // below.
        const Effect effects[] = {{"culture.png", d.GetColonyCulture(), false},
                                  {"science.png", d.GetColonyScience(), false},
                                  {"food.png", d.GetColonyFood(), false},
                                  {"resource_small.png", d.GetColonyResources(), false},
                                  {"raise_population.png", d.GetColonyPopulation(), false},
                                  {"military_card.png", d.GetColonyMilitaryCards(), true}};
        for (const Effect& e : effects)
            if (e.value > 0) AddImmediateIcon(immediate, e.image, e.value, e.asCards);
        // The panel is held by a reference of its own until here, so a colony without immediate
        // effects simply lets it go and gets no layer.
        if (immediate->GetChildCount()) Put("immediate", immediate);

        Duv::Area* bar = MakePanel("bonus_bar", 510 * kScale, 88 * kScale, true);
        bar->SetPosition(w * 0.5f, h - bar->GetHeight() * 0.5f - 20);
        const float bw = bar->GetWidth(), bh = bar->GetHeight();
        // Tells the blue tokens whether something already stands at the left of the bar: if so
        // they go to its right end, otherwise to the middle.
        bool occupied = false;
        auto centre = [&](Duv::Component* c) { c->SetPosition((bw - c->GetWidth()) / 2, (bh - c->GetHeight()) / 2); };
        // Yellow tokens keep to the left when blue ones share the bar and stand in the middle when
        // there are none.
        if (d.GetYellowTokens() != 0) {
            Vesk::RefPtr<Duv::Area> icon;
            MakeTokenRow(icon, d.GetYellowTokens(), kYellowToken, false, false, kScale, 0, 0.58f);
            bar->AddChild(icon);
            if (d.GetBlueTokens() != 0) icon->SetPosition(0, 0), occupied = true;
            else centre(icon);
        }
        // The sum is tested, so a card with one kind of action makes both rows, the other with a
        // count of 0. The military row starts at 0.58 of the civil row's width, the factor the
        // rows themselves are made with.
        if (d.GetCivilActions() + d.GetMilitaryActions() > 0) {
            Vesk::RefPtr<Duv::Area> civil, military;
            MakeTokenRow(civil, d.GetCivilActions(), kCivilAction, false, false, kScale, 0, 0.58f);
            MakeTokenRow(military, d.GetMilitaryActions(), kMilitaryAction, false, false, kScale, 0, 0.58f);
            bar->AddChildAt(civil, 0, 0);
            bar->AddChildAt(military, 0.58f * civil->GetWidth(), 0);
            occupied = true;
        }
        if (d.GetBlueTokens() != 0) {
            Vesk::RefPtr<Duv::Area> icon;
            MakeTokenRow(icon, d.GetBlueTokens(), kBlueToken, false, false, kScale, 0, 0.58f);
            bar->AddChild(icon);
            if (occupied) icon->SetPosition(bw - icon->GetWidth(), 0);
            else centre(icon);
        }
        // The icon is 136 high on a bar of 88, so centring puts it at (88 - 136) / 2 = -24, times
        // kScale: it stands out evenly above and below.
        if (d.GetStrength() > 0) {
            Duv::Area* icon = MakeImage("strength", "Cards/img/strength.png", 136 * kScale, 136 * kScale);
            MakeNumberImage(d.GetStrength(), icon, icon->GetWidth() * 0.75f, icon->GetHeight() * 0.5f,
                            "Cards/img/big_", 0.4f, false, false);
            bar->AddChild(icon);
            centre(icon);
        }
        if (d.GetHappiness() > 0) {
            Vesk::RefPtr<Duv::Area> icon;
            MakeTokenRow(icon, d.GetHappiness(), kHappyFace, false, false, kScale, 0, 0.58f);
            bar->AddChild(icon);
            centre(icon);
        }
        Put("bonus_bar", bar);
    }

    if (d.IsAggression() || d.IsWar()) {
        Vesk::RefPtr<Duv::Area> cost;
        MakeTokenRow(cost, d.GetPcValue(), kMilitaryAction, m_small != 0, false, kScale, 0, 0.58f);
        cost->SetScale(0.7333f, 0.7333f);
        cost->SetPosition(100 * kScale, 15 * kScale);
        Put("cost", cost);
    }

    Duv::BMLabel* text = MakeLabel("text", kFaceCardText);
    text->SetFontSize(CivilCard::kEffectFontSize);
    text->SetShrinkToFit(true);
    text->SetText(GetText().CStr());
    text->SetByCenter(true);
    text->SetSize(540 * kScale, 330 * kScale);
    text->SetPosition(w * 0.5f, h - 247 * kScale);
    text->SetLinesOffset(17);
    Put("text", text);
    // The markers are a layer too and went with ReleaseLayers above, or were never drawn because
    // the face was not built when the colours came. The three colours kept in the members are
    // enough to draw them.
    if (m_pactFirst && m_pactA && m_pactB) DrawPactMarkers();
}

// Adds one kind's icons to a row that several kinds share: first is the place where this kind
// begins and total the number of icons in the whole row. A count of 0 adds nothing.
void MilitaryCard::AddUnitIcons(Duv::Area* area, int first, int count, int total, const char* image, float step,
                                float scale)
{
    const float s = step * scale;
    // Half a step further left than the first icon's half slot, because the loop counts from one.
    // With 3 icons, a step of 124 and a width of 480 it is 240 - 186 - 62 = -8, which puts the
    // icons at 116, 240 and 364, times kScale.
    const float x0 = area->GetWidth() * 0.5f - float(total) * s * 0.5f - s * 0.5f;
    for (int k = 0; k < count; ++k) {
        Duv::Area* icon = MakeImageByHeight("unit", image, area->GetHeight(), true);
        area->AddChildAt(icon, x0 + float(first + k + 1) * s, area->GetHeight() * 0.5f);
    }
}

// The three calls get the same total and a running start, so the kinds form a single centred row.
// With 2 infantry and 1 artillery, the artillery icon takes place 2 of a row of 3.
void MilitaryCard::AddArmyIcons(Duv::Area* area, const MilitaryCardDefinition& tactic, float step, float scale)
{
    const int inf = tactic.GetTacticInfantry(), cav = tactic.GetTacticCavalry(), art = tactic.GetTacticArtillery();
    const int total = inf + cav + art;
    AddUnitIcons(area, 0, inf, total, "Cards/img/Infantry_icon.png", step, scale);
    AddUnitIcons(area, inf, cav, total, "Cards/img/Cavalry_icon.png", step, scale);
    AddUnitIcons(area, inf + cav, art, total, "Cards/img/Artilery_icon.png", step, scale);
}

void MilitaryCard::AddImmediateIcon(Duv::Area* area, const char* image, int count, bool asCards)
{
    // One group per effect: groups share the area's width evenly.
    Duv::Area* group = MakePanel(image, area->GetWidth(), area->GetHeight());
    const float gw = group->GetWidth(), gh = group->GetHeight();
    if (asCards) {
        for (int k = 1; k <= count; ++k) {
            // Cards stand 90 apart around the middle. Two of them in a width of 540 come to 225
            // and 315, times kScale.
            const float x = float(k) * 90 * kScale + gw * 0.5f - float(count) * 90 * kScale * 0.5f - 45 * kScale;
            group->AddChildAt(MakeImage("card", "Cards/img/military_card.png", 85 * kScale, 121 * kScale, true), x, gh * 0.5f);
        }
    } else {
        Duv::Area* icon = MakeImageByHeight("icon", (Vesk::String("Cards/img/") + image).CStr(), 110 * kScale, true);
        const float iw = icon->GetWidth();
        group->AddChildAt(icon, gw * 0.5f - iw * 0.5f, gh * 0.5f);
        // The icon is centred half its width left of the middle. A single digit goes as far to the
        // right; from 10 on the number moves out by another half icon, as two digits are wider.
        MakeNumberImage(count, group, count < 10 ? gw * 0.5f + iw * 0.5f : gw * 0.5f + iw, gh * 0.5f,
                        "Cards/img/big_", 0.4f, false, false);
    }
    area->AddChild(group);
    const size_t n = area->GetChildCount();
    const float slot = area->GetWidth() / float(n);
    // The earlier groups are moved as well, since a further one narrows the slots. A group is as
    // wide as the whole area, so its left edge lies half that width before the slot's centre: two
    // groups in 540 start at -135 and 135, with centres at 135 and 405, times kScale.
    for (size_t i = 0; i < n; ++i) {
        Duv::Component* g = area->GetChildren()[i].Get();
        g->SetPosition(slot * (float(i) + 0.5f) - gw / 2, 0);
    }
}

// Takes the layer off and adds it again, so it becomes the last child: the order of the calls in
// Arrange is the order of the layers. A name without a layer is passed over, which lets Arrange
// name layers that some types lack.
void MilitaryCard::AddLayer(const char* name, float x, float y, bool byCentre)
{
    Duv::Component* part = FindLayer(name);
    if (!part) return;
    part->RemoveFromParent();
    part->SetByCenter(byCentre);
    AddToFrontAt(part, x, y);
}

// Brings the card to the large form. A built face is composed anew if it was small; if it was
// large already, its layers are kept apart from the bottom, and arranged again.
void MilitaryCard::ShowLarge()
{
    const MilitaryCardDefinition& d = *m_definition;
    if (!IsFaceBuilt()) {
        m_small = 0;
        SetBackImage((Vesk::String("Cards/images/ageMil") + CivilCard::AgeName(d.GetAge()) + ".png").CStr());
        SetSize(650 * kScale, 958 * kScale);
        return;
    }
    DetachLayers();
    // The form is changed before Compose, which reads it.
    if (m_small) {
        m_small = 0;
        Compose();
    }
    const Vesk::String age = CivilCard::AgeName(d.GetAge());
    SetBackImage((Vesk::String("Cards/images/ageMil") + age + ".png").CStr());
    SetSize(650 * kScale, 958 * kScale);
    const Vesk::String mil("Cards/img/military/");
    if (d.IsBonus()) {
        SetFrontImageName(mil + "Defence_back.png");
        SetFrontImage(GetFrontImageName().CStr());
    } else {
        Put("bottom", MakeImage("bottom", (mil + GetTypeFolder(d.GetType()) + "_bottom.png").CStr(), GetWidth(),
                                670 * kScale));
        // The bottom has just been made anew, so the tint Compose gave the former one has to be
        // given again.
        if (d.IsSpecial()) FindLayer("bottom")->SetColor(246, 150, 151, 255);
    }
    Arrange();
}

// Brings the card to the small form, 746 high instead of 958, with a back image of its own.
void MilitaryCard::ShowSmall()
{
    const MilitaryCardDefinition& d = *m_definition;
    if (!IsFaceBuilt()) {
        m_small = 1;
        SetSize(650 * kScale, 746 * kScale);
        SetBackImage((Vesk::String("Cards/images/ageMil") + CivilCard::AgeName(d.GetAge()) + "_small.png").CStr());
        return;
    }
    DetachLayers();
    if (!m_small) {
        m_small = 1;
        Compose();
    }
    // Compose leaves the card at the large size, so the small one is set after it and before
    // Arrange, which places the layers by it.
    SetSize(650 * kScale, 746 * kScale);
    SetBackImage((Vesk::String("Cards/images/ageMil") + CivilCard::AgeName(d.GetAge()) + "_small.png").CStr());
    const Vesk::String mil("Cards/img/military/");
    if (d.IsBonus()) {
        SetFrontImageName(mil + "Defence_bottom_small.png");
        SetFrontImage(GetFrontImageName().CStr());
    } else if (auto* bottom = static_cast<Duv::Area*>(FindLayer("bottom"))) {
        // Compose made this layer 670 high for the large form. Shortened to 370 it is placed by
        // Arrange at 746 - 370 = 376, times kScale, and keeps any tint because it is the same
        // layer.
        bottom->SetTexture(Duv::LoadImage((mil + GetTypeFolder(d.GetType()) + "_bottom_small.png").CStr()));
        bottom->SetSize(GetWidth(), 370 * kScale);
    }
    Arrange();
    if (Duv::Component* text = FindLayer("text")) text->RemoveFromParent();
}

// Hangs the layers on the front in order and at the places of the current form. The layers must
// exist and the card must have its final size; the Show methods take the old ones off first.
void MilitaryCard::Arrange()
{
    const float w = GetWidth(), h = GetHeight();
    const bool small = m_small != 0;
    if (Duv::Component* picture = FindLayer("picture")) AddLayer("picture", picture->GetX(), picture->GetY(), false);
    AddLayer("top", 0, 0, false);
    if (Duv::Component* bottom = FindLayer("bottom")) AddLayer("bottom", 0, h - bottom->GetHeight(), false);
    // The two halves of a bonus card are centred at a quarter and three quarters of the large
    // height, and at the thirds of the small one.
    AddLayer("defence", w * 0.5f, small ? h / 3 : h / 4, true);
    AddLayer("colonisation", w * 0.5f, small ? 2 * h / 3 : 3 * h / 4, true);
    if (auto* title = static_cast<Duv::BMLabel*>(FindLayer("title"))) {
        if (small) {
            title->SetSize(550 * kScale, 260 * kScale);
            title->SetFontSize(70);
            AddLayer("title", w * 0.5f, 547 * kScale, true);
        } else {
            // The title of a pact is narrower because the two markers, 104 wide each, stand at the
            // card's edges at this height: 650 - 208 leaves 442.
            title->SetSize((m_definition->IsPact() ? 440 : 560) * kScale, 120 * kScale);
            title->SetFontSize(60);
            AddLayer("title", w * 0.5f, 462 * kScale, true);
        }
        title->SetShrinkToFit(true);
    }
    if (Duv::Component* age = FindLayer("age")) AddLayer("age", age->GetX(), age->GetY(), true);
    if (Duv::Component* cost = FindLayer("cost")) AddLayer("cost", cost->GetX(), cost->GetY(), false);
    const float strengthY = small ? h - 100 * kScale : h - 112 * kScale;
    const float strengthScale = small ? 0.8f : 1;
    for (const char* name : {"strength", "strength2"})
        if (Duv::Component* c = FindLayer(name)) c->SetScale(strengthScale, strengthScale);
    // The two strength layers overlap: the main one, 196 wide around 325, reaches to 423, and a
    // second one 140 wide around 450 begins at 380. Their order therefore matters: a number goes
    // in before the main strength, the picture for a negative value after it.
    const bool bonusFirst = m_definition->GetTacticSecondValue() >= 0;
    if (bonusFirst) AddLayer("strength2", 450 * kScale, strengthY, true);
    AddLayer("strength", w * 0.5f, strengthY, true);
    if (!bonusFirst) AddLayer("strength2", 450 * kScale, strengthY, true);
    // The small form has no room for these, so they stay in m_parts without being hung up.
    if (!small) {
        AddLayer("immediate", w * 0.5f, h - 268 * kScale, true);
        if (Duv::Component* bar = FindLayer("bonus_bar")) AddLayer("bonus_bar", w * 0.5f, h - bar->GetHeight() * 0.5f - 20, true);
        AddLayer("text", w * 0.5f, h - 247 * kScale, true);
    }
    // In the small form the army stands at 746 - 235 = 511, where the title at 547 would run into
    // it, so the title is taken off again.
    if (FindLayer("army")) {
        AddLayer("army", w * 0.5f, small ? h - 235 * kScale : h - 292 * kScale, true);
        if (small)
            if (Duv::Component* title = FindLayer("title")) title->RemoveFromParent();
    }
    AddLayer("pact_markers", 0, 0, false);
    // Note 19 keeps the overlay in the large form only together with one of these four; notes 0
    // and 16 do so by themselves.
    const bool tableNote = HasNote(5) || HasNote(6) || HasNote(7) || HasNote(8);
    const bool keepFrame =
        m_overlayAllowed && (small || HasNote(0) || HasNote(16) || (HasNote(19) && tableNote));
    if (keepFrame && FindLayer("overlay")) {
        FindLayer("overlay")->SetSize(w, h);
        AddLayer("overlay", 0, 0, false);
    } else {
        // Put with null takes the overlay off its parent but leaves an empty entry, which is then
        // erased.
        Put("overlay", nullptr);
        m_parts.erase("overlay");
    }
    if (m_portraitFlag) {
        Duv::Area* portrait = MakeImage("portrait", "avatars/common/QUELMARO.png", 0, 0, true);
        // Fits the portrait to 0.7 of the card's width; an image without a width keeps scale 1,
        // which avoids dividing by zero.
        const float scale = portrait->GetWidth() > 0 ? 0.7f * w / portrait->GetWidth() : 1;
        portrait->SetScale(scale, scale);
        Put("portrait", portrait);
        AddLayer("portrait", w * 0.5f, h * 0.5f, true);
    }
}

// A text set by SetNote comes first. Otherwise the definition's text is read, in its "_DIGITAL"
// variant if the game plays those rules and the table has one, with the number of players as its
// numeric argument. An empty override counts as none.
Vesk::String MilitaryCard::GetText() const
{
    if (!m_textOverride.IsEmpty()) return m_textOverride;
    FaceEnvironment& environment = GetFaceEnvironment();
    Vesk::String key = GetIdentifier();
    if (environment.UsesDigitalRules() && HasText(kMilitaryTexts, key + "_DIGITAL")) key += "_DIGITAL";
    return TextWithNumber(kMilitaryTexts, key, environment.GetPlayerCount());
}

// Does nothing while there is no text layer; Compose asks GetText itself when it makes one.
void MilitaryCard::RefreshText()
{
    if (auto* text = static_cast<Duv::BMLabel*>(FindLayer("text"))) text->SetText(GetText().CStr());
}

void MilitaryCard::SetNote(const Vesk::String& text)
{
    m_textOverride = DarkenPlayerColors(text);
    RefreshText();
}

Vesk::String MilitaryCard::GetTooltip() const
{
    const MilitaryCardDefinition& d = *m_definition;
    // Joins the hint for the kind of card with the card's own text, so a note set on the card
    // shows in the hint too.
    auto withEffect = [&](const char* key) {
        Vesk::String text = Text(kTooltips, Vesk::String(key));
        AppendEffectTooltip(text, GetText());
        return text;
    };
    switch (d.GetType()) {
    case 0: return withEffect("tooltip_card_event");
    case 1: return Text(kTooltips, Vesk::String("tooltip_card_territory"));
    case 2: {
        // The age as the number, twice the age as the text argument.
        Vesk::String twice;
        twice += 2 * d.GetAge();
        CardTextSource* source = GetCardTextSource();
        return source ? source->GetString(kTooltips, Vesk::String("tooltip_card_bonus"), d.GetAge(), twice)
                      : Vesk::String("");
    }
    case 3: return Text(kTooltips, Vesk::String("tooltip_card_tactics"));
    case 4: return withEffect("tooltip_card_aggression");
    case 5: return withEffect("tooltip_card_war");
    case 6: return withEffect("tooltip_card_pact");
    case 7: {
        // Three cards of this type have hints of their own, found by identifier; the others use
        // the event hint with their effect.
        const Vesk::String id = d.GetId();
        if (id == "VORDANIKS_CONQUEST") return Text(kTooltips, Vesk::String("tooltip_card_spec_vordanik"));
        if (id == "MIRVAYNES_EXPANSION") return Text(kTooltips, Vesk::String("tooltip_card_spec_mirvayne"));
        if (id == "PRADOLET_OLYMPIC") return Text(kTooltips, Vesk::String("tooltip_card_spec_pradolet"));
        return withEffect("tooltip_card_event");
    }
    default: return Vesk::String("");
    }
}

// Reduces the players to their colour indices, which is all the markers need. A null player gives
// 0, which SetPactColours takes as no colour.
void MilitaryCard::SetPactPlayers(Player* first, Player* sideA, Player* sideB)
{
    auto colour = [](Player* p) {
        return p ? static_cast<Duv::Player*>(p)->GetColorIndex() : 0;
    };
    SetPactColours(colour(first), colour(sideA), colour(sideB));
}

// The colours are kept in any case, but markers are drawn only when all three are set.
void MilitaryCard::SetPactColours(int first, int sideA, int sideB)
{
    m_pactFirst = first, m_pactA = sideA, m_pactB = sideB;
    // An unbuilt face draws them when it is composed.
    if (first && sideA && sideB && IsFaceBuilt()) DrawPactMarkers();
}

// The colours are cleared along with the layer, or the next Compose would draw the markers again.
void MilitaryCard::ClearPactMarkers()
{
    m_pactFirst = m_pactA = m_pactB = 0;
    if (Duv::Component* markers = FindLayer("pact_markers")) markers->RemoveFromParent();
    m_parts.erase("pact_markers");
}

void MilitaryCard::DrawPactMarkers()
{
    const float w = GetWidth();
    Duv::Area* area = MakePanel("pact_markers", w, GetHeight());
    // When the first generic effect is 1, both markers carry an extra sign on top of their colour.
    const bool symmetric = m_definition->GetFirstGenericEffect() == 1;
    const Vesk::String mil("Cards/img/military/");
    Duv::Area* a = MakeImage("pact_a", (mil + "pactA_" + ColourName(m_pactA) + ".png").CStr(), 104 * kScale, 154 * kScale);
    Duv::Area* b = MakeImage("pact_b", (mil + "pactB_" + ColourName(m_pactB) + ".png").CStr(), 104 * kScale, 154 * kScale);
    if (symmetric) {
        a->AddChildAt(MakeImage("sym", "Cards/img/military/pact_A.png", 100 * kScale, 100 * kScale, true),
                      a->GetWidth() * 0.5f - 15 * kScale, a->GetHeight() * 0.5f);
        b->AddChildAt(MakeImage("sym", "Cards/img/military/pact_B.png", 100 * kScale, 100 * kScale, true),
                      15 * kScale + b->GetWidth() * 0.5f, b->GetHeight() * 0.5f);
    }
    area->AddChildAt(a, 0, 385 * kScale);
    area->AddChildAt(b, w - b->GetWidth(), 385 * kScale);
    // Read before Put, which takes the old markers off their parent. New ones replace markers on
    // show at once; otherwise they wait in m_parts for Arrange.
    const bool shown = FindLayer("pact_markers") && FindLayer("pact_markers")->GetParent();
    Put("pact_markers", area);
    if (shown) AddLayer("pact_markers", 0, 0, false);
}

// Stacks four images of equal size: the outline, the stripes in the first player's colour, then
// side B and side A on top. Gives null for a card that is not a pact, so callers must check.
Duv::Area* MilitaryCard::MakePactReminder() const
{
    if (!m_definition->IsPact()) return nullptr;
    const Vesk::String base("Remainders/pact/");
    Duv::Area* reminder = MakeImage("pact_reminder", (base + "outline.png").CStr(), 450, 450);
    reminder->AddChildAt(MakeImage("stripes", (base + "stripes_" + ColourName(m_pactFirst) + ".png").CStr(), 450, 450), 0, 0);
    reminder->AddChildAt(MakeImage("b", (base + "B_" + ColourName(m_pactB) + ".png").CStr(), 450, 450), 0, 0);
    reminder->AddChildAt(MakeImage("a", (base + "A_" + ColourName(m_pactA) + ".png").CStr(), 450, 450), 0, 0);
    return reminder;
}

Vesk::RefPtr<Duv::Area> MilitaryCard::CreatePactView() const
{
    Vesk::RefPtr<Duv::Area> view(MakePactReminder());
    if (view) view->SetName("pactView");
    return view;
}

Duv::Area* MilitaryCard::MakePactIcon() const
{
    if (!m_definition->IsPact()) return nullptr;
    const Vesk::String base("Cards/icons/");
    Duv::Area* icon = MakeImage("pact_icon", (base + "pact_bg_" + ColourName(m_pactFirst) + ".png").CStr(), 140, 140);
    icon->AddChildAt(MakeImage("b", (base + "pactB_" + ColourName(m_pactB) + ".png").CStr(), 140, 140), 0, 0);
    icon->AddChildAt(MakeImage("a", (base + "pactA_" + ColourName(m_pactA) + ".png").CStr(), 140, 140), 0, 0);
    return icon;
}

// Keeps a reference to the token. One that is already here is not added twice but just laid out
// again, and null is ignored.
void MilitaryCard::AttachToken(TacticToken* token)
{
    if (!token) return;
    for (auto& t : m_tokens)
        if (t.Get() == token) {
            LayoutTokens();
            return;
        }
    m_tokens.emplace_back(token);
    LayoutTokens();
}

// Gives back the first token of that player, or null if there is none; the rest close up.
Vesk::RefPtr<TacticToken> MilitaryCard::DetachTokenOf(Player* player)
{
    Vesk::RefPtr<TacticToken> found;
    for (auto it = m_tokens.begin(); it != m_tokens.end(); ++it)
        if ((*it)->GetOwner() == player) {
            // The reference is taken before the entry is erased, so the token lives on, and the
            // loop ends there because the iterator is no longer valid.
            found = *it;
            m_tokens.erase(it);
            break;
        }
    LayoutTokens();
    return found;
}

// Lays the tokens along the top in the order they came, each scaled to 0.3 of the card's width.
void MilitaryCard::LayoutTokens()
{
    const float w = GetWidth();
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        TacticToken* token = m_tokens[i];
        token->RemoveFromParent();
        const float scale = token->GetWidth() > 0 ? 0.3f * w / token->GetWidth() : 1;
        token->SetScale(scale, scale);
        // The steps are a fifth of the width, starting at 0.2 of a step: on a card 650 wide the
        // first token is at 26 and the second at 156. Being 195 wide, neighbours overlap.
        AddChildAt(token, (float(i) + 0.2f) * w / 5, 0.045f * w);
        token->SetVisible(true);
        token->SetDrawLayer(-999);
        token->SetAnimLayer(-999);
    }
}

}  // namespace Zov
