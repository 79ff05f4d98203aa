/*
 * Draws two pages of the final results and plays them back in timed steps. StartExperience takes
 * the ranking's reply and opens the experience page; BuildRankPage needs that reply and sets up
 * the rank page with its RankCounter. Update then runs once a frame: it lets the shared wait run
 * out and takes one step of the page being shown, and that step sets the next wait. When a page
 * has nothing left to show it adds its buttons, whose taps OnTap passes on to the end-of-game
 * state through the button sink.
 */
#include "game/table/dialogs/RankPages.h"

#include <algorithm>
#include <numbers>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/lobby/LobbyData.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/RankUpdate.h"
#include "game/session/states/EndOfGame.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"

namespace Zov {

namespace {

constexpr char kButtonImage[] = "common/frames/normal_but.png";
constexpr float kButtonWidth = 400, kRankButtonHeight = 123;

// A "gameStrings" text with a player (his name escaped) or a text argument.
Vesk::String GameText(const char* key, const Player* player, const Vesk::String& text = Vesk::String(""))
{
    // Without the string table the bare key is shown, and the player and the text argument are
    // dropped.
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    if (!strings) return Vesk::String(key);
    const Vesk::TextPlayer who =
        AsTextPlayer(player);
    const Vesk::String none;
    return strings->GetString(key, who, {}, {}, {}, {}, 0, 0, 0, 0, 0, 0, 0, 0, 0, text, none, none, none, false,
                              false, false, false, {}, {});
}

Vesk::String GameTextWithNumber(const char* key, int n)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // The number is kept even without the string table: a threshold of 500 would read
    // "label-next-rank 500".
    if (!strings) return Vesk::String::Format("%s %d", key, n);
    return strings->GetString(Vesk::String(key), n);
}

Vesk::RefPtr<Label> MakeLineLabel(const Vesk::String& text, float width, float height, float fontSize)
{
    Vesk::RefPtr<Label> label(new Label(text.CStr(), 0, 0, kStyleDialogTitle, width, height));
    label->SetFontSize(fontSize);
    label->SetHAlign(1);
    return label;
}

int Limit(const RankUpdate& update, int rank)
{
    // A rank the reply has no threshold for gives -1, which the progress bar's limits below clamp
    // away.
    const auto it = update.xpLimits.find(rank);
    return it == update.xpLimits.end() ? -1 : it->second;
}

}  // namespace

// The container and the header are kept as references, so both must outlive this object.
RankPages::RankPages(Duv::Component& container, Duv::Area& header, float dialogWidth, float pageWidth)
    : m_container(container), m_header(header), m_dialogWidth(dialogWidth), m_pageWidth(pageWidth)
{
    // The session and its state are looked up at each tap rather than stored, since the state may
    // have changed by then. The type check is what makes the cast valid; in any other state the
    // tap does nothing.
    m_sink = [](int button) {
        Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
        GameSession::BaseState* state = session ? session->GetCurrentGameState() : nullptr;
        if (state && state->IsKindOf(kEndOfGameTypeName)) static_cast<GameSession::EndOfGame*>(state)->OnButton(button);
    };
}

RankPages::~RankPages() = default;

int RankPages::GetGainedTarget() const { return m_gained ? m_gained->GetTarget() : 0; }

void RankPages::ShowConnecting(bool show)
{
    if (!show) {
        if (m_connecting) m_connecting->SetVisible(false);
        return;
    }
    // The spinner is made on the first show and afterwards only hidden, so showing it again reuses
    // the same one.
    if (!m_connecting) {
        m_connecting = new Duv::Area("common/connecting.png", Duv::kBackgroundImage);
        m_connecting->SetName("connecting");
        m_connecting->SetSize(128, 128);
        m_connecting->SetByCenter(true);
        // The pages lie side by side one page width apart, so this is the middle of the second
        // page.
        m_container.AddChildAt(m_connecting, m_pageWidth + m_dialogWidth / 2, m_container.GetHeight() / 2);
        // One turn every four seconds, for as long as the reply is awaited.
        m_connecting->SetRotation(0);
        // Fixes angle 0 as the starting point before the turn is animated as two halves of two
        // seconds each.
        m_connecting->ApplyChanges();
        m_connecting->SetRotation(-std::numbers::pi_v<float>);
        m_connecting->AnimateProperty(Duv::kPropAngle, 2.0f, 0, 0, false);
        m_connecting->SetRotation(-2 * std::numbers::pi_v<float>);
        m_connecting->AnimateProperty(Duv::kPropAngle, 2.0f, 0, 0, false);
        m_connecting->SetAnimationRepeat(Duv::kPropAngle, 0);  // 0: for ever
    }
    m_connecting->SetVisible(true);
}

