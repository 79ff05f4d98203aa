// The table's layout pass, its decks on their holders with their counters,
// and what it does each frame and on each refresh of the display.
#include <cmath>

#include "engine/app/app/BaseGame.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/display/ProgressBar.h"
#include "framework/ui/scroll/LogArea.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/views/board/TokenBanks.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/session/SessionEnums.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/input/ControlArea.h"
#include "game/tablemodel/TableModel.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/context/DebugTools.h"
#include "game/table/scene/TableNotification.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "framework/ui/core/Button.h"

namespace Zov {

using namespace tablescene;

namespace {

// The deck holders lean back a little and turn a little.
constexpr float kHolderAngle = 0.12566371f, kHolderAngleX = 0.31415927f;
// The decks on the right are placed from the card row's right edge, but never from beyond this: a
// row ending at 1900 counts as ending at 1848.
constexpr float kDeckRightLimit = 1848.0f;
constexpr int kMixedCardSet = 3;
// Together 48 cards in the Farrowgate pile, laid wonders first, so the leader backs end up on top.
constexpr int kWonderBacks = 20, kLeaderBacks = 28;

}  // namespace

// Lays the table out again from the damped scale d and the root's size. Parts that are scaled
// themselves have their lengths divided by d where they must fill the screen; the log is not
// scaled and has its lengths multiplied instead. The order matters, since later parts read the
// positions of earlier ones.
void GameScene::LayoutForUiScale()
{
    if (!m_root) return;
    const float d = Damped();
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    if (m_topBar) {
        m_topBar->SetPosition(0, 0);
        // Divided by d because the bar is then scaled by d: at 1.25 it is 0.8 of the design width
        // in its own units and fills the whole width once drawn.
        m_topBar->SetSize(kDesignWidth / d, kTopBarHeight);
        m_topBar->SetScale(d, d);
        m_topBarLine->SetPosition(0, kTopBarHeight);
        m_topBarLine->SetSize(m_topBar->GetWidth(), 2);
        m_topBarContent->SetSize(m_topBar->GetWidth(), m_topBar->GetHeight());
        // The title gets what is left to the right of the log button. With a bar 2000 wide and the
        // button ending at 300 that is 2000 - 330 - 119 = 1551.
        m_titleWidth = m_topBar->GetWidth() - (RightEdge(*m_logButton) + 30) - 119;
        m_titleLabel->SetSize(m_titleWidth, m_titleLabel->GetHeight());
    }
    if (m_logBackground) {
        m_logBackground->SetSize(W * 2 / 3 * d, H - 230);
        // The log starts at the bar's lower edge as drawn, hence the height times the bar's scale.
        m_logBackground->SetPosition(m_topBar->GetX(), m_topBar->GetY() + m_topBar->GetHeight() * m_topBar->GetScaleY());
    }
    if (m_log) {
        m_log->SetSize(W * 2 / 3 * d, H - 240);
        // Taken from the background, which must therefore be placed first; the text area is 10
        // shorter than it.
        m_log->SetPosition(m_logBackground->GetX(), m_logBackground->GetY());
        m_log->SetIndentWidth(std::max(0.0f, 40 * d));
        // The cast cuts off the fraction: at a scale of 1.1 the size 35.2 becomes 35. These are
        // plain fields, so each change is followed by UpdateLineStyles to carry it into the lines.
        m_log->fontSize = int32_t(32 * d);
        m_log->UpdateLineStyles();
        m_log->lineHeight = int32_t(40 * d);
        m_log->UpdateLineStyles();
        m_log->lineSpacing = kLogLineSpacing;
        m_log->UpdateLineStyles();
    }
    if (m_controlArea) {
        m_controlArea->SetScale(d, d);
        // The area is placed by its left upper corner, so its drawn size is taken off the
        // screen's: on 1920, a width of 400 at scale 1.2 starts at 1440, less the notch.
        m_controlArea->SetPosition(W - m_controlArea->GetWidth() * d - Notch(), H - m_controlArea->GetHeight() * d);
        // The action strips stand on the control area's upper edge, so they follow once that has
        // been placed. Only their height changes; the x stays.
        if (m_actionSlots)
            m_actionSlots->SetPosition(m_actionSlots->GetX(), m_controlArea->GetY() -
                                                                  m_actionSlots->GetHeight() * m_actionSlots->GetScaleY() +
                                                                  m_actionSlotsOffset);
    }
    if (m_timerBackground) {
        m_timerBackground->SetPosition(TimerX(), 0);
        m_timerBackground->SetSize(275, m_topBar->GetHeight());
    }
    if (m_nationRatings) {
        m_nationRatings->SetScale(d, d);
        // Only this kind of ratings panel can place itself under the row; with another kind only
        // the scale is renewed here.
        if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get()); ratings && m_cardRow)
            ratings->PlaceBelowCardRow(m_cardRow->GetScaleX(), GetCardRowExtent(), GetTableUiScale());
    }
    RescaleTableMenu();
}

