/*
 * Builds the game table as a tree of components and ties it to the session's model. Build loads
 * the art, creates the supplies, card row, decks, bars, log and player boards, and only then binds
 * them, because the bindings look up decks, slots and player parts that must already exist. After
 * that the model's notices drive the views, and a change of the current decks swaps the pair on
 * show. Raw pointers to this scene and its parts are handed to the session, the players and shared
 * services, so the destructor withdraws them and drops the bindings before the tree goes.
 */
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/DialogWithMilitaryHand.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/analytics/AnalyticsReporter.h"
#include "game/table/views/faces/MilitaryCard.h"
#include "game/table/views/panels/TimerInfo.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "game/table/scene/GameScene.h"
#include "game/table/dialogs/EventBoard.h"
#include "game/table/scene/TableNotification.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/text/Text.h"
#include "engine/core/NameTables.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/display/ProgressBar.h"
#include "framework/ui/scroll/LogArea.h"
#include "framework/ui/tokens/Token.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/session/InfoDialog.h"
#include "game/session/session/SessionEnums.h"
#include "game/table/bind/TableBindings.h"
#include "game/table/input/ControlArea.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/table/widgets/Deck.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Label.h"

namespace Zov {

const char kGameSceneTypeName[] = "GameScene";

TableHost::~TableHost() = default;

using namespace tablescene;

// Without a host the scene makes a null one and owns it through m_ownHost; m_host is a plain
// pointer in both cases, so a host passed in must outlive the scene. Nothing is drawn yet: the
// component tree, and everything that needs a root, waits for Build.
GameScene::GameScene(GameSession& session, bool tutorial, TableHost* host)
    : m_session(&session), m_tutorial(tutorial), m_host(host)
{
    if (!m_host) {
        m_ownHost = std::make_unique<NullTableHost>();
        m_host = m_ownHost.get();
    }
    // The presenter has its session before the dialog hooks are installed. Its root and language
    // follow in Build, since there is no root to give it here.
    m_dialogPresenter = std::make_unique<DialogPresenter>();
    m_dialogPresenter->SetSession(&session);
    InstallDialogHooks();
    // The dialogs' military cards wear the table's faces, small side up.
    SetMilitaryCardFaces([](const MilitaryCardDefinition* card) {
        // The function captures nothing of this scene, so it does not depend on the scene's
        // lifetime. The returned pointer takes its own reference to the card before the local one
        // lets go, which keeps the new card alive across the return.
        Vesk::RefPtr<MilitaryCard> face(new MilitaryCard(card));
        face->ShowSmall();
        face->SetFacing(Duv::kFacingUp);
        return Vesk::RefPtr<Duv::Card>(face.Get());
    });
    // A tutorial table shows its decks and the detail's navigation step by step.
    m_civilDeckShown = m_militaryDeckShown = m_eventDecksShown = m_navigationShown = !tutorial;
}

// Takes back what the constructor and Build handed out. The outside parties hold plain pointers or
// callbacks into this scene, so they are cut off here, while the members they could reach still
// exist.
GameScene::~GameScene()
{
    GetGameServices().UnregisterNetListener(this);
    SetMilitaryCardFaces(nullptr);
    // A report window that outlives the table tells it nothing more.
    if (m_reportWindow) m_reportWindow->SetClosingCallback(nullptr, nullptr);
    // The bindings hold components; they go before the tree.
    m_playerBindings.clear();
    // This list also holds the listener for deck changes, whose destructor unsubscribes it from
    // the table's notifier. Clearing the list here stops notices from reaching a scene that is
    // being torn down.
    m_bindings.clear();
    if (m_eventBoard) m_eventBoard->Unbind();
    // The players outlive their parts in this map. A view or avatar is cleared only if it is still
    // the one this scene set, so a replacement installed by someone else stays in place.
    for (auto& entry : m_players) {
        Player* player = const_cast<Player*>(entry.first);
        if (player->GetView() == entry.second.get()) player->SetView(nullptr);
        if (player->GetAvatar() == entry.second.get()) player->SetAvatar(nullptr);
    }
    // The listener set in FollowGameLog captures this scene, so it must not stay with the
    // session's log.
    m_session->GetGameLog().SetChangeListener(nullptr);
    // The input and the presenter are reset only while they still point here; if another scene has
    // taken over, its registration is left alone.
    if (&GetTableInput() == this) SetTableInput(nullptr);
    if (&m_session->GetPresenter() == this) m_session->SetPresenter(nullptr);
}

namespace {

// The server's queries; the game object hears them before the table.
constexpr char kNetQueryMessage[] = "VESK_NetMessageConfig";
constexpr int kNetListenerPriority = 1;

}  // namespace

float GameScene::Damped() const { return GetDampedUiScale(GetTableUiScale()); }

// A positive m_screenRatio overrides the measurement. Otherwise the result is the device height
// over the design height, so a window half as high as the design gives 0.5. With no game, no
// screen or a height of zero it falls back to 1, which also avoids a meaningless ratio during
// start-up.
float GameScene::GetScreenRatio() const
{
    if (m_screenRatio > 0) return m_screenRatio;
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    if (!screen || screen->GetDeviceHeight() <= 0) return 1.0f;
    return float(screen->GetDeviceHeight()) / kDesignHeight;
}

// --- building ---------------------------------------------------------------------------------

void GameScene::Build()
{
    // The table's art; an atlas already loaded is not read again.
    static const struct {
        const char* image;
        // Handed to the loader with the image. JPEG images carry no alpha, so their entries are
        // false.
        bool premultiply;
    } kAtlases[] = {{"Atlases/gameSceneBase.png", true},
                    {"Atlases/gameBackgrounds.jpg", false},
                    {"Atlases/cardsBase_fullcolor.png", false},
                    {"Atlases/cardsBase_blue_purple.png", true},
                    {"Atlases/cardsBase_green_brown_gray.png", true},
                    {"Atlases/cardsBase_red_yellow.png", true},
                    {"Atlases/cardsBase_images.png", true},
                    {"Atlases/building_shadows.png", true},
                    {"Atlases/civil0.jpg", false}};
    // The art is requested before the base class builds, and only while the table has not been
    // built; the flag is set further down, once there is a root.
    if (!m_built)
        for (const auto& atlas : kAtlases) LoadAtlasOf(atlas.image, atlas.premultiply);
    Duv::Scene::Build();
    // Without a root the built flag stays unset, so a later call can still do the work. With the
    // flag set, a repeated call ends here and creates no second set of components, bindings or
    // listeners.
    if (!m_root || m_built) return;
    m_built = true;
    m_dialogPresenter->SetRoot(m_root);
    // Registers the scene by plain pointer; the destructor unregisters it.
    GetGameServices().RegisterNetListener(kNetQueryMessage, this, kNetListenerPriority);
    m_dialogPresenter->SetLanguage(m_host->GetLanguage());
    m_dialogPresenter->BuildTacticsHelp();
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    const float t = GetSlotsUiScale(GetTableUiScale());
    // A low window changes three things below: the card row's scale beside a notch, the control
    // area's layout and the offset of the action slots.
    const bool low = GetScreenRatio() < kLowScreenRatio;
    m_screenWidth = W;
    m_screenHeight = H;
    m_root->SetName("table");
    SetLayers(m_root, 1);

    // Off-screen banks: the source and sink of flying tokens. The yellow
    // supply is the table's own (its count follows the model's supply), and
    // drawn, so that the tokens an age takes are seen flying into it.
    m_yellowSupply = new Duv::TokenBank(Duv::LoadImage("GameScene/TokenYellow.png"));
    m_yellowSupply->SetName("yellowSupply");
    m_yellowSupply->SetRefill(true);
    m_yellowSupply->AddTokens(12);
    m_root->AddChildAt(m_yellowSupply, -400, -400);
    m_blueSupply = new Duv::TokenBank(Duv::LoadImage("GameScene/TokenBlue.png"));
    m_blueSupply->SetName("blueSupply");
    m_blueSupply->SetRefill(true);
    m_blueSupply->AddTokens(20);
    m_blueSupply->SetVisible(false);
    m_root->AddChildAt(m_blueSupply, -400, -400);

    // The plain row also fills m_rowSlots, which BindTable later passes to the card row's binding.
    // The row must exist before the player boards too, as they are inserted in front of it in the
    // child list.
    m_cardRow = MakeCardRow();
    // A low window beside a notch packs the row tighter.
    const float rowScale = low && Vesk::HasScreenNotch() ? kRowScaleLowNotch : kRowScale;
    m_cardRow->SetScale(rowScale, rowScale);
    SetLayers(m_cardRow, 3);
    m_root->AddChild(m_cardRow);

    // Must come before BindTable, which indexes the deck lists by age.
    BuildDecks();

    m_topBar = ColourArea("topBar", 221, 198, 167);
    m_topBar->SetPosition(0, 0);
    m_topBar->SetSize(kDesignWidth, kTopBarHeight);
    SetLayers(m_topBar, 7);
    m_root->AddChild(m_topBar);
    m_topBarLine = ColourArea("topBarLine", 47, 30, 22);
    // The line is a child of the bar, so a y equal to the bar's height puts it directly under the
    // bar and makes it move along with it.
    m_topBarLine->SetPosition(0, kTopBarHeight);
    m_topBarLine->SetSize(m_topBar->GetWidth(), 2);
    SetLayers(m_topBarLine, 7);
    m_topBar->AddChild(m_topBarLine);
    // The log button and the title hang on this inner component, while the timer sits on the bar
    // itself.
    m_topBarContent = new Duv::Component();
    m_topBarContent->SetName("topBarContent");
    m_topBarContent->SetSize(m_topBar->GetWidth(), m_topBar->GetHeight());
    m_topBar->AddChild(m_topBarContent);

    m_logButton = new Duv::Area("GameScene/log_button.png", Duv::kBackgroundImage);
    m_logButton->SetName("logButton");
    m_logButton->SetSize(75, 75);
    SetLayers(m_logButton, 7);
    m_logButton->SetByCenter(true);
    m_logButton->SetExtensionMargins(20, 20, 20, 20);
    // Beside the chat button when the table shows it (it takes the corner).
    m_friendsButton = !m_session->IsTutorialGame() && m_host->HasFriendsButton();
    // The position is the button's centre. With a width of 75, x 42.5 puts its left edge at 5, and
    // x 190.5 puts it at 153, leaving the corner free.
    m_topBarContent->AddChildAt(m_logButton, m_friendsButton ? 190.5f : 42.5f, 41.5f);

    m_logBackground = Duv::Area::CreateNinePatch("GameScene/logBg.png", 1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3);
    m_logBackground->SetName("logBackground");
    m_logBackground->SetSize(W * 2 / 3, H - 230);
    // Uses the bar's scaled height, so the log starts where the bar ends as drawn and not at its
    // unscaled size.
    m_logBackground->SetPosition(m_topBar->GetX(), m_topBar->GetY() + m_topBar->GetHeight() * m_topBar->GetScaleY());
    SetLayers(m_logBackground, 7);
    m_logBackground->SetVisible(false);
    m_root->AddChild(m_logBackground);

    // The buffer holds the lines and the log area shows them. FollowGameLog writes to the buffer
    // only, so it must run after this point.
    m_logBuffer = new Duv::LogBuffer();
    // The rules write the log in mark-up, the names in it escaped.
    m_logBuffer->markup = true;
    m_log = new Duv::LogArea(m_logBuffer);
    m_log->SetName("log");
    m_log->SetSize(W * 2 / 3, H - 240);
    m_log->SetExtensionMargins(500, 0, 2000, 2000);
    // The newest line stands clear of the background's lower frame.
    m_log->SetEndMargin(30);
    m_log->SetPosition(m_logBackground->GetX(), m_logBackground->GetY());
    SetLayers(m_log, 7);
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) m_log->font = resources->GetFont("#roboto");
    // The font, the font size and the line height are plain fields, so assigning them triggers
    // nothing by itself. Each assignment is therefore followed by a call that refreshes the line
    // styles.
    m_log->UpdateLineStyles();
    m_log->SetTextColor(236, 221, 192, 255);
    m_log->SetVisible(false);
    m_log->SetIndentWidth(40);
    m_log->fontSize = 32;
    m_log->UpdateLineStyles();
    m_log->lineHeight = 40;
    m_log->UpdateLineStyles();
    m_root->AddChild(m_log);

