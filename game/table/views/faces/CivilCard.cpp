/*
 * Builds, lays out and draws the face of one civil card from its definition, in a full or a small
 * form. BuildFace puts named parts into m_layers; ShowSmall and ShowLarge detach them and let
 * LayoutFace put back those that suit the form. The picture is handled apart from that:
 * LoadPicture chooses its source and returns early while m_pictureLoaded is set, so a change of
 * source clears that flag first. DrawSelf compares the height on the screen with a threshold and
 * swaps the small picture for the large one and back.
 */
#include "game/table/views/faces/CivilCard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/table/views/faces/CivilCardLayers.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {

using namespace faceart;

namespace {

bool IsOneOf(const Vesk::String& id, std::initializer_list<const char*> ids)
{
    for (const char* candidate : ids)
        if (id == candidate) return true;
    return false;
}

// Drawn taller than this many window pixels (its centre on the screen), a
// face shows its large picture; once drawn no taller for this many frames it
// gives it back, so that a face near the threshold (growing or shrinking)
// does not flip between its pictures each frame.
constexpr float kLargePicturePixels = 240;
constexpr uint32_t kLargePictureKeptFrames = 30;
// Shown this much wider than its large picture was decoded for, a face
// takes a wider one (one growing by small steps is not decoded each frame).
constexpr float kLargePictureGrowth = 1.1f;

bool IsVowel(char c) { return std::strchr("aeiouyAEIOUY", c) != nullptr; }

// The title broken once inside its longest word, with a hyphen, at each
// place that reads as a syllable's end: between two consonants that are no
// pair of one sound, or after a vowel before a consonant; three letters at
// least on either side. The likeliest places come first.
std::vector<std::string> HyphenatedTitles(const std::string& title)
{
    // The two lists run in parallel: rank[i] is the penalty of the break in out[i], lower being
    // better.
    std::vector<std::string> out;
    std::vector<float> rank;
    size_t start = 0, length = 0;
    for (size_t i = 0; i <= title.size();) {
        const size_t end = title.find(' ', i);
        const size_t stop = end == std::string::npos ? title.size() : end;
        // The strict comparison keeps the first of several longest words.
        if (stop - i > length) start = i, length = stop - i;
        if (end == std::string::npos) break;
        i = end + 1;
    }
    static const char* const kPairs[] = {"th", "ch", "sh", "ph", "gh", "ck", "ng", "qu", "wh"};
    // k is the index of the first letter after the hyphen, so the bounds leave three letters on
    // both sides. A word shorter than six letters gives no break at all.
    for (size_t k = start + 3; k + 3 <= start + length; ++k) {
        const char a = title[k - 1], b = title[k];
        // The casts keep bytes above 127 within the range isalpha accepts. A break beside a digit,
        // an apostrophe or a hyphen is passed over.
        if (!std::isalpha(static_cast<unsigned char>(a)) || !std::isalpha(static_cast<unsigned char>(b))) continue;
        const char pair[3] = {char(std::tolower(a)), char(std::tolower(b)), 0};
        bool joined = false;
        for (const char* p : kPairs) joined = joined || std::strcmp(p, pair) == 0;
        if (joined || IsVowel(b)) continue;
        out.push_back(title.substr(0, k) + "-\n" + title.substr(k));
        // The penalty is the distance from the word's middle, plus 100 after a vowel, which
        // outweighs that distance in a word of ordinary length. In "Agriculture" (11 letters) the
        // break "Agricul-ture" gets 1.5, "Agricu-lture" 100.5 and "Agri-culture" 101.5, so they
        // are tried in that order.
        rank.push_back(std::fabs(float(k - start) - float(length) / 2) + (IsVowel(a) ? 100.0f : 0.0f));
    }
    // The best places first: between consonants, then nearest the middle.
    std::vector<size_t> order(out.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted rather than the strings, so that rank still matches them; the stable sort
    // leaves equal ranks in their order from left to right.
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) { return rank[x] < rank[y]; });
    std::vector<std::string> sorted;
    for (size_t i : order) sorted.push_back(out[i]);
    return sorted;
}

}  // namespace

// The names are parts of image file names, such as "Wonder_top.png" and "kind_Wonder.png", so they
// must match the art. A category outside 0 to 7 gives an empty string.
const char* CivilCard::CategoryName(int category)
{
    static const char* const kNames[] = {"Production", "Urban",  "Unit",       "ExtraTechnology",
                                         "Wonder",     "Leader", "Government", "Action"};
    return category >= 0 && category < 8 ? kNames[category] : "";
}

// The result goes into file names such as "age2.png" and "age2_small.png"; an age outside 0 to 3
// gives an empty string.
const char* CivilCard::AgeName(int age)
{
    static const char* const kNames[] = {"A", "1", "2", "3"};
    return age >= 0 && age < 4 ? kNames[age] : "";
}

// The definition is not copied, so it must outlive the face, and it must not be null: ShowSmall
// reads its age at once. While the front is unbuilt, ShowSmall sets the form, the size and the
// back and leaves the parts to BuildFront.
CivilCard::CivilCard(const CardDefinition* definition)
    : m_definition(const_cast<CardDefinition*>(definition)), m_layers(new Layers)
{
    SetLocation(5);
    SetNoteCode(-1);
    SetFrontImage("Cards/img/nothing.png");
    ShowSmall();
}

void CivilCard::BuildFront()
{
    m_picture = MakePanel("picture", kWidth, 332);
    FrontPart()->AddChildAt(m_picture, 0, 41.5f);
    // The parts are made as for the full face, whichever form shows first.
    const bool small = m_small;
    // BuildFace and its helpers choose icons and number images by m_small, so it is cleared for
    // the build and the form wanted is applied afterwards from the saved copy.
    m_small = false;
    BuildFace();
    if (small) ShowSmall();
    else ShowLarge();
    // A face lying face down gets its parts but no picture; SetFacing loads that when the card
    // turns.
    if (GetFacing() != Duv::kFacingDown) LoadPicture();
}

