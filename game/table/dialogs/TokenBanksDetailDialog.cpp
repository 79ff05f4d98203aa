/*
 * Builds a large view of a player's blue and yellow token banks and marks which section of each
 * applies now. The constructor lays out the parts that do not depend on a player: pictures,
 * numbers, one shade for each section and the row of faces. ShowFor then reads a player's image,
 * refills both banks, hides the shade over the section that applies and picks a picture for each
 * face. The three free functions turn token and happiness counts into section indices and picture
 * paths without touching the dialog. The shade and face vectors are indexed by section and face
 * number, so the order in which the constructor fills them matters.
 */
#include "game/table/dialogs/TokenBanksDetailDialog.h"

#include "framework/ui/tokens/Token.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

// Left edges of the faces as fractions of the yellow bank's width, running from right to left:
// face 0 sits at 0.867 and face 7 at 0.023. Happy faces therefore fill up from the right.
constexpr float kFaceX[TokenBanksDetailDialog::kFaces] = {0.867f, 0.667f, 0.507f, 0.423f,
                                                          0.307f, 0.223f, 0.107f, 0.023f};
// Indexed by section from the left, the same index ClearBlueSection returns, so it needs
// kBlueSections entries.
constexpr const char* kCorruption[] = {"-6", "-4", "-2"};
constexpr const char* kConsumption[] = {"-6", "-4", "-3", "-2", "-1"};
// Indexed by section like kConsumption, but the constructor reads entries 1 to 5 here and entries
// 0 to 4 there: the first section has no population cost and the last no consumption.
constexpr const char* kPopulationCost[] = {"", "7", "5", "4", "3", "2"};

Vesk::RefPtr<Duv::Area> Shade(const Duv::Color4& colour, float w, float h)
{
    Vesk::RefPtr<Duv::Area> shade(new Duv::Area(colour.r, colour.g, colour.b, colour.a));
    shade->SetSize(w, h);
    return shade;
}

constexpr Duv::Color4 kCorruptionColour{225, 236, 247, 255}, kConsumptionColour{235, 226, 217, 255};

// The bank's numbers in the numbers font, in the bank's colour.
Vesk::RefPtr<Label> Value(const char* text, float x, float w, float h, int size, const Duv::Color4* colour = nullptr)
{
    Vesk::RefPtr<Label> label(new Label(text, x, 0, kStyleBasic, w, h));
    label->SetFont("fonts/myriadNums.fnt");
    // Without a colour the label keeps the one it was built with, as the population costs do.
    if (colour) label->SetTextColor(*colour);
    label->SetSize(w, h);
    label->SetFontSize(size);
    label->SetHAlign(1);
    label->SetVAlign(3);
    return label;
}

}  // namespace

// Rounds up to whole groups of five: 0 tokens give section 0, 1 to 5 give 1, 6 to 10 give 2. From
// 11 tokens the result is 3, which matches no blue section, so every one stays shaded.
int ClearBlueSection(int blueTokens) { return blueTokens <= 0 ? 0 : (blueTokens + 4) / 5; }

// The same rounding in groups of four: 1 to 4 tokens give section 1, 17 to 20 give 5, and 21 or
// more give 6, past the last yellow section.
int ClearYellowSection(int yellowTokens) { return yellowTokens <= 0 ? 0 : (yellowTokens + 3) / 4; }

// The tests run in order, so a produced face wins over a required one. With 2 produced, 4
// required, 5 required by the bank and 1 free worker, the faces are two smiles, one discontent,
// one bad, one suppressed and three outlines. The result has kFaces entries, which ShowFor relies
// on when it indexes them.
std::vector<const char*> HappyFacePictures(int produced, int required, int requiredByBank, int freeWorkers)
{
    std::vector<const char*> out;
    int discontent = 0;
    for (int i = 0; i < TokenBanksDetailDialog::kFaces; ++i) {
        if (i < produced) {
            out.push_back("GameScene/smile.png");
        } else if (i < required) {
            // Each missing face uses up one free worker; once the free workers run out, the
            // remaining missing faces are bad.
            if (discontent < freeWorkers) {
                ++discontent;
                out.push_back("GameScene/smile_discontent.png");
            } else {
                out.push_back("GameScene/smile_bad.png");
            }
        } else if (i < requiredByBank) {
            out.push_back("GameScene/smile_suppressed.png");
        } else {
            out.push_back("GameScene/smile_outline.png");
        }
    }
    return out;
}