    const float logRight = RightEdge(*m_logButton);
    // The title gets what remains of the bar after the log button, a gap of 30 and 119 kept free
    // at the right. A button ending at x 80 starts the title at 110; beside the chat button it
    // ends at 228 and the title starts at 258. The button must be placed before this is computed.
    m_titleWidth = m_topBar->GetWidth() - (logRight + 30) - 119;
    m_titleLabel = new Duv::BMLabel();
    m_titleLabel->SetName("title");
    m_titleLabel->SetFont("#roboto");
    // A long title is shrunk to the bar, on one line.
    m_titleLabel->SetLineMode(Vesk::Text::kSingleLine);
    m_titleLabel->SetShrinkToFit(true);
    m_titleLabel->SetPosition(logRight + 30, 0);
    m_titleLabel->SetSize(m_titleWidth, m_topBar->GetHeight());
    m_titleLabel->SetFontSize(50);
    m_titleLabel->SetVAlign(3);
    m_titleLabel->SetHAlign(1);
    m_titleLabel->SetRawText(" ");
    SetLayers(m_titleLabel, 7);
    m_titleLabel->SetTextColorRGBA(0, 0, 0, 255);
    m_topBarContent->AddChild(m_titleLabel);

    m_playersOverview = MakePlayersOverview();
    m_root->AddChild(m_playersOverview);