float GameScene::TimerX() const
{
    // Left of the pause menu's button, which stands in the top right corner
    // over the table (99 wide, at the damped scale, before its scene is built).
    const float d = Damped();
    float pause = 99 * d;
    // Once the pause menu's button exists its real drawn width replaces the estimate.
    if (m_pauseScene)
        if (Duv::Area* button = m_pauseScene->GetMenuButton()) pause = button->GetWidth() * button->GetScaleX();
    // The result is in the top bar's own units, so lengths measured on the screen are divided by
    // d. At 1.5 the estimated button is 148.5 on the screen and 99 in the bar; a bar 1280 wide
    // without a notch then gives 1280 - 99 - 275 = 906.
    return m_topBar->GetWidth() - pause / d - 275 - Notch() / d;
}

void GameScene::CreateNationRatings()
{
    Player* rated = m_session->GetPlayerAt(0);
    // The local player's ratings are preferred; the first seat stands in when nobody is local.
    if (Player* local = m_session->GetLocalGamePlayer()) rated = local;
    // The old panel leaves the table before the member is given the new one, or it would stay on
    // the screen with nothing here pointing to it.
    if (m_nationRatings) m_nationRatings->RemoveFromParent();
    m_nationRatings = MakeNationRatings(rated);
    // Taps on the panel are the table's: in the edit mode they open the value editor.
    if (kDebugTools && m_host->AllowsEditing()) m_nationRatings->AcceptGesture(Vesk::kTapGestureEvent);
    const float d = Damped();
    m_nationRatings->SetScale(d, d);
    if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get()); ratings && m_cardRow) {
        ratings->PlaceBelowCardRow(m_cardRow->GetScaleX(), GetCardRowExtent(), GetTableUiScale());
    } else {
        // Between the overview and the control area, on the right.
        m_nationRatings->SetPosition(m_root->GetWidth() - m_nationRatings->GetWidth() * d - 20,
                                     m_playersOverview ? BottomEdge(*m_playersOverview) + 20 : 600);
    }
    SetLayers(m_nationRatings, 2);
    m_root->AddChild(m_nationRatings);
}

void GameScene::RebuildPlayersOverview()
{
    // Detached before the member is overwritten, so that two overviews never stand on the table
    // together.
    if (m_playersOverview) m_playersOverview->RemoveFromParent();
    m_playersOverview = MakePlayersOverview();
    m_root->AddChild(m_playersOverview);
    BuildPlayersOverview();
}

float GameScene::GetCardRowExtent() const
{
    // The row's lower edge as drawn: at y 60 with a height of 300 and a scale of 0.8 it is 300.
    // Without a row it is 0.
    return m_cardRow ? m_cardRow->GetY() + m_cardRow->GetHeight() * m_cardRow->GetScaleY() : 0.0f;
}

Duv::CardSlot* GameScene::GetRowSlot(int position) const
{
    // The sign is tested before the conversion to size_t, where -1 would turn into a huge index.
    return position >= 0 && position < int(m_rowSlots.size()) ? m_rowSlots[size_t(position)].Get() : nullptr;
}

Duv::CardDeck* GameScene::GetDeckInSlot(int slot) const
{
    // A lookup that adds nothing: an empty slot gives null and does not become an entry that
    // RefreshDeckCounters would then walk over.
    auto it = m_decksBySlot.find(slot);
    return it == m_decksBySlot.end() ? nullptr : it->second.Get();
}

Duv::AnimNumLabel* GameScene::GetDeckCounter(int slot) const
{
    auto it = m_deckCounters.find(slot);
    return it == m_deckCounters.end() ? nullptr : it->second.Get();
}

Player* GameScene::GetControlledPlayer() const { return m_session->GetLocalGamePlayer(); }

// --- decks -------------------------------------------------------------------------------------