CivilCard::~CivilCard()
{
    // Detaching goes through m_layers, so it has to come before the delete.
    DestroyAllParts();
    delete m_layers;
}

bool CivilCard::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, kCivilCardTypeName)) || MyCard::IsKindOf(typeName);
}

Vesk::String CivilCard::GetName() const
{
    return m_definition ? m_definition->GetColoredName() : Vesk::String("");
}

Vesk::String CivilCard::GetIdentifier() const { return m_definition ? m_definition->GetId() : Vesk::String(""); }

Vesk::String CivilCard::GetTitle() const { return Text("civNames", GetIdentifier()); }

Duv::Component* CivilCard::GetLayer(const char* name) const
{
    GetFrontPart();
    return m_layers->Get(name);
}

Duv::Area* CivilCard::GetPictureArea() const
{
    GetFrontPart();
    return m_picture;
}

Vesk::String CivilCard::GetPictureName() const { return PictureName(m_largePicture); }

Vesk::String CivilCard::GetPictureFile() const { return PictureFile(m_largePicture); }

// A small picture is a .png in the small folder, a large one a .jpg except for the five ids listed
// below. The exception is tested on the full id while the file name is built from the base id.
// Leaders share one background at both sizes, and their portrait is a part of its own.
Vesk::String CivilCard::PictureName(bool large) const
{
    if (m_definition->IsLeader()) return Vesk::String("Cards/img/leaders/Leaders_bg.png");
    Vesk::String name("Cards/img/civil/");
    if (!large) name += "small/";
    const Vesk::String base = m_definition->GetBaseId();
    name += base;
    const bool png =
        !large || IsOneOf(m_definition->GetId(), {"AGRICULTURE", "BRONZE", "PHILOSOPHY", "RELIGION", "WARRIORS"});
    name += png ? ".png" : ".jpg";
    return name;
}

// Both sizes fall back to the same file: for a wonder without its own picture that is
// "Cards/img/civil/kind_Wonder.png".
Vesk::String CivilCard::PictureFile(bool large) const
{
    Vesk::String name = PictureName(large);
    // A card without a picture of its own shows its kind's.
    if (!ImageExists(name.CStr())) {
        name = "Cards/img/civil/kind_";
        name += CategoryName(m_definition->GetCategory());
        name += ".png";
    }
    return name;
}

// The sources are tried in order: the large picture when DrawSelf has switched to it, the face's
// own picture at the width a list has set, the one already decoded for the table, and last the
// resource manager's texture for the file. Without a resource manager a small picture becomes
// null.
void CivilCard::LoadPicture()
{
    PrepareFront();
    if (m_pictureLoaded) return;
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    const Vesk::String file = GetPictureFile();
    if (m_largePicture) {
        m_picture->SetTexture(m_large.Get());
    } else if (resources && m_pictureShownAt > 0) {
        // The width asked for is in pixels: the area's width in units times the pixels per unit
        // set by SetPictureShownAt.
        m_picture->SetTexture(
            faceart::OwnPicture(m_ownPicture, m_ownPictureName, file, m_picture->GetWidth() * m_pictureShownAt));
    } else if (resources && m_sized.GetWidth() > 0) {
        m_picture->SetTexture(m_sized.Show(file, m_sized.GetWidth()));
    } else {
        // Until first drawn, when its own at the width drawn takes over.
        m_picture->SetTexture(resources ? resources->GetTexture(file.CStr(), true) : nullptr);
    }
    // DrawSelf resizes the small picture by this name; it is empty while the large one shows, so
    // that the large one is not replaced there.
    m_smallFile = m_largePicture ? Vesk::String() : file;
    m_picture->SetKind(Duv::kBackgroundImage);
    m_pictureLoaded = true;
    LoadLeaderPortrait();
}

// A positive value gives the face a picture of its own at that scale; zero or less ends this and
// hands the choice back to the table's drawing. The copy belonging to the other mode is dropped,
// so the two are not held together.
void CivilCard::SetPictureShownAt(float pixelsPerUnit)
{
    if (pixelsPerUnit == m_pictureShownAt) return;
    m_pictureShownAt = pixelsPerUnit;
    if (pixelsPerUnit <= 0) {
        m_ownPicture.Reset();
        m_ownPictureName = Vesk::String();
    } else {
        m_sized.Reset();
    }
    // Without a loaded picture the new scale is just remembered, and the first LoadPicture uses
    // it.
    if (!m_pictureLoaded) return;
    m_pictureLoaded = false;
    LoadPicture();
}

void CivilCard::LoadLeaderPortrait()
{
    PrepareFront();
    // This lookup leaves an empty entry for a card that is not a leader, which is why loops over
    // the parts test for null.
    Vesk::RefPtr<Duv::Component>& portrait = m_layers->parts["portrait"];
    if (!m_definition->IsLeader()) {
        if (portrait) portrait->RemoveFromParent();
        portrait.Reset();
        return;
    }
    // The portrait starts without a size; LayoutFace gives it one for the form shown. Whichever of
    // the two runs first makes the panel, and the other finds it under the same name.
    if (!portrait) portrait = MakePanel("portrait", 0, 0);
    // The two forms use different portrait files, so LayoutFace calls this again after a change of
    // form.
    Vesk::String name(m_small ? "avatars/common/" : "Cards/img/leaders/");
    name += m_definition->GetBaseId();
    name += ".png";
    auto* area = static_cast<Duv::Area*>(portrait.Get());
    area->SetTexture(Duv::LoadImage(name.CStr()));
    area->SetKind(Duv::kBackgroundImage);
}