    m_zoomArea = MakeZoomArea();
    m_zoomArea->SetSize(W, H);
    // Starts both hidden and fully transparent, so making it visible is not enough to see it; its
    // alpha has to be raised as well.
    m_zoomArea->SetAlpha(0);
    m_zoomArea->SetVisible(false);
    SetLayers(m_zoomArea, 3);
    m_root->AddChild(m_zoomArea);

    m_cardDetail = MakeCardDetail();
    m_cardDetail->SetSize(W, H);
    m_cardDetail->SetVisible(false);
    SetLayers(m_cardDetail, 7);
    // The detail and the top bar share layer 7, so their order in the child list separates them:
    // the detail goes in front of the bar in the list.
    m_root->InsertChildBefore(m_cardDetail, m_topBar);

    // The players' boards, below the card row; only the shown one is visible.
    for (Player* player : m_session->GetSeatedPlayers()) AddPlayerParts(*player);
    BuildPlayersOverview();

    m_controlArea = new InGameControlArea(low, [this](const char* table, const char* key) {
        return std::string(table) == "common" ? Vesk::String(key) : m_host->GetGameString(key);
    });
    SetLayers(m_controlArea, 7);
    // Anchored to the bottom right corner by its own size. The action slots below are placed from
    // its edges, so it has to be positioned first.
    m_controlArea->SetPosition(W - m_controlArea->GetWidth(), H - m_controlArea->GetHeight());
    m_actionSlotsOffset = low ? -10.0f : 10.0f;
    m_actionSlots = new InGameActionSlots();
    m_actionSlots->SetScale(t, t);
    // Measured from the control area's right and top edges, with distances that scale with t. At t
    // = 1 the slots start 200 left of the right edge and 140 above the top edge, or 160 above it
    // in a low window, where the offset is -10 instead of 10.
    m_actionSlots->SetPosition(RightEdge(*m_controlArea) - 200 * t,
                               TopEdge(*m_controlArea) - 150 * t + m_actionSlotsOffset);
    SetLayers(m_actionSlots, 3);
    // The slots share layer 3 with the zoom area, and the control area shares layer 7 with the
    // card detail. Inserting each before its partner settles their order within the layer.
    m_root->InsertChildBefore(m_actionSlots, m_zoomArea);
    m_root->InsertChildBefore(m_controlArea, m_cardDetail);