namespace {

// A picture of the given width keeping its proportions.
Vesk::RefPtr<Duv::Area> Picture(const char* path, float x, float y, float width)
{
    Vesk::RefPtr<Duv::Area> picture(new Duv::Area(path, Duv::kBackgroundImage));
    // Avoids dividing by zero when the picture reports no width; its height is then left as it is.
    // Otherwise a 120 by 150 picture asked for at width 60 becomes 60 by 75.
    const float scale = picture->GetWidth() > 0 ? width / picture->GetWidth() : 1;
    picture->SetSize(width, picture->GetHeight() * scale);
    picture->SetPosition(x, y);
    return picture;
}

// The bank's picture behind its tokens, the tokens a little see-through.
void DressBank(Duv::TokenBank& bank, const char* picture)
{
    bank.SetTexture(Duv::LoadImage(picture));
    bank.SetKind(Duv::kBackgroundImage);
    bank.SetAreaColor({255, 255, 255, 204});
}

}  // namespace

TokenBanksDetailDialog::TokenBanksDetailDialog()
{
    SetSize(1760, 1000);
    SetDrawLayer(7);
    SetAnimLayer(7);
    UseCloseButton();
    SetClosableByBack(true);

    Vesk::RefPtr<Duv::Area> bluePicture(new Duv::Area("GameScene/TokenBankBlue.png", Duv::kBackgroundImage));
    bluePicture->SetSize(1314, 160);
    // A faint copy of the bank's picture, 160 high from y 80, ends at 240 where the bank itself
    // begins; the sections lie over it. The yellow side is built the same way, from 430 to 710.
    bluePicture->SetAlpha(63);
    InsertChildBefore(bluePicture, m_minimise);
    bluePicture->SetPosition(360, 80);
    m_blue = new TokenBanks::BlueTokenBank;
    m_blue->SetShowCorruption(false);
    DressBank(*m_blue, "GameScene/TokenBankBlue.png");
    m_blue->SetSize(1314, 147);
    AddChildAt(m_blue, 360, 240);

    Vesk::RefPtr<Duv::Area> yellowPicture(new Duv::Area("GameScene/TokenBankYellow.png", Duv::kBackgroundImage));
    yellowPicture->SetSize(1155, 280);
    yellowPicture->SetAlpha(63);
    AddChildAt(yellowPicture, 360, 430);
    m_yellow = new TokenBanks::YellowTokenBank;
    m_yellow->SetShowConsumption(false);
    m_yellow->SetTokenTexture(Duv::LoadImage("GameScene/token_yellow_detail.png"));
    DressBank(*m_yellow, "GameScene/TokenBankYellow.png");
    m_yellow->SetSize(1155, 119);
    m_yellow->SetDetailLayout(true);
    AddChildAt(m_yellow, 360, 710);

    for (int i = 0; i < kFaces; ++i) {
        Vesk::RefPtr<Duv::Area> face(new Duv::Area("GameScene/smile_outline.png", Duv::kBackgroundImage));
        face->SetSize(72, 72);
        // The faces are children of the yellow bank, so their positions are relative to it and
        // need its size to be set already. They start 24 below its lower edge.
        m_yellow->AddChildAt(face, kFaceX[i] * m_yellow->GetWidth(), m_yellow->GetHeight() + 24);
        m_faces.push_back(face);
    }
    const struct {
        const char* key;
        float y;
    } captions[] = {{"dt-corruption", 65},
                    {"dt-consumption", 415},
                    {"dt-population-cost", 535},
                    {"dt-happy-faces", 710 + 119 - 15}};
    for (const auto& c : captions) {
        Vesk::RefPtr<Label> caption(new Label(GameStringsText(c.key).CStr(), 40, c.y, kStyleBasicSmaller, 300, 50));
        caption->SetHAlign(3);
        AddChild(caption);
    }

    // Each blue section is 0.258 of 1314, about 339 wide, so the three cover roughly the left 77
    // percent of the bank.
    const float w = m_blue->GetWidth() * 0.258f;
    for (int p = 0; p < kBlueSections; ++p) {
        Vesk::RefPtr<Duv::Component> section(new Duv::Component);
        section->SetSize(w, 120);
        AddChildAt(section, 360 + float(p) * w, 80);
        section->AddChild(Picture("GameScene/corruption.png", w / 4, 30, 60));
        section->AddChild(Value(kCorruption[p], 0.05f * w, 0.9f * w, 120, 84, &kCorruptionColour));
        // Added after the picture and the number so that it covers them. One shade is stored per
        // section, in section order, for ShowFor to index.
        m_blueShades.push_back(Shade({175, 174, 163, 192}, 0.67f * w, 120));
        section->AddChild(m_blueShades.back());
    }
    // A section is a fifth of the bank, 231 wide, but there are six: the last starts at 1515,
    // where the bank ends, and reaches 1746, still inside the dialog's 1760.
    const float W = m_yellow->GetWidth() / 5;
    for (int z = 0; z < kYellowSections; ++z) {
        Vesk::RefPtr<Duv::Component> section(new Duv::Component);
        section->SetSize(W, 240);
        AddChildAt(section, 360 + float(z) * W, 430);
        if (z <= 4) {
            // Wide enough for "-6" on one line in the label font (a tenth
            // of the section broke it into two lines).
            section->AddChild(Picture("GameScene/sack_yellow_bank.png", 0.3f * W, 24, 72));
            section->AddChild(Value(kConsumption[z], 0.05f * W, 0.45f * W, 120, 84, &kConsumptionColour));
            m_yellowShades.push_back(Shade({200, 175, 130, 192}, W, 240));
        } else {
            // The last section has no consumption and gets a different shade colour. Both branches
            // push exactly one shade, which keeps the vector's index equal to the section and lets
            // the line after the branches use back().
            m_yellowShades.push_back(Shade({221, 198, 168, 192}, W, 240));
        }
        if (z >= 1) {
            // The population's cost on its raise picture, below the
            // consumption: the picture at half the section's height, the
            // cost at its left over its sack.
            Vesk::RefPtr<Duv::Area> raise(new Duv::Area("GameScene/raise_population.png", Duv::kBackgroundImage));
            raise->SetSize(180, 186);
            raise->SetByCenter(true);
            // Scales the height of 186 to 120, half of the section's 240. The sack and the cost
            // are children of this picture, so their sizes and offsets are given before that
            // scaling.
            raise->SetScale(120.0f / 186, 120.0f / 186);
            raise->SetPosition(0.34f * W, 180);
            Vesk::RefPtr<Duv::Area> sack(new Duv::Area("GameScene/sack_yellow_bank.png", Duv::kBackgroundImage));
            sack->SetSize(116, 116);
            sack->SetPosition(50, 35);
            raise->AddChild(sack);
            Vesk::RefPtr<Label> cost = Value(kPopulationCost[z], 0, 150, 176, 84);
            cost->SetPosition(-72, 10);
            raise->AddChild(cost);
            section->AddChild(raise);
        }
        section->AddChild(m_yellowShades.back());
    }
}

