// The table as the session's presenter and as its states' table input.
#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/text/TextMarkup.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/report/BugReportWindow.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/ui/loader/ComponentsLoader.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/scroll/LogArea.h"
#include "framework/ui/core/UINames.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Label.h"
#include "game/tablemodel/TableModel.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include <algorithm>
#include "game/table/bind/TableBindings.h"
#include "game/table/input/ControlArea.h"
#include "game/table/scene/GameScene.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/context/DebugTools.h"
#include "game/table/widgets/ReadableColours.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/scene/TableButtons.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/events/TableEvents.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/views/detail/CardDetailArea.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/rules/cards/CardIds.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/views/panels/TimerInfo.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "game/table/widgets/AnimateThen.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/row/CardRow.h"

namespace Zov {

using namespace tablescene;

namespace {

// A tapped button shows pressed this long.
constexpr float kFlashMs = 400.0f;
// What parts the lines of the consistency report.
constexpr char kReportLineBreak[] = "<br />";

}  // namespace

Vesk::RefPtr<GameScene> CreateGameTable(GameSession& session, bool tutorial, TableHost* host)
{
    Vesk::RefPtr<GameScene> scene(new GameScene(session, tutorial, host));
    session.SetPresenter(scene.Get());
    SetTableInput(scene.Get());
    if (Vesk::BaseGame* game = Vesk::GetGame()) {
        game->SetRootScene(scene);
        // The session's set-up state starts right after this: the table is
        // built now so that it follows the first deal.
        game->SwitchRootNow();
    } else {
        // Without a game object (tools, tests of the drawing) the table is built at once.
        scene->Build();
    }
    return scene;
}

void GameTableLauncher::CreateGameTable(GameSession& session, bool tutorialMode)
{
    Vesk::RefPtr<GameScene> scene = Zov::CreateGameTable(session, tutorialMode, m_host);
    m_scene = scene.Get();
    m_kept = Vesk::GetGame() ? nullptr : scene;
}

void GameScene::OnRemoved()
{
    m_host->ReportAnalytics("IGX", {});
    // A table that leaves shows nothing more of its session.
    if (&m_session->GetPresenter() == this) m_session->SetPresenter(nullptr);
    if (&GetTableInput() == this) SetTableInput(nullptr);
    ReleaseBoardViews();
    // The pause menu lives and leaves with its table.
    if (Vesk::BaseGame* game = Vesk::GetGame(); game && m_pauseScene) game->RemoveScene(m_pauseScene, true);
    Duv::Scene::OnRemoved();
}

bool GameScene::IsInputBlocked() const
{
    // The hot-seat cover hides the table from the next person until he taps it away.
    if (m_handOver && m_handOver->IsShown()) return true;
    return Duv::Scene::IsInputBlocked();
}

// --- SessionPresenter ---------------------------------------------------------------------------

void GameScene::RefreshTable(GameSession&) { RefreshHud(); }

void GameScene::RefreshControls(GameSession&, bool acceptsEvents)
{
    m_inputEnabled = acceptsEvents;
    // A decision asked in a state that has gone (the turn ended) is no longer open.
    CloseStaleDecisionMenu();
    // A change of state took the table's gestures away; the display gives them back.
    RefreshHud();
    // The tutorial decides again whether it takes the taps.
    if (SessionTutorial* tutorial = m_session->GetTutorial()) tutorial->ArrangeTapCatcher();
}

void GameScene::ShowHint(const Vesk::String& text)
{
    // The hint is the states' own mark-up (player names in it are escaped
    // where the states format it). Names in the players' colours take their
    // dark shades, darkened further until they read on the bar: on its beige
    // the yellow, green and blue players' shades read at 2 to 3.3:1.
    if (!m_titleLabel) return;
    const Vesk::String shown = DarkenPlayerColors(text);
    m_titleLabel->SetText(m_topBar ? ReadableColourSpansOn(shown, m_topBar->GetAreaColor()).CStr() : shown.CStr());
}

void GameScene::ShowPhaseCaption(const char* key)
{
    if (m_captions && key && *key) m_captions->Show(key, GetTableUiScale(), m_host->GetLanguage().CStr());
}

void GameScene::ShowConsistencyReport(const Vesk::String& text)
{
    if (!m_consistencyLabel) return;
    m_consistencyText = text;
    const bool shown = !text.IsEmpty();
    // The report is text whose lines are parted by line breaks: the names
    // and texts of the game it quotes stand as they are, each line its own.
    if (shown) {
        Vesk::String lines = Vesk::text::EscapeMarkup(text);
        lines.ReplaceAll(Vesk::text::EscapeMarkup(kReportLineBreak).CStr(), kReportLineBreak);
        m_consistencyLabel->SetText(lines.CStr());
    }
    m_consistencyLabel->SetVisible(shown);
    m_reportButton->SetVisible(shown);
    if (shown) m_reportButton->Enable();
}

bool GameScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // A dialog closed by this gesture may take its parts, the sender among them, along.
    const Vesk::RefPtr<Duv::Component> held = HoldWhileHandled(sender);
    // The agreement's question is answered here: its yes ends the turn.
    if (OnAgreementAnswer(static_cast<Duv::Component*>(sender), event)) return true;
    // The dialogs over the table take every gesture first.
    if (m_dialogPresenter && m_dialogPresenter->OnGesture(static_cast<Duv::Component*>(sender), event)) {
        DropClosedDialogs();
        return true;
    }
    if (HoldsTableGesture(static_cast<Duv::Component*>(sender), event)) return true;
    if (event && sender == static_cast<Vesk::GestureAccepter*>(m_reportButton.Get()) &&
        event->GetTypeName() == Duv::kUIButtonEvent) {
        OpenBugReport();
        return true;
    }
    // A tap on the medal opens its owner's card.
    if (event && m_golstavMedal && sender == static_cast<Vesk::GestureAccepter*>(m_golstavMedal.Get()) &&
        event->IsKindOf(Vesk::kTapGestureEvent)) {
        ToggleCardDetail(m_golstavOwner);
        m_session->RefreshTable();
        return true;
    }
    if (OnMenuChoice(static_cast<Duv::Component*>(sender), event)) return true;
    if (OnOverviewGesture(static_cast<Duv::Component*>(sender), event)) return true;
    return Duv::Scene::OnEvent(sender, event);
}

