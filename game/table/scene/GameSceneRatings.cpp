// The explanation of a rating of the shown board, unrolled beside the
// nation ratings; its text is the board's own explanation of the value.
#include <algorithm>
#include <cstring>

#include "engine/app/input/Gesture.h"
#include "framework/ui/core/Label.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/dialogs/EditValues.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayersOverview.h"

namespace Zov {

using namespace tablescene;

namespace {

// Width before scaling: the text wraps at this less the padding on both sides, and on the table
// the panel spans this times Damped(), so 720 at a factor of 0.8.
constexpr float kDetailWidth = 900.0f;

// Only the four kinds that have a group in the ratings panel map to one. 'h' and 'x' give -1
// because their explanations are anchored elsewhere, so a caller must test the result before
// passing it to GetTouchArea.
int RatingGroupOf(char kind)
{
    switch (kind) {
        case 'c': return NationRatingsArea::kCulture;
        case 'f': return NationRatingsArea::kFood;
        case 'r': return NationRatingsArea::kResources;
        case 's': return NationRatingsArea::kScience;
        default: return -1;
    }
}

}  // namespace

Duv::Component* GameScene::GetRatingPart(char kind) const
{
    const auto* ratings = dynamic_cast<const NationRatingsArea*>(m_nationRatings.Get());
    const int group = RatingGroupOf(kind);
    return ratings && group >= 0 ? ratings->GetTouchArea(group) : nullptr;
}

// The reverse of GetRatingPart: a component counts as a rating when it is, or lies inside, that
// rating's touch area, value label or rate label. Returns 0 when none matches, which callers test
// as false.
char GameScene::FindRatingKind(const Duv::Component* component) const
{
    const auto* ratings = dynamic_cast<const NationRatingsArea*>(m_nationRatings.Get());
    if (!ratings || !component) return 0;
    // Each letter listed here needs a case in RatingGroupOf, since the group is used below without
    // a test for -1.
    for (char kind : {'c', 'f', 'r', 's'}) {
        const int group = RatingGroupOf(kind);
        const Duv::Component* parts[] = {ratings->GetTouchArea(group), ratings->GetValueLabel(group),
                                         ratings->GetRateLabel(group)};
        for (const Duv::Component* part : parts)
            if (part && IsOrInside(component, part)) return kind;
    }
    return 0;
}

void GameScene::OpenValueEditor()
{
    if (!m_session) return;
    // A seat edits only its own values (the session refuses any other), so
    // the editor shows this client's seat even while another board is shown.
    Player* own = m_session->GetLocalGamePlayer();
    if (!own) return;
    auto* editor = dynamic_cast<EditValues*>(m_session->GetEditValuesScene());
    // The editor is made on first use and registered with the session; later calls find it there
    // and only set the player and show it again.
    if (!editor) {
        Vesk::RefPtr<EditValues> made(new EditValues(this));
        m_session->SetEditValuesScene(made.Get());
        if (Vesk::BaseGame* game = Vesk::GetGame()) game->PushScene(made.Get());
        editor = made.Get();
    }
    editor->SetPlayer(own);
    editor->ShowOverlayWindow(true);
}

void GameScene::ToggleRatingDetail(char kind, Player* player)
{
    if (m_ratingDetail) {
        // Compared before closing, because CloseRatingDetail clears both the kind and the player.
        // With 'c' open, a tap on 'c' ends here, while a tap on 'f' closes 'c' and goes on to open
        // 'f'.
        const bool same = kind == m_ratingDetailKind && (player ? player : m_shownPlayer) == m_ratingDetailPlayer;
        CloseRatingDetail();
        // A second tap on the same rating only closes it.
        if (same) return;
    }
    OpenRatingDetail(kind, player);
}

// Unlike ToggleRatingDetail, asking again for the explanation already open leaves it alone, so a
// repeated hover does not restart the unrolling.
void GameScene::ShowValueDetail(char kind, Player* player)
{
    Player* explained = player ? player : m_shownPlayer;
    if (m_ratingDetail && m_ratingDetailKind == kind && m_ratingDetailPlayer == explained) return;
    CloseRatingDetail();
    OpenRatingDetail(kind, player);
}

// Expects no explanation to be open: both callers close the old one first. Otherwise
// m_ratingDetail would be overwritten and the older panel would stay under m_root with nothing
// left to close it.
void GameScene::OpenRatingDetail(char kind, Player* player)
{
    Player* explained = player ? player : m_shownPlayer;
    PlayerImage* board = explained ? explained->GetImage() : nullptr;
    if (!m_root || !board || !m_nationRatings) return;
    Vesk::String text;
    switch (kind) {
        case 'c': text = board->ExplainCulture(); break;
        case 'f': text = board->ExplainFood(); break;
        case 'h': text = board->ExplainHappiness(); break;
        case 'r': text = board->ExplainResources(); break;
        case 's': text = board->ExplainScience(); break;
        case 'x': text = board->ExplainStrength(); break;
        default: return;
    }
    // Recorded only once the kind and board are known to be usable. The resolved player is kept
    // rather than a null, so the comparison still holds after m_shownPlayer changes.
    m_ratingDetailKind = kind;
    m_ratingDetailPlayer = explained;
    const float d = Damped();
    const ActionFrame look = CreateActionFrame(text, kDetailWidth, false, false, 0.0f);
    m_ratingDetail = new Duv::Area(look.frameImage, Duv::kBackgroundImage);
    m_ratingDetail->SetName("ratingDetail");
    SetLayers(m_ratingDetail, 7);
    m_ratingDetail->SetTapIgnored(false);
    // The board's explanation is the rules' own mark-up (names in it escaped there).
    Vesk::RefPtr<Duv::BMLabel> label =
        tablescene::MakeFrameLabel(look, "ratingDetailText", kDetailWidth - 2 * look.padding, text);
    // MakeFrameLabel has already fitted the label to its wrapped text, so the frame's height
    // follows the length of the explanation.
    const float textHeight = label->GetHeight();
    m_ratingDetail->AddChild(label);
    m_ratingDetail->SetSize(kDetailWidth, look.FrameHeight(textHeight));
    m_root->AddChild(m_ratingDetail);

    // Under the rating, kept left of the shown player's overview panel; the
    // strength's left of the avatar, the happiness's at the token banks' faces.
    const float width = m_ratingDetail->GetWidth() * d, height = m_ratingDetail->GetHeight() * d;
    // The whole ratings panel is the fallback; the tests below replace it only when the more exact
    // part exists, so the anchor is never null.
    Duv::Component* anchor = m_nationRatings.Get();
    if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get()); ratings && RatingGroupOf(kind) >= 0)
        if (Duv::Area* part = ratings->GetTouchArea(RatingGroupOf(kind))) anchor = part;
    if (kind == 'x')
        if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get())) {
            const std::vector<Player*> seated = m_session->GetSeatedPlayers();
            // Avatars are looked up by the player's place among the seated players; when that
            // place has no avatar, the fallback anchor stays.
            const size_t seat = size_t(std::find(seated.begin(), seated.end(), explained) - seated.begin());
            if (seat < overview->GetAvatars().size() && overview->GetAvatars()[seat]->GetStrengthIcon())
                anchor = overview->GetAvatars()[seat]->GetStrengthIcon();
        }
    if (kind == 'h')
        if (TokenBanks* banks = GetViewBanks(explained); banks && banks->GetHappinessPanel())
            anchor = banks->GetHappinessPanel();
    const Duv::Vec2f at = anchor->DisplayedLocalToWorld(0, 0);
    const float screenHeight = m_root->GetHeight();
    float x = 0, y = 0;
    if (kind == 'x') {
        x = at.x - width - 10;
        // Keeps 10 free at the bottom: with a screen height of 1080 and a panel 300 high, an icon
        // at 900 gives 770.
        y = std::min(at.y, screenHeight - 10 - height);
    } else {
        const Duv::Vec2f ratingsTop = m_nationRatings->DisplayedLocalToWorld(0, 0);
        const Duv::Vec2f ratingsBottom = m_nationRatings->DisplayedLocalToWorld(0, m_nationRatings->GetHeight());
        x = at.x - 30;
        // The difference of two world points is the ratings panel's height as drawn, scaling
        // included. With the anchor at 20 and a drawn height of 100 the explanation opens at 120,
        // or at 180 for culture under the LOUVRE reminder.
        y = at.y + (ratingsBottom.y - ratingsTop.y);
        // The LOUVRE reminder hangs below the ratings: culture's opens under it.
        if (kind == 'c' && board->GetLouvreResourceGain() > 0) y += 0.6f * (ratingsBottom.y - ratingsTop.y);
        if (Duv::Area* overview = GetOverviewColumn(); overview && m_playersOverview->IsVisible()) {
            const float edge = overview->DisplayedLocalToWorld(0, 0).x - 10;
            // With the edge at 1400 and a width of 720, an x of 900 would reach 1620, so the panel
            // slides left to 680.
            if (x + width > edge) x = edge - width;
        }
        // The banks stand low on the board: an explanation under them would leave the screen.
        if (kind == 'h') y = std::min(y, screenHeight - 10 - height);
    }
    m_ratingDetail->SetPosition(x, y);
    m_ratingDetail->SetVisible(true);
    // Position and a nearly flat scale are applied first as the starting state; only the vertical
    // scale then changes, so the panel unrolls in place instead of sliding in.
    m_ratingDetail->SetScale(d, 0.02f);
    m_ratingDetail->ApplyChanges();
    m_ratingDetail->SetScale(d, d);
    m_ratingDetail->AnimateAllProperties(0.3f, 0, 0);
}

