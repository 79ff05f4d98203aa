/*
 * Keeps one landscape object in step with the card it stands for: the picture, empty sign, marks,
 * badge and smoke hang on the object, while the card lies in a slot or deck on a separate layer.
 * Adding a card records its definition, and from that definition come the picture kind, touch
 * area, tooltip and filter key. Adding a card does not draw it: RefreshPicture must follow, and
 * PlaceCardSlot must run again once the object has moved. The picture maker is one shared setting
 * for all objects. The multi variants override the card access, so the common code works on a deck
 * as well.
 */
#include "game/table/views/board/MapObject.h"

#include <algorithm>
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/core/StringManager.h"
#include "framework/ui/cards/CardDeck.h"
#include "framework/ui/effects/Particle.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/display/MultiArea.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

using namespace faceart;

namespace {

PictogramPictures& Pictograms()
{
    static PictogramPictures pictograms;
    return pictograms;
}

// Answers a reference so that SetPictures can replace the pointer. The static is set up on first
// use, with the pictograms as the starting maker.
MapObjectPictures*& Pictures()
{
    static MapObjectPictures* pictures = &Pictograms();
    return pictures;
}

}  // namespace

Vesk::RefPtr<Duv::Area> PictogramPictures::MakePicture(MapObject& object)
{
    Vesk::RefPtr<Duv::MultiArea> picture(new Duv::MultiArea);
    picture->Load(("buildings/pictures/" + object.GetPictureKind() + ".psd").c_str());
    picture->SetName("picture");
    return Vesk::RefPtr<Duv::Area>(picture.Get());
}

// The maker is not owned and must outlive its use here. Pictures already made stay on their
// objects, and the next RefreshPicture offers them to the new maker's ShowCard.
MapObjectPictures* MapObject::SetPictures(MapObjectPictures* pictures)
{
    MapObjectPictures* before = Pictures();
    Pictures() = pictures ? pictures : &Pictograms();
    return before;
}

void MapObject::FlyTokenIn(float x, float y, float delay)
{
    if (m_picture && HasRepresentedCard()) Pictures()->FlyLastTokenFrom(*m_picture, x, y, delay);
}

// With the pictograms this is the object's centre whenever it is asked, because they report no
// token position.
Duv::Vec2f MapObject::GetTokenOrigin()
{
    Duv::Vec2f at;
    if (m_picture && HasRepresentedCard() && Pictures()->GetLastTokenPosition(*m_picture, at)) return at;
    return GetWorldCenter();
}

MapObject::MapObject(Duv::Component* landscapeLayer) : Duv::Area(Duv::kBackgroundNone), m_layer(landscapeLayer)
{
    SetName("map_object");
    SetSize(kSize, kSize);
    SetByCenter(true);
    m_slot = new Duv::CardSlot;
    m_slot->SetName("card_slot");
    m_slot->SetSize(135, 200);
    m_slot->SetByCenter(true);
    m_slot->SetDrawLayer(-999);
    m_slot->SetAnimLayer(-999);
    // The slot is a child of the layer, not of this object, so it neither moves nor disappears
    // with it: PlaceCardSlot positions it and the destructor takes it off. Without a layer it has
    // no parent and PlaceCardSlot leaves it alone.
    if (m_layer) m_layer->AddChild(m_slot);
}

MapObject::~MapObject()
{
    ClearMarks();
    if (m_slot) m_slot->RemoveFromParent();
}

bool MapObject::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "MapObject")) || Duv::Area::IsKindOf(typeName);
}

// Gesture settings go to the current picture and not to the object's own area. They are not
// stored, so a call made before a picture exists has no effect, and a picture made anew does not
// receive them from here.
void MapObject::AcceptGesture(const char* gesture, bool ignored)
{
    if (m_picture) m_picture->AcceptGesture(gesture, ignored);
}

void MapObject::SetTapIgnored(bool ignored)
{
    if (m_picture) m_picture->SetTapIgnored(ignored);
}

void MapObject::SetDragIgnored(bool ignored)
{
    if (m_picture) m_picture->SetDragIgnored(ignored);
}

