/*
 * Shows the card that scored beside one row for each player, with portrait, culture total, symbol
 * and change. The constructor lays everything out with the totals as they stood before the scoring
 * and the changes hidden; Update then reveals the rows one after another and sets each total
 * counting. Counters, changes and values are parallel lists indexed by row, so they must be filled
 * together. For a Red Cross card a breakdown of who built its stages is added at the end, since it
 * is placed by the finished size.
 */
#include "game/table/dialogs/ScoringDialog.h"

#include <cstdlib>

#include "game/table/views/faces/MyCard.h"

#include <algorithm>
#include <map>

#include "framework/ui/cards/Card.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/session/session/GameSession.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kNumbers[] = "fonts/myriadNums.fnt";

}  // namespace

ScoringDialog::ScoringDialog(const CardDefinition* civil, const MilitaryCardDefinition* military,
                             const Scores& scores, bool changeApplied)
    : BasicInfoDialog("", 1400, 880)
{
    // The card at the left: a military card's face, or the civil card.
    if (civil)
        SetShownCivilCard(civil, kInfoCardX, kInfoCardY, kInfoCardHeight);
    else
        SetShownMilitaryCard(military, kInfoCardX, kInfoCardY, kInfoCardHeight);
    const MyCard* face = GetShownCard();
    // The rows start to the right of the card as drawn, so its scale is included; without a card
    // they start at the card's left position.
    const float cardRight = kInfoCardX + (face ? face->GetWidth() * face->GetScaleX() : 0);
    if (scores.size() > 3) {
        // A short screen keeps the taller dialog clear of its edges.
        const bool shortScreen = DesignHeightRatio() < 0.89f;
        SetSize(GetWidth(), shortScreen ? 980 : 1050);
        if (shortScreen) SetVerticalOffset(20);
        m_minimise->SetVisible(false);
    }
    Duv::Area* ok = GetOkButton();
    const float okHeight = ok ? ok->GetHeight() : 0;
    // Rows share the height between the top margin of 80 and the middle of the OK button, up to
    // 256 each. With four rows, a height of 1050 and an OK of 120, each gets (1050 - 80 - 60) / 4
    // = 227.5. The max avoids dividing by zero when there are no scores.
    const float e = std::min(256.0f, (GetHeight() - 80 - okHeight * 0.5f) / float(std::max<size_t>(scores.size(), 1)));
    const float h = e - 20;
    float y = 80, width = GetWidth();
    for (const auto& [player, change] : scores) {
        // The player's portrait, name plate and colour, as the other dialogs show him.
        Vesk::RefPtr<Avatar> avatar = MakeDialogAvatar(player, h);
        avatar->SetName("avatar");
        AddChildAt(avatar, cardRight + 20 + h / 2, y + h / 2);
        // A row without a player or a board starts from 0.
        const int culture = player && player->GetImage() ? player->GetImage()->culture : 0;
        const float x = cardRight + 20 + h + 20;
        // The counter must start at the total before the scoring. If the change is already on the
        // board it is taken off again: 57 after a gain of 5 starts at 52.
        Vesk::RefPtr<Duv::AnimNumLabel> counter(
            new Duv::AnimNumLabel(kNumbers, x, y, h * 0.75f, h, 100, false, changeApplied ? culture - change : culture, 0));
        counter->SetFontSize(h / 2);
        counter->SetName("culture");
        counter->SetHAlign(Duv::BMLabel::kAlignRight);
        AddChild(counter);
        // The symbol is centred just right of the counter, the change follows it.
        const float symbolX = x + h * 0.75f + 20;
        Vesk::RefPtr<Duv::Area> symbol(new Duv::Area("Cards/img/culture.png", Duv::kBackgroundImage));
        symbol->SetName("symbol");
        symbol->SetSize(h / 2, h / 2);
        symbol->SetByCenter(true);
        AddChildAt(symbol, symbolX, y + h / 2);
        Vesk::RefPtr<Duv::AnimNumLabel> delta(
            new Duv::AnimNumLabel(kNumbers, symbolX + h / 4 + 20, y, h * 0.75f, h, 100, true, change, 1));
        delta->SetFontSize(h / 3);
        delta->SetName("change");
        delta->SetHAlign(Duv::BMLabel::kAlignCentre);
        delta->SetVisible(false);
        for (Duv::AnimNumLabel* number : {counter.Get(), delta.Get()}) {
            number->SetVAlign(Duv::BMLabel::kAlignMiddle);
            number->SetShrinkToFit(true);
            number->SetLineMode(0);
            number->SetTextColor({255, 244, 222, 255});
        }
        AddChild(delta);
        // The first row settles the width for all, as each row uses the same height and the same
        // offsets.
        if (m_changes.empty()) width = delta->GetX() + delta->GetWidth() + 80;
        m_counters.push_back(counter);
        m_changes.push_back(delta);
        m_values.push_back(change);
        y += e;
    }
    // Only the width changes here; the height was settled before the rows were measured against
    // it. OK is placed after this because its position depends on the final width.
    SetSize(std::max(width, 800.0f), GetHeight());
    // The OK is anchored at its centre: the middle of the bottom edge.
    if (ok) ok->SetPosition(GetWidth() / 2, GetHeight() - okHeight / 2);
    m_cardRight = cardRight;
    // The breakdown is for the first player in the scores, who is taken as the card's owner.
    if (civil && civil->IsRedCross() && !scores.empty())
        if (Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame())
            AddRedCrossBreakdown(civil, scores.front().first, session->GetSeatedPlayers());
}