void RankPages::StartExperience(const RankUpdate& update, int finishAge, bool localResigned)
{
    // The stored reply doubles as the started flag, so a second call changes nothing and cannot
    // restart the lines.
    if (m_update) return;
    // The cast is needed because the RefPtr member holds a non-const object; the pages only read
    // from it, and the reference keeps the reply alive while later steps use it.
    m_update = const_cast<RankUpdate*>(&update);
    m_finishAge = finishAge;
    m_localResigned = localResigned;
    // Position in the playback: 0 is the line for finishing the game, 1 to n are the opponents,
    // the step after that adds the buttons, and -1 means nothing is left to do.
    m_line = 0;
    // The rank page's counter takes its speed from the same rank, so both pages count at one pace.
    m_speed = RankCounter::SpeedForRank(update.rankBefore);
    // In the subtitle's place and look (the subtitle gives way to it).
    m_gained = new Duv::AnimNumLabel("#merri", 0, 0, 310, 60, m_speed, true, 0, 0);
    m_gained->SetName("xp_gained");
    m_gained->SetByCenter(true);
    m_gained->SetFontSize(40);
    m_gained->SetTextColor({221, 198, 168, 255});
    m_gained->SetHAlign(Duv::BMLabel::kAlignCentre);
    m_gained->SetVAlign(Duv::BMLabel::kAlignMiddle);
    m_header.AddChildAt(m_gained, m_header.GetWidth() / 2, kSubtitleY);
    ShowConnecting(false);
}

void RankPages::AddXpLine(int points, float rowY)
{
    Vesk::RefPtr<Label> label = MakeLineLabel("+" + Vesk::String::Format("%d", std::abs(points)), 200, 100, 60);
    label->SetName("xp_points");
    // The label is 200 wide and so ends at the right edge of the second page; the 50 centres its
    // height of 100 in a row of 200.
    m_container.AddChildAt(label, m_dialogWidth + m_pageWidth - 200, rowY + 50);
    // Only a raw pointer is kept here; the label lives on through the container it was added to.
    m_pointLabels.push_back(label.Get());
    // The new target builds on the previous target, not on the figure shown at the moment, so no
    // points are lost if a count is still running. The speed is in milliseconds a point and the
    // duration in seconds: 50 points at 1.4 take 0.07 s.
    m_gained->SetTarget(m_gained->GetTarget() + points, float(std::abs(points)) * m_speed / 1000.0f);
    m_wait = float(points) * m_speed + kLinePause;
}

Vesk::RefPtr<Duv::Area> RankPages::AddButton(PageButton which, const Vesk::String& caption, float x)
{
    Vesk::RefPtr<Duv::Area> button = MakeCaptionButton(kButtonImage, caption.CStr(), kButtonWidth, kRankButtonHeight);
    m_container.AddChildAt(button, x, m_container.GetHeight() - kRankButtonHeight / 2);
    // Alpha 0 is applied at once and only the change to 255 is animated, which fades the button in
    // over 0.4 s.
    button->SetAlpha(0);
    button->ApplyChanges();
    button->SetAlpha(255);
    button->AnimateChanges(0.4f, 0, false);
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(button, scene);
        // The two buttons that lead onward answer the "ok" hotkey, the two that lead back answer
        // "prev".
        const bool forward = which == Page2Continue || which == Finish;
        hotkeys->BindHotkeyTap(forward ? "ok" : "prev", button, scene);
        // The way back is reached by the arrow keys too.
        if (!forward) hotkeys->AddFocusTarget(Vesk::String(""), button, scene, 1000);
    }
    // The slot is filled last; OnTap recognises a button by it, and StepRank reads it to see
    // whether its own buttons exist.
    m_buttons[which] = button;
    return button;
}