// A null definition clears the pointer but leaves the kind as it was. The special type is not
// taken from the definition; SetSpecialType sets it.
void MapObject::SetCivilDefinition(const CardDefinition* definition)
{
    m_civil = definition;
    if (definition) m_kind = definition->GetCategory();
}

void MapObject::SetMilitaryDefinition(const MilitaryCardDefinition* definition)
{
    m_military = definition;
    if (definition) m_militaryType = definition->GetType();
}

void MapObject::AddCard(Duv::Card* card)
{
    if (!card) return;
    m_slot->SetCard(card);
    // The represented card is remembered apart from the slot, so the picture and tooltip still
    // know their card after TakeCard has lifted it out.
    m_represented = card;
    if (const MilitaryCardDefinition* m = MilitaryOf(card)) SetMilitaryDefinition(m);
    else if (const CardDefinition* c = CivilOf(card)) SetCivilDefinition(c);
    m_marksVisible = 1;
    for (auto& mark : m_marks) mark->SetVisible(true);
}

Duv::Card* MapObject::GetCard() const { return m_slot ? m_slot->GetCard() : nullptr; }

Vesk::RefPtr<Duv::Card> MapObject::TakeCard() { return m_slot ? m_slot->TakeCard() : nullptr; }

// The definitions and the kind stay, so IsObjectFor can still match an emptied object to its next
// card. The represented pointer does not own the card, so it is reset before the slot lets the
// card go.
void MapObject::ClearCard()
{
    RemovePicture();
    if (m_emptySign) m_emptySign->RemoveFromParent();
    m_emptySign.Reset();
    m_represented = nullptr;
    if (m_slot) m_slot->TakeCard();
}

Duv::Component* MapObject::GetCardSlot() const { return m_slot; }

// Farm, mine, urban and unit cards need the very same definition. The others go by kind: a leader
// (5) fits a leader object even when it is occupied, but a wonder object (4) only while its slot
// is empty; a government (6) fits these and a government object too. A special technology (3) fits
// only an object of its own special type. HasCard looks at the slot, so a card that is represented
// but lifted out does not count as present.
bool MapObject::IsObjectFor(Duv::Component* card) const
{
    if (const CardDefinition* d = CivilOf(card)) {
        const int category = d->GetCategory();
        const bool special = m_kind == 3 && m_specialType == d->GetSpecialTechType();
        switch (category) {
        case 0: case 1: case 2: return m_civil == d;
        case 6: return m_kind == 6 || m_kind == 5 || (m_kind == 4 && !HasCard()) || special;
        case 5: return m_kind == 5 || (m_kind == 4 && !HasCard()) || special;
        case 4: return (m_kind == 4 && !HasCard()) || special;
        case 3: return special;
        default: return false;
        }
    }
    if (const MilitaryCardDefinition* m = MilitaryOf(card)) return m_military == m;
    return false;
}

void MapObject::SetCardSlotScale(float scale)
{
    if (Duv::Component* slot = GetCardSlot()) slot->SetScale(scale, scale);
}

// The token goes to the card lying in the slot, not to the represented one; with the slot empty,
// or holding another type of card, nothing happens.
void MapObject::AddYellowToken(Duv::Component* token)
{
    if (auto* card = dynamic_cast<MyCard*>(GetCard())) card->AddYellowToken(token);
}

void MapObject::ShowPicture(bool show)
{
    if (m_picture) m_picture->SetVisible(show && HasRepresentedCard());
}

void MapObject::RemovePicture()
{
    if (m_picture) m_picture->RemoveFromParent();
    m_picture.Reset();
}

// The results are also file names, used for the pictogram and the tooltip image. The order of
// kKinds is the building kind number, which GetTooltip relies on too: 2 to 6 are urban buildings
// and 7 to 10 are units. Numbers outside the tables fall back to "farm" or "civil", and an object
// with neither definition nor a known military type gives "pact".
std::string MapObject::GetPictureKind() const
{
    static const char* const kKinds[] = {"farm",     "mine",    "lab",       "temple",    "library", "theater",
                                         "arena",    "infantry", "cavalry",  "artillery", "airforces"};
    static const char* const kSpecial[] = {"colonization", "civil", "military", "construction"};
    if (m_civil) {
        switch (m_civil->GetCategory()) {
        case 0: case 1: case 2: {
            const int kind = m_civil->GetBuildingKind();
            return kind >= 0 && kind <= 10 ? kKinds[kind] : "farm";
        }
        case 3: {
            const int type = m_civil->GetSpecialTechType();
            return type >= 0 && type < 4 ? kSpecial[type] : "civil";
        }
        case 4:
            if (m_civil->IsRavagedWonder()) return "wonder_crumbled";
            return "wonder";
        case 5: return "leader";
        case 6: return "government";
        default: return "wonder";
        }
    }
    if (m_militaryType == 1) return "colonies";
    if (m_militaryType == 3) return "tactic";
    return "pact";
}