void GameScene::OpenBugReport()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game || !m_root) return;
    if (!m_reportLoader) m_reportLoader = std::make_unique<Duv::ComponentsLoader>();
    // The upload itself (https only, without credential files) and its
    // result are the window's own.
    Vesk::RefPtr<Duv::BugReportWindow> window(
        new Duv::BugReportWindow(m_reportLoader.get(), game->GetStringTable(Vesk::String("common")), m_consistencyText));
    window->SetClosingCallback(&GameScene::OnBugReportClosed, this);
    if (m_reportWindow) m_reportWindow->SetClosingCallback(nullptr, nullptr);
    m_reportWindow = window;
    window->SetDimBackground(255, 255, 255, 0, true);
    window->SetRemoveOnClose(true);
    SetLayers(window, 7);
    window->SetSize(1600, 1100);
    window->Center();
    window->Show(true);
    game->PushScene(new Duv::UIWindowScene(window));
    m_host->ReportAnalytics("BR", {});
}

void GameScene::OnBugReportClosed(void* scene, bool sent, bool localFilesIncluded)
{
    auto* self = static_cast<GameScene*>(scene);
    if (!self) return;
    if (sent)
        self->m_host->ReportAnalytics("BRXS", {{"SA", Vesk::String(localFilesIncluded ? "Y" : "N")}});
    else
        self->m_host->ReportAnalytics("BRXC", {});
}

void GameScene::ClearHint()
{
    if (m_titleLabel) m_titleLabel->SetRawText(" ");
}

void GameScene::OpenZoom(Player* player, int mode)
{
    const bool closedOther = CloseOverlays(true, m_zoomArea.Get());
    if (!m_zoomOpen || m_zoomMode != mode) {
        if (!m_zoomOpen) OnZoomAreaOpened();
        m_zoomOpen = true;
        m_zoomMode = mode;
        if (m_zoomArea) m_zoomArea->SetVisible(true);
        if (ZoomArea* zoom = GetViewZoom()) zoom->OpenPage(player ? player : m_shownPlayer, mode);
        return;
    }
    // The page shown asked again closes the zoom, unless that tap closed something else.
    if (!closedOther) CloseZoomArea();
}

Player* GameScene::GetZoomedPlayer() const
{
    ZoomArea* zoom = m_zoomOpen ? GetViewZoom() : nullptr;
    return zoom ? zoom->GetPlayer() : nullptr;
}

void GameScene::CloseZoomArea()
{
    if (!m_zoomOpen) return;
    m_zoomOpen = false;
    m_zoomMode = -1;
    if (ZoomArea* zoom = GetViewZoom()) zoom->Close();
    if (m_zoomArea) m_zoomArea->SetVisible(false);
    OnZoomAreaClosed();
}

void GameScene::OnZoomAreaOpened()
{
    if (m_overviewExpanded) TogglePlayersOverview();
    // The overview stays above the zoom's pages.
    if (m_playersOverview && m_zoomArea) {
        Vesk::RefPtr<Duv::Area> overview = m_playersOverview;
        overview->RemoveFromParent();
        m_zoomArea->AddChild(overview);
    }
    // The row leaves the top of the screen to the ratings while the zoom shows.
    if (auto* row = dynamic_cast<CardRow*>(m_cardRow.Get())) row->OnZoomOpened();
    if (m_nationRatings && m_nationRatingsShown) {
        SetLayers(m_nationRatings, 3);
        m_nationRatings->StopAnimations();
        m_nationRatings->ApplyChanges();
        if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get()))
            ratings->PlaceAtTop(GetTableUiScale());
        // Below the top bar, which a small UI scale makes taller than the place at the top.
        if (m_topBar) {
            const float below = BottomEdge(*m_topBar) + 8;
            if (m_nationRatings->GetY() < below) m_nationRatings->SetPosition(m_nationRatings->GetX(), below);
        }
        m_nationRatings->AnimateChanges(0.6f, 1, false);
    }
    for (Player* player : m_session->GetPlayers()) player->OnZoomOpened();
    if (!m_actionSlots) return;
    SetLayers(m_actionSlots, 4);
    // A tall screen has room beside the control area: the slots go round to it.
    if (GetScreenRatio() < kLowScreenRatio || !m_controlArea) return;
    Duv::Area* slots = m_actionSlots.Get();
    const float right = RightEdge(*m_controlArea), left = LeftEdge(*m_controlArea);
    const float y = TopEdge(*m_controlArea) + m_controlArea->GetHeight() * m_controlArea->GetScaleY() / 3;
    slots->StopAnimations();
    slots->ApplyChanges();
    slots->SetPosition(right, slots->GetY());
    AnimateThen(slots, 0.35f, 0, [slots, y, left] {
        slots->SetPosition(slots->GetX(), y);
        slots->ApplyChanges();
        slots->SetPosition(left - slots->GetWidth() + 60, y);
        slots->AnimateChanges(0.35f, 0, false);
    });
}

