/*
 * Builds a player's summary strip as separate column panels, then sets them side by side. The
 * Build methods replace their old panel with a new one, working from plain numbers or from a
 * PlayerImage or board. Call them first, find the widest column of each sort over all rows, then
 * call Layout with those widths, since it stretches and places the panels that exist by then.
 * Built columns no wider than 10 count as empty and are left out.
 */
#include "game/table/views/panels/PlayerOverview.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/ui/display/MultiArea.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

using namespace faceart;

namespace {

// The scale is worked out from the row's unscaled height: a row 60 high asked for 40 is drawn at
// two thirds. Without a height it stays 1, which avoids dividing by zero.
Vesk::RefPtr<Duv::Area> Row(int count, int kind, float overlap, float height)
{
    Vesk::RefPtr<Duv::Area> row;
    MakeTokenRow(row, count, kind, true, false, 1, 0, overlap);
    // Free workers that cover discontent faces are orange here.
    if (kind == 11)
        for (const auto& token : row->GetChildren()) token->SetColor(241, 115, 10, 255);
    const float scale = row->GetHeight() > 0 ? height / row->GetHeight() : 1;
    row->SetScale(scale, scale);
    return row;
}

float Drawn(Duv::Component* c) { return c->GetWidth() * c->GetScaleX(); }

}  // namespace

PlayerOverview::PlayerOverview() : Duv::Area(Duv::kBackgroundNone)
{
    SetName("player_overview");
    SetSize(850, 150);
}

bool PlayerOverview::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "PlayerOverview")) || Duv::Area::IsKindOf(typeName);
}

void PlayerOverview::BuildActions(int civil, int military)
{
    if (m_actions) m_actions->RemoveFromParent();
    Vesk::RefPtr<Duv::Area> civilRow = Row(civil, kCivilAction, 0.45f, 105);
    Vesk::RefPtr<Duv::Area> militaryRow = Row(military, kMilitaryAction, 0.45f, 105);
    const float scale = 40 / civilRow->GetHeight();
    civilRow->SetScale(scale, scale);
    militaryRow->SetScale(scale, scale);
    // The wider row sets the width, with 10 spare on the left, and both rows end at the right
    // edge. Drawn widths of 100 and 60 give w = 110 and x positions 10 and 50.
    const float w = std::max(Drawn(civilRow), Drawn(militaryRow)) + 10;
    m_actions = MakePanel("actions", w, 150);
    m_actions->AddChildAt(civilRow, w - Drawn(civilRow), 40);
    m_actions->AddChildAt(militaryRow, w - Drawn(militaryRow), 90);
}

void PlayerOverview::BuildActions(const PlayerImage& image)
{
    BuildActions(image.GetCivilActionsTotal(), image.GetMilitaryActionsTotal());
}

void PlayerOverview::BuildColonies(int n)
{
    if (m_colonies) m_colonies->RemoveFromParent();
    // Without colonies the panel still exists at width 0, because BuildHappiness reads its width
    // and adds it as a child.
    m_colonies = MakePanel("colonies", 0, 80);
    if (n <= 0) return;
    const Size s = ImageSize("Remainders/colonization.png");
    Duv::Area* image = MakeImage("colony", "Remainders/colonization.png", 80, s.w > 0 ? 80 * s.h / s.w : 80, true);
    MakeNumberImage(n, image, image->GetWidth() / 2, image->GetHeight() / 2, "Cards/img/big_", 0.35f, false, false);
    m_colonies->SetSize(80, 80);
    m_colonies->AddChildAt(image, 35, 40);
}