// The share of the picture's height that RefreshPicture takes off the touch area at the top. The
// order of the tests matters: a unit technology of age 1 gives 0.4 while the board has none of age
// 2, and falls through to 0.65 once it has. Age 3 gives 0.4 without asking the board, and a colony
// gives 0, which keeps the full height.
float MapObject::HitFraction() const
{
    if (m_civil && m_board) {
        if (m_civil->GetAge() == 3) return 0.4f;
        if (m_civil->IsMilitaryUnitTech()) {
            if (!m_board->HasUnitTechnologyOfAge(m_civil->GetAge() + 1)) return 0.4f;
        } else if (m_civil->IsProductionTech() || m_civil->IsUrbanTech()) {
            if (!m_board->HasTechnologyAt(m_civil->GetBuildingKind(), m_civil->GetAge() + 1)) return 0.4f;
        }
    }
    if (m_kind == 2) return 0.65f;
    if (m_board && m_board->IsWideLayout() && m_kind == 3) return 0.2f;
    switch (m_militaryType) {
    case 3: return m_board && m_board->ShowsTacticPicture() ? 0.6f : 0.2f;
    case 1: return 0;
    default: return 0.5f;
    }
}

void MapObject::RefreshPicture()
{
    // A leader (kind 5) gets no picture. An existing picture is hidden rather than removed, so it
    // can be shown again later.
    if (!HasRepresentedCard() || m_kind == 5) {
        if (m_picture) m_picture->SetVisible(false);
        return;
    }
    // The same picture shows the card again where it can, so tokens flying
    // onto it keep flying.
    if (!m_picture || !Pictures()->ShowCard(*m_picture, *this)) {
        // Read before RemovePicture, which empties m_picture and would make this true each time. A
        // first picture asks for a sign; a remade one does so only if the object had a sign
        // already.
        const bool sign = !m_picture || m_emptySign != nullptr;
        RemovePicture();
        // The maker must answer a picture, since it is used at once without a test.
        m_picture = Pictures()->MakePicture(*this);
        const float scale = m_civil && m_civil->IsProductionTech() ? 0.72f : 0.8f;
        m_picture->SetScale(scale, scale);
        AddChild(m_picture);
        if (sign) ShowEmptySign();
    }
    const float f = HitFraction();
    // The negative top margin pulls the upper edge down: a picture 300 high with a fraction of 0.4
    // gets -120. The other three margins keep their values.
    m_picture->SetExtensionMargins(m_picture->GetExtensionLeft(), -(m_picture->GetHeight() * f),
                                   m_picture->GetExtensionRight(), m_picture->GetExtensionBottom());
    const float drawnW = m_picture->GetWidth() * m_picture->GetScaleX();
    const float drawnH = m_picture->GetHeight() * m_picture->GetScaleY();
    const float x = (GetWidth() - drawnW) / 2;
    if (m_military && m_military->IsTerritory()) m_picture->SetPosition(x, (GetHeight() - drawnH) / 2);
    else m_picture->SetPosition(x, GetHeight() * 0.5f + 85.6f - drawnH);
    if (m_emptySign) {
        // The sign shows only on the newest technology of its area, and only while no yellow token
        // lies on the card.
        auto* card = dynamic_cast<MyCard*>(GetRepresentedCard());
        if (card && card->GetYellowTokenCount() != 0) m_emptySign->SetVisible(false);
        else m_emptySign->SetVisible(m_civil && m_board && m_board->IsNewestOfItsArea(m_civil));
    }
    // Every kind of picture shows: the keys named by GetShowFilterKey open
    // the picture's page (the table binds them), they hide nothing.
    m_picture->SetVisible(true);
}