void GameScene::OnZoomAreaClosed()
{
    if (m_playersOverview && m_root && m_playersOverview->GetParent() != m_root.Get()) {
        Vesk::RefPtr<Duv::Area> overview = m_playersOverview;
        overview->RemoveFromParent();
        m_root->AddChild(overview);
    }
    if (auto* row = dynamic_cast<CardRow*>(m_cardRow.Get())) row->OnZoomClosed();
    if (m_overviewExpanded) TogglePlayersOverview();
    if (m_nationRatings && m_nationRatingsShown) {
        SetLayers(m_nationRatings, 2);
        m_nationRatings->StopAnimations();
        m_nationRatings->ApplyChanges();
        if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get()); ratings && m_cardRow)
            ratings->PlaceBelowCardRow(m_cardRow->GetScaleX(), GetCardRowExtent(), GetTableUiScale());
        m_nationRatings->AnimateChanges(0.6f, 1, false);
    }
    for (Player* player : m_session->GetPlayers()) player->OnZoomClosed();
    if (!m_actionSlots) return;
    if (GetScreenRatio() >= kLowScreenRatio && m_controlArea) {
        // Back the way they came: out to the right, up above the control area, in.
        Duv::Area* slots = m_actionSlots.Get();
        const float right = RightEdge(*m_controlArea);
        const float y = TopEdge(*m_controlArea) - slots->GetHeight() * slots->GetScaleY() + m_actionSlotsOffset;
        const float home = right - slots->GetWidth() * slots->GetScaleX();
        slots->StopAnimations();
        slots->ApplyChanges();
        slots->SetPosition(right, slots->GetY());
        AnimateThen(slots, 0.35f, 0, [slots, y, home] {
            slots->SetPosition(slots->GetX(), y);
            AnimateThen(slots, 0.01f, 0, [slots, home] {
                slots->SetPosition(home, slots->GetY());
                slots->AnimateChanges(0.34f, 0, false);
            });
        });
    }
    SetLayers(m_actionSlots, 3);
}

void GameScene::CloseOpenPanels()
{
    CloseZoomArea();
    ShowCardDetail(nullptr);
    CloseRatingDetail();
    if (m_logOpen) ToggleLog();
}

void GameScene::ShowCardDetail(CardInstance* card)
{
    m_detailCard = card;
    if (ShowDetailView(card)) return;
    if (m_cardDetail) m_cardDetail->SetVisible(card != nullptr);
}

void GameScene::HideDisabledReasons()
{
    if (CardDetailArea* detail = GetViewDetail())
        if (auto* menu = dynamic_cast<ActionMenu*>(detail->GetActionMenu())) menu->ShowDisabledText(nullptr);
    CloseTip();
}

bool GameScene::TutorialRefusesDetail(CardInstance* card)
{
    const bool closing = card && card == m_detailCard;
    return m_session->SendTutorialTrigger(closing ? TutorialAction::UnzoomCard : TutorialAction::ZoomCard, card);
}

void GameScene::ToggleCardDetail(CardInstance* card)
{
    if (m_detailCard) {
        const bool same = card == m_detailCard;
        ShowCardDetail(nullptr);
        // The card shown asked again only closes it.
        if (same) return;
    }
    if (!card) return;
    CloseOverlays(true, m_cardDetail.Get());
    ShowCardDetail(card);
}

void GameScene::PlayMusic(int track, bool force)
{
    if (track == m_musicTrack && !force) return;
    m_musicTrack = track;
    m_host->PlayMusic(track, force);
}

void GameScene::PlaySound(const char* name) { m_host->PlaySound(name); }

void GameScene::PlayCardSound(CardSound moment, const CardDefinition* card)
{
    Sounds* sounds = Sounds::Get();
    if (!sounds || !card) return;
    switch (moment) {
    case CardSound::Build: sounds->PlayBuildSound(card); break;
    case CardSound::Develop: sounds->PlayDevelopSound(card, false); break;
    case CardSound::Revolution: sounds->PlayDevelopSound(card, true); break;
    case CardSound::Destroy: sounds->PlayDestroySound(card); break;
    case CardSound::WonderStage: sounds->PlayBuildAgeSound(card); break;
    case CardSound::WonderCompleted: sounds->PlayCardSoundDelayed(card); break;
    }
}

int GameScene::GetUserSetting(const char* key, int defaultValue) const { return m_host->GetUserSetting(key, defaultValue); }

void GameScene::SetUserSetting(const char* key, int value) { m_host->SetUserSetting(key, value); }

void GameScene::SetControlAreaLayer(int layer)
{
    if (m_controlArea) SetLayers(m_controlArea, layer);
}

void GameScene::ShowContinueButton(bool shown)
{
    m_continueShown = shown;
    if (!m_controlArea) return;
    m_controlArea->SetButtonShown(InGameControlArea::Continue, shown);
    m_controlArea->SetButtonEnabled(InGameControlArea::Continue, shown);
    if (Zov::Button* button = m_controlArea->GetButton(InGameControlArea::Continue))
        button->SetEffect(Duv::kEffectPulsing, !shown);
}

