/*
 * Builds a hidden panel with avatar, text and button on a transparent black root, then reveals it
 * for one player at a time. Present stores the picture and the waiting flag, calls ShowFor to fill
 * the panel, and pushes the scene if needed. A player who arrives before Build is kept and shown
 * at its end. The m_shown and m_waiting flags together decide whether the button's tap is
 * accepted; that tap hides the cover and resumes the session.
 */
#include "game/table/widgets/NextPlayerScene.h"

#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Texture.h"
#include "engine/app/text/TextMarkup.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/session/EventSession.h"
#include "framework/ui/core/Button.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerColors.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/PlayerNames.h"
#include "game/table/widgets/Sounds.h"
#include "game/table/widgets/Window.h"

namespace Zov {

namespace {

constexpr float kPanelWidth = 1200;
constexpr float kPanelHeight = 320;

}  // namespace

NextPlayerScene::NextPlayerScene() = default;

NextPlayerScene::~NextPlayerScene()
{
    m_button.Reset();
    m_pendingPlayer.Reset();
    m_label.Reset();
    m_avatar.Reset();
    m_window.Reset();
}

void NextPlayerScene::Build()
{
    Duv::Scene::Build();
    Duv::Area* root = GetRoot();

    m_window = new Window(false);
    root->AddChild(m_window);
    m_window->SetSize(kPanelWidth, kPanelHeight);
    const float s = UIScale();
    m_window->SetScale(s, s);
    m_window->CenterHorizontally();
    m_window->CenterVertically();

    m_avatar = new Avatar();
    m_avatar->SetByCenter(true);
    m_avatar->LayoutLarge(0.75f);
    m_avatar->SetNameVisible(false);
    m_window->AddChild(m_avatar);
    m_avatar->CenterHorizontally();
    m_avatar->SetPosition(m_avatar->GetX(), -75);

    // With the panel 1200 wide the label gets 1050, which leaves a margin of 75 on both sides.
    m_label = new Label("", 75, 75, kStyleBasic, m_window->GetWidth() - 150, 150);
    m_label->SetFontSize(80);
    m_window->AddChild(m_label);

    root->SetKind(Duv::kBackgroundColor);
    root->SetAreaColor({0, 0, 0, 255});
    // The cover starts fully transparent; ShowFor raises the alpha to 255 and Hide takes it back
    // to 0.
    root->SetAlpha(0);

    // The framed round button of the dialogs: a light caption on its dark frame.
    m_button = new ButtonRound(0);
    m_button->SetName("ok");
    m_button->SetByCenter(true);
    m_window->AddChild(m_button);
    m_button->SetPosition(0.5f * m_window->GetWidth(), m_window->GetHeight() - 20);
    m_window->SetVisible(false);

    if (m_pendingPlayer) {
        // The local reference keeps the player alive once the field is cleared, as ShowFor takes
        // only a raw pointer. This has to come after the window, avatar, label and button exist,
        // because ShowFor fills them.
        Vesk::RefPtr<Player> pending = m_pendingPlayer;
        m_pendingPlayer.Reset();
        ShowFor(pending);
    }
}

namespace {

// Every picture of the shown parts of the tree, decoded now when not in.
void EnsurePicturesLoaded(Duv::Component& component)
{
    // A hidden component ends the walk for its whole subtree, so pictures below it are not loaded
    // even if they are marked visible themselves.
    if (!component.IsVisible()) return;
    if (auto* area = dynamic_cast<Duv::Area*>(&component))
        if (Vesk::Texture* picture = area->GetTexture()) picture->EnsureLoaded(true, picture->GetPremultiply());
    for (const auto& child : component.GetChildren())
        if (child) EnsurePicturesLoaded(*child);
}

}  // namespace

void NextPlayerScene::Draw(Vesk::AppRenderer* renderer)
{
    // Has to run before the base class draws, and only while the cover is up, so a hidden cover
    // loads nothing here.
    if (m_shown && m_window) EnsurePicturesLoaded(*m_window);
    Duv::Scene::Draw(renderer);
}

Vesk::String NextPlayerScene::GetTurnText(const Player* player)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("common") : nullptr;
    const Vesk::TextPlayer who = AsTextPlayer(player);
    // Without a game or string table the key itself becomes the text, still passed through the
    // colour step below.
    const Vesk::String text = strings ? strings->GetString("next_player_turn", "", who) : Vesk::String("next_player_turn");
    return DarkenPlayerColors(text);
}