// Rebuilds the sign from the present definition, or just removes it when the card is not a
// buildable technology. It starts hidden; RefreshPicture decides whether it is seen.
void MapObject::ShowEmptySign()
{
    if (m_emptySign) m_emptySign->RemoveFromParent();
    m_emptySign.Reset();
    if (!m_civil || !m_civil->IsBuildableTech()) return;
    const Size natural = ImageSize("GameScene/empty_sign.png");
    // The height keeps the image's proportions at a width of 54, so 256 by 128 becomes 54 by 27.
    // An image without a width gives a square instead of a division by zero.
    const float h = natural.w > 0 ? 54 * natural.h / natural.w : 54;
    m_emptySign = MakeImage("empty_sign", "GameScene/empty_sign.png", 54, h, true);
    m_emptySign->SetPosition(GetWidth() * 0.5f, GetHeight() * 0.5f + 34.56f);
    m_emptySign->SetVisible(false);
    // The icon is laid out for a sign 256 wide and scaled down with it. At width 54, k is about
    // 0.21, which puts the icon's centre at 27 across and about 23.6 down, drawn about 24 high.
    const float k = m_emptySign->GetWidth() / 256;
    Duv::Area* icon = MakeImageByHeight("icon", m_civil->GetIconPath().CStr(), 64, true);
    icon->SetPosition(128 * k, 112 * k);
    icon->SetScale(1.8f * k, 1.8f * k);
    icon->SetAlpha(204);
    m_emptySign->AddChild(icon);
    AddChild(m_emptySign);
}

void MapObject::PlaceCardSlot()
{
    Duv::Component* slot = GetCardSlot();
    if (!slot || !m_layer || !slot->GetParent()) return;
    // The slot stands under the object on the layer (the layer's camera, when
    // it projects, maps the same point).
    Duv::Vec2f world = LocalToWorld(GetWidth() / 2, GetHeight() / 2);
    // The offset is added in world units, hence the world scale: at scale 0.5 a 270 high object
    // moves its slot down by 33.75.
    if (m_militaryType == 0) world.y += GetHeight() * GetWorldScaleY() / 4;
    const Duv::Vec3f local = m_layer->WorldToLocal(world.x, world.y, 0);
    slot->SetPosition(local.x, local.y);
}

Vesk::String MapObject::GetShowFilterKey() const
{
    if (m_civil) {
        switch (m_civil->GetCategory()) {
        case 0: case 1: return Vesk::String("show_buildings");
        case 2: return Vesk::String("show_units");
        case 3: case 6: return Vesk::String("show_spec");
        case 4: return Vesk::String("show_wonders");
        default: return Vesk::String("");
        }
    }
    if (m_militaryType == 1 && m_military) return Vesk::String("show_colonies");
    if (m_militaryType == 3 && GetRepresentedCard()) return Vesk::String("show_units");
    if (m_militaryType == 6 && m_military) return Vesk::String("show_pacts");
    return Vesk::String("");
}