void GameScene::SetTableTakesTaps(bool on)
{
    m_tableTakesTaps = on;
    if (m_root) m_root->SetTapIgnored(!on);
}

bool GameScene::IsButton(const Duv::Component* component) const
{
    return component && (component->IsKindOf(kButtonTypeName) || component->IsKindOf(Duv::kButtonTypeName));
}

bool GameScene::IsContinueButton(const Duv::Component* component) const
{
    return component && m_controlArea && component == m_controlArea->GetButton(InGameControlArea::Continue);
}

bool GameScene::OnDisconnected()
{
    auto* end = dynamic_cast<GameSession::EndOfGame*>(m_session->GetCurrentState());
    if (!end) return false;
    end->SetOnlineStepPending(!end->HasResultAnswer());
    return true;
}

bool GameScene::OnBackPressed()
{
    if (Duv::Area* dialog = GetShownDialogView(); dialog && dialog->IsVisible()) {
        MinimiseShownDialog();
    } else if (m_dialogPresenter->HideNewestOpenDialog()) {
        // A dialog that Back may close stepped aside; its reminder brings it back.
    } else if (m_zoomOpen) {
        CloseZoomArea();
    } else if (m_detailCard) {
        ShowCardDetail(nullptr);
    } else if (CloseTableMenu()) {
        // The decision menu over the table went back without a choice.
    } else if (m_pauseScene && !m_pauseScene->IsMenuOpen()) {
        // An open menu stays as it is: opening it again would fade it in anew.
        m_pauseScene->OpenMenu();
    }
    return true;
}

int32_t GameScene::OnKeyEvent(const Vesk::KeyEvent& event)
{
    // The platform's key codes of the four keys that scroll the log.
    constexpr int32_t kKeyUp = 10, kKeyDown = 12, kKeyPageUp = 120, kKeyPageDown = 121;
    if (!m_log || !m_logOpen || !event.pressed) return Duv::Scene::OnKeyEvent(event);
    float step = 0;
    int steps = 1;
    switch (event.key) {
        case kKeyUp: step = 10; break;
        case kKeyDown: step = -10; break;
        case kKeyPageUp: step = 0.2f * m_log->GetHeight(), steps = 3; break;
        case kKeyPageDown: step = -0.2f * m_log->GetHeight(), steps = 3; break;
        default: return Duv::Scene::OnKeyEvent(event);
    }
    // Scrolled as a drag from the log's centre would.
    const Duv::Vec2f centre = m_log->DisplayedLocalToWorld(m_log->GetWidth() / 2, m_log->GetHeight() / 2);
    if (!m_log->BeginDrag(centre.x, centre.y)) return Vesk::kKeyConsumed;
    Duv::ScrollItem* grabbed = m_log->GetGrabbedItem();
    float y = centre.y;
    for (int i = 0; i < steps; ++i) {
        y += step;
        m_log->DragTo(grabbed, centre.x, y);
    }
    m_log->EndDrag();
    m_log->SetVelocity(0, 0);
    return Vesk::kKeyCaptured;
}

void GameScene::RebuildPlayerAreas()
{
    RebuildPlayersOverview();
    // The seats were numbered again: hands and boards are bound to the models of their new seats.
    m_playerBindings.clear();
    for (Player* player : m_session->GetSeatedPlayers()) BindPlayer(*player);
}

// --- dialogs -------------------------------------------------------------------------------------

InfoDialog* GameScene::GetLastQueuedDialog() { return m_dialogs.empty() ? nullptr : m_dialogs.back()->dialog.Get(); }

Duv::Area* GameScene::GetShownDialogView() const { return m_dialogs.empty() ? nullptr : m_dialogs.front()->view.Get(); }

void GameScene::MinimiseShownDialog()
{
    if (Duv::Area* view = GetShownDialogView()) view->SetVisible(false);
}

bool GameScene::IsShownDialogMinimised() const
{
    Duv::Area* view = GetShownDialogView();
    return view && !view->IsVisible();
}

Dialog* GameScene::GetAskingDialog() const
{
    if (!m_dialogPresenter) return nullptr;
    // A question's own dialog, else the state's (the auction's bid, a pact's answer).
    if (Dialog* question = m_dialogPresenter->GetQuestionDialog()) return question;
    return m_dialogPresenter->GetStateDialog();
}

bool GameScene::ReopenQuestionDialog(UnresolvedAction* question)
{
    if (!question) return false;
    Duv::Area* shownDialog = GetShownDialogView();
    // The dialog asking the current question (a minimised one stays with the presenter).
    Dialog* asking = GetAskingDialog();
    if (!shownDialog && !asking) return false;
    if (question->type == UnresolvedAction::GameEnd) {
        // Only a dialog that exists comes back: a game-end question with
        // none open falls through to its card.
        if (!shownDialog) return false;
        shownDialog->SetVisible(true);
        return true;
    }
    if (question != m_session->GetCurrentQuestion() || !m_shownPlayer) return false;
    const PlayerImage* board = m_shownPlayer->GetImage();
    const bool firstPending = board && !board->questions.empty() && board->questions.front().Get() == question;
    const bool ownWar = question->type == UnresolvedAction::War && board &&
                        std::find(board->questions.begin(), board->questions.end(), question) != board->questions.end();
    const bool mayOpen = m_session->GetLocalGamePlayer() == m_shownPlayer ||
                         (question->card && question->card->GetType() == MilitaryTerritory);
    if (!(firstPending || ownWar) || !mayOpen) return false;
    if (asking) {
        if (!asking->IsShown()) asking->Show();
    } else {
        shownDialog->SetVisible(true);
    }
    return true;
}