void CivilCard::SetFacing(int32_t facing)
{
    // A face another player holds is not built here: it is when it shows.
    if (facing != Duv::kFacingDown && (IsFaceBuilt() || ShowsFront(facing))) LoadPicture();
    MyCard::SetFacing(facing);
}

void CivilCard::DrawSelf(Vesk::Renderer& context)
{
    if (ShowsFront(GetFacing())) {
        FaceEnvironment& environment = GetFaceEnvironment();
        // The height in window pixels: units, times the scale inherited from the parents, times
        // the window's pixels per unit. The same face can therefore pass the threshold by being
        // enlarged or by a change of window size.
        const float drawn = GetHeight() * GetWorldScaleY() * environment.GetPixelsPerUnitY();
        const uint32_t frame = Vesk::Texture::GetFrameCount();
        if (drawn > kLargePicturePixels) {
            m_drawnLargeFrame = frame;
            const Duv::Vec2f centre = LocalToWorld(GetWidth() / 2, GetHeight() / 2);
            // The picture is as wide as the face.
            const float shownWidth = kWidth * GetWorldScaleY() * environment.GetPixelsPerUnitY();
            // While a decode is under way this stays true, so ComeToLargePicture is called again
            // on later frames to see whether it has ended. A picture decoded for 300 pixels is
            // replaced once the face is shown wider than 330. A face whose centre is off the
            // screen neither starts nor finishes a switch.
            if ((!m_largePicture || m_largeComing || shownWidth > m_largeWidth * kLargePictureGrowth) &&
                centre.x > 0 && centre.x < environment.GetDesignWidth() && centre.y > 0 &&
                centre.y < environment.GetDesignHeight())
                ComeToLargePicture(shownWidth);
        } else if ((m_largePicture || m_largeComing) && frame - m_drawnLargeFrame >= kLargePictureKeptFrames) {
            // A face last drawn large in frame 100 comes here in frame 130 at the earliest;
            // growing past the threshold in between moves the starting frame on. A decode still
            // under way is dropped in the same manner.
            LetGoOfLargePicture();
        }
        // On the table (a list sets the width itself) the small picture is
        // decoded at the width it is drawn, before its area draws it.
        if (!m_largePicture && m_pictureLoaded && m_pictureShownAt <= 0 && !m_smallFile.IsEmpty() && m_picture &&
            m_picture->IsVisible())
            m_sized.ShowOn(*m_picture, m_smallFile);
    }
    MyCard::DrawSelf(context);
}

// Works over several frames: one call starts the decode, later ones return while it runs, and the
// one that finds it ended swaps the picture in. The width given to later calls is ignored until
// then, so a face that keeps growing does not restart its decode.
void CivilCard::ComeToLargePicture(float shownWidth)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    if (resources && !m_largeComing) {
        // Its own, decoded at the width it is shown and off the main thread:
        // the picture it shows stays until this one is in.
        Vesk::Texture::DecodeInBackgroundScope inBackground;
        // The scope object ends with this block, so the loading done by LoadPicture further down
        // lies outside it.
        m_largeComing = resources->MakeOwnTexture(PictureFile(true).CStr(), true, shownWidth);
        m_largeComingWidth = shownWidth;
    }
    // Only a decode is waited for: a picture that cannot be read draws nothing, as before.
    if (m_largeComing && m_largeComing->IsDecoding()) return;
    // The texture and the width it was decoded for move over together, since DrawSelf measures
    // growth against m_largeWidth. LoadPicture reads m_large and m_largePicture and would return
    // early with m_pictureLoaded set, so it comes last.
    m_large = m_largeComing;
    m_largeWidth = m_largeComingWidth;
    m_largeComing.Reset();
    m_largePicture = true;
    m_pictureLoaded = false;
    LoadPicture();
}

void CivilCard::LetGoOfLargePicture()
{
    // Back to the small picture it showed before (a list's own one is still
    // held); the large one's pixels go with it.
    m_largeComing.Reset();
    if (m_largePicture) {
        m_largePicture = false;
        m_pictureLoaded = false;
        LoadPicture();
    }
    // Released after LoadPicture has given the area its small picture, so the area is not left
    // showing the one let go.
    m_large.Reset();
    m_largeWidth = 0;
}

// Taking the part off and adding it again also renews its place among the front's children, so the
// order of the AddLayer calls is the order of the parts. The reference in m_layers keeps a part
// alive while it is detached. A null layer is ignored, which lets callers pass on a lookup that
// found nothing.
void CivilCard::AddLayer(Duv::Component* layer, float x, float y)
{
    if (!layer) return;
    layer->RemoveFromParent();
    layer->SetVisible(true);
    AddToFrontAt(layer, x, y);
}

// The parts stay in m_layers, ready for the next layout to put back. The wonder's progress is the
// exception: it is released here, and LayoutFace calls RefreshWonderProgress before placing it on
// the full face.
void CivilCard::HideAllParts()
{
    for (auto& [name, part] : m_layers->parts)
        if (part) part->RemoveFromParent();
    m_layers->Release("wonder_progress");
}

void CivilCard::DestroyAllParts()
{
    // Clearing the table first would lose the names by which the parts are found and leave them
    // attached to the face.
    HideAllParts();
    m_layers->parts.clear();
}

