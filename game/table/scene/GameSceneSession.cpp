// The table's answers to what the session shows beside the turn's steps:
// the captions of the production, the night sky of the final round, the
// pictures' building and destroying effects, another player's step framed
// beside its result, the opponent's turn summary, the event's explanation,
// the military hand revealed by YORL_DRAVOK, the overview's highlights and
// avatars, the cards' texts after a seat left, the hands' arrangement, the
// atlases loaded ahead of edited cards, leaving for the lobby and the
// lobby's timer of an online game.
#include <algorithm>
#include <cstring>

#include "engine/app/render/TextureAtlas.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/LogArea.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/dialogs/PlayDefenseCardsDialog.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/FramedText.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/board/PlayerTableParts.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/table/views/faces/CardFaceViews.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/hands/HandManager.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/table/views/row/CardRow.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

using namespace tablescene;

namespace {

// A step's frame stands this far beyond its target's edge.
constexpr float kStepGap = 20.0f;
// A new frame in place of an older one moves over this time, eased (curve kind 2).
constexpr float kStepMoveSeconds = 0.4f;
constexpr int32_t kStepMoveEase = 2;
constexpr float kFrameFadeOutSeconds = 0.3f;
// The revealed military hand turns over this long.
constexpr float kRevealSeconds = 0.9f;
// The event's explanation keeps its button this far below it, and the button this far above the bottom.
constexpr float kEventButtonGap = 40.0f, kEventBottomMargin = 40.0f;
constexpr float kEventCardMoveSeconds = 0.4f;
// The turn summary stands this far below the card row.
constexpr float kSummaryBelowRow = 100.0f;
// The timer's panel drawn faint while the lobby waits for someone else, and the gap left beside it.
constexpr uint8_t kOthersTimerAlpha = 170;
constexpr float kTimerGap = 20.0f;

constexpr char kDarkFrame[] = "common/ActionFrame_center.png";

}  // namespace

Vesk::RefPtr<Duv::BMLabel> tablescene::MakeFrameLabel(const ActionFrame& look, const char* name, float width,
                                                      const Vesk::String& text)
{
    Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel());
    label->SetName(name);
    label->SetVAlign(look.verticalAlign);
    label->SetHAlign(look.horizontalAlign);
    label->SetLineMode(look.lineMode);
    label->SetFont(look.font);
    label->SetFontSize(float(look.fontSize));
    label->SetTextColorRGBA(look.colour[0], look.colour[1], look.colour[2], look.colour[3]);
    label->SetPosition(look.padding, look.padding);
    label->SetSize(width, look.labelHeight);
    label->SetText(text.CStr());
    label->SetSize(width, std::max(label->GetTextSize().y, 1.0f));
    return label;
}

FramedText MakeFramedText(const ActionFrame& look, float width, const char* name)
{
    FramedText made;
    // The text is light: on our light paper frame it would not read, so the
    // plain frame is the dark one (the title style keeps its own).
    const char* image = look.titleStyle ? look.frameImage : kDarkFrame;
    const float low = look.titleStyle ? look.insetLow : 0.33f, high = look.titleStyle ? look.insetHigh : 0.67f;
    made.frame = Duv::Area::CreateNinePatch(image, low, high, low, high);
    made.frame->SetName(name);
    made.frame->SetTapIgnored(true);
    // Laid out at the given width, then fitted to its text: a short step
    // takes a small frame.
    Vesk::RefPtr<Duv::BMLabel> label = tablescene::MakeFrameLabel(look, "text", std::max(width, 1.0f), look.text);
    label->SetTapIgnored(true);
    const Duv::Vec2f text = label->GetTextSize();
    const float textHeight = std::max(text.y, 1.0f), textWidth = std::min(std::max(text.x, 1.0f), width);
    label->SetSize(textWidth + 10.0f, textHeight);
    made.frame->AddChild(label);
    made.frame->SetSize(look.FrameWidth(textWidth), look.FrameHeight(textHeight));
    made.textArea = textWidth * textHeight;
    // The text comes in after the delay; the frame stands at once.
    if (look.fadeInDelay > 0) {
        label->SetAlpha(0);
        label->ApplyChanges();
        label->SetAlpha(255);
        label->SetNextAnimationDelay(look.fadeInDelay);
        label->AnimateChanges(look.fadeSeconds, 0, false);
    }
    return made;
}