// Each call adds one row or, at the end, the buttons. With three opponents it takes five calls:
// the finishing line, three opponents, then the buttons.
void RankPages::StepExperience()
{
    const RankUpdate& update = *m_update;
    const int lines = int(update.opponents.size());
    // A game left early names the age it was left in: age 2 looks up "age2" first and passes the
    // result into the sentence as its text argument.
    if (m_line == 0) {
        const Vesk::String text =
            m_finishAge >= 4
                ? GameStringsText("label-xp-finish")
                : GameText("label-xp-resign-age", nullptr, GameStringsText(("age" + std::to_string(m_finishAge)).c_str()));
        Vesk::RefPtr<Label> label = MakeLineLabel(text, m_dialogWidth - 200, kLineStep, 60);
        label->SetName("xp_line");
        m_container.AddChildAt(label, m_pageWidth, 0);
        m_lineLabels.push_back(label.Get());
        AddXpLine(update.finishScore, 0);
        m_line = 1;
    } else if (m_line >= 1 && m_line <= lines) {
        // Row 0 belongs to the finishing line, so opponent rows start at 1 and row 1 shows
        // opponents[0].
        const RankUpdate::OpponentResult& line = update.opponents[size_t(m_line - 1)];
        const float y = kLineStep * float(m_line);
        Vesk::RefPtr<Avatar> avatar(new Avatar());
        avatar->SetSize(kLineStep, kLineStep);
        avatar->SetPlayer(line.player.Get(), nullptr, false);
        avatar->SetNameVisible(false);
        avatar->SetRank(line.rank);
        avatar->SetRankVisible(true);
        avatar->SetName("opponent");
        m_container.AddChildAt(avatar, m_pageWidth - 25, y);
        // When the local user resigned, each opponent line uses the outlast text, even where the
        // result was a tie.
        const char* key = m_localResigned ? "label-xp-outlast-player" : line.tie ? "label-xp-tie" : "label-xp-win";
        Vesk::RefPtr<Label> label = MakeLineLabel(GameText(key, line.player.Get()), m_dialogWidth - 400, kLineStep, 60);
        label->SetName("xp_line");
        m_container.AddChildAt(label, m_pageWidth + 200, y);
        m_lineLabels.push_back(label.Get());
        AddXpLine(line.score, y);
        ++m_line;
    } else if (m_line > lines) {
        // With -1 Update no longer calls this method, so the buttons are added only once.
        m_line = -1;
        AddButton(Page2Continue, CommonText("continue"), m_dialogWidth / 2 + m_pageWidth + 250);
        AddButton(Page2Back, CommonText("back"), m_dialogWidth / 2 + m_pageWidth - 250);
    }
}

Vesk::String RankPages::NextRankText() const
{
    // The text is empty before the rank page is built and when the reply has no threshold for the
    // next rank.
    const int next = m_counter ? m_counter->GetNextThreshold() : -1;
    return next >= 0 ? GameTextWithNumber("label-next-rank", next) : Vesk::String("");
}

void RankPages::BuildRankPage(Player* local)
{
    // The page is built once, and only after StartExperience has stored the reply it reads from.
    if (m_counter || !m_update) return;
    const RankUpdate& update = *m_update;
    // The middle of the third page, two page widths into the strip.
    const float x = 2 * m_pageWidth + m_dialogWidth / 2;
    m_avatar = new Avatar();
    m_avatar->SetSize(400, 400);
    m_avatar->SetByCenter(true);
    if (local) m_avatar->SetPlayer(local, nullptr, false);
    m_avatar->SetRank(update.rankBefore);
    m_avatar->SetRankVisible(true);
    m_avatar->SetName("rank_avatar");
    m_container.AddChildAt(m_avatar, x, m_avatar->GetHeight() / 2 + 50);
    const float avatarBottom = 50 + m_avatar->GetHeight();

    m_counter = std::make_unique<RankCounter>(update.rankBefore, update.xpBefore, update.xpGained, update.xpLimits);
    m_bar = Duv::ProgressBar::Create(1000, 100, "common/progressBar/bg.png", "common/progressBar/normal_bar.png",
                                     "common/progressBar/green_bar.png");
    m_bar->SetName("rank_bar");
    // The bar spans the current rank only: with thresholds 100 and 250 and 180 points before the
    // game, it runs from 100 to 250 and starts at 180. A missing lower threshold counts as 0, and
    // a missing upper one makes the maximum equal the minimum, so the range never turns negative.
    m_bar->minimum = std::max(0, Limit(update, update.rankBefore));
    m_bar->maximum = std::max(m_bar->minimum, Limit(update, update.rankBefore + 1));
    m_bar->SetValue(update.xpBefore);
    m_container.AddChildAt(m_bar, x - 500, avatarBottom + 50);
    const float barBottom = avatarBottom + 150;

    m_total = new Duv::AnimNumLabel("#merri", x - 500, barBottom + 30, 1000, 50, m_counter->GetSpeed(), false,
                                    update.xpBefore, 0);
    m_total->SetName("xp_total");
    m_container.AddChild(m_total);
    m_nextRank = new Label(NextRankText().CStr(), x - 500, barBottom + 130, kStyleLightText, 1000, 50);
    m_nextRank->SetName("next_rank");
    m_container.AddChild(m_nextRank);
    // Leaves the old rank and total in view for 800 ms before the first step.
    m_wait = 800;
    // The new total goes to every signed-in service's ranking.
    GetDialogHost().SubmitRankScore(int64_t(update.xpBefore) + update.xpGained);
}