// The text key is put together from the card's category and, for buildable technologies, a suffix
// for its yellow tokens: none gives "0", one "1", more "N". A mine with two tokens thus asks for
// "tooltip_map_mineN". Leaders and objects without a matching definition give an empty text.
Vesk::String MapObject::GetTooltip() const
{
    Vesk::TextArgs args;
    if (m_civil) {
        std::string key = "tooltip_map_";
        int number = 0;
        auto* card = dynamic_cast<MyCard*>(GetRepresentedCard());
        switch (m_civil->GetCategory()) {
        case 0: key += m_civil->GetBuildingKind() == 1 ? "mine" : "farm"; break;
        // The offset turns the building kind into a number within its group: a lab (2) becomes 0
        // and an arena (6) becomes 4. Units likewise start from 7.
        case 1: key += "urban", number = m_civil->GetBuildingKind() - 2; break;
        case 2: key += "unit", number = m_civil->GetBuildingKind() - 7; break;
        case 3: key += "spec", number = m_civil->GetSpecialTechType(); break;
        case 4:
            // Being unfinished is known only through the board, so a loose object's wonder is
            // described as finished unless it is ravaged.
            key += m_civil->IsRavagedWonder()                               ? "wonder_crumbled"
                   : m_board && card && m_board->GetWonderInProgress() == card ? "wonder_unfinished"
                                                                              : "wonder_finished";
            break;
        case 6: key += "gov"; break;
        default: return Vesk::String("");
        }
        const bool holds = m_civil->IsBuildableTech();
        const int tokens = holds && card ? card->GetYellowTokenCount() : 0;
        if (holds) key += tokens == 0 ? "0" : tokens == 1 ? "1" : "N";
        args.n[0] = number;
        args.n[1] = tokens;
        args.s[0] = Text(kGameStrings, Vesk::String::Format("age%d", m_civil->GetAge()));
        args.s[1] = m_civil->GetCategory() != 2 ? m_civil->GetColoredName()
                    : tokens == 0                ? m_civil->GetAccusativeName()
                                                 : m_civil->GetGenitiveName();
        args.s[2] = Vesk::String(("<img src='buildings/pictures/" + GetPictureKind() + ".png' h='f'/>").c_str());
        return TextWithArgs(kTooltips, Vesk::String(key.c_str()), args);
    }
    if (m_militaryType == 1 && m_military) {
        const int colonies = m_board ? int(m_board->GetColonyCards().size()) : 0;
        if (colonies <= 1) return Text(kTooltips, Vesk::String("tooltip_map_colony"));
        return TextWithNumber(kTooltips, Vesk::String("tooltip_map_colonyN"), colonies);
    }
    if (m_militaryType == 3) {
        // Reads the represented card and not m_military, which holds the card added last; in a
        // tactic object the current tactic may be a different one.
        auto* tactic = dynamic_cast<MilitaryCard*>(GetRepresentedCard());
        const MilitaryCardDefinition* d = tactic ? tactic->GetDefinition() : nullptr;
        if (!d) return Vesk::String("");
        args.n[0] = d->GetStrength();
        args.n[1] = d->GetTacticStrength();
        args.s[0] = d->GetColoredName();
        return TextWithArgs(kTooltips, Vesk::String(d->GetAge() == 1 ? "tooltip_map_tactic_simple" : "tooltip_map_tactic_double"),
                            args);
    }
    if (m_militaryType == 6 && m_military) {
        // The parties come from the player's own pact of this card.
        auto* owner = dynamic_cast<Player*>(GetPlayer());
        PlayerImage* image = owner ? owner->GetImage() : nullptr;
        // Without a pact the tooltip still names the card, but no players are filled in.
        Pact* pact = image ? image->FindPact(m_military->GetId().CStr()) : nullptr;
        args.s[0] = m_military->GetColoredName();
        // The players' names come as their coloured, escaped mark-up (Player::GetName).
        if (pact) {
            args.p[0] = Vesk::TextPlayer(static_cast<Vesk::Player*>(owner));
            if (Player* partner = pact->GetPartner(owner)) args.p[1] = Vesk::TextPlayer(static_cast<Vesk::Player*>(partner));
        }
        return DarkenPlayerColors(TextWithArgs(kTooltips, Vesk::String("tooltip_map_pact"), args));
    }
    return Vesk::String("");
}

void MapObject::AddMark(Duv::Component* mark)
{
    if (!mark) return;
    m_marks.emplace_back(mark);
    mark->SetVisible(m_marksVisible != 0);
    mark->SetByCenter(true);
    LayoutMarks(GetFaceEnvironment().IsZoomAreaOpen());
}