void PlayerOverview::BuildHappiness(int h, int r, int f, int colonies)
{
    BuildColonies(colonies);
    if (m_happiness) m_happiness->RemoveFromParent();
    int c = 0;
    std::vector<Vesk::RefPtr<Duv::Area>> faces, workers;
    Vesk::RefPtr<Duv::Area> covered, bad;
    // Free workers cover missing happiness as far as they reach. With h = 2, r = 5 and f = 2, d is
    // 3 and c is 2, so one face stays uncovered, no worker is idle and two are drawn as covering.
    if (h < r) {
        const int d = r - h;
        c = std::min(d, f);
        if (c > 0) covered = Row(c, 7, 0.5f, 40);
        if (d - c > 0) bad = Row(d - c, 8, 0.5f, 40);
    }
    if (h > 0) faces.push_back(Row(h, 5, 0.5f, 40));
    if (covered) faces.push_back(covered);
    if (bad) faces.push_back(bad);
    if (f - c > 0) workers.push_back(Row(f - c, kYellowToken, 0.5f, 40));
    if (c > 0) workers.push_back(Row(c, 11, 0.5f, 40));
    // The face rows overlap by 20 each, while bottom adds up colonies and worker rows without
    // overlap. The cast to int keeps size() - 1 from wrapping round when there are no faces.
    float top = 0, bottom = m_colonies->GetWidth();
    for (const auto& row : faces) top += Drawn(row.Get());
    top -= 20 * float(int(faces.size()) - 1);
    if (faces.empty()) top = 20;
    float workerWidth = 0;
    for (const auto& row : workers) workerWidth += Drawn(row.Get());
    bottom += workerWidth;
    const float w = std::max(top, bottom);
    m_happiness = MakePanel("happiness", w, 150);
    float x = w - top;
    for (const auto& row : faces) {
        m_happiness->AddChildAt(row.Get(), x, 30);
        x += Drawn(row.Get()) - 20;
    }
    // Workers end at the right edge too, now with the overlap taken off. If colonies of 80 and two
    // worker rows fill w, the workers start at 100, leaving a gap of 20.
    x = w - (workerWidth - 20 * float(std::max(int(workers.size()) - 1, 0)));
    for (const auto& row : workers) {
        m_happiness->AddChildAt(row.Get(), x, 100);
        x += Drawn(row.Get()) - 20;
    }
    m_happiness->AddChildAt(m_colonies, 0, 80);
}

void PlayerOverview::BuildHappiness(const PlayerImage& image)
{
    BuildHappiness(image.happiness, image.GetRequiredHappiness(), image.freeWorkers, int(image.colonies.size()));
}

void PlayerOverview::BuildWonderCount(int n)
{
    if (m_wonders) m_wonders->RemoveFromParent();
    // No wonder: an empty column, which the layout leaves out.
    const float step = n > 0 ? std::min(430.0f / float(n), 120.0f) : 0;
    // Pictures are 120 wide. Up to three stand side by side, taking 360 at most; from four on the
    // step shrinks to fit 430 and they overlap, five being 86 apart.
    m_wonders = MakePanel("wonders", float(n) * step, 150);
    for (int i = 0; i < n; ++i) {
        auto* picture = new Duv::MultiArea;
        picture->Load("buildings/pictures/wonder.psd");
        picture->SetName("wonder");
        picture->SetByCenter(true);
        const float scale = picture->GetWidth() > 0 ? 120 / picture->GetWidth() : 1;
        picture->SetScale(scale, scale);
        m_wonders->AddChildAt(picture, float(i) * step + 50, 75);
    }
}

void PlayerOverview::BuildWonders(const PlayerArea& board)
{
    BuildWonderCount(int(board.GetCompletedWonders().size()) + (board.GetWonderInProgress() ? 1 : 0));
}

// Widens a column on its left: the children move right by the added width, so the content keeps
// its distance from the right edge. Stretching 100 to 130 shifts them by 30. A null or wide enough
// column is left as it is.
void PlayerOverview::ExtendColumn(Duv::Area* column, float width)
{
    if (!column || column->GetWidth() >= width) return;
    const float d = width - column->GetWidth();
    column->SetSize(width, column->GetHeight());
    for (const auto& child : column->GetChildren()) child->SetPosition(child->GetX() + d, child->GetY());
}

Duv::Area* PlayerOverview::MakeDivider()
{
    Duv::Area* divider = MakePanel("divider", 30, 150);
    divider->AddChildAt(MakeImage("line", "common/divider.png", 5, 150, true), 15, 75);
    return divider;
}

void PlayerOverview::BuildPacts(const PlayerImage& image)
{
    if (m_pacts) m_pacts->RemoveFromParent();
    m_pacts = MakePanel("pacts", 0, 150);
    float x = 0;
    for (const PactRef& pact : image.pacts) {
        if (!pact || !pact->card) continue;
        Vesk::RefPtr<MilitaryCard> face(new MilitaryCard(pact->card));
        auto colour = [](Player* p) { return p ? static_cast<Duv::Player*>(p)->GetColorIndex() : 0; };
        face->SetPactColours(colour(pact->offeredBy), colour(pact->sideA), colour(pact->sideB));
        Duv::Area* reminder = face->MakePactReminder();
        if (!reminder) continue;
        const float scale = 80 / reminder->GetHeight();
        reminder->SetScale(scale, scale);
        m_pacts->AddChildAt(reminder, x, 50);
        // Neighbouring reminders overlap, as each step is 0.7 of the drawn width. The column width
        // is the sum of these steps, so the last reminder reaches past it.
        x += 0.7f * Drawn(reminder);
    }
    m_pacts->SetSize(x, 150);
}