void GameScene::SetUpDeckDisplay(Duv::CardDeck* deck, int slot)
{
    // The range test relies on the slots' numbers running from CivilSlot up to FarrowgateSlot; a
    // deck for any other slot is left untouched.
    if (!deck || !m_cardRow || slot < CivilSlot || slot > FarrowgateSlot) return;
    const float d = Damped();
    const bool low = GetScreenRatio() < kLowScreenRatio;
    float base = std::min(RightEdge(*m_cardRow), kDeckRightLimit);
    // The mixed set has a fifth pile to the right of the others, so the starting point moves left
    // for it: at scale 1 by 100 on a low screen and by 60 otherwise.
    if (m_session->GetCardSet() == kMixedCardSet) base -= low ? 80 * d + 20 : 60 * d;
    const float rowLeft = LeftEdge(*m_cardRow), rowBottom = BottomEdge(*m_cardRow);
    float x = 0;
    switch (slot) {
        // While the civil deck is not shown it is put at 2500, well past the right limit, besides
        // being made invisible at the end.
        case CivilSlot: x = m_civilDeckShown ? base - 60 * d : 2500; break;
        case MilitarySlot: x = base - 20 - 140 * d; break;
        case CurrentEventsSlot: x = rowLeft + 150 * d + 30; break;
        case FutureEventsSlot: x = rowLeft + 60 * d; break;
        default: x = base + 20 * d + 20; break;
    }

    deck->SetVisible(true);
    // The deck is taken out of its old holder before that holder is removed, and so is free to be
    // added to the new one.
    deck->RemoveFromParent();
    // Setting up a slot again replaces its holder; without this the old empty frame would remain
    // on the table beneath the new one.
    if (auto old = m_deckHolders.find(slot); old != m_deckHolders.end()) old->second->RemoveFromParent();
    Vesk::RefPtr<Duv::Area> holder(new Duv::Area("GameScene/empty_deck.png", Duv::kBackgroundImage));
    holder->SetName(Vesk::String::Format("deckHolder%d", slot).CStr());
    // From here the position means the holder's middle, not its corner.
    holder->SetByCenter(true);
    holder->SetPosition(x, rowBottom + 78 * d);
    holder->SetSize(120, 120);
    holder->SetRotation(kHolderAngle);
    holder->SetAngleX(kHolderAngleX);
    // As a child the deck takes over the holder's place, lean and scale, which is why it is set to
    // 0, 0 and the same 120 by 120 below.
    holder->AddChild(deck);
    SetLayers(holder, 2);
    holder->SetScale(d, d);

    deck->SetPosition(0, 0);
    deck->SetSize(120, 120);
    // Each card a little right of and above the one beneath; the event
    // decks' fewer cards lie further apart so that their height shows.
    const bool events = slot == CurrentEventsSlot || slot == FutureEventsSlot;
    // Over ten cards the vertical step adds up to 20 on an event deck and to 4 on the others.
    deck->SetStepX(events ? -0.75f : -0.15f);
    deck->SetStepY(events ? 2.0f : 0.4f);
    deck->Layout();
    SetLayers(deck, 2);
    deck->SetTapIgnored(false);
    m_decksBySlot[slot] = deck;
    m_deckHolders[slot] = holder;

    // The Farrowgate pile gets no counter. Leaving before the map is touched keeps its slot
    // without one, and RefreshDeckCounters then passes it over.
    if (slot == FarrowgateSlot) {
        m_root->AddChild(holder);
        return;
    }
    // A reference into the map: the first visit creates an empty entry, which is filled below, and
    // later visits find the counter already there.
    Vesk::RefPtr<Duv::AnimNumLabel>& counter = m_deckCounters[slot];
    if (!counter) {
        counter = new Duv::AnimNumLabel("Fonts/myriadNums.fnt", x - 16 * d, rowBottom + 128 * d, 60 * d, 60 * d,
                                        kCounterMsPerUnit, false, 0, 0);
        counter->SetName(Vesk::String::Format("deckCounter%d", slot).CStr());
        counter->SetByCenter(true);
        // The digits grow more slowly than their box: at a scale of 2.25 the box is 135 wide while
        // the font size is 1.5 * 30 = 45.
        counter->SetFontSize(int32_t(std::sqrt(d) * 30));
        SetLayers(counter, 2);
        m_root->AddChild(counter);
    }
    // The holder goes in before the counter among the root's children, so the number lies over the
    // deck. The counter must already have been added for this.
    m_root->InsertChildBefore(holder, counter);
    // Set at once, without counting, since the deck has only now been laid out.
    counter->SetValue(deck->GetCardCount());

    // The deck was made visible above whatever its state, so the flags have the last word here.
    const bool hidden = (slot == CivilSlot && !m_civilDeckShown) || (slot == MilitarySlot && !m_militaryDeckShown) ||
                        ((slot == CurrentEventsSlot || slot == FutureEventsSlot) && !m_eventDecksShown);
    if (hidden) {
        // The counter hangs on the root and not on the holder, so hiding the holder would leave
        // the number standing alone.
        counter->SetVisible(false);
        deck->SetVisible(false);
        holder->SetVisible(false);
    }
}

// Brings the counters to their decks' sizes, either at once or by counting. Update calls it each
// frame with counting on.
void GameScene::RefreshDeckCounters(bool counting)
{
    for (auto& [slot, deck] : m_decksBySlot) {
        Duv::AnimNumLabel* counter = GetDeckCounter(slot);
        if (!counter) continue;
        const int n = deck->GetCardCount();
        if (!counting) {
            counter->SetValue(n);
        } else if (counter->GetTarget() != n) {
            const float units = std::fabs(counter->GetShownValue() - float(n));
            // The time follows the distance from the number now shown, also when a count is
            // interrupted: 5 units at 100 ms each take 0.5 seconds.
            counter->SetTarget(n, units * counter->GetMsPerUnit() / 1000.0f);
        }
    }
}