// Marks move between the card and the object, and m_marks keeps them alive while they have no
// parent. On the card they form a column 20 from the right edge: two marks 40 high get their
// centres at 190 and 240. If there is no card to carry them, they go beside the object even when
// onCard is set.
void MapObject::LayoutMarks(bool onCard)
{
    Duv::Card* card = GetRepresentedCard();
    if (onCard && card) {
        float y = 170;
        for (auto& mark : m_marks) {
            mark->RemoveFromParent();
            mark->SetScale(1, 1);
            card->AddChildAt(mark, card->GetWidth() - mark->GetWidth() * 0.5f - 20, y + mark->GetHeight() * 0.5f);
            mark->SetDrawLayer(-999);
            mark->SetAnimLayer(-999);
            y += mark->GetHeight() + 10;
        }
        return;
    }
    if (m_marks.empty()) return;
    float y = GetHeight() * 0.5f - m_marks.front()->GetHeight() * 0.5f;
    // Undoes the object's own scale so that marks keep their size: an object at 0.5 gives marks a
    // scale of 2. A scale of zero falls back to 1.
    const float scale = GetScaleY() != 0 ? 1 / GetScaleY() : 1;
    for (auto& mark : m_marks) {
        mark->RemoveFromParent();
        mark->SetScale(scale, scale);
        AddChildAt(mark, GetWidth() * 0.5f + 60, y + mark->GetHeight() * 0.5f);
        // One above the object as it is drawn (it may inherit its layer).
        mark->SetDrawLayer(GetDrawLayer(Duv::kLayerInherit) + 1);
        mark->SetAnimLayer(GetAnimLayer(Duv::kLayerInherit) + 1);
        y += mark->GetHeight() * 0.5f + 10;
    }
}

void MapObject::ClearMarks()
{
    for (auto& mark : m_marks) mark->RemoveFromParent();
    m_marks.clear();
}

void MapObject::RegisterMarks()
{
    for (auto& mark : m_marks) {
        mark->SetTapIgnored(false);
        GetFaceEnvironment().RegisterHotkeyComponent(mark);
    }
}

void MapObject::ShowBadge()
{
    if (!m_badge) return;
    m_badge->RemoveFromParent();
    m_badge->SetByCenter(true);
    // Makes the badge a quarter of the object's unscaled width whatever the object's scale: for
    // 270, a badge 135 wide on an object at 0.5 gets scale 1 and appears 67.5 wide.
    const float scale = m_badge->GetWidth() > 0 ? 0.25f * GetWidth() / m_badge->GetWidth() / GetScaleY() : 1;
    m_badge->SetScale(scale, scale);
    m_badge->SetDrawLayer(GetDrawLayer(Duv::kLayerInherit) + 1);
    m_badge->SetAnimLayer(GetAnimLayer(Duv::kLayerInherit) + 1);
    m_badge->SetAlpha(0);
    AddChildAt(m_badge, 0.7f * GetWidth(), 0.75f * GetHeight());
    // Settles the transparent state first, so that the change to 255 is what gets animated;
    // otherwise there would be no fade in.
    m_badge->ApplyChanges();
    m_badge->SetAlpha(255);
    m_badge->AnimateChanges(0.3f, 0, false);
}

// Fades out and then leaves the parent, but m_badge keeps the badge, so ShowBadge can bring it
// back.
void MapObject::HideBadge()
{
    if (!m_badge) return;
    m_badge->ApplyChanges();
    m_badge->SetAlpha(0);
    m_badge->AnimateChanges(0.3f, 0, false);
    m_badge->RemoveFromParentLater();
}

MultiMapObject::MultiMapObject(Duv::Component* landscapeLayer) : MapObject(landscapeLayer)
{
    m_deck = new Duv::CardDeck;
    m_deck->SetName("card_deck");
    m_deck->SetSize(135, 200);
    m_deck->SetByCenter(true);
    m_deck->SetDrawLayer(-999);
    m_deck->SetAnimLayer(-999);
    if (m_layer) m_layer->AddChild(m_deck);
}

MultiMapObject::~MultiMapObject()
{
    if (m_deck) m_deck->RemoveFromParent();
}

// A card already in the deck is not added twice; the deck is only laid out again. The first card
// stays the represented one when others follow, until RemoveCard takes it out.
void MultiMapObject::AddCard(Duv::Card* card)
{
    if (!card) return;
    if (m_deck->IndexOf(card) < 0) m_deck->AddCardOnTop(card, true);
    else m_deck->Layout();
    if (const MilitaryCardDefinition* m = MilitaryOf(card)) SetMilitaryDefinition(m);
    else if (const CardDefinition* c = CivilOf(card)) SetCivilDefinition(c);
    if (!m_represented) m_represented = card;
}

Duv::Card* MultiMapObject::GetCard() const { return m_deck->GetTopCard(); }

// Empties the whole deck and hands back nothing, so callers cannot use it to move a card
// elsewhere.
Vesk::RefPtr<Duv::Card> MultiMapObject::TakeCard()
{
    m_deck->Clear();
    return nullptr;
}