void NextPlayerScene::ShowFor(Player* player)
{
    // Before Build there is nothing to fill, so only the latest player is remembered; a null
    // player clears an earlier one.
    if (!m_window) {
        m_pendingPlayer = player;
        return;
    }
    if (!player) return;
    if (player->HasAI()) {
        if (Vesk::BaseScene* shown = Duv::GetCurrentScene()) shown->Resume();
        return;
    }
    m_label->SetText(GetTurnText(player).CStr());
    // The player's colour frames and plate and his leader's picture.
    m_avatar->SetPlayer(player, nullptr, true);
    // Follows SetPlayer so that the chosen picture is the last one set. An empty id leaves what
    // SetPlayer chose.
    if (!m_pictureId.IsEmpty()) m_avatar->SetPictureName(Avatar::GetPicturePath(m_pictureId).CStr());
    m_avatar->SetColonisationBonusVisible(false);
    m_window->SetVisible(true);
    GetRoot()->SetAlpha(255);
    GetRoot()->ApplyChanges();
    RefreshButton();
    m_shown = true;
}

void NextPlayerScene::RefreshButton()
{
    if (!m_button) return;
    // The waiting branch returns before the hot key is bound and before taps are enabled, so both
    // happen only once the button is ready.
    if (m_waiting) {
        m_button->ShowDisabled();
        m_button->SetCaption(CommonText("loading_scene_text").CStr());
        return;
    }
    m_button->ShowNormal();
    m_button->SetCaption(CommonText("ok").CStr());
    m_button->SetTapIgnored(false);
    if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
        hotkeys->AddHotkeyComponent(m_button, this);
        hotkeys->BindHotkeyTap("ok", m_button, this);
    }
}

void NextPlayerScene::SetWaiting(bool waiting)
{
    m_waiting = waiting;
    // While the cover is hidden only the flag changes; ShowFor refreshes the button itself when it
    // reveals the panel.
    if (m_shown) RefreshButton();
}

void NextPlayerScene::Present(Player* player, bool loading, const Vesk::String& pictureId)
{
    // The picture id and the waiting flag are stored first because ShowFor reads both when it
    // fills the avatar and the button.
    m_pictureId = pictureId;
    SetWaiting(loading);
    ShowFor(player);
    Vesk::BaseGame* game = Vesk::GetGame();
    // An index at or beyond the scene count means the scene is not on the stack. The test keeps
    // repeated hand-overs from pushing it twice.
    if (game && game->GetSceneIndex(this) >= game->GetSceneCount()) game->PushScene(this);
}

void NextPlayerScene::Hide()
{
    m_window->SetVisible(false);
    // The panel's disappearance is applied at once, before the alpha changes, which leaves the
    // alpha for the animation.
    GetRoot()->ApplyChanges();
    GetRoot()->SetAlpha(0);
    GetRoot()->AnimateChanges(0.4f, 0, false);
    m_shown = false;
}

bool NextPlayerScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (m_shown && !m_waiting && m_button && sender == static_cast<Duv::Component*>(m_button.Get()) && event &&
        event->GetTypeName() == Vesk::kTapGestureEvent) {
        // Hiding comes first and clears m_shown, so another tap during the fade fails the test
        // above and goes to the base class. If resuming the session shows the cover again at once,
        // this earlier Hide cannot undo it.
        Hide();
        // The session waited for the hand-over.
        if (Vesk::RefPtr<Duv::EventSession> session = Duv::EventSession::GetCurrent()) session->SetPaused(false);
        if (Vesk::RefPtr<GameSession> game = GameSession::GetCurrentGame()) game->RefreshTable();
        m_button->FlashPressed(m_button->GetVisualState(), 400);
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
        return true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

}  // namespace Zov