void RankPages::StepRank()
{
    // The lobby lists the game among the finished ones from now on.
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    if (Duv::LobbyData* lobby = game ? game->GetLobbyData() : nullptr; lobby && session)
        lobby->MarkSessionFinished(session->GetSessionId());
    float wait = 0;
    // The counter moves on first and the widgets then copy its new state, so the order in which
    // ranks and points change is decided in RankCounter alone.
    switch (m_counter->Next(wait)) {
        case RankCounter::Step::RankUp: {
            const int rank = m_counter->GetRank();
            m_avatar->SetRank(rank);
            const int next = m_counter->GetNextThreshold();
            // At a rank-up the count stands exactly on the threshold just reached, which becomes
            // the new left end, so the bar starts again from empty. Past the last known threshold
            // next is -1 and the maximum falls back to the minimum.
            m_bar->minimum = m_counter->GetTarget();
            m_bar->maximum = std::max(m_bar->minimum, next);
            m_bar->SetValue(m_counter->GetTarget());
            m_nextRank->SetText(NextRankText().CStr());
            // The badge pulses and a flare lights up behind the avatar.
            m_avatar->PulseRankBadge();
            ++m_flares;
            AddFlareBehind(*m_avatar);
            // Tied to the rank-up itself, so a user who already had this rank before the game does
            // not see the notice.
            if (rank == kSuperblitzRank && !m_unlock) {
                const float top = m_nextRank->GetY() + m_nextRank->GetHeight();
                // This page's own buttons are not built until the count is done, but AddButton
                // puts all of them at the same height, so the second page's button shows where
                // they will be.
                const Duv::Area* back = m_buttons[Page2Continue].Get();
                const float room = back ? (back->GetY() - top) / 2 : 150;
                m_unlock = new Label(GameStringsText("label-unlock-superblitz").CStr(), 0, 0, kStyleDialogTitle,
                                     m_dialogWidth, 200);
                m_unlock->SetName("unlock");
                m_unlock->SetFontSize(50);
                m_unlock->SetByCenter(true);
                // The label's centre goes halfway down the gap above the buttons, but no further
                // than 150: a gap of 200 gives 100, a gap of 400 gives 150.
                m_container.AddChildAt(m_unlock, 2 * m_pageWidth + m_dialogWidth / 2, top + std::min(150.0f, room));
                // It pops in.
                m_unlock->SetAlpha(0);
                m_unlock->SetScale(1.5f, 1.5f);
                m_unlock->ApplyChanges();
                m_unlock->SetAlpha(255);
                m_unlock->SetScale(1, 1);
                m_unlock->AnimateChanges(0.5f, 17, false);
            }
            break;
        }
        case RankCounter::Step::Count:
            // The animation lasts as long as the wait, so the total arrives just as the next step
            // falls due.
            m_total->SetTarget(m_counter->GetTarget(), wait / 1000.0f);
            m_bar->SetValue(m_counter->GetTarget());
            break;
        case RankCounter::Step::Done:
            // Once finished, the counter answers Done to each further call, so this check keeps
            // the buttons from being added again.
            if (!m_buttons[Finish]) {
                AddButton(Finish, GameStringsText("finish_btn"), m_dialogWidth / 2 + 2 * m_pageWidth + 250);
                AddButton(Page3Back, CommonText("back"), m_dialogWidth / 2 + 2 * m_pageWidth - 250);
            }
            break;
    }
    // Rank-ups hold for their pause, counts for their running time, and Done leaves no wait.
    m_wait = wait;
}

void RankPages::Update(float elapsedMs, int page)
{
    // The wait runs down whichever page is shown, while a step is taken only on the page it
    // belongs to. Going back to another page therefore pauses a count, which resumes from the same
    // place. A frame longer than the wait takes its step at once.
    if (m_wait > 0) {
        m_wait -= elapsedMs;
        if (m_wait > 0) return;
    }
    if (page == 2 && m_update && m_line >= 0) StepExperience();
    else if (page == 3 && m_counter) StepRank();
}

bool RankPages::OnTap(const Duv::Component* sender)
{
    // The state's buttons: the rank page, back to the results, back to the
    // experience, and the lobby.
    static const int kStateButtons[kPageButtons] = {GameSession::EndOfGame::RankButton,
                                                     GameSession::EndOfGame::ResultsButton,
                                                     GameSession::EndOfGame::SecondPageButton,
                                                     GameSession::EndOfGame::LobbyButton};
    // The codes above are in the order of PageButton, so one index serves both: button 2,
    // Page3Back, presses SecondPageButton.
    for (int i = 0; i < kPageButtons; ++i) {
        // Slots of buttons not yet built are null, so a null sender would match one of them
        // without the first check.
        if (!sender || sender != m_buttons[i].Get()) continue;
        if (m_sink) m_sink(kStateButtons[i]);
        // The tap counts as handled even when no sink is set.
        return true;
    }
    return false;
}

}  // namespace Zov