void GameScene::CreateFarrowgateDeck()
{
    // A pile that already holds cards is kept; only a missing or empty one is built.
    if (m_farrowgateDeck && !m_farrowgateDeck->IsEmpty()) return;
    // A face-down pile of general wonder backs under the leader backs; it
    // stands for the mixed set's wonders and leaders and holds no cards of the game.
    m_farrowgateDeck = new Duv::CardDeck();
    m_farrowgateDeck->SetName("farrowgateDeck");
    for (int i = 0; i < kWonderBacks + kLeaderBacks; ++i) {
        Vesk::RefPtr<Duv::Card> card(new Duv::Card());
        const char* image = i < kWonderBacks ? "Cards/img/card_general_wonder.png" : "Cards/img/card_general_leader.png";
        // Both sides carry the same picture, so the pile looks the same whichever way its cards
        // are turned.
        card->SetFrontImage(image);
        card->SetBackImage(image);
        card->SetSize(270, 310);
        card->SetVisible(true);
        m_farrowgateDeck->AddCardOnTop(card, false);
    }
    SetUpDeckDisplay(m_farrowgateDeck, FarrowgateSlot);
}

// --- the frame ---------------------------------------------------------------------------------

void GameScene::KeepMilitaryHandPrivate()
{
    // At a hot-seat table the person at the machine may already be another
    // than the one whose cards lie there: once another person decides, the
    // military cards on the table turn face down until the table is his.
    Player* local = m_session->GetGameKind() == GameSession::kHotSeat ? m_session->GetLocalGamePlayer() : nullptr;
    // Outside a hot-seat table local is null, and so acting and hidden are too; a replay also
    // hides nothing. The steps below then undo an earlier hiding.
    Player* acting = local && !m_session->IsReplaying() ? m_session->GetActingPlayer() : nullptr;
    // Cards are hidden only between two persons: while the computer acts, or when the hand is the
    // computer's, nothing is turned.
    Player* hidden = acting && acting != local && !acting->HasAI() && !local->HasAI() ? local : nullptr;
    // This runs each frame, so the hands are touched only when the answer changes.
    if (hidden == m_privateHandOf.Get()) return;
    // The hand hidden before gets its usual facing back first; then the new one is turned down.
    if (Duv::PlayerHand* hand = GetHand(m_privateHandOf.Get(), true)) hand->SetFacing(Duv::kFacingLocalOnly);
    // At once: a turning card would show its face a moment longer.
    if (Duv::PlayerHand* hand = GetHand(hidden, true)) {
        hand->SetFacing(Duv::kFacingDown);
        hand->ApplyCardChanges();
    }
    m_privateHandOf = hidden;
}

bool GameScene::Update(float dtMs)
{
    m_dropSeen = false;
    ShowComingBoard();
    ReleaseHiddenBoardPictures(dtMs);
    // The set-up and the new age replace the model's current decks.
    OnCurrentDecksChanged();
    // After the decks have been brought up to date above, so the counters read the new ones and
    // not those just replaced.
    RefreshDeckCounters(true);

    // The next event card shows its face to a local player allowed to see it.
    if (TableModel* table = m_session->GetTable()) {
        CardInstance* top = table->GetEventBoard().GetTopEvent();
        m_topEventSeen = top;
        Player* local = m_session->GetLocalGamePlayer();
        Duv::Card* view = top && m_cardViews ? m_cardViews->FindCardView(top) : nullptr;
        // An event that is being presented is left alone, so this does not turn it over in the
        // middle of its showing.
        if (view && local && top != m_presentedEvent) {
            bool reveal = false;
            // Only what the person may know: IRMESTA_OF_TULM's look this event,
            // or a card he placed or was shown that is the lone one of its age.
            if (m_session->GetGameKind() != GameSession::kHotSeat || m_session->GetTurnPlayer() == local) {
                const PlayerImage* board = local->GetImage();
                reveal = (board && board->HasLeader(CardKey::IRMESTA_OF_TULM) && board->irmestaUsed) ||
                         local->GetKnownEventTop() || local->GetRevealedEventTop();
            }
            // Decided anew each frame, so the card turns face down again as soon as none of the
            // grounds above holds.
            view->SetFacing(reveal ? Duv::kFacingUp : Duv::kFacingDown);
        }
    }

    // A minimised question dialog leaves its reminder pulsing; a reopened one stops it.
    RefreshReminderPulse();
    FollowBoardPictureTaps();
    KeepMilitaryHandPrivate();

    if (m_holdMs > 0) {
        // The hold runs down by the frame's time: 500 ms at 16 ms a frame end on the 32nd frame.
        m_holdMs -= dtMs;
        if (m_holdMs <= 0) {
            m_holdMs = 0;
            if (Player* held = m_heldPlayer) {
                // Cleared before the switch, so a request that arrives during it is not wiped out
                // afterwards.
                m_heldPlayer = nullptr;
                SwitchToPlayer(held, false);
            }
        }
    }
    return Duv::Scene::Update(dtMs);
}