void GameScene::ShowQuestionCard(UnresolvedAction* question, Duv::Component* reminder)
{
    if (auto* button = dynamic_cast<Zov::Button*>(reminder)) button->FlashPressed(Zov::Button::Normal, kFlashMs);
    if (!question) return;
    if (!ReopenQuestionDialog(question) && question->card) {
        m_questionCard = new CardInstance(question->card);
        ShowCardDetail(m_questionCard);
    }
    m_session->RefreshTable();
}

// --- the event card ---------------------------------------------------------------------------------

void GameScene::PresentEventCard(CardInstance* card, bool faceUp)
{
    m_presentedEvent = card;
    if (!m_eventStage) return;
    m_eventStage->RemoveAllChildren();
    if (m_presentedEventView) m_presentedEventView->RemoveFromParent();
    m_presentedEventView.Reset();
    if (!card) return;
    // The card just revealed comes off the current events deck and grows to
    // the middle of the table; it flies on to the board when it is closed.
    Duv::CardDeck* current = m_eventBoard ? m_eventBoard->GetCurrentDeck() : nullptr;
    Duv::Card* view = UsesBoardViews() && m_cardViews && current ? m_cardViews->FindCardView(card) : nullptr;
    if (view && faceUp && card == m_topEventSeen.Get()) {
        if (current->IndexOf(view) < 0) current->AddCardOnTop(view, true);
        if (current->GetTopCard() == view) {
            m_presentedEventView = PresentTopEventCard();
            return;
        }
    }
    // A large card of its own: the bound card view stays where the model has
    // it. With the board views it wears the card's own face.
    Vesk::RefPtr<Duv::Card> shown;
    if (UsesBoardViews()) {
        Vesk::RefPtr<MyCard> face;
        if (card->IsMilitary())
            face = new MilitaryCard(card->GetMilitary());
        else if (card->IsCivil())
            face = new CivilCard(card->GetCivil());
        if (face) face->ShowLarge();
        shown = face.Get();
    }
    if (!shown) shown = new Duv::Card();
    shown->SetName("presentedEvent");
    const float w = m_eventStage->GetWidth(), h = m_eventStage->GetHeight();
    if (shown->GetWidth() > 0 && shown->GetHeight() > 0) {
        // Fitted into the stage, keeping its proportions.
        const float scale = std::min(w / shown->GetWidth(), h / shown->GetHeight());
        shown->SetByCenter(true);
        shown->SetScale(scale, scale);
        shown->SetPosition(w / 2, h / 2);
    } else {
        shown->SetSize(w, h);
    }
    shown->SetFacing(faceUp ? Duv::kFacingUp : Duv::kFacingDown);
    m_eventStage->AddChild(shown);
}

void GameScene::PutOnFutureEvents(CardInstance* card)
{
    if (card && card == m_presentedEvent) PresentEventCard(nullptr, false);
}

void GameScene::ShowFutureEventsMadeCurrent(const std::vector<CardInstanceRef>& moved)
{
    if (m_eventBoard) m_eventBoard->ShowFlights(moved);
}

void GameScene::ShowEventOkButton(CardInstance*)
{
    if (!m_eventOk || !m_root) return;
    // Below the card, centred, at the table's scale. An earlier explanation
    // moved the card and the button: both go home first.
    const float d = Damped();
    m_eventOk->SetScale(d, d);
    const float x = (m_root->GetWidth() - m_eventOk->GetWidth() * d) / 2;
    if (m_presentedEventView) {
        const float y = (0.25f + 0.2f * d) * m_root->GetHeight();
        m_presentedEventView->SetPosition(m_presentedEventView->GetX(), y);
        m_eventOk->SetPosition(x, y + kPresentedCardHeight * d / 2 + 40 * d);
    } else if (m_eventStage) {
        m_eventStage->SetPosition(m_eventStage->GetX(), (m_root->GetHeight() - m_eventStage->GetHeight()) / 2 - 100);
        m_eventOk->SetPosition(x, BottomEdge(*m_eventStage) + 40 * d);
    }
    m_eventOk->SetVisible(true);
    m_eventOk->SetTapIgnored(false);
    // The "ok" key taps it.
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_eventOk, this);
        hotkeys->AddHotkeyTap(Vesk::String("ok"), m_eventOk, this);
    }
}

void GameScene::HideEventControls()
{
    // The explanation goes with its button.
    if (m_eventText) m_eventText->RemoveFromParent();
    m_eventText.Reset();
    if (!m_eventOk) return;
    m_eventOk->SetVisible(false);
    m_eventOk->SetTapIgnored(true);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->RemoveHotkeyTarget(m_eventOk);
        hotkeys->RemoveHotkeyComponent(m_eventOk, this);
    }
}

void GameScene::DiscardEventCard(CardInstance* card)
{
    HideEventControls();
    if (card != m_presentedEvent) return;
    if (Vesk::RefPtr<Duv::Card> revealed = m_presentedEventView) {
        m_presentedEventView.Reset();
        m_presentedEvent = nullptr;
        FlyCardToBoard(revealed);
        return;
    }
    PresentEventCard(nullptr, false);
}

// --- TableInput ---------------------------------------------------------------------------------

