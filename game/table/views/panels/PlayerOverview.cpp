#include "game/table/views/panels/PlayerOverview.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/ui/display/MultiArea.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

using namespace faceart;

namespace {

Duv::Area* Row(int count, int kind, float overlap, float height)
{
    Duv::Area* row = MakeIconRow(count, kind, true, false, 1, 0, overlap);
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
    Duv::Area* civilRow = Row(civil, kCivilAction, 0.45f, 105);
    Duv::Area* militaryRow = Row(military, kMilitaryAction, 0.45f, 105);
    const float scale = 40 / civilRow->GetHeight();
    civilRow->SetScale(scale, scale);
    militaryRow->SetScale(scale, scale);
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
    std::vector<Duv::Area*> faces, workers;
    Duv::Area* covered = nullptr;
    Duv::Area* bad = nullptr;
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
    float top = 0, bottom = m_colonies->GetWidth();
    for (Duv::Area* row : faces) top += Drawn(row);
    top -= 20 * float(int(faces.size()) - 1);
    if (faces.empty()) top = 20;
    float workerWidth = 0;
    for (Duv::Area* row : workers) workerWidth += Drawn(row);
    bottom += workerWidth;
    const float w = std::max(top, bottom);
    m_happiness = MakePanel("happiness", w, 150);
    float x = w - top;
    for (Duv::Area* row : faces) {
        m_happiness->AddChildAt(row, x, 30);
        x += Drawn(row) - 20;
    }
    x = w - (workerWidth - 20 * float(std::max(int(workers.size()) - 1, 0)));
    for (Duv::Area* row : workers) {
        m_happiness->AddChildAt(row, x, 100);
        x += Drawn(row) - 20;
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

void PlayerOverview::Layout(float happinessWidth, float actionsWidth, float wondersWidth)
{
    RemoveAllChildren();
    ExtendColumn(m_actions, actionsWidth);
    ExtendColumn(m_happiness, happinessWidth);
    ExtendColumn(m_wonders, wondersWidth);
    float x = 20;
    int dividers = 0;
    for (Duv::Area* column : {m_actions.Get(), m_happiness.Get()}) {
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
    SetSize(x + 20, GetHeight());
}

}  // namespace Zov