void GameScene::RefreshHud()
{
    if (!m_root) return;
    // While value editing is on, taps on the nation ratings are the panel's
    // (they open the value editor); otherwise they reach the ratings'
    // explanations. The switch changes during a game (the pause menu).
    if (m_nationRatings) m_nationRatings->AcceptGesture(Vesk::kTapGestureEvent, !(kDebugTools && m_host->AllowsEditing()));
    m_timerBackground->AcceptGesture(Vesk::kTapGestureEvent);
    m_logButton->SetTapIgnored(false);
    m_log->SetTapIgnored(false);
    m_log->SetDragIgnored(false);
    m_log->AcceptGesture(Vesk::kScrollGestureEvent);
    m_log->BlockGesture(Vesk::kMouseoverGestureEvent);
    for (auto& [slot, deck] : m_decksBySlot) deck->SetTapIgnored(false);
    // Only the front dialog can have a button here; those waiting behind it have no view yet.
    if (Duv::Area* ok = GetShownDialogOk()) ok->SetTapIgnored(false);
    if (Dialog* dialog = m_dialogPresenter->GetLastQueuedDialog(); dialog && dialog->IsShown()) dialog->RefreshControls();
    if (m_agreementConfirmation && m_agreementConfirmation->IsShown()) m_agreementConfirmation->RefreshControls();
    if (m_eventOk->IsVisible()) m_eventOk->SetTapIgnored(false);
    if (GameConfirmDialog* question = m_dialogPresenter->GetConfirmation(); question && question->IsShown())
        question->RefreshControls();
    if (m_tipScroll) {
        m_tipDim->SetTapIgnored(false);
        m_tipScroll->SetTapIgnored(false);
    }
    FollowGolstavMedal();
    // Tested after FollowGolstavMedal, so the medal is taken as that call leaves it.
    if (m_golstavMedal) m_golstavMedal->SetTapIgnored(false);
    if (m_notification) m_notification->TakeTaps();
    const PlayerImage* askedBoard = m_askedPlayer ? m_askedPlayer->GetImage() : nullptr;
    // The buttons and their answer indices run side by side, so button n stands for answer
    // m_answerIndices[n], which need not be n. Without a board the loop does not run.
    for (size_t n = 0; n < m_answerButtons.size() && askedBoard; ++n) {
        const int i = m_answerIndices[n];
        // An index outside the board's present list counts as not available, so the button ignores
        // taps instead of reading past the end.
        const bool available = i >= 0 && i < int(askedBoard->GetAnswers().size()) && askedBoard->GetAnswers()[size_t(i)].available;
        m_answerButtons[n]->SetTapIgnored(!available);
    }
    RefreshControlButtons();
    RefreshCardGestures();
    RefreshDiscardMarks();
    RefreshViewGestures();
    RefreshActionMarks();
    // Continue is not among the buttons that RefreshControlButtons hides and decides on; its own
    // flag brings it back here.
    if (m_continueShown) m_controlArea->SetButtonShown(InGameControlArea::Continue, true);
    RefreshBankDisplays();
    if (m_tableTakesTaps) m_root->SetTapIgnored(false);
    if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get()); ratings && ratings->IsVisible())
        ratings->RegisterTargets(this, m_shownPlayer, m_shownPlayer && m_shownPlayer == m_session->GetLocalGamePlayer());
    // Comes last because the hotkeys go only to buttons shown and enabled, which
    // RefreshControlButtons has settled further up.
    RegisterHudHints();
}

void GameScene::RefreshBankDisplays()
{
    // The banks count their tokens themselves; the happy faces and the
    // population's cost are read from each board's rules model.
    const bool foodCostOption = CardDatabase::GetFoodCostPercentage() != 0;
    for (Player* player : m_session->GetPlayers()) {
        TokenBanks* banks = GetViewBanks(player);
        const PlayerImage* image = player ? player->GetImage() : nullptr;
        // A player without banks on the table or without a board is passed over, and the others
        // are still refreshed.
        if (!banks || !image) continue;
        banks->RefreshHappiness(*image);
        banks->UpdateRaisePopulation(*image, foodCostOption);
    }
}