// Goes by military type rather than by definition, so a second colony joins the same stack. Civil
// cards do not match.
bool MultiMapObject::IsObjectFor(Duv::Component* card) const
{
    const MilitaryCardDefinition* m = MilitaryOf(card);
    return m && m->GetType() == GetMilitaryType();
}

Duv::Component* MultiMapObject::GetCardSlot() const { return m_deck; }

void MultiMapObject::RemoveCard(Duv::Card* card)
{
    if (!card) return;
    m_deck->RemoveCard(card, true);
    // Asked after the removal, so the deck's top card can no longer be the one that left.
    if (m_represented == card) m_represented = m_deck->GetTopCard();
}

Duv::Card* TacticMapObject::GetRepresentedCard() const { return m_current; }

}  // namespace Zov

namespace Zov {

Duv::Component* MapObject::GetFrontParticle() const { return m_front; }
Duv::Component* MapObject::GetBackParticle() const { return m_back; }

// Answers whether an effect may play. When it does, both particle holders exist, which is what the
// casts in the two effect methods rely on. The holders are made once, positioned from the picture
// as it is then, and reused.
bool MapObject::PrepareParticles()
{
    if (GetFaceEnvironment().IsReplaying() || (m_civil && m_civil->IsMilitaryUnitTech())) return false;
    const float ph = m_picture ? m_picture->GetHeight() : 0;
    const float psy = m_picture ? m_picture->GetScaleY() : 1;
    const float py = m_picture ? m_picture->GetY() : GetHeight() / 2;
    if (!m_back) {
        auto* back = new Duv::Particle;
        back->SetName("back_particle");
        back->SetSize(GetWidth(), GetHeight());
        back->SetScale(0.8f, 0.8f);
        back->SetByCenter(true);
        m_back = back;
        // Placed before the picture among the children, so the smoke is drawn behind it.
        if (m_picture) InsertChildBefore(m_back, m_picture);
        else AddChild(m_back);
        m_back->SetPosition(GetWidth() * 0.5f, py + psy * ph * 0.5f);
    }
    if (!m_front) {
        auto* front = new Duv::Particle;
        front->SetName("front_particle");
        front->SetSize(GetWidth(), GetHeight());
        front->SetScale(0.8f, 0.8f);
        front->SetByCenter(true);
        m_front = front;
        // For a picture at -19.4, 300 high and at scale 0.8, the front holder stands at 160.6,
        // near the base, and the back one at 100.6, the middle.
        m_front->SetPosition(GetWidth() * 0.5f, py + psy * ph - 0.2f * ph);
    }
    // Added again for each effect, to come after any picture or sign made since the last one.
    m_front->RemoveFromParent();
    AddChild(m_front);
    return true;
}

void MapObject::PlayConstructionEffect()
{
    if (!PrepareParticles()) return;
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    Vesk::ResParticleLib* library = resources ? resources->GetParticleLib("GameScene/particles/construction.xml") : nullptr;
    if (!library) return;
    static_cast<Duv::Particle*>(m_front.Get())->AddEffect(library, "A-build_smoke_front", 0, 0, -1, -1);
    static_cast<Duv::Particle*>(m_back.Get())->AddEffect(library, "A-build_smoke_back", 0, 0, -1, -1);
}

void MapObject::PlayDestructionEffect()
{
    if (!PrepareParticles()) return;
    // An object without a civil definition counts as age 1 and so breaks into stone. The material
    // names both the library and its effect: age 0 loads "destruction-wood.xml" and plays
    // "building_destruction_wood". If the library is not found, nothing plays.
    const int age = m_civil ? m_civil->GetAge() : 1;
    const std::string material = age == 0 ? "wood" : age == 3 ? "glass" : "stone";
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    Vesk::ResParticleLib* library =
        resources ? resources->GetParticleLib(("GameScene/particles/destruction-" + material + ".xml").c_str()) : nullptr;
    if (!library) return;
    static_cast<Duv::Particle*>(m_front.Get())->AddEffect(library, ("building_destruction_" + material).c_str(), 0, 0,
                                                          -1, -1);
}

}  // namespace Zov