    // The timer of timed games, at the right of the top bar.
    m_timerBackground = Duv::Area::CreateThreePatch("GameScene/timer.png", 1.0f / 3, 2.0f / 3);
    m_timerBackground->SetName("timer");
    m_timerBackground->SetSize(275, m_topBar->GetHeight());
    m_timerBackground->SetPosition(TimerX(), 0);
    m_timerBackground->SetVisible(false);
    m_topBar->AddChild(m_timerBackground);
    m_timerLabel = new Duv::CountDownTimerLabel(false);
    m_timerLabel->SetName("timerLabel");
    m_timerLabel->SetNormalColor(41, 142, 236, 255);
    m_timerLabel->SetWarningColor(200, 0, 0, 255);
    m_timerLabel->SetPosition(66, 20);
    m_timerLabel->SetSize(200, 50);
    m_timerLabel->SetFontSize(50);
    m_timerLabel->SetFont("#roboto");
    m_timerBackground->AddChild(m_timerLabel);

    // The consistency report and its button stay hidden until a report runs.
    m_consistencyLabel = new Duv::BMLabel();
    m_consistencyLabel->SetName("consistencyReport");
    m_consistencyLabel->SetFont("#roboto");
    m_consistencyLabel->SetLineMode(2);
    m_consistencyLabel->SetShrinkToFit(true);
    m_consistencyLabel->SetPosition(274, 400);
    m_consistencyLabel->SetSize(1500, 400);
    m_consistencyLabel->SetFontSize(50);
    m_consistencyLabel->SetVAlign(3);
    m_consistencyLabel->SetHAlign(2);
    m_consistencyLabel->SetRawText(" ");
    m_consistencyLabel->SetKind(Duv::kBackgroundColor);
    m_consistencyLabel->SetAreaColor(Duv::Color4{0, 0, 0, 128});
    m_consistencyLabel->SetTextColorRGBA(255, 96, 64, 255);
    m_consistencyLabel->SetVisible(false);
    SetLayers(m_consistencyLabel, 7);
    m_root->AddChild(m_consistencyLabel);
    m_reportButton = new Duv::UITextButton("Report Bug!", "common/frames/normal_but.png", 0, "#roboto");
    m_reportButton->SetName("reportButton");
    SetLayers(m_reportButton, 7);
    m_reportButton->SetSize(450, 100);
    m_reportButton->SetPosition((W - 450) / 2, BottomEdge(*m_consistencyLabel) + 30);
    m_reportButton->AcceptGesture(Vesk::kTapGestureEvent);
    m_reportButton->AddListener(Duv::kUIButtonEvent, this);
    m_reportButton->SetVisible(false);
    m_root->AddChild(m_reportButton);

    // Where an event card is presented, and its OK button.
    m_eventStage = new Duv::Area(Duv::kBackgroundNone);
    m_eventStage->SetName("eventStage");
    m_eventStage->SetSize(kCardWidth * 2, kCardHeight * 2);
    // Centred on the root, then raised by 100 to leave room for the button, which is placed 20
    // below the stage's bottom edge.
    m_eventStage->SetPosition((W - m_eventStage->GetWidth()) / 2, (H - m_eventStage->GetHeight()) / 2 - 100);
    SetLayers(m_eventStage, 6);
    m_root->AddChild(m_eventStage);
    // The round button of the dialogs, captioned "ok".
    m_eventOk = new ButtonRound(CommonText("ok").CStr(), 0);
    m_eventOk->SetName("eventOk");
    m_eventOk->SetPosition((W - m_eventOk->GetWidth()) / 2, BottomEdge(*m_eventStage) + 20);
    m_eventOk->SetVisible(false);
    SetLayers(m_eventOk, 6);
    m_root->AddChild(m_eventOk);