void ScoringDialog::AddRedCrossBreakdown(const CardDefinition* card, Player* owner,
                                         const std::vector<Player*>& seated)
{
    if (!card || !owner || !card->IsRedCross()) return;
    const int culturePerStage = card->GetGenericEffect(0);
    // The stages the other players built on it; the owner built the rest.
    std::map<const Player*, int> stages;
    int built = 0;
    for (Player* player : seated) {
        const PlayerImage* image = player ? player->GetImage() : nullptr;
        // Only other players with at least one use are recorded; the owner's share is worked out
        // from what remains.
        if (player == owner || !image || image->redCrossUses <= 0) continue;
        stages[player] = image->redCrossUses;
        built += image->redCrossUses;
    }
    // With 7 stages and 3 built by others the owner is credited with 4. If the others built them
    // all, the owner gets no entry and so no line.
    if (built < card->GetWonderStageCount()) stages[owner] += card->GetWonderStageCount() - built;
    // Lines begin with the owner and follow the seating round the table: an owner in seat 2 of 4
    // gives the order 2, 3, 0, 1. An owner who is not seated leaves the order starting at seat 0.
    const auto at = std::find(seated.begin(), seated.end(), owner);
    const size_t first = at == seated.end() ? 0 : size_t(at - seated.begin());
    Vesk::String text = GameStringsText("desc-score-redcross");
    for (size_t i = 0; i < seated.size(); ++i) {
        Player* player = seated[(first + i) % seated.size()];
        const auto it = stages.find(player);
        if (it == stages.end()) continue;
        // Each line gives the culture earned and the stages built: 3 stages at 2 culture each pass
        // 6 and 3.
        text += Vesk::String("<br/>") +
                GameStringsText("desc-score-player-redcross", player, it->second * culturePerStage, it->second);
    }
    // Leaves 30 free on both sides between the card and the dialog's right edge, and keeps a
    // height of at least 80.
    m_breakdown = new Label("", m_cardRight + 30, 550, kStyleNote, GetWidth() - m_cardRight - 60,
                            std::max(80.0f, GetHeight() - 800));
    m_breakdown->SetShrinkToFit(true);
    m_breakdown->SetName("redCrossBreakdown");
    m_breakdown->SetText(DarkenPlayerColors(text).CStr());
    AddChild(m_breakdown);
}

ScoringDialog::~ScoringDialog() = default;

bool ScoringDialog::Update(float elapsedMs)
{
    // The timer delays the next row while it runs; the frame that uses it up does not reveal
    // anything, the one after does.
    if (m_revealTimer > 0) {
        m_revealTimer -= elapsedMs;
    } else if (m_nextRow < int(m_changes.size())) {
        // Moving the index on at once means each row is revealed and counted a single time.
        const size_t row = size_t(m_nextRow++);
        m_changes[row]->SetVisible(true);
        // 100 ms a point, as the counter was made to count.
        m_counters[row]->SetTarget(m_counters[row]->GetTarget() + m_values[row], 0.1f * float(std::abs(m_values[row])));
        // A larger change takes longer to count before the next row.
        m_revealTimer = float(m_values[row]) * 100 + 500;
    }
    // The base class is updated in each frame, also after the last row, and its answer is passed
    // on.
    return BasicInfoDialog::Update(elapsedMs);
}

}  // namespace Zov