void PlayerOverview::BuildAgeCards(int age, int civilPrevious, int civilCurrent, int militaryPrevious,
                                   int militaryCurrent, float width)
{
    if (m_ageCards) m_ageCards->RemoveFromParent();
    m_ageCards = MakePanel("age_cards", width, 150);
    // A name left empty suppresses its icon whatever the count. Age 0 therefore shows current
    // civil cards alone, and age 1 has no icon for earlier military cards.
    std::string civilPrev, civilCur, milPrev, milCur;
    if (age == 0) {
        civilCur = "Cards/images/ageA.png";
    } else if (age == 1) {
        civilPrev = "Cards/images/ageA_small.png";
        civilCur = "Cards/images/age1_small.png";
        milCur = "Cards/images/ageMil1_small.png";
    } else if (age == 2 || age == 3) {
        civilPrev = "Cards/images/age" + std::to_string(age - 1) + "_small.png";
        civilCur = "Cards/images/age" + std::to_string(age) + "_small.png";
        milPrev = "Cards/images/ageMil" + std::to_string(age - 1) + "_small.png";
        milCur = "Cards/images/ageMil" + std::to_string(age) + "_small.png";
    }
    // A width of 110 holds two icons of 50 with a gap of 10. At 50 both ages share x = 0, so pass
    // that width when just one of the two ages has cards to show.
    const float currentX = width > 50 ? 60 : 0;
    auto icon = [&](const std::string& image, int count, float x, float y) {
        if (image.empty() || count <= 0) return;
        Duv::Area* area = MakeImage("age_icon", image.c_str(), 50, 50);
        MakeNumberImage(count, area, 10, 10, "Cards/img/big_", 0.35f, false, false);
        m_ageCards->AddChildAt(area, x, y);
    };
    icon(civilPrev, civilPrevious, 0, 30);
    icon(civilCur, civilCurrent, currentX, 30);
    icon(milPrev, militaryPrevious, 0, 100);
    icon(milCur, militaryCurrent, currentX, 100);
}

void PlayerOverview::BuildAgeCards(const PlayerImage& image, int age, float width)
{
    int counts[4] = {0, 0, 0, 0};  // civil previous, civil current, military previous, military current
    // first is 0 for the civil hand and 2 for the military one. At age 2 a military card of age 1
    // raises counts[2], one of age 2 raises counts[3], and older cards are ignored.
    auto count = [&](int cardAge, int first) {
        if (cardAge == age) ++counts[first + 1];
        else if (cardAge == age - 1) ++counts[first];
    };
    for (const auto& entry : image.civilHand)
        if (entry && entry->card) count(entry->card->GetAge(), 0);
    for (const MilitaryHandEntry& entry : image.militaryHand)
        if (entry.card) count(entry.card->GetAge(), 2);
    BuildAgeCards(age, counts[0], counts[1], counts[2], counts[3], width);
}

void PlayerOverview::Layout(float happinessWidth, float actionsWidth, float wondersWidth, float ageWidth,
                            float pactsWidth)
{
    RemoveAllChildren();
    // Stretch before placing, because x advances by the column widths. The age cards are not
    // stretched; BuildAgeCards already received their common width.
    ExtendColumn(m_pacts, pactsWidth);
    ExtendColumn(m_actions, actionsWidth);
    ExtendColumn(m_happiness, happinessWidth);
    ExtendColumn(m_wonders, wondersWidth);
    float x = 20;
    int dividers = 0;
    if (m_pacts && m_pacts->GetWidth() > 10) {
        AddChildAt(m_pacts, 20, (GetHeight() - m_pacts->GetHeight()) / 2);
        x = m_pacts->GetWidth() + 25;
        AddChildAt(MakeDivider(), x, 0);
        x += 30;
        ++dividers;
    }
    if (m_ageCards && ageWidth <= 10) m_ageCards->RemoveFromParent();
    // A column left out takes its divider with it. With actions of 110, happiness of 200 and
    // nothing else, the columns stand at 20 and 160, and the strip ends up 410 wide.
    for (Duv::Area* column : {ageWidth > 10 ? m_ageCards.Get() : nullptr, m_actions.Get(), m_happiness.Get()}) {
        if (!column || column->GetWidth() <= 10) continue;
        AddChildAt(column, x, (GetHeight() - column->GetHeight()) / 2);
        x += column->GetWidth();
        AddChildAt(MakeDivider(), x, 0);
        x += 30;
        ++dividers;
    }
    if (m_wonders && m_wonders->GetWidth() > 10) {
        AddChildAt(m_wonders, x, 0);
        x += m_wonders->GetWidth();
    }
    if (m_ratings) {
        AddChildAt(m_ratings, x, (GetHeight() - m_ratings->GetHeight()) / 2);
        x += m_ratings->GetWidth();
    }
    SetSize(x + 20, GetHeight());
}
}  // namespace Zov