    m_captions = new CaptionPresenter(*this);

    // From here the model drives the table. The decks, row slots and player parts are complete at
    // this point, and the bindings take pointers to them.
    BindTable();
    FollowGameLog();
    CreateNationRatings();

    // The local player's board comes first; with no local player the first seated one is shown. An
    // empty table shows no board, since AddPlayerParts leaves the boards hidden.
    Player* first = m_session->GetLocalGamePlayer();
    if (!first && !m_session->GetSeatedPlayers().empty()) first = m_session->GetSeatedPlayers().front();
    if (first) ShowPlayerBoard(first);
    LayoutForUiScale();
    // The hot-seat cover lies between the table and the pause scene: its
    // menu button stays at hand while the cover hides the table.
    if (m_session->GetGameKind() == GameSession::kHotSeat) AttachHandOverScene();
    AttachPauseScene();
    if (!m_session->IsOnline()) m_host->ReportLocalGamePlaying();
    // A table of a server's game shows at once where its users are, as the lobby has them.
    else m_session->RefreshLobbyStatus();
    if (m_friendsButton) m_host->ShowFriendsButton();
    // A tutorial game's controller works on this table.
    if (m_tutorial) m_session->CreateTutorial(*this);

    // Sent at the end, when the table is complete. The session id is narrowed to an int and
    // travels as decimal text.
    m_host->ReportAnalytics("IG", {{"GT", AnalyticsReporter::GameKindCode(m_session->GetGameKind())},
                                   {"ID", Vesk::String::Format("%d", int(m_session->GetSessionId()))}});
}

// Creates the deck components, with the lists filled in order of age, so that index 0 to 3 is the
// age. BindTable relies on that order. The source and sink decks sit at negative coordinates, off
// the visible table, and serve as start or end points for card flights.
void GameScene::BuildDecks()
{
    // Cards fly in from the invisible deck face up; the hidden decks keep
    // the military cards put aside in each age, face down.
    m_invisibleDeck = new InvisibleDeck(Duv::kFacingUp);
    m_invisibleDeck->SetName("invisibleDeck");
    m_invisibleDeck->SetSize(200, 200);
    m_root->AddChildAt(m_invisibleDeck, -400, 120);
    for (int age = 0; age < 4; ++age) {
        Vesk::RefPtr<InvisibleDeck> deck(new InvisibleDeck(Duv::kFacingDown));
        deck->SetName(Vesk::String::Format("hiddenDeck%d", age).CStr());
        deck->SetSize(200, 200);
        m_root->AddChildAt(deck, -400, -400);
        m_hiddenDecks.push_back(deck);
    }
    m_spareDeck = new InvisibleDeck(Duv::kFacingDown);
    m_spareDeck->SetName("spareDeck");
    m_spareDeck->SetSize(200, 200);
    m_root->AddChildAt(m_spareDeck, -400, -400);

    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    m_eventBoard = new EventBoard();
    m_eventBoard->SetName("eventBoard");
    // Placed 100 beyond the root's right edge, so the board itself starts out of view.
    m_eventBoard->SetPosition(W + 100, H - 500);
    m_eventBoard->SetSize(400, 200);
    m_eventBoard->SetScale(0.8f, 0.8f);
    m_root->AddChild(m_eventBoard);
    m_eventBoard->GetFutureDeck()->SetName("futureEvents");
    m_eventBoard->GetCurrentDeck()->SetName("currentEvents");
    m_eventBoard->GetArrow()->SetName("eventArrow");
    SetUpDeckDisplay(m_eventBoard->GetFutureDeck(), FutureEventsSlot);
    SetUpDeckDisplay(m_eventBoard->GetCurrentDeck(), CurrentEventsSlot);
    m_eventBoard->PlaceArrow(m_root);
    // In a tutorial the event decks begin hidden, and the arrow follows the same flag.
    m_eventBoard->GetArrow()->SetVisible(m_eventDecksShown);

    for (int age = 0; age < 4; ++age) {
        // Unlike the decks above, these are not added to the tree here. OnCurrentDecksChanged
        // hands the pair of the current age to SetUpDeckDisplay for its place on the table.
        Vesk::RefPtr<Duv::CardDeck> civil(new Deck());
        civil->SetName(Vesk::String::Format("civilDeck%d", age).CStr());
        m_civilDecks.push_back(civil);
        Vesk::RefPtr<Duv::CardDeck> military(new Deck());
        military->SetName(Vesk::String::Format("militaryDeck%d", age).CStr());
        m_militaryDecks.push_back(military);
    }
}