bool GameScene::IsOrInside(const Duv::Component* component, const Duv::Component* part) const
{
    for (const Duv::Component* c = component; c; c = c->GetParent())
        if (c == part) return true;
    return false;
}

bool GameScene::HandleOpenDialog(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    // In the edit mode a tap on the nation ratings opens the value editor.
    if (kDebugTools && m_host->AllowsEditing() && gesture.IsKindOf(Vesk::kTapGestureEvent) && m_nationRatings &&
        IsOrInside(component, m_nationRatings.Get())) {
        OpenValueEditor();
        return true;
    }
    if (OnAnswerButton(component, gesture)) return true;
    if (OnExplainingMenu(component, gesture)) return true;
    // An open tip closes on a tap on it or on the dimmed table.
    if (m_tipScroll && (component == m_tipDim.Get() || IsOrInside(component, m_tipScroll))) {
        if (gesture.IsKindOf(Vesk::kTapGestureEvent)) CloseTip();
        return true;
    }
    // A tap on the timer explains the game's time control.
    if (component && component == m_timerBackground.Get() && gesture.IsKindOf(Vesk::kTapGestureEvent)) {
        if (!m_timerInfo) {
            GameSession* session = m_session.Get();
            Vesk::RefPtr<TimerInfo> info(new TimerInfo(
                [session] {
                    std::vector<Duv::Player*> players;
                    for (Player* player : session->GetSeatedPlayers()) players.push_back(player);
                    return players;
                },
                m_session->GetSpeed()));
            info->Close(false);
            info->SetSize(900, 800);
            m_root->AddChild(info);
            m_timerInfo = info;
        }
        m_timerInfo->Show(true);
        return true;
    }
    // A tap on an open rating explanation closes it.
    if (m_ratingDetail && IsOrInside(component, m_ratingDetail)) {
        if (gesture.IsKindOf(Vesk::kTapGestureEvent) && !m_session->SendTutorialTrigger(TutorialAction::DetailsHide))
            CloseRatingDetail();
        return true;
    }
    if (m_dialogs.empty() || !m_dialogs.front()->view) return false;
    // A shown dialog keeps every gesture on it from the table below.
    return IsOrInside(component, m_dialogs.front()->view);
}

bool GameScene::OnSlot(Slot slot, GameSession::BaseState& state, Duv::Component* component,
                       const Vesk::GestureEvent& gesture)
{
    switch (slot) {
        case TableTap: {
            if (!component) return false;
            Zov::TableTap tap;
            tap.tap = gesture.IsKindOf(Vesk::kTapGestureEvent);
            tap.okButton = component == m_eventOk.Get() && m_eventOk->IsVisible();
            tap.card = FindCardOf(component);
            return state.OnTableTap(tap);
        }
        case Button:
            return OnNotificationGesture(component, gesture);
        case TurnButton:
            return OnControlButton(component, gesture) || OnRedCrossTap(component, gesture) ||
                   OnTacticTokenDrag(component, gesture);
        case CardGesture:
            return OnRowCardGesture(state, component, gesture) || OnHandCardGesture(state, component, gesture) ||
                   OnBoardWorkerGesture(state, component, gesture) || OnBoardTap(component, gesture);
        case FreeWorker:
            return OnFreeWorkerGesture(state, component, gesture);
        case BlueToken:
            return OnBlueTokenGesture(state, component, gesture);
        case YellowBank:
            return OnYellowBankGesture(state, component, gesture);
        case Reminder:
            return OnReminderTap(component, gesture);
        case DiscardMark:
            return OnDiscardMarkTap(component, gesture);
        case CivilDeck:
            return OnDeckTap(component, gesture, true);
        case MilitaryOrEventDeck:
            return OnDeckTap(component, gesture, false);
        case Detail:
            return OnValueDetailGesture(state, component, gesture) || OnTokenBanksTap(component, gesture);
        case LogArea:
            return OnLogGesture(component, gesture);
        default:
            return false;
    }
}

bool GameScene::AskToggleLog()
{
    if (m_logOpen && m_session->SendTutorialTrigger(TutorialAction::LogClose)) {
        // The tutorial keeps the log open: it hears of it as an opening too.
        m_session->SendTutorialTrigger(TutorialAction::LogOpen);
        return true;
    }
    if (!m_logOpen && m_session->SendTutorialTrigger(TutorialAction::LogOpen)) return true;
    ToggleLog();
    return true;
}