Duv::Component* CivilCard::MakeValuePanel(const char* layer, float w, float h, const char* icon, float iw, float ih,
                                          int value, float nx, float ny, float scale)
{
    Duv::Area* panel = MakePanel(layer, w, h);
    Duv::Area* image = MakeImage("icon", icon, iw, ih);
    panel->AddChildAt(image, 0, 0);
    // A negative nx puts the number at the icon's right edge. For science, with an icon 101 wide,
    // that is x 101, and y 59.5 is half the panel's height of 119.
    MakeNumberImage(value, panel, nx < 0 ? image->GetWidth() : nx, ny, "Cards/img/big_", scale, m_small, false);
    panel->SetScale(kScale, kScale);
    m_layers->Set(layer, panel);
    return panel;
}

// Makes the parts this definition calls for and files them by name; most get their place later
// from LayoutFace. A value the card lacks leaves its name unset, and the layout reads that absence
// as a choice of arrangement, so a part added here without need would shift its neighbours.
void CivilCard::BuildFace()
{
    const CardDefinition& d = *m_definition;
    const Vesk::String age = AgeName(d.GetAge());
    const Vesk::String category = CategoryName(d.GetCategory());
    SetBackImage((Vesk::String("Cards/images/age") + age + ".png").CStr());
    SetFrontImage("Cards/img/nothing.png");
    SetSize(kWidth, kFullHeight);
    const float W = GetWidth();

    const Vesk::String img("Cards/img/");
    m_layers->Set("top", MakeImage("top", (img + category + "_top.png").CStr(), kWidth, 85.49f));
    // Made for these four kinds alone; on a small face LayoutFace uses the ordinary top strip
    // where this one is missing.
    if (d.IsProductionTech() || d.IsUrbanTech() || d.IsMilitaryUnitTech() || d.IsSpecialTech())
        m_layers->Set("top_simple", MakeImage("top_simple", (img + category + "_top_simple.png").CStr(), kWidth, 85.49f));
    m_layers->Set("bottom", MakeImage("bottom", (img + category + "_bottom.png").CStr(), kWidth, 53.95f));

    // Title: placed finally by the layout.
    Duv::BMLabel* title = MakeLabel("title", kFaceCardTitle);
    // The narrow title face: a card's name in large type on a narrow card.
    title->SetFont("#benguiat");
    title->SetText(d.GetId() == "HOLLYWOOD" ? "" : GetTitle().CStr());
    title->SetSize(d.IsGovernment() ? W - 41.5f : W - 20.75f, 124.5f);
    title->SetByCenter(false);
    title->SetPosition(10.375f, 124.5f);
    m_layers->Set("title", title);

    Duv::Area* ageMarker = MakeImageByHeight("age", (img + "age" + age + ".png").CStr(), 66, true);
    ageMarker->SetScale(kScale, kScale);
    // This position is the final one: LayoutFace reads it back from the part when it adds the
    // marker, and does the same with the type icon.
    ageMarker->SetPosition(W / 2, 30.295f);
    m_layers->Set("age", ageMarker);

    const Vesk::String iconPath = d.GetIconPath();
    if (!iconPath.IsEmpty()) {
        Duv::Area* icon = MakeImageByHeight("type_icon", iconPath.CStr(), 64, true);
        icon->SetScale(kScale, kScale);
        icon->SetPosition(229.495f, 31.955f);
        m_layers->Set("type_icon", icon);
    }

    // The number of players is read here, at the time the face is built.
    const Vesk::String effect = TextWithNumber(kCivilTexts, d.GetId(), GetFaceEnvironment().GetPlayerCount());
    // Sized and placed by the full face's layout (PlaceEffectText).
    if (!effect.IsEmpty()) {
        // The blurred strip lies behind the effect text and is made just for these kinds;
        // PlaceEffectText gives it its size, and small faces go without it.
        if (d.IsSpecialTech() || d.IsWonder()) {
            Duv::Area* blur = Duv::Area::CreateNinePatch("Cards/img/blur.png", 0, 1, 0.33f, 0.66f);
            blur->SetName("blur");
            blur->SetByCenter(true);
            m_layers->Set("blur", blur);
        }
        Duv::BMLabel* text = MakeLabel("effect_text", kFaceCardText);
        text->SetSize(W - 16.6f, kFullHeight - kTextPanelTop);
        text->SetFontSize(kEffectFontSize);
        text->SetShrinkToFit(true);
        text->SetText(effect.CStr());
        text->SetByCenter(true);
        text->SetLinesOffset(2);  // close lines: the panel is small
        m_layers->Set("effect_text", text);
    }

    if (d.IsProductionTech() || d.IsMilitaryUnitTech()) {
        const char* icon = nullptr;
        float iconH = 0;
        int value = 0;
        if (d.IsMilitaryUnitTech()) {
            icon = m_small ? "Cards/img/unit_strength_small.png" : "Cards/img/strength.png";
            iconH = 206, value = d.GetStrength();
        } else if (d.IsFarm()) {
            icon = "Cards/img/Food_icon.png", iconH = 235, value = d.GetFood();
        } else if (d.IsMine()) {
            icon = "Cards/img/resource.png", iconH = 231, value = d.GetResources();
        }
        // The panel is 200 square and positioned by its centre, with icon and number both at its
        // middle, 100 and 100. It is made even when the value is zero.
        Duv::Area* panel = MakePanel("main_value", 200, 200, true);
        if (icon) {
            Duv::Area* image = MakeImageByHeight("icon", icon, iconH, true);
            panel->AddChildAt(image, 100, 100);
        }
        MakeNumberImage(value, panel, 100, 100, "Cards/img/big_", 1, m_small, false);
        panel->SetScale(kScale, kScale);
        m_layers->Set("main_value", panel);
    }
    // Science is shown for a value below zero too, whereas the other values start at one.
    if (d.GetScience() != 0)
        MakeValuePanel("science", 136, 119, m_small ? "GameScene/science.png" : "Cards/img/science.png", 101, 119,
                       d.GetScience(), -1, 119.0f / 2, 0.8f);
    if (d.GetCulture() >= 1)
        MakeValuePanel("culture", 136, 119, m_small ? "GameScene/culture.png" : "Cards/img/culture.png",
                       m_small ? 110 : 95, 110, d.GetCulture(), -1, 119.0f / 2, 0.8f);
    // A mine's main panel already carries its resources, so production cards are left out here, as
    // are units.
    if (d.GetResources() >= 1 && !d.IsProductionTech() && !d.IsMilitaryUnitTech())
        MakeValuePanel("resources", 150, 119, "Cards/img/resource_small.png", 140, 110, d.GetResources(), -1,
                       119.0f / 2, 0.8f);
    const bool dictator = d.GetId() == "DICTATOR";
    // Needs main_value to have been decided above: a unit shows its strength there and gets no
    // second panel. The card DICTATOR takes its value from the environment and gets the panel even
    // when that value is zero.
    if ((d.GetStrength() >= 1 && !m_layers->Get("main_value")) || dictator) {
        const int value = dictator ? GetFaceEnvironment().GetDictatorStrength() : d.GetStrength();
        Duv::Component* panel = MakeValuePanel(
            "strength", 144, 144, m_small ? "GameScene/strength.png" : "Cards/img/strength_small.png", 137, 144,
            value, -1, 72, 0.8f);
        panel->SetByCenter(true);
    }
    if (d.GetHappiness() >= 1 || d.GetUnhappiness() >= 1) {
        // Unhappiness is passed as a negative count, so 2 unhappy faces become -2, and it takes
        // precedence if a card has both.
        const int count = d.GetUnhappiness() >= 1 ? -d.GetUnhappiness() : d.GetHappiness();
        Vesk::RefPtr<Duv::Area> row;
        MakeTokenRow(row, count, kHappyFace, m_small, false, kScale, 0, 0.58f);
        row->SetName("happiness");
        row->SetByCenter(true);
        m_layers->Set("happiness", row);
    }
    // The centred flag decides what the layout's coordinates mean for the row: its middle if set,
    // its upper left corner if not. LayoutBottomRow counts on the choice made for each name.
    auto iconRow = [&](const char* layer, int count, int kind, bool number, bool centred) {
        Vesk::RefPtr<Duv::Area> row;
        MakeTokenRow(row, count, kind, m_small, number, kScale, 0, 0.58f);
        row->SetName(layer);
        row->SetByCenter(centred);
        m_layers->Set(layer, row);
    };
    if (!d.IsGovernment() && d.GetCivilActions() >= 1)
        iconRow("civil_actions", d.GetCivilActions(), kCivilAction, false, false);
    if (!d.IsGovernment() && d.GetMilitaryActions() >= 1)
        iconRow("military_actions", d.GetMilitaryActions(), kMilitaryAction, false, false);
    if (d.GetBlueTokens() >= 1) iconRow("blue_tokens", d.GetBlueTokens(), kBlueToken, false, true);
    if (d.GetYellowTokens() >= 1) iconRow("yellow_tokens", d.GetYellowTokens(), kYellowToken, false, true);
    if (d.GetColonizationBonus() >= 1) {
        Duv::Area* panel = MakePanel("colonization", 130, 121, true);
        panel->AddChildAt(MakeImage("icon", "Cards/img/colonization_bonus.png", 130, 121), 0, 0);
        // The number sits six sevenths of the way across the icon, at about 111 of 130 units, and
        // halfway down.
        MakeNumberImage(d.GetColonizationBonus(), panel, 130.0f * 6 / 7, 121.0f / 2, "Cards/img/big_", 0.8f, m_small,
                        false);
        panel->SetScale(kScale, kScale);
        m_layers->Set("colonization", panel);
    }
    // Governments file their actions under names of their own, because the layout stacks these
    // rows at fixed heights instead of setting them along the bottom.
    if (d.IsGovernment() && d.GetCivilActions() >= 1)
        iconRow("gov_civil_actions", d.GetCivilActions(), kCivilAction, true, false);
    if (d.IsGovernment() && d.GetMilitaryActions() >= 1)
        iconRow("gov_military_actions", d.GetMilitaryActions(), kMilitaryAction, true, false);
    if (d.IsWonder() && !d.IsRavagedWonder()) {
        const std::vector<int32_t>& costs = d.GetWonderStageCosts();
        // One slot of 100 units for a stage and one more for the icon. Four stages make a panel
        // 500 wide with the numbers centred at 50, 150, 250 and 350, and a resource icon 115 wide
        // starting at 385.
        const float w = float(costs.size() + 1) * 100;
        Duv::Area* panel = MakePanel("wonder_cost", w, 90, true);
        for (size_t i = 0; i < costs.size(); ++i)
            MakeNumberImage(costs[i], panel, 50 + 100.0f * float(i), 45, "Cards/img/cost_", 1, m_small, false);
        const bool food = d.GetId() == "RED_CROSS";
        const float iw = food ? 83 : 115;
        panel->AddChildAt(MakeImage("icon", food ? "Cards/img/food.png" : "Cards/img/resource_small.png", iw, 90),
                          w - iw, 0);
        panel->SetScale(kScale, kScale);
        m_layers->Set("wonder_cost", panel);
    }
    if (d.GetBuildLimit() >= 1) {
        Vesk::String name("Cards/img/house");
        name += d.GetBuildLimit();
        name += ".png";
        Duv::Area* house = MakeImage("house", name.CStr(), 80, 66, true);
        house->SetScale(kScale, kScale);
        m_layers->Set("house", house);
    }
    if ((d.IsProductionTech() || d.IsUrbanTech() || d.IsMilitaryUnitTech()) && d.GetBuildingCost() > 0)
        m_layers->Set("building_cost", MakeBuildingCostPanel(d, d.GetBuildingCost(), d.GetBuildingCost()));
}