// Makes one player's board and hands and leaves the board hidden. It needs m_root and m_cardRow,
// and it does no binding: BindPlayer does that afterwards, finding the parts through m_players.
void GameScene::AddPlayerParts(Player& player)
{
    auto parts = std::make_unique<PlayerParts>(*this, player);
    parts->area = MakePlayerArea(player);
    parts->area->SetVisible(false);
    SetLayers(parts->area, 2);
    const float areaWidth = parts->area->GetWidth(), areaHeight = parts->area->GetHeight();
    GetViewHands(player, parts->civilHand, parts->militaryHand);
    // The board views may supply the hands. If either one is absent, both are replaced by plain
    // rows, so the code below can count on two valid hands.
    if (!parts->civilHand || !parts->militaryHand) {
        parts->civilHand = new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre);
        parts->civilHand->SetName("civilHand");
        // On a board 2000 wide the civil hand runs from 100 to 1200 and the military hand from
        // 1240 to 1640, so they do not overlap. Both end 30 above the board's lower edge.
        parts->civilHand->SetPosition(areaWidth * 0.05f, areaHeight - kCardHeight - 30);
        parts->civilHand->SetSize(areaWidth * 0.55f, kCardHeight);
        parts->area->AddChild(parts->civilHand);
        parts->militaryHand = new Duv::PlayerHand(Duv::kHandRow, Duv::kHandCentre);
        parts->militaryHand->SetName("militaryHand");
        parts->militaryHand->SetPosition(areaWidth * 0.62f, areaHeight - kCardHeight - 30);
        parts->militaryHand->SetSize(areaWidth * 0.2f, kCardHeight);
        parts->area->AddChild(parts->militaryHand);
    }
    // The hands hear the pointer over their gaps too: leaving one clears its highlight.
    for (Duv::PlayerHand* hand : {parts->civilHand.Get(), parts->militaryHand.Get()})
        hand->AcceptGesture(Vesk::kMouseoverGestureEvent);
    parts->civilShown = std::make_unique<ShownHand>(parts->civilHand);
    parts->militaryShown = std::make_unique<ShownHand>(parts->militaryHand);
    m_root->InsertChildBefore(parts->area, m_cardRow);
    player.SetView(parts.get());
    player.SetAvatar(parts.get());
    // The map takes ownership. Moving the unique pointer does not move the object, so the plain
    // pointers just given to the player stay valid until the destructor withdraws them.
    m_players[&player] = std::move(parts);
}

// Adds a player who sits down after the table was built. Before that Build covers the seated
// players itself, and a player who already has parts is ignored, so a repeated call does no harm.
// The parts must come first, as BindPlayer finds them in m_players.
void GameScene::AddSeat(Player& player)
{
    if (!m_built || m_players.count(&player)) return;
    AddPlayerParts(player);
    BindPlayer(player);
    RebuildPlayersOverview();
    RefreshHud();
}

// Connects the model to the components. Without a model the table stays unbound, and BindPlayer
// checks for that case too.
void GameScene::BindTable()
{
    TableModel* table = m_session->GetTable();
    if (!table) return;
    // The bindings are given a reference to this object, so it is made first and must stay alive
    // as long as they do.
    m_cardViews = MakeCardViews();
    TableNotifier& notifier = table->GetNotifier();
    CardViews& views = *m_cardViews;
    // Binds a deck and records its view in one step. ViewOfDeck depends on that record, so a deck
    // bound without it could not be found when it becomes the current one.
    auto bindDeck = [&](DeckModel& model, Duv::CardDeck* deck) {
        m_deckViews[&model] = deck;
        m_bindings.push_back(std::make_unique<DeckBinding>(notifier, views, model, deck));
    };
    for (int age = 0; age < 4; ++age) {
        bindDeck(table->GetCivilDeckOfAge(age), m_civilDecks[size_t(age)]);
        bindDeck(table->GetMilitaryDeckOfAge(age), m_militaryDecks[size_t(age)]);
        bindDeck(table->GetDeck(age), m_hiddenDecks[size_t(age)]);
    }
    bindDeck(table->GetInvisibleDeck(), m_invisibleDeck);
    bindDeck(table->GetSpareDeck(), m_spareDeck);
    // The event board follows the model's two event decks itself.
    EventBoardModel& events = table->GetEventBoard();
    m_eventBoard->Bind(notifier, views, events);
    // The event board made its own bindings, so its two decks bypass bindDeck and are entered by
    // hand to let ViewOfDeck find them.
    m_deckViews[&events.GetCurrentDeck()] = m_eventBoard->GetCurrentDeck();
    m_deckViews[&events.GetFutureDeck()] = m_eventBoard->GetFutureDeck();
    std::vector<Duv::CardSlot*> slots;
    // Plain pointers in slot order; the scene's m_rowSlots keeps the slots referenced.
    for (const auto& slot : m_rowSlots) slots.push_back(slot.Get());
    m_bindings.push_back(std::make_unique<CardRowBinding>(notifier, views, table->GetCardRow(), slots));
    m_bindings.push_back(std::make_unique<SupplyBinding>(notifier, *table, BankYellow, m_yellowSupply.Get()));
    BindTableViews();
    for (Player* player : m_session->GetSeatedPlayers()) BindPlayer(*player);

    // The decks of the age the table shows, and a listener for the next ones.
    struct AgeListener : TableListener {
        // Subscribes on construction and unsubscribes on destruction, so its place in m_bindings
        // decides how long it listens. It holds references to the scene and the notifier, and both
        // must outlive it.
        explicit AgeListener(GameScene& scene, TableNotifier& notifier) : scene(scene), notifier(notifier)
        {
            notifier.Subscribe(this);
        }
        ~AgeListener() override { notifier.Unsubscribe(this); }
        void OnTableNotice(const TableNotice& notice) override
        {
            if (notice.kind == TableNotice::CurrentDecksChanged) scene.OnCurrentDecksChanged();
        }
        GameScene& scene;
        TableNotifier& notifier;
    };
    m_bindings.push_back(std::make_unique<AgeListener>(*this, notifier));
    // The decks that are already current raise no notice now, so the first pair is fetched
    // directly. The deck views must be recorded by then, or the lookup would find none and hide
    // the places.
    OnCurrentDecksChanged();
}