namespace {

// The width a step's or summary's text is laid out at. With none given the
// frame, text and padding, is at most as wide as the room (the log's width).
float StepTextWidth(const ActionFrame& look, float room)
{
    if (look.width > 0) return look.width;
    return std::max(room - 2 * look.padding - 10.0f, 1.0f);
}

// The frame fades out and leaves the table.
void FadeAway(Vesk::RefPtr<Duv::Area>& frame)
{
    if (!frame) return;
    frame->ApplyChanges();
    frame->SetAlpha(0);
    frame->AnimateAllProperties(kFrameFadeOutSeconds, 0, 0);
    frame->RemoveWhenAnimationsEnd();
    frame.Reset();
}

// The top-left and bottom-right corners of a component as drawn, in world units.
void WorldBox(Duv::Component& c, Duv::Vec2f& low, Duv::Vec2f& high)
{
    const Duv::Vec2f a = c.DisplayedLocalToWorld(0, 0), b = c.DisplayedLocalToWorld(c.GetWidth(), c.GetHeight());
    low = {std::min(a.x, b.x), std::min(a.y, b.y)};
    high = {std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

// --- captions, skies, effects -----------------------------------------------------------------------------

void GameScene::ShowCaption(const char* name, bool shown)
{
    // A caption shows once and goes by itself.
    if (shown && m_captions && name && *name) m_captions->Show(name, GetTableUiScale(), m_host->GetLanguage().CStr());
}

void GameScene::SetNight(Player* player, bool night)
{
    if (PlayerTableParts* parts = GetViewParts(player))
        if (PlayerArea* board = parts->GetBoard()) board->ShowNightSky(night);
}

void GameScene::PlayBoardEffect(Player* player, const CardDefinition* card, bool construction)
{
    PlayerTableParts* parts = GetViewParts(player);
    PlayerArea* board = parts ? parts->GetBoard() : nullptr;
    if (!board || !card || m_session->IsReplaying()) return;
    if (construction)
        board->PlayConstructionEffect(card);
    else
        board->PlayDestructionEffect(card);
}

// --- another player's step ----------------------------------------------------------------------------------

Duv::Component* GameScene::FindStepTarget(const ActionTarget& target) const
{
    // Only what the person sees can carry the frame.
    auto inSight = [this](const Duv::Component* c) {
        for (; c; c = c->GetParent()) {
            if (!c->IsVisible()) return false;
            if (c == m_root.Get()) return true;
        }
        return false;
    };
    Duv::Component* found = nullptr;
    switch (target.kind) {
        case ActionTarget::RowCard:
            if (CardRow* row = GetViewCardRow())
                found = row->GetSlot(target.position);
            else
                found = GetRowSlot(target.position);
            break;
        case ActionTarget::CivilHand:
            found = GetHand(target.player, false);
            break;
        case ActionTarget::WorkerPool:
            if (TokenBanks* banks = GetViewBanks(target.player)) found = banks->GetWorkerPool();
            break;
        case ActionTarget::NationRatings:
            break;
        default:
            // The pictures of the board lie tilted under the board's own
            // camera: the frame stands by the player's avatar instead.
            if (PlayersOverview* overview = GetViewOverview()) {
                const std::vector<Player*> seated = m_session->GetSeatedPlayers();
                const auto seat = size_t(std::find(seated.begin(), seated.end(), target.player) - seated.begin());
                if (seat < overview->GetAvatars().size()) found = overview->GetAvatars()[seat].Get();
            }
            break;
    }
    if (found && inSight(found)) return found;
    return m_nationRatings.Get();
}

float GameScene::ShowActionStep(Player* sender, const ActionFrame& look, const ActionTarget& target)
{
    if (!m_root || look.text.IsEmpty()) return 0.0f;
    const float d = Damped();
    const float room = m_log ? m_log->GetWidth() : m_root->GetWidth() * 2 / 3;
    FramedText made = MakeFramedText(look, StepTextWidth(look, room), "actionStep");
    Vesk::RefPtr<Duv::Area> frame = made.frame;
    frame->SetScale(d, d);
    SetLayers(frame, look.layer);
    m_root->AddChild(frame);

    // Centred on the target, 20 beyond its lower edge, or beyond its upper
    // edge when the frame would pass the bottom; kept inside the table.
    const float rootW = m_root->GetWidth(), rootH = m_root->GetHeight();
    const float fw = frame->GetWidth() * d, fh = frame->GetHeight() * d;
    float x = (rootW - fw) / 2, y = (rootH - fh) / 2;
    if (Duv::Component* anchor = FindStepTarget(target)) {
        Duv::Vec2f low, high;
        WorldBox(*anchor, low, high);
        x = (low.x + high.x) / 2 - fw / 2;
        y = high.y + kStepGap;
        if (y + fh > rootH) y = low.y - kStepGap - fh;
    }
    x = std::max(0.0f, std::min(x, rootW - fw));
    y = std::max(0.0f, y);

    Vesk::RefPtr<Duv::Area> older = m_stepFrame;
    if (older) {
        // The older frame is finished at once; the new one moves in from its place.
        older->ApplyChanges();
        older->SetAlpha(255);
        frame->SetPosition(older->GetX(), older->GetY());
        frame->ApplyChanges();
        frame->SetPosition(x, y);
        frame->AnimateAllProperties(kStepMoveSeconds, kStepMoveEase, kStepMoveEase);
        older->RemoveFromParent();
    } else {
        frame->SetPosition(x, y);
    }
    m_stepFrame = frame;
    (void)sender;
    return made.textArea;
}

void GameScene::RemoveActionFrame() { FadeAway(m_stepFrame); }

void GameScene::StartLogCollecting() { m_logBuffer->StartCollecting(); }

Vesk::String GameScene::StopLogCollecting()
{
    m_logBuffer->collect = false;
    return m_logBuffer->GetText();
}

void GameScene::ShowTurnSummary(Player* player, const ActionFrame& look)
{
    if (!m_root || look.text.IsEmpty()) return;
    // A little smaller than the table's other frames on a large interface.
    const float s = GetTableUiScale();
    const float scale = 1.0f - (1.0f - s) / 1.5f;
    const float room = m_log ? m_log->GetWidth() : m_root->GetWidth() * 2 / 3;
    FramedText made = MakeFramedText(look, StepTextWidth(look, room), "turnSummary");
    if (m_summaryFrame) m_summaryFrame->RemoveFromParent();
    m_summaryFrame = made.frame;
    m_summaryFrame->SetScale(scale, scale);
    SetLayers(m_summaryFrame, 6);
    // Below the card row, across the middle of the table (the player's own
    // area is out of sight while the person's board is shown).
    m_root->AddChild(m_summaryFrame);
    const float w = m_summaryFrame->GetWidth() * scale;
    m_summaryFrame->SetPosition((m_root->GetWidth() - w) / 2, GetCardRowExtent() + kSummaryBelowRow);
    (void)player;
}

void GameScene::RemoveTurnSummary() { FadeAway(m_summaryFrame); }

// --- the event's explanation ------------------------------------------------------------------------------------

Duv::Component* GameScene::GetPresentedEventCard() const
{
    if (m_presentedEventView) return m_presentedEventView.Get();
    return m_eventStage && !m_eventStage->GetChildren().empty() ? m_eventStage->GetChildren().front().Get() : nullptr;
}

void GameScene::ShowEventText(const ActionFrame& look, CardInstance*)
{
    if (!m_root || !m_eventOk) return;
    if (m_eventText) m_eventText->RemoveFromParent();
    m_eventText.Reset();
    if (look.text.IsEmpty()) return;
    const float d = Damped();
    FramedText made = MakeFramedText(look, look.width, "eventText");
    m_eventText = made.frame;
    m_eventText->SetScale(d, d);
    SetLayers(m_eventText, m_eventOk->GetOwnDrawLayer());
    m_root->AddChild(m_eventText);
    // At the button's height, centred; the button goes below it.
    const float rootW = m_root->GetWidth(), rootH = m_root->GetHeight();
    const float fw = m_eventText->GetWidth() * d, fh = m_eventText->GetHeight() * d;
    float y = TopEdge(*m_eventOk);
    m_eventText->SetPosition((rootW - fw) / 2, y);
    float buttonY = y + fh + kEventButtonGap * d;
    const float buttonH = m_eventOk->GetHeight() * m_eventOk->GetScaleY();
    // Too low: the button, the frame and the card move up by the excess.
    const float excess = buttonY + buttonH - (rootH - kEventBottomMargin);
    if (excess > 0) {
        y -= excess;
        buttonY -= excess;
        m_eventText->SetPosition((rootW - fw) / 2, y);
        for (Duv::Component* card : {static_cast<Duv::Component*>(m_eventStage.Get()),
                                     static_cast<Duv::Component*>(m_presentedEventView.Get())}) {
            if (!card) continue;
            card->ApplyChanges();
            card->SetPosition(card->GetX(), card->GetY() - excess);
            card->AnimateAllProperties(kEventCardMoveSeconds, 0, 0);
        }
    }
    m_eventOk->SetPosition(m_eventOk->GetX(), buttonY);
}

// --- hands and the overview ------------------------------------------------------------------------------------

void GameScene::ShowMilitaryHandOpen(Player* player, bool open)
{
    Duv::PlayerHand* hand = GetHand(player, true);
    if (!hand || m_session->IsReplaying()) return;
    // Pending moves land first; then the cards turn over.
    hand->ApplyCardChanges();
    hand->SetFacing(open ? Duv::kFacingUp : Duv::kFacingLocalOnly);
    hand->AnimateCardChanges(kRevealSeconds, 0);
}

void GameScene::HighlightOverview(Player* player, bool on)
{
    PlayersOverview* overview = GetViewOverview();
    if (!overview) return;
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto seat = size_t(std::find(seated.begin(), seated.end(), player) - seated.begin());
    if (seat < overview->GetAvatars().size()) overview->GetAvatars()[seat]->SetPulsing(on);
}

void GameScene::RefreshCardTexts()
{
    // The faces' texts that count the players follow the seats left.
    auto* faces = dynamic_cast<CardFaceViews*>(m_cardViews.get());
    if (!faces) return;
    for (const auto& [serial, face] : faces->GetFaces()) {
        if (auto* civil = dynamic_cast<CivilCard*>(face.Get())) civil->RefreshEffectText();
        if (auto* military = dynamic_cast<MilitaryCard*>(face.Get())) military->RefreshText();
    }
}

void GameScene::RefreshAvatar(Player* player)
{
    PlayersOverview* overview = GetViewOverview();
    if (!overview || !player) return;
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    const auto seat = size_t(std::find(seated.begin(), seated.end(), player) - seated.begin());
    if (seat >= overview->GetAvatars().size()) return;
    PlayerTableParts* parts = GetViewParts(player);
    // Set again, the avatar shows who plays the seat now (a computer's mark).
    overview->GetAvatars()[seat]->SetPlayer(player, parts ? parts->GetBoard() : nullptr, false);
}

void GameScene::SetHandLayout(Player* player, int mode)
{
    if (PlayerTableParts* parts = GetViewParts(player))
        if (HandManager* hands = parts->GetHands()) hands->SetArrangement(mode);
}

void GameScene::ClearMilitaryHandHighlights(Player* player)
{
    if (!player) return;
    Zov::ClearDiscardMarks(FindHandsOf(player));
    // The person's own discard marks stand beside his cards.
    if (player == m_session->GetLocalGamePlayer()) ClearDiscardMarks();
}

void GameScene::RelayoutHand(Player* player, bool military, float seconds)
{
    if (Duv::PlayerHand* hand = GetHand(player, military)) hand->Layout(seconds);
}

bool GameScene::OnBoardMilitaryCardTap(CardInstance* card)
{
    const MilitaryCardDefinition* military = card ? card->GetMilitary() : nullptr;
    TableModel* table = m_session->GetTable();
    if (!military || !table || !m_shownPlayer) return false;
    const int seat = m_shownPlayer->GetSeatIndex();
    if (seat < 0 || seat >= table->GetPlayerCount()) return false;
    const PlayerBoardModel& board = table->GetBoard(seat);
    int page = -1;
    if (military->IsTactic())
        page = kZoomUnits;
    else if (military->IsTerritory() && board.GetColonyCards().size() >= 2)
        page = kZoomColonies;
    else if (military->IsPact() && board.GetPactCards().size() >= 2)
        page = kZoomPacts;
    if (page == kZoomUnits) {
        if (m_session->SendTutorialTrigger(TutorialAction::ZoomUnits)) return true;
        OpenZoom(m_shownPlayer, page);
    } else if (page >= 0) {
        OpenZoom(m_shownPlayer, page);
    } else {
        if (TutorialRefusesDetail(card)) return true;
        ToggleCardDetail(card);
    }
    m_session->RefreshTable();
    return true;
}

// --- loading, leaving, the lobby --------------------------------------------------------------------------------

void GameScene::PreloadAtlas(const char* description, const char* picture)
{
    if (!description || !picture) return;
    // Pictures with transparency are kept premultiplied, as the age's own loading does.
    const char* dot = std::strrchr(picture, '.');
    const bool premultiply = !(dot && std::strcmp(dot, ".jpg") == 0);
    Vesk::LoadTextureAtlas(description, picture, premultiply);
}

void GameScene::OpenOnlineLobby()
{
    if (PauseHost* host = m_host->GetPauseHost()) host->RequestNavigation(PauseHost::OnlineLobby);
}

bool GameScene::IsHandOverShown() const { return m_handOver && m_handOver->IsShown(); }

bool GameScene::IsQuestionChoiceComplete() const
{
    auto* defence = m_dialogPresenter ? dynamic_cast<PlayDefenseCardsDialog*>(m_dialogPresenter->GetQuestionDialog()) : nullptr;
    return defence && defence->IsShown() && defence->IsDefended();
}

void GameScene::ShowLobbyTimer(Player* firstWaited, bool shown, bool localWaited)
{
    if (!m_timerBackground || !m_timerLabel) return;
    auto* timer = firstWaited ? dynamic_cast<Duv::CountDownTimer*>(&firstWaited->GetTimer()) : nullptr;
    if (timer != m_boundTimer) {
        if (m_boundTimer) m_boundTimer->RemoveLabel(m_timerLabel.Get());
        m_boundTimer = timer;
        if (timer) {
            timer->AddLabel(m_timerLabel.Get());
            timer->Refresh();
        }
    }
    m_timerBackground->SetVisible(shown);
    m_timerBackground->SetAlpha(localWaited ? 255 : kOthersTimerAlpha);
    m_timerBackground->SetTapIgnored(!shown);
    // The hint beside the panel makes room for it.
    if (m_titleLabel) {
        const float room = shown ? m_timerBackground->GetWidth() + kTimerGap : 0.0f;
        m_titleLabel->SetSize(std::max(m_titleWidth - room, 1.0f), m_titleLabel->GetHeight());
    }
}

}  // namespace Zov