// Changes the form shown, not the picture's resolution: m_small governs parts and size,
// m_largePicture the texture, and DrawSelf may show the large picture on a small face.
void CivilCard::ShowSmall()
{
    HideAllParts();
    m_small = true;
    SetSize(kWidth, kSmallHeight);
    SetBackImage((Vesk::String("Cards/images/age") + AgeName(m_definition->GetAge()) + "_small.png").CStr());
    if (!IsFaceBuilt()) return;
    const bool action = m_definition->IsActionCard();
    // The area shrinks with the part of the texture it shows: 0.7375 of the full 332 units is
    // 244.85, so the picture is cropped without being squeezed. Action cards lose the first 0.2125
    // of the picture's height instead of its end.
    m_picture->SetSize(kWidth, action ? 251.075f : 244.85f);
    if (action) m_picture->SetTextureCoords(0, 1, 0.2125f, 1);
    else m_picture->SetTextureCoords(0, 1, 0, 0.7375f);
    LayoutFace();
    if (Duv::Component* blur = m_layers->Get("blur")) {
        blur->SetVisible(false);
        blur->RemoveFromParent();
    }
}

void CivilCard::ShowLarge()
{
    // The small form's own parts, such as the simple top strip, have to come off first, because
    // LayoutFace adds parts and does not clear what the other form left.
    HideAllParts();
    m_small = false;
    SetSize(kWidth, kFullHeight);
    SetBackImage((Vesk::String("Cards/images/age") + AgeName(m_definition->GetAge()) + ".png").CStr());
    if (!IsFaceBuilt()) return;
    m_picture->SetSize(kWidth, 332);
    m_picture->SetTextureCoords(0, 1, 0, 1);
    LayoutFace();
}