// Does nothing for a player without parts, without a model, or with a seat outside the model's
// range: with three players seats 0 to 2 are accepted, while -1 and 3 are turned away before they
// reach GetHand.
void GameScene::BindPlayer(Player& player)
{
    auto it = m_players.find(&player);
    TableModel* table = m_session->GetTable();
    if (it == m_players.end() || !table) return;
    const int seat = player.GetSeatIndex();
    if (seat < 0 || seat >= table->GetPlayerCount()) return;
    PlayerParts& parts = *it->second;
    TableNotifier& notifier = table->GetNotifier();
    // One model hand feeds two views. The flag selects the share: false goes to the civil hand and
    // true to the military hand.
    m_playerBindings.push_back(std::make_unique<HandBinding>(notifier, *m_cardViews, table->GetHand(seat), false,
                                                             parts.civilHand, &player));
    m_playerBindings.push_back(std::make_unique<HandBinding>(notifier, *m_cardViews, table->GetHand(seat), true,
                                                             parts.militaryHand, &player));
    BindPlayerViews(player);
}

// Brings the civil and military places in line with the model. It runs once at binding and again
// on each notice of changed decks, and it compares with the pair on show, so a notice that changes
// nothing costs little.
void GameScene::OnCurrentDecksChanged()
{
    TableModel* table = m_session->GetTable();
    if (!table) return;
    // The decks that are the model's current ones take the table's places.
    Duv::CardDeck* civil = ViewOfDeck(&table->GetCivilDeck());
    Duv::CardDeck* military = ViewOfDeck(&table->GetMilitaryDeck());
    // After the last age no decks are left to show.
    if (!civil || !military) {
        for (int slot : {CivilSlot, MilitarySlot}) {
            // Looks the entries up with find, so a place that was never set up is passed over and
            // no empty entry is created for it.
            if (auto holder = m_deckHolders.find(slot); holder != m_deckHolders.end()) holder->second->SetVisible(false);
            if (auto counter = m_deckCounters.find(slot); counter != m_deckCounters.end())
                counter->second->SetVisible(false);
            m_decksBySlot.erase(slot);
        }
        // Forgetting the old pair means that if decks appear again, the comparison below sees a
        // change and sets them up anew.
        m_currentCivil.Reset();
        m_currentMilitary.Reset();
        return;
    }
    // Both must match to stop here. If only one deck has changed, both places are set up again.
    if (civil == m_currentCivil.Get() && military == m_currentMilitary.Get()) return;
    // The card art of the age the table now shows.
    const int age = table->GetTableAge();
    // Age 0 needs nothing here, as its civil atlas is loaded in Build. For age 2 this loads
    // civil2.jpg, military2.png and buildings2.png; a value outside 1 to 3 has no atlas names and
    // is skipped.
    if (age >= 1 && age <= 3) {
        LoadAtlasOf(Vesk::String::Format("Atlases/civil%d.jpg", age).CStr(), false);
        LoadAtlasOf(Vesk::String::Format("Atlases/military%d.png", age).CStr(), true);
        LoadAtlasOf(Vesk::String::Format("Atlases/buildings%d.png", age).CStr(), true);
    }
    m_currentCivil = civil;
    m_currentMilitary = military;
    SetUpDeckDisplay(civil, CivilSlot);
    SetUpDeckDisplay(military, MilitarySlot);
    if (table->GetFarrowgateDeck()) CreateFarrowgateDeck();
}

void GameScene::LoadAtlasOf(const char* image, bool premultiply)
{
    // The atlas's description file has the image's name with ".pack".
    Vesk::String description(image);
    // Cuts at the last dot, so "Atlases/civil2.jpg" becomes "Atlases/civil2.pack". A name without
    // a dot keeps its full length and just gains the ending.
    const char* dot = std::strrchr(image, '.');
    if (dot) description = Vesk::String(std::string(image, size_t(dot - image)).c_str());
    description += ".pack";
    Vesk::LoadTextureAtlas(description.CStr(), image, premultiply);
}

Duv::CardDeck* GameScene::ViewOfDeck(const DeckModel* model) const
{
    // Gives null for a deck that was never recorded. OnCurrentDecksChanged takes that as having no
    // deck to show.
    auto it = m_deckViews.find(model);
    return it == m_deckViews.end() ? nullptr : it->second;
}