bool GameScene::OnLogGesture(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    if (!component) return false;
    const bool tap = gesture.IsKindOf(Vesk::kTapGestureEvent), swipe = gesture.IsKindOf(Vesk::kSwipeGestureEvent);
    // The log's button and its open panel: a tap opens or closes the log, a
    // drag or a swipe there moves nothing.
    if (component == m_logButton.Get() || (m_logOpen && IsOrInside(component, m_logBackground))) {
        if (tap) return AskToggleLog();
        return swipe || gesture.IsKindOf(Vesk::kDragGestureEvent);
    }
    // Any log (the private one of a board too) follows the pointer and the wheel.
    if (!component->IsKindOf(Duv::kLogAreaTypeName)) return false;
    auto* log = static_cast<Duv::LogArea*>(component);
    const char* type = gesture.GetTypeName();
    if (const auto* drag = dynamic_cast<const Vesk::DragGestureEvent*>(&gesture)) {
        if (type == Vesk::kDragStartGestureEvent) {
            m_draggedLog.Reset();
            // Only a line under the pointer moves the log: below its last line nothing does.
            if (log->BeginDrag(drag->x, drag->y)) {
                m_draggedLog = log;
                RequestDrag(log->GetGrabbedItem(), drag->x, drag->y);
            }
            return true;
        }
        if (!IsDragActive() || m_draggedLog.Get() != log) return true;
        log->DragTo(log->GetGrabbedItem(), drag->x, drag->y);
        if (type == Vesk::kDragEndGestureEvent) {
            log->EndDrag();
            m_draggedLog.Reset();
            EndDrag(nullptr);
        }
        return true;
    }
    if (const auto* scroll = dynamic_cast<const Vesk::ScrollGestureEvent*>(&gesture)) {
        // A notch of the wheel is a short drag from the pointer, up or down.
        const float step = type == Vesk::kScrollUpGestureEvent ? kLogWheelStep : -kLogWheelStep;
        if (IsDragActive() || !log->BeginDrag(scroll->x, scroll->y)) return true;
        RequestDrag(log->GetGrabbedItem(), scroll->x, scroll->y);
        log->DragTo(log->GetGrabbedItem(), scroll->x, scroll->y + step);
        log->EndDrag();
        // A notch moves the log by its step and no further.
        log->SetVelocity(0, 0);
        EndDrag(nullptr);
        return true;
    }
    if ((tap || swipe) && log == m_log.Get()) return AskToggleLog();
    return false;
}

void GameScene::ConfirmResign()
{
    const int kind = m_session->GetGameKind();
    // An online game's player chooses between resigning and leaving it first.
    if (kind != GameSession::kHotSeat && kind != GameSession::kSinglePlayer && m_session->IsOnline()) {
        Player* local = m_session->GetLocalGamePlayer();
        // A player who resigned and watches on only leaves: one question.
        if (local && m_session->IsRemovedPlayer(local)) {
            static const char* const watching[4] = {"stop-watching-no", "stop-watching-yes", "stop-watching-confirmation",
                                                    "stop-watching-confirmation-title"};
            OpenForfeitConfirmation("abandon", watching);
            return;
        }
        if (local) {
            m_host->ReportAnalytics("PMRES", {});
            ShowTableMenu(CreateForfeitMenu(local));
            return;
        }
    }
    const char* keys[4] = {"resign-no", "resign-yes", "resign-confirmation-custom", "resign-confirmation-title"};
    if (kind == GameSession::kHotSeat) {
        keys[2] = m_session->GetPlayerCount() < 3 ? "resign-confirmation-pap-2" : "resign-confirmation-pap-more";
    }
    OpenForfeitConfirmation("resign", keys);
}

void GameScene::OpenForfeitConfirmation(const char* tag, const char* const (&keys)[4])
{
    m_resignTag = tag;
    if (m_resignTag == "resign") m_host->ReportAnalytics("PMRESRES", {});
    ShowConfirmation(tag, keys[3], keys[2], keys[1], keys[0],
                     [this](const Vesk::String&, bool yes) { AnswerForfeitConfirmation(yes); });
}

GameConfirmDialog* GameScene::GetResignConfirmation() const
{
    GameConfirmDialog* question = m_dialogPresenter ? m_dialogPresenter->GetConfirmation() : nullptr;
    if (!question || !question->IsShown()) return nullptr;
    const Vesk::String& command = question->GetCommand();
    return command == "resign" || command == "abandon" ? question : nullptr;
}

bool GameScene::OnForfeitChoice(const Vesk::String& command)
{
    Player* local = m_session->GetLocalGamePlayer();
    if (!local) return false;
    // The menus of leaving an online game, one leading to the other.
    struct Step {
        const char* command;
        const char* code;
        Vesk::RefPtr<ActionMenu> (*menu)(Player*);
    };
    for (const Step& step : {Step{"forfeit_details", "PMRESMOREB", &CreateForfeitMenu},
                             Step{"resign_details", "PMRESMORERES", &CreateResignMenu},
                             Step{"abandon_details", "PMRESMOREAB", &CreateAbandonMenu}}) {
        if (command != Vesk::String(step.command)) continue;
        m_host->ReportAnalytics(step.code, {});
        ShowTableMenu(step.menu(local));
        return true;
    }
    if (command == Vesk::String("do_resign")) {
        const char* keys[4] = {"resign-no", "resign-yes", "resign-confirmation", "resign-confirmation-title"};
        OpenForfeitConfirmation("resign", keys);
        return true;
    }
    if (command == Vesk::String("do_abandon")) {
        m_host->ReportAnalytics("PMRESAB", {});
        // What leaving means depends on who is still in the game.
        int present = 0, inactivePresent = 0;
        for (Player* player : m_session->GetPlayers())
            if (player && !m_session->IsRemovedPlayer(player)) ++present;
        for (const auto& inactive : m_session->GetInactivePlayers())
            if (auto* player = dynamic_cast<Player*>(inactive.Get()); player && !m_session->IsRemovedPlayer(player))
                ++inactivePresent;
        const char* text = present > 1           ? "abandon-confirmation"
                           : inactivePresent > 0 ? "abandon-confirmation-resigned"
                                                 : "abandon-confirmation-last";
        const char* keys[4] = {"abandon-no", "abandon-yes", text, "abandon-confirmation-title"};
        OpenForfeitConfirmation("abandon", keys);
        return true;
    }
    return false;
}