// Places the parts for the current form, taking size and form from ShowSmall or ShowLarge, which
// have detached the old arrangement. The strips go in first and the values after them; the effect
// text has to follow the values, since it looks for the room they leave.
void CivilCard::LayoutFace()
{
    const CardDefinition& d = *m_definition;
    const float W = GetWidth(), H = GetHeight();
    Layers& L = *m_layers;

    if (m_small && L.Get("top_simple")) AddLayer(L.Get("top_simple"), 0, 0);
    else AddLayer(L.Get("top"), 0, 0);
    if (Duv::Component* bottom = L.Get("bottom")) AddLayer(bottom, 0, H - bottom->GetHeight());

    float portraitWidth = 0;
    if (d.IsLeader()) {
        Vesk::RefPtr<Duv::Component>& portrait = L.parts["portrait"];
        if (!portrait) portrait = MakePanel("portrait", 0, 0);
        if (m_small) {
            portrait->SetSize(159.36f, 159.36f);
            portrait->SetByCenter(true);
            // The point given is the centre: 79.68 is half the portrait's height, which leaves
            // 10.375 units free beneath it.
            AddLayer(portrait, W / 2, H - 79.68f - 10.375f);
        } else {
            portrait->SetSize(134.045f, 190.07f);
            portrait->SetByCenter(false);
            AddLayer(portrait, W - 134.045f, 0);
        }
        portraitWidth = portrait->GetWidth();
        // If the picture is not loaded yet, LoadPicture will fetch the portrait itself.
        if (m_pictureLoaded) LoadLeaderPortrait();
    }

    if (Duv::Component* age = L.Get("age")) AddLayer(age, age->GetX(), age->GetY());
    if (!m_small)
        if (Duv::Component* icon = L.Get("type_icon")) AddLayer(icon, icon->GetX(), icon->GetY());

    // Called before the two lookups, so that they find the costs as they stand now.
    BuildTechCost();
    if (Duv::Component* cost = L.Get("tech_cost"))
        AddLayer(cost, m_small ? 3.32f : 12.45f, m_small ? 3.32f : 12.45f);
    if (Duv::Component* cost = L.Get("revolution_cost")) AddLayer(cost, m_small ? 6.225f : 10.375f, 49.8f);

    if (auto* title = static_cast<Duv::BMLabel*>(L.Get("title"))) {
        float tw = W - 16.6f;
        // On the full face the title keeps clear of the portrait at the upper right; for one
        // leader the box reaches a quarter of the portrait's width into it.
        if (d.IsLeader() && !m_small) tw = d.IsOrmestil() ? W - 0.75f * portraitWidth : W - portraitWidth;
        title->SetSize(tw, 83);
        title->SetFontSize(28);
        const Vesk::String base = d.GetBaseId();
        // The text is set anew because an earlier small layout may have left a hyphen and a line
        // break in it.
        title->SetText(d.GetId() == "HOLLYWOOD" ? "" : GetTitle().CStr());
        if (m_small) {
            // The row shows small faces at a fraction of their size: the name
            // in large type, shrunk only as far as its box needs; a long word
            // that would shrink it far is broken with a hyphen instead.
            title->SetSize(tw, kSmallTitleHeight);
            title->SetFontSize(kSmallTitleFontSize);
            title->SetShrinkToFit(true);
            // GetFontSize gives the size after shrinking. Were the nominal size 40, a title that
            // still fits at 32 would stay whole, and a smaller one would be tried with breaks.
            if (title->GetFontSize() < kSmallTitleFontSize * 4 / 5) {
                const std::string whole = title->GetText().CStr();
                std::string best = whole;
                int bestSize = title->GetFontSize();
                for (const std::string& broken : HyphenatedTitles(whole)) {
                    title->SetText(broken.c_str());
                    // Set again for each trial, so that it starts from the full size and not from
                    // what the previous one shrank to.
                    title->SetFontSize(kSmallTitleFontSize);
                    // A break must gain size to be taken, so the whole title wins over breaks that
                    // do not help, and among equal breaks the likeliest, tried first, is kept.
                    if (title->GetFontSize() > bestSize) best = broken, bestSize = title->GetFontSize();
                }
                // The label still holds the last trial, so the winner is put back and fitted once
                // more.
                title->SetText(best.c_str());
                title->SetFontSize(kSmallTitleFontSize);
            }
        }
        // This one card gets a narrower box on the small face: it starts at 49.8 and ends 16.6
        // before the right edge, where other titles run from 8.3 to 8.3 before it.
        if (d.GetId() == "CONSTITUTIONAL_MONARCHY" && m_small) {
            title->SetSize(W - 16.6f - 49.8f, kSmallTitleHeight);
            AddLayer(title, 49.8f, 74.7f);
        } else if (IsOneOf(base, {"FUNDAMENTALISM", "COMMUNISM", "DEMOCRACY", "CONSTITUTIONAL_MONARCHY"})) {
            AddLayer(title, 8.3f, 87.15f);
        } else {
            AddLayer(title, 8.3f, 66.4f);
        }
    }

    // The panel is 200 units high before scaling and placed by its centre, so its lower edge meets
    // the card's.
    if (Duv::Component* main = L.Get("main_value")) AddLayer(main, W / 2, H - kScale * 200 / 2);

    if (m_small)
        if (Duv::Component* blur = L.Get("blur")) {
            blur->SetVisible(false);
            blur->RemoveFromParent();
        }

    LayoutBottomRow();

    if (!m_small) {
        // These parts are refreshed before they are looked up, and appear on the full face alone.
        BuildBuildingCost();
        if (Duv::Component* cost = L.Get("building_cost")) AddLayer(cost, 8.3f, 255.225f);
        // On cards of the last age both the progress and the costs of a wonder sit 12.45 units
        // lower.
        const bool third = d.GetAge() == 3;
        RefreshWonderProgress();
        if (Duv::Component* progress = L.Get("wonder_progress"))
            AddLayer(progress, W * 2 / 5, third ? H - 66.4f : H - 78.85f);
        if (Duv::Component* cost = L.Get("wonder_cost")) AddLayer(cost, W / 2, third ? H - 62.25f : H - 74.7f);
    }
    if (Duv::Component* house = L.Get("house")) AddLayer(house, 239.87f, H - 30.295f);
    // Must follow the placing of the values and costs above: it reads their positions to find free
    // room.
    if (!m_small) PlaceEffectText();
    LayoutNotes();
}