void GameScene::RegisterHudHints()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys || !m_root) return;
    hotkeys->AddHotkeyComponent(m_logButton, this);
    hotkeys->AddFocusTarget(m_host->GetTooltip("tooltip_log"), m_logButton, this, 1000);
    hotkeys->BindHotkeyTap(Vesk::String("log"), m_logButton, this);
    // An overview of another kind, or one without its button, gets neither key nor hint.
    if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get()); overview && overview->GetButton()) {
        hotkeys->AddHotkeyComponent(overview->GetButton(), this);
        // The text depends on the present state, so it is registered again on each refresh and
        // names what the tap would do now.
        hotkeys->AddFocusTarget(
            m_host->GetTooltip(m_overviewExpanded ? "tooltip_pl_overview_hide" : "tooltip_pl_overview_show"),
            overview->GetButton(), this, 1000);
        // The tutorial opens the overview itself when its step asks for it.
        if (!m_tutorial) hotkeys->BindHotkeyTap(Vesk::String("pl_overview"), overview->GetButton(), this);
    }
    if (AreTooltipsShown()) {
        static const struct {
            int slot;
            const char* hotkey;
            const char* tooltip;
        } kDecks[] = {{CurrentEventsSlot, "evt_deck", "tooltip_evtc_deck"},
                      {FutureEventsSlot, "evt_deck", "tooltip_evtf_deck"},
                      {CivilSlot, "civ_deck", "tooltip_civ_deck"},
                      {MilitarySlot, "mil_deck", "tooltip_mil_deck"},
                      {FarrowgateSlot, "farrowGate_deck", "tooltip_farrowGate_deck"}};
        const Vesk::String hint = m_host->GetTooltip("tooltip_decks_action");
        for (const auto& deck : kDecks) {
            Duv::CardDeck* shown = GetDeckInSlot(deck.slot);
            // A slot without a deck is skipped, so the Farrowgate row counts only when that pile
            // has been set up.
            if (!shown) continue;
            hotkeys->AddHotkeyComponent(shown, this);
            // Both event decks answer the one key.
            if (deck.slot == CurrentEventsSlot || deck.slot == FutureEventsSlot)
                hotkeys->AddHotkeyTap(Vesk::String(deck.hotkey), shown, this);
            else
                hotkeys->BindHotkeyTap(Vesk::String(deck.hotkey), shown, this);
            hotkeys->AddFocusTargetWithText(m_host->GetTooltip(deck.tooltip), hint, shown, this, 1000);
        }
    }
    if (m_golstavMedal) hotkeys->AddHotkeyComponent(m_golstavMedal, this);
    RegisterTurnButtonHotkeys();
    RegisterViewHints();
}

void GameScene::RegisterTurnButtonHotkeys()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys || !m_controlArea) return;
    // Only the buttons shown and enabled answer their keys.
    static const struct {
        int id;
        const char* hotkey;
        const char* tooltip;
    } kButtons[] = {{InGameControlArea::Undo, "undo", "tooltip_undo"},
                    {InGameControlArea::Redo, "redo", "tooltip_redo"},
                    {InGameControlArea::EndTurn, "endturn", nullptr},
                    {InGameControlArea::Confirm, "endturn", nullptr},
                    {InGameControlArea::PassPolitics, "pass_politic", nullptr}};
    // End turn and confirm share one key. They do not compete for it, because ShowTurnButtons
    // shows at most one of them after RefreshControlButtons has hidden both.
    for (const auto& entry : kButtons) {
        Zov::Button* button = m_controlArea->GetButton(entry.id);
        if (!button || !m_controlArea->IsButtonShown(entry.id) || !m_controlArea->IsButtonEnabled(entry.id)) continue;
        hotkeys->AddHotkeyComponent(button, this);
        hotkeys->BindHotkeyTap(Vesk::String(entry.hotkey), button, this);
        // A button without a tooltip still becomes a focus target, only with no text.
        hotkeys->AddFocusTarget(entry.tooltip ? m_host->GetTooltip(entry.tooltip) : Vesk::String(""), button, this, 1000);
    }
}

void GameScene::RefreshControlButtons()
{
    if (!m_controlArea) return;
    // Marks left from a discard step that ended otherwise (an undo) do not carry over.
    if (Player* local = m_session->GetLocalGamePlayer(); local && !IsDiscarding(*m_session, local))
        Zov::ClearDiscardMarks(FindHandsOf(local));
    // Everything is hidden first and ShowTurnButtons then shows what the moment allows, so each of
    // its early returns leaves the area without turn buttons.
    for (int id : {InGameControlArea::Cancel, InGameControlArea::EndTurn, InGameControlArea::Undo,
                   InGameControlArea::Redo, InGameControlArea::Confirm, InGameControlArea::PassPolitics})
        m_controlArea->SetButtonShown(id, false);
    // Left-over marks go before ShowTurnButtons, which asks whether the discard is complete.
    if (!m_discardMarks.empty() && !IsChoosingDiscards()) ClearDiscardMarks();
    ShowTurnButtons();
    RefreshActionSlots(m_shownPlayer);
    m_actionSlots->SetVisible(true);
}