void GameScene::AnswerForfeitConfirmation(bool yes)
{
    const bool resign = m_resignTag == "resign";
    if (!yes) {
        m_host->ReportAnalytics(resign ? "PMRESRESN" : "PMRESABN", {});
        return;
    }
    if (!resign) {
        // Leaving an online game goes through the game object's lobby;
        // a game of this machine has no server to leave.
        if (m_session->IsOnline()) {
            m_host->ReportAnalytics("PMRESABY", {});
            m_host->AbandonOnlineGame();
        }
        return;
    }
    m_host->ReportAnalytics("PMRESRESY", {});
    if (m_session->GetGameKind() == GameSession::kSinglePlayer) {
        m_host->AbandonSinglePlayerGame();
    } else if (Player* local = m_session->GetLocalGamePlayer()) {
        m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventResign(local)), local, true);
    }
}

void GameScene::SubmitEndTurn(Player* player)
{
    if (!player) return;
    if (m_controlArea) m_controlArea->SetButtonShown(InGameControlArea::EndTurn, false);
    m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventEndTurn(player)), player,
                                 EndsTurnWithoutDiscard());
}

bool GameScene::EndsTurnWithoutDiscard() const
{
    const GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
    return !turn || turn->EndsTurnWithoutDiscard();
}

bool GameScene::OnControlButton(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    const int id = m_controlArea ? m_controlArea->FindButton(component) : -1;
    if (id < 0 || !gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    // A disabled button takes its tap and does nothing.
    if (!m_controlArea->IsButtonEnabled(id)) return true;
    Player* local = m_session->GetLocalGamePlayer();
    if (!local) return true;
    // The tutorial is asked about the turn's buttons first.
    const TutorialAction asked = id == InGameControlArea::Undo           ? TutorialAction::Undo
                                 : id == InGameControlArea::Redo         ? TutorialAction::Redo
                                 : id == InGameControlArea::EndTurn      ? TutorialAction::EndTurn
                                 : id == InGameControlArea::Confirm      ? TutorialAction::DiscardConfirm
                                 : id == InGameControlArea::PassPolitics ? TutorialAction::PassPolitics
                                                                         : TutorialAction::Count;
    if (asked != TutorialAction::Count && m_session->SendTutorialTrigger(asked)) return true;
    Zov::Button* button = m_controlArea->GetButton(id);
    switch (id) {
        case InGameControlArea::Undo:
        case InGameControlArea::Redo:
            PlaySound("BUTTON_GENERIC");
            // The zoom stays open and follows the board the step changes.
            CloseOverlays(true, nullptr);
            if (id == InGameControlArea::Undo)
                m_session->RequestUndo(local);
            else
                m_session->RequestRedo(local);
            button->FlashPressed(Zov::Button::Normal, kFlashMs);
            return true;
        case InGameControlArea::EndTurn: {
            CloseOverlays(true, nullptr);
            PlaySound("BUTTON_GENERIC");
            button->FlashPressed(Zov::Button::Normal, kFlashMs);
            GameSession::PoliticsAndActions* turn = m_session->FindPoliticsAndActions();
            const bool agreement = turn && turn->IsInAgreementActions();
            const PlayerImage* image = local->GetImage();
            if (agreement) {
                // Civil actions the agreement gave are lost when it finishes: asked first.
                if (image && image->GetCivilActions() > 0) {
                    if (!m_agreementConfirmation || !m_agreementConfirmation->IsShown()) ConfirmInternationalAgreement();
                    return true;
                }
                SubmitEndTurn(local);
                return true;
            }
            // TOVARIK's bonus is chosen before the turn ends; the menu's choice ends it.
            if (image && image->HasLeader(CardKey::TOVARIK) && ShowTableMenu(CreateTovarikMenu(local))) {
                m_controlArea->SetButtonShown(id, false);
                return true;
            }
            // What the turn leaves undone is asked first; the warnings' own
            // end-turn button then ends it (the tutorial never warns).
            if (!m_tutorial && ShowEndTurnWarnings(local)) return true;
            SubmitEndTurn(local);
            return true;
        }
        case InGameControlArea::Confirm:
            PlaySound("BUTTON_GENERIC");
            // A menu, a card's detail or an explanation open over the hand goes first; the zoom stays.
            CloseOverlays(true, nullptr);
            if (!ConfirmDiscard()) return true;
            button->FlashPressed(Zov::Button::Normal, kFlashMs);
            m_controlArea->SetButtonShown(id, false);
            return true;
        case InGameControlArea::PassPolitics:
            PlaySound("BUTTON_GENERIC");
            CloseOverlays(true, nullptr);
            button->FlashPressed(Zov::Button::Normal, kFlashMs);
            m_controlArea->SetButtonShown(id, false);
            m_session->SubmitPlayerEvent(Vesk::RefPtr<BaseGameEvent>(new EventPassPolitic(local)), local, false);
            return true;
        default:
            return false;
    }
}

CardInstance* GameScene::FindCardOf(const Duv::Component* component) const
{
    if (!component || !m_session->GetTable()) return nullptr;
    const auto* card = dynamic_cast<const Duv::Card*>(component);
    if (!card) return nullptr;
    TableModel& table = *m_session->GetTable();
    for (int i = 0; i < CardRowModel::kSlotCount; ++i) {
        CardInstance* instance = table.GetCardRow().GetCardAt(i);
        if (instance && m_cardViews->FindCardView(instance) == card) return instance;
    }
    return nullptr;
}

}  // namespace Zov