TokenBanksDetailDialog::~TokenBanksDetailDialog() = default;

Duv::Vec2f TokenBanksDetailDialog::GetShownPosition() const
{
    // Filled in by the host when it returns true; otherwise the base dialog's position is used.
    Duv::Vec2f centre;
    if (GetDialogHost().GetTokenBanksCentre(m_player, centre)) return centre;
    return Dialog::GetShownPosition();
}

void TokenBanksDetailDialog::ShowFor(Player* player)
{
    // Set before Show, so that GetShownPosition already looks for this player's banks if it is
    // asked while the dialog opens.
    m_player = player;
    Show();
    ShowDimmer(5, 0.25f, 0.4f);
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    if (!image) return;
    const int blue = image->blueBank, yellow = image->yellowBank;
    // Every showing rebuilds the banks from the board.
    m_blue->SetTokenCount(0);
    m_blue->SetTokenCount(blue);
    m_yellow->SetTokenCount(0);
    m_yellow->SetTokenCount(yellow);
    // Hides the one shade whose index applies. With 7 blue tokens that is section 2, marked -2;
    // with 10 yellow tokens it is section 3, marked -2 for consumption and 4 for population.
    for (int i = 0; i < kBlueSections; ++i) m_blueShades[size_t(i)]->SetVisible(i != ClearBlueSection(blue));
    for (int i = 0; i < kYellowSections; ++i) m_yellowShades[size_t(i)]->SetVisible(i != ClearYellowSection(yellow));
    // Two requirements go in: the one the image reports and the one that follows from the yellow
    // bank alone. Where the bank's is higher, the faces between them show as suppressed.
    m_facePictures = HappyFacePictures(image->happiness, image->GetRequiredHappiness(),
                                       PlayerImage::RequiredHappinessFor(yellow), image->freeWorkers);
    for (int i = 0; i < kFaces; ++i) m_faces[size_t(i)]->SetTexture(Duv::LoadImage(m_facePictures[size_t(i)]));
}

void TokenBanksDetailDialog::Hide(bool remove)
{
    Dialog::Hide(remove);
    // Undoes the ShowDimmer of ShowFor, with the same 0.4 as its last argument.
    HideDimmer(0.4f);
}

}  // namespace Zov