void GameScene::FollowGameLog()
{
    GameLog& log = m_session->GetGameLog();
    m_loggedLines = 0;
    auto follow = [this]() {
        const auto& lines = m_session->GetGameLog().GetLines();
        // An undo cuts the log back: the view starts again from the shorter log.
        if (int(lines.size()) < m_loggedLines) {
            while (m_logBuffer->GetLineCount() > 0) m_logBuffer->RemoveLine(m_logBuffer->GetLineCount() - 1);
            m_loggedLines = 0;
        }
        // Every line one level in: a line at the log's outermost level keeps a margin.
        for (size_t i = size_t(m_loggedLines); i < lines.size(); ++i)
            m_logBuffer->AddLineAtLevel(lines[i].text.CStr(), lines[i].indent + 1);
        m_loggedLines = int(lines.size());
    };
    // Run once by hand to copy the lines written before the table existed, then registered for
    // later changes.
    follow();
    log.SetChangeListener(follow);
}

// --- the stand-in board views -----------------------------------------------------------------

Vesk::RefPtr<Duv::Area> GameScene::MakeCardRow()
{
    if (UsesBoardViews()) return MakeViewCardRow();
    Vesk::RefPtr<Duv::Area> row = ColourArea("cardRow", 140, 110, 80);
    // The extra 20 in width is a margin of 10 at each end, and the extra 40 in height leaves 20
    // above and below the cards.
    row->SetSize(CardRowModel::kSlotCount * kRowSlotStep + 20, kCardHeight + 40);
    row->SetPosition(20, kTopBarHeight + 20);
    for (int i = 0; i < CardRowModel::kSlotCount; ++i) {
        Vesk::RefPtr<Duv::CardSlot> slot(new Duv::CardSlot());
        slot->SetName(Vesk::String::Format("rowSlot%d", i).CStr());
        // Centres the card within its step. With a step of 150 and a card 130 wide, slot 0 starts
        // at 20 and slot 1 at 170.
        slot->SetPosition(10 + i * kRowSlotStep + (kRowSlotStep - kCardWidth) / 2, 20);
        slot->SetSize(kCardWidth, kCardHeight);
        row->AddChild(slot);
        // The order of this list is the slot's index in the row, and the card row's binding
        // receives it in that order.
        m_rowSlots.push_back(slot);
    }
    return row;
}

Vesk::RefPtr<Duv::Area> GameScene::MakePlayerArea(Player& player)
{
    if (UsesBoardViews()) return MakeViewPlayerArea(player);
    Vesk::RefPtr<Duv::Area> area = ColourArea("playerArea", 84, 110, 70);
    area->SetName(Vesk::String::Format("playerArea%d", player.GetSeatIndex()).CStr());
    // Starts below the card row: the row's own y, its height as drawn at kRowScale, and a further
    // 200. The size set below then fills the rest of the design height.
    const float top = kTopBarHeight + 20 + (kCardHeight + 40) * kRowScale + 200;
    area->SetPosition(0, top);
    area->SetSize(kDesignWidth, kDesignHeight - top);
    return area;
}

Vesk::RefPtr<Duv::Area> GameScene::MakePlayersOverview()
{
    if (UsesBoardViews()) return MakeViewPlayersOverview();
    Vesk::RefPtr<Duv::Area> overview = ColourArea("playersOverview", 60, 50, 40, 200);
    overview->SetPosition(kDesignWidth - 420, kTopBarHeight + 300);
    // A height of 90 for each seated player, so four take 360. An empty table counts as one, which
    // keeps the area from collapsing to nothing.
    overview->SetSize(400, 90.0f * std::max<size_t>(1, m_session->GetSeatedPlayers().size()));
    SetLayers(overview, 2);
    return overview;
}

Vesk::RefPtr<Duv::Area> GameScene::MakeNationRatings(Player* player)
{
    if (UsesBoardViews()) return MakeViewNationRatings(player);
    Vesk::RefPtr<Duv::Area> ratings = ColourArea("nationRatings", 50, 70, 100, 220);
    ratings->SetSize(420, 200);
    return ratings;
}

Vesk::RefPtr<Duv::Area> GameScene::MakeZoomArea()
{
    if (UsesBoardViews()) return MakeViewZoomArea();
    return ColourArea("zoomArea", 0, 0, 0, 200);
}

Vesk::RefPtr<Duv::Area> GameScene::MakeCardDetail()
{
    if (UsesBoardViews()) return MakeViewCardDetail();
    Vesk::RefPtr<Duv::Area> detail(new Duv::Area(Duv::kBackgroundNone));
    detail->SetName("cardDetail");
    return detail;
}

std::unique_ptr<CardViews> GameScene::MakeCardViews()
{
    if (UsesBoardViews()) return MakeViewCardViews();
    return std::make_unique<PlainCardViews>(kCardWidth, kCardHeight);
}

}  // namespace Zov