void GameScene::ShowTurnButtons()
{
    GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    Player* local = m_session->GetLocalGamePlayer();
    // The state must be the current one, not merely present in the session; with input off or
    // during a replay no button appears either.
    if (!turn || m_session->GetCurrentState() != turn || !m_inputEnabled || !local || m_session->IsReplaying())
        return;
    // POLITICS_OF_STRENGTH's discard is the deciding player's, in whoever's turn.
    if (turn->IsInStrengthDiscard()) {
        // This branch returns either way, so undo, redo and end turn do not appear during this
        // discard.
        if (!IsDiscarding(*m_session, local) || m_shownPlayer != local) return;
        m_controlArea->ShowConfirmButton(IsDiscardComplete());
        return;
    }
    // Only the person acting, on his own table, and not while a decision waits
    // (the agreement's question stays pending through the actions it grants).
    // The agreement's actions are its receiver's, in whoever's turn.
    Player* acting = turn->IsInAgreementActions() ? turn->GetDecidingPlayer() : m_session->GetTurnPlayer();
    // Both the acting player and the board on view must be the local player, so looking at
    // another's table takes the buttons away.
    if (acting != local || m_shownPlayer != local || turn->GetPendingAction() ||
        (turn->GetPendingQuestion() && !turn->IsInAgreementActions()))
        return;
    m_controlArea->SetButtonShown(InGameControlArea::Undo, true);
    m_controlArea->SetButtonEnabled(InGameControlArea::Undo, local->CanUndo());
    m_controlArea->SetButtonShown(InGameControlArea::Redo, true);
    m_controlArea->SetButtonEnabled(InGameControlArea::Redo, local->CanRedo());
    // The step of the turn picks the one main button: confirm while discarding, end turn during
    // the actions, pass during politics.
    if (turn->IsInDiscard()) {
        m_controlArea->ShowConfirmButton(IsDiscardComplete());
    } else if (turn->IsInActions()) {
        m_controlArea->ShowEndTurnButton(true);
        // Nothing left to do: the end of the turn is the move (a tutorial leads on its own).
        Zov::Button* endTurn = m_controlArea->GetButton(InGameControlArea::EndTurn);
        // The agreement's actions are finished, not a turn ended.
        const bool finish = turn->IsInAgreementActions();
        // The caption is looked up and set only when it changes, since this runs on each refresh;
        // m_finishCaption remembers which of the two is on the button.
        if (finish != m_finishCaption) {
            endTurn->SetCaption(m_host->GetGameString(finish ? "finish_btn" : "end_turn").CStr());
            m_finishCaption = finish;
        }
        const bool pulse = turn->IsEndTurnPulsing() && !m_tutorial;
        // The effect is touched only when it differs from what is wanted, so a pulse already
        // running is not started again. The second argument is the opposite of pulse: false starts
        // it and true ends it.
        if (pulse != endTurn->HasEffect("pulsing")) endTurn->SetEffect("pulsing", !pulse);
    } else if (turn->IsInPolitics()) {
        m_controlArea->ShowPassPoliticsButton(true);
    }
}

void GameScene::ShowControlArea()
{
    m_controlArea->SetVisible(true);
    RefreshActionSlots(m_shownPlayer);
}

void GameScene::RefreshActionSlots(Player* player)
{
    // While saved events are replayed the strips keep what they show.
    if (!m_actionSlots || !player || !player->GetImage() || m_session->IsReplaying()) return;
    const PlayerImage& board = *player->GetImage();
    // Both are needed: the leader on the board and his state at exactly 2.
    m_actionSlots->ShowTovarikToken(board.HasLeader(CardKey::TOVARIK) && board.tovarikState == 2);
    m_actionSlots->SetCivilActions(board.GetCivilActionsTotal(), board.GetCivilActions());
    m_actionSlots->SetMilitaryActions(board.GetMilitaryActionsTotal(), board.GetMilitaryActions());
}

// Turns the table to another player if that is allowed. The request is dropped during a replay and
// put off during a hold.
void GameScene::SwitchToPlayer(Player* player, bool force)
{
    if (m_session->IsReplaying()) return;
    if (m_holdMs > 0) {
        // Only the latest request is kept. Update carries it out when the hold ends, without
        // force, so the permission below is then asked for again.
        m_heldPlayer = player;
        return;
    }
    if (!player || player == m_shownPlayer) return;
    // Others' boards open only by force or by the user's setting; one's own always may be opened.
    const bool allowed = force || player == m_session->GetLocalGamePlayer() ||
                         GetUserSetting("switchPlayerOption", 0) != 0;
    if (allowed) {
        CloseOverlays(false, nullptr);
        ShowPlayerBoard(player);
    }
    m_session->RefreshTable();
}