void GameScene::CloseRatingDetail()
{
    if (!m_ratingDetail) return;
    m_ratingDetail->ApplyChanges();
    // The horizontal scale is kept, so the panel folds up the way it unrolled.
    m_ratingDetail->SetScale(m_ratingDetail->GetScaleX(), 0);
    m_ratingDetail->SetAlpha(0);
    m_ratingDetail->AnimateAllProperties(0.3f, 0, 0);
    m_ratingDetail->RemoveWhenAnimationsEnd();
    m_ratingDetail->SetTapIgnored(true);
    // The panel stays under m_root until its animation ends, but the member is let go at once, so
    // a new explanation can open while the old one folds.
    m_ratingDetail.Reset();
    m_ratingDetailKind = 0;
    m_ratingDetailPlayer = nullptr;
}

// Returns true when the gesture is used up. Taps and hover starts open an explanation, a hover end
// closes it, and other gestures are left to the caller.
bool GameScene::OnValueDetailGesture(GameSession::BaseState& state, Duv::Component* component,
                                     const Vesk::GestureEvent& gesture)
{
    if (!component) return false;
    const bool tap = gesture.IsKindOf(Vesk::kTapGestureEvent);
    const char* type = gesture.GetTypeName();
    const bool hoverStart = type && std::strcmp(type, Vesk::kMouseoverStartGestureEvent) == 0;
    const bool hoverEnd = type && std::strcmp(type, Vesk::kMouseoverEndGestureEvent) == 0;
    if (!tap && !hoverStart && !hoverEnd) return false;
    auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get());
    // The LOUVRE reminder shows the wonder itself.
    if (tap && ratings && ratings->GetLouvreLabel() && IsOrInside(component, ratings->GetLouvreLabel())) {
        TableModel* table = m_session->GetTable();
        if (!table || !m_shownPlayer) return false;
        for (const CardInstanceRef& wonder : table->GetBoard(m_shownPlayer->GetSeatIndex()).GetCompletedWonders())
            if (wonder && wonder->GetCivil() && wonder->GetCivil()->GetId() == CardIds::LOUVRE)
                return state.ZoomCard(wonder.Get());
        return false;
    }
    char kind = FindRatingKind(component);
    // The happiness panel belongs to the token banks, so it is tried only after the ratings.
    // Strength, 'x', is never found here.
    if (!kind)
        if (TokenBanks* banks = GetViewBanks(m_shownPlayer))
            if (banks->GetHappinessPanel() && IsOrInside(component, banks->GetHappinessPanel())) kind = 'h';
    if (!kind) return false;
    if (hoverEnd) {
        // The trigger goes out only when an explanation is really open, whichever kind it is; the
        // hover end counts as handled either way.
        if (m_ratingDetail) {
            m_session->SendTutorialTrigger(TutorialAction::DetailsHide);
            HideValueDetail();
        }
        return true;
    }
    // Shown rather than toggled, so a tap that follows a hover start on the same rating does not
    // close what the hover opened.
    ShowValueDetail(kind);
    return true;
}

}  // namespace Zov