float CivilCard::GetTextPanelTop() const
{
    return m_definition->IsGovernment() ? kGovernmentTextPanelTop : kTextPanelTop;
}

// Finds the best empty rectangle by trying combinations of edges: those of the panel and those
// beside the parts drawn into it. With n such parts there are (n + 1) to the fourth power
// candidates, 256 for three, which is affordable because a card carries few.
void CivilCard::PlaceEffectText()
{
    Layers& L = *m_layers;
    auto* text = static_cast<Duv::BMLabel*>(L.Get("effect_text"));
    if (!text) return;
    const float W = GetWidth(), H = GetHeight(), margin = 8.3f;
    // The light panel under the picture's medallion, down to the frame's
    // lower band; the text takes the largest part of it that the values and
    // costs drawn into it leave free, at a readable width.
    struct Box {
        float x0, y0, x1, y1;
    };
    const Duv::Component* band = L.Get("bottom");
    const Box panel{margin, GetTextPanelTop(), W - margin, band ? H - band->GetHeight() : H};
    // Parts that do not count as obstacles: the frame and heading, and the text and its blur,
    // which are what is being placed.
    static const char* const kClear[] = {"title", "effect_text", "blur", "top", "top_simple", "bottom", "age", "type_icon",
                                         "tech_cost", "revolution_cost", "portrait"};
    std::vector<Box> taken;
    for (const auto& [name, part] : L.parts) {
        // Parts that belong to the other form are in the table but not attached, so they take no
        // room.
        if (!part || part->GetParent() != FrontPart() || !part->IsVisible()) continue;
        if (std::find(std::begin(kClear), std::end(kClear), name) != std::end(kClear)) continue;
        const float w = part->GetWidth() * part->GetScaleX(), h = part->GetHeight() * part->GetScaleY();
        // Parts placed by their centre are converted, so that the boxes compare by their corners.
        // Sizes are taken as drawn, with the part's scale.
        const float x0 = part->IsByCenter() ? part->GetX() - w / 2 : part->GetX();
        const float y0 = part->IsByCenter() ? part->GetY() - h / 2 : part->GetY();
        if (w > 0 && h > 0 && x0 < panel.x1 && x0 + w > panel.x0 && y0 < panel.y1 && y0 + h > panel.y0)
            taken.push_back({x0, y0, x0 + w, y0 + h});
    }
    std::vector<float> lefts{panel.x0}, rights{panel.x1}, tops{panel.y0}, bottoms{panel.y1};
    for (const Box& t : taken) {
        // An obstacle's right edge can be the text's left edge and the reverse, with a gap of 4.15
        // units sideways and 2 up or down.
        lefts.push_back(t.x1 + margin / 2), rights.push_back(t.x0 - margin / 2);
        tops.push_back(t.y1 + 2), bottoms.push_back(t.y0 - 2);
    }
    // If no candidate passes, the whole panel is used and the text may lie over the values.
    Box best = panel;
    float bestArea = -1;
    for (float x0 : lefts)
        for (float x1 : rights)
            for (float y0 : tops)
                for (float y1 : bottoms) {
                    // Also drops pairs in the wrong order, whose width or height comes out
                    // negative.
                    if (x0 < panel.x0 || x1 > panel.x1 || y0 < panel.y0 || y1 > panel.y1 || x1 - x0 < 40 || y1 - y0 < 20)
                        continue;
                    bool free = true;
                    for (const Box& t : taken) free = free && !(t.x0 < x1 && x0 < t.x1 && t.y0 < y1 && y0 < t.y1);
                    // Lines of a few words read badly: narrow boxes count less.
                    const float area = (x1 - x0) * (y1 - y0) * std::min(1.0f, (x1 - x0) / 160);
                    if (free && area > bestArea) best = {x0, y0, x1, y1}, bestArea = area;
                }
    const float cx = (best.x0 + best.x1) / 2, cy = (best.y0 + best.y1) / 2;
    // Added before the text, so that it precedes it among the front's children. It spans the
    // card's width, though the text's box may be narrower.
    if (Duv::Component* blur = L.Get("blur")) {
        blur->SetSize(W, best.y1 - best.y0);
        AddLayer(blur, W / 2, cy);
    }
    text->SetSize(best.x1 - best.x0, best.y1 - best.y0 - 4);
    // The earlier fit may have reduced the size for another box, so the search starts again from
    // the full one.
    text->SetFontSize(kEffectFontSize);  // the largest size that fits this box
    AddLayer(text, cx, cy);
}