void GameScene::ShowPlayerBoard(Player* player)
{
    m_shownPlayer = player;
    m_session->SetViewedPlayer(player);
    // The board now on view starts again with no hidden time behind it.
    m_hiddenMs[player] = 0.0f;
    RefreshActionSlots(player);
    m_boardComing = player;
    // What the look gives back goes before the coming board's pictures are decoded.
    ReleaseHiddenBoardPictures(0.0f);
    ShowComingBoard();
    ScaleOverviewEntries();
}

bool GameScene::IsShownPlayer(const Player* player) const
{
    // While a hold runs the answer concerns the player the table will turn to, not the one still
    // on the screen; until someone is asked for, that is nobody.
    if (m_holdMs > 0) return player == m_heldPlayer;
    return player == m_shownPlayer;
}

void GameScene::HoldTableView(int ms)
{
    m_holdMs = float(ms);
    // A new hold forgets a request left from an earlier one.
    m_heldPlayer = nullptr;
}

void GameScene::TogglePlayersOverview()
{
    // Flipped first, so everything below, CloseOverlays included, works with the new state.
    m_overviewExpanded = !m_overviewExpanded;
    if (Sounds* sounds = Sounds::Get()) {
        if (m_overviewExpanded) sounds->PlayRollInSound();
        else sounds->PlayRollOutSound();
    }
    if (auto* overview = dynamic_cast<PlayersOverview*>(m_playersOverview.Get())) {
        // The details window slides in beside the avatar column; the ratings stay under the row.
        if (m_overviewExpanded) overview->Open();
        else overview->Close();
    } else if (m_nationRatings) {
        // With an overview that cannot slide in, the ratings make way by their height and 10 more:
        // a height of 200 moves them up 210 on opening and down 210 on closing.
        const float dy = (m_nationRatings->GetHeight() + 10) * (m_overviewExpanded ? -1.0f : 1.0f);
        SetLayers(m_nationRatings, m_overviewExpanded ? 1 : 2);
        // The new layer is applied at once, so that what remains to be animated is the change of
        // position that follows.
        m_nationRatings->ApplyChanges();
        m_nationRatings->SetPosition(m_nationRatings->GetX(), m_nationRatings->GetY() + dy);
        m_nationRatings->AnimateAllProperties(0.4f, 0, 0);
    }
    // An expanded overview makes room: the other overlays close.
    if (m_overviewExpanded) CloseOverlays(true, m_playersOverview.Get());
    PlaceAIIcons(true);
}

void GameScene::ToggleLog()
{
    m_logOpen = !m_logOpen;
    m_log->SetVisible(m_logOpen);
    m_logBackground->SetVisible(m_logOpen);
    // The version line stays readable over the open log.
    if (m_pauseScene) m_pauseScene->ShowVersionLineOutside(m_logOpen);
}

Duv::Area* GameScene::GetPlayerArea(const Player* player) const
{
    auto it = m_players.find(player);
    return it == m_players.end() ? nullptr : it->second->area.Get();
}

Duv::PlayerHand* GameScene::GetHand(const Player* player, bool military) const
{
    auto it = m_players.find(player);
    // A player without an entry gives null, as does one whose hand is not built, so callers test
    // the result before using it.
    if (it == m_players.end()) return nullptr;
    return military ? it->second->militaryHand.Get() : it->second->civilHand.Get();
}

// --- the hover over the shown player's hands ------------------------------------------------------------------

bool tablescene::ShownHand::IsUnder(const Vesk::GestureEvent& gesture) const
{
    // The cast below is valid only for this family of gestures, so anything else is turned away
    // first.
    if (gesture.GetFamily() != Vesk::kMouseoverGestureEvent) return false;
    const auto& at = static_cast<const Vesk::MouseoverGestureEvent&>(gesture);
    return m_hand->HitTest(at.x, at.y) != nullptr;
}

TableHand* GameScene::GetShownHand(bool military)
{
    auto it = m_players.find(m_shownPlayer);
    if (it == m_players.end()) return nullptr;
    // The entry in m_players keeps ownership; the pointer is good only as long as that entry holds
    // the hand.
    return military ? it->second->militaryShown.get() : it->second->civilShown.get();
}

bool GameScene::IsCardBeingPlaced(const Duv::Component* card) const
{
    // The cast gives null for a null pointer and for components that are not table cards, and both
    // then count as not being placed.
    const auto* face = dynamic_cast<const MyCard*>(card);
    return face && (face->IsAtLocation(LocationMilitaryUnplaced) || face->IsAtLocation(LocationCivilUnplaced));
}

bool GameScene::IsButtonEvent(const Vesk::GestureEvent& gesture) const { return gesture.IsKindOf(Duv::kUIButtonEvent); }

}  // namespace Zov