// Arranges the values along the line B, 8.3 units above the card's lower edge. Places depend on
// which other parts exist, so a lone value is centred and several move apart. Some parts are added
// twice on purpose, the later call replacing the earlier place.
void CivilCard::LayoutBottomRow()
{
    const CardDefinition& d = *m_definition;
    const float W = GetWidth(), H = GetHeight(), B = H - 8.3f;
    Layers& L = *m_layers;
    // The value panels keep their unscaled width and height, so their extent on the card is the
    // size times the scale.
    auto drawnW = [](Duv::Component* c) { return c->GetWidth() * c->GetScaleX(); };
    auto drawnH = [](Duv::Component* c) { return c->GetHeight() * c->GetScaleY(); };

    if (Duv::Component* science = L.Get("science"))
        AddLayer(science, (d.IsGovernment() ? W - 66.4f : W - 14.525f) - drawnW(science), B - drawnH(science));
    Duv::Component* culture = L.Get("culture");
    if (culture) AddLayer(culture, 14.525f, B - drawnH(culture));
    if (Duv::Component* resources = L.Get("resources")) AddLayer(resources, 14.525f, B - drawnH(resources));
    Duv::Component* strength = L.Get("strength");
    Duv::Component* happiness = L.Get("happiness");
    if (happiness) {
        // Alone, the faces are centred; next to strength they move to the right, by slightly less
        // on a government.
        const float x = !strength ? W / 2 : d.IsGovernment() ? 186.75f : 195.05f;
        AddLayer(happiness, x, B - drawnH(happiness) / 2);
    }
    Duv::Component* military = L.Get("military_actions");
    if (strength) {
        // Strength gives up the middle when one of these shares the row. Its own lower edge lies
        // on the card's edge, not on B.
        const bool beside = happiness || L.Get("colonization") || military || L.Get("science");
        AddLayer(strength, beside ? 95.45f : W / 2, H - drawnH(strength) / 2);
    }
    if (Duv::Component* colonization = L.Get("colonization")) {
        // The added 20 lifts the panel's lower edge by 20 scaled units from the card's.
        const float y = H - kScale * (colonization->GetHeight() / 2 + 20);
        AddLayer(colonization, !strength && !happiness ? W / 2 : 195.05f, y);
    }
    if (Duv::Component* row = L.Get("gov_civil_actions")) AddLayer(row, 46.065f, H - 160.19f);
    if (Duv::Component* row = L.Get("gov_military_actions")) AddLayer(row, 46.065f, H - 110.805f);
    if (military) AddLayer(military, W - 14.525f - military->GetWidth(), B - military->GetHeight());
    if (Duv::Component* civil = L.Get("civil_actions")) {
        if (military) {
            // The civil row starts two thirds of its width to the left of the military one, so its
            // last third overlaps that row. Adding the military row again at its own place puts it
            // after the civil one.
            AddLayer(civil, military->GetX() - civil->GetWidth() * 2 / 3, B - civil->GetHeight());
            AddLayer(military, military->GetX(), military->GetY());
        } else {
            AddLayer(civil, 14.525f, B - civil->GetHeight());
            // Culture was set at the left edge above, where the civil actions now stand, so it
            // moves to their right with a gap of 6.225.
            if (culture)
                AddLayer(culture, civil->GetX() + civil->GetWidth() + 6.225f, H - 4.15f - drawnH(culture));
        }
    }
    Duv::Component* blue = L.Get("blue_tokens");
    Duv::Component* yellow = L.Get("yellow_tokens");
    // With both kinds, yellow goes to the left and blue to the right, 14.525 units from the edges:
    // a yellow row 40 wide has its centre at 34.525. One kind alone is centred.
    if (blue) AddLayer(blue, blue && yellow ? W - 14.525f - blue->GetWidth() / 2 : W / 2, B - drawnH(blue) / 2);
    if (yellow)
        AddLayer(yellow, blue ? yellow->GetWidth() / 2 + 14.525f : W / 2, B - drawnH(yellow) / 2);
}

}  // namespace Zov
