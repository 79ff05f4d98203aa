// Pop-up notices and the reconnect overlay of the framework's game object.
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/app/text/TextMarkup.h"
#include "engine/core/NameTables.h"
#include "framework/app/game/Game.h"
#include "framework/app/game/Reconnector.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/PopupScene.h"
#include "framework/app/scenes/ReconnectScene.h"
#include "framework/ui/core/Label.h"

namespace Duv {

using Vesk::text::EscapeMarkup;

namespace {

constexpr char kInfoBackground[] = "common/info_bg.png";
constexpr int32_t kNoticeMs = 5000;
// Size before scaling. The label insets below derive from it: without an icon the text box is 1100
// by 150 at (50, 50).
constexpr float kNoticeWidth = 1200, kNoticeHeight = 250;
constexpr float kNotchOffset = 120;

// Gives null when there is no hotkey manager, and that null goes on to the label as its font name.
const char* DefaultFont()
{
    HotkeyManager* hotkeys = GetHotkeyManager();
    return hotkeys ? hotkeys->GetDefaultFontName() : nullptr;
}


}  // namespace

// Puts a finished notice in the queue of the shared pop-up scene, creating that scene on first
// use. A null notice is ignored.
void Game::QueuePopup(Area* notice, int32_t durationMs, const Vesk::String& name, Vesk::Config* data)
{
    if (!notice) return;
    // Keeps a notice that has no other owner alive while the scene is created and pushed.
    Vesk::RefPtr<Area> hold(notice);
    // A non-null pointer is not enough: a scene that has left the stack would take entries without
    // being shown, so it is replaced by a new one.
    if (!m_popupScene || GetSceneIndex(m_popupScene) == Vesk::kNoSceneIndex) {
        m_popupScene = new PopupScene;
        PushScene(m_popupScene);
        m_popupScene->SetPersistent(true, Vesk::kPlacementTop);
        // Registered only where the scene is created, so further notices do not add the game as a
        // listener again.
        m_popupScene->GetProvider()->AddListener(this);
    }
    PopupEntry entry;
    entry.notice = notice;
    entry.durationMs = durationMs;
    entry.name = name;
    entry.data = data;
    m_popupScene->Enqueue(entry);
}

// Builds the notice as one area with an optional background, an optional icon and a label, then
// hands it to QueuePopup. The text is read as markup, so callers must escape names and other user
// text before passing it in.
void Game::ShowPopupMessage(const Vesk::String& markup, const char* backgroundImage, const char* iconImage,
                            int32_t durationMs, const Vesk::String& name, bool stretchImage, const char* fontName,
                            int32_t fontSize, Vesk::Config* data)
{
    Vesk::RefPtr<Area> notice;
    {
        // The notice's pictures belong to the pop-ups.
        Vesk::ResourceGroupScope group("popup");
        // Null and empty both mean no picture; the area then keeps kBackgroundNone.
        const bool image = backgroundImage && *backgroundImage;
        notice = new Area(kBackgroundNone);
        if (image) {
            BackgroundDesc background;
            background.kind = stretchImage ? kBackgroundNinePatch : kBackgroundImage;
            background.image = backgroundImage;
            background.u0 = background.v0 = 0.4f;
            background.u1 = background.v1 = 0.6f;
            notice->SetBackground(background);
        }
        const float ui = GetUIScale();
        notice->SetSize(kNoticeWidth, kNoticeHeight);
        notice->SetScale(ui, ui);
        notice->SetByCenter(true);
        notice->SetDrawLayer(7);
        notice->SetAnimLayer(7);
        Vesk::VirtualScreen* screen = GetVirtualScreen();
        const float width = screen ? float(screen->GetDesignWidth()) : 2048.0f;
        // The position is that of the centre, so half the scaled height puts the top edge at the
        // top of the screen. With a UI scale of 0.8, y is 250 * 0.8 * 0.5 = 100, and the notch
        // offset would make it 220.
        float y = kNoticeHeight * notice->GetScaleY() * 0.5f;
        if (screen && screen->GetFitMode() == Vesk::kFitWidth && Vesk::HasScreenNotch()) y += kNotchOffset;
        notice->SetPosition(width * 0.5f, y);

        Vesk::RefPtr<BMLabel> label;
        // The icon covers x 50 to 170, so the text beside it starts at 200 and is 950 wide. It
        // ends at 1150, leaving the same right margin of 50 as the layout without an icon.
        if (!iconImage || !*iconImage) {
            label = new BMLabel(fontName, 50, 50, kNoticeWidth - 100, kNoticeHeight - 100, "", false);
        } else {
            Vesk::RefPtr<Area> icon(new Area(iconImage, kBackgroundImage));
            icon->SetPosition(50, 40);
            icon->SetSize(120, 120);
            notice->AddChild(icon);
            label = new BMLabel(fontName, 200, 50, kNoticeWidth - 250, kNoticeHeight - 100, "", false);
        }
        label->SetLineMode(1);
        label->SetFontSize(fontSize);
        label->SetText(markup.CStr());
        label->SetShrinkToFit(true);
        label->SetVAlign(BMLabel::kAlignMiddle);
        label->SetHAlign(BMLabel::kAlignCentre);
        notice->AddChild(label);
    }
    // Called after the block has closed the resource group, so a pop-up scene created in there
    // does not fall under "popup".
    QueuePopup(notice, durationMs, name, data);
}

// Shared form of the notices below: the common background, no icon, no name and no stretching. The
// markup is passed on as it is, so escaping stays with the caller.
void Game::ShowInfoNotice(const Vesk::String& markup, int32_t durationMs, int32_t fontSize, Vesk::Config* data)
{
    ShowPopupMessage(markup, kInfoBackground, "", durationMs, "", false, DefaultFont(), fontSize, data);
}

// Only the name is escaped, before it is joined to the fixed sentence, so markup characters in it
// cannot change how the notice is laid out.
void Game::ShowFriendRequestSent(const Vesk::String& user)
{
    ShowInfoNotice("Friend request sent to " + EscapeMarkup(user), kNoticeMs, 72, nullptr);
}

void Game::ShowFriendRequestFailed(const Vesk::String& user)
{
    ShowInfoNotice("The friend request to " + EscapeMarkup(user) + " was not sent", kNoticeMs, 72, nullptr);
}

void Game::ShowFriendRemoved(const Vesk::String& user)
{
    ShowInfoNotice("Friend " + EscapeMarkup(user) + " removed", kNoticeMs, 72, nullptr);
}

void Game::ShowUserIgnored(const Vesk::String& user)
{
    ShowInfoNotice("User " + EscapeMarkup(user) + " added to ignore list", kNoticeMs, 72, nullptr);
}

void Game::ShowUserUnignored(const Vesk::String& user)
{
    ShowInfoNotice("User " + EscapeMarkup(user) + " removed from ignore list", kNoticeMs, 72, nullptr);
}

void Game::ShowUserJoinedLiveGame(const Vesk::String& user, const Vesk::String& session)
{
    // This notice carries data with it: a mapping whose "name" is "liveSessionJoin" travels in the
    // queue entry. The local reference owns the mapping until the entry has been queued.
    Vesk::RefPtr<Vesk::Config> data(new Vesk::ConfigMapping);
    data->Set("name", new Vesk::ConfigScalar("liveSessionJoin"));
    ShowInfoNotice("User " + EscapeMarkup(user) + " joined to your live game: " + EscapeMarkup(session), kNoticeMs, 50, data);
}

void Game::ShowUserJoinedFullLiveGame(const Vesk::String& user, const Vesk::String& session)
{
    ShowInfoNotice("User " + EscapeMarkup(user) + " joind to your live game: " + EscapeMarkup(session) +
                       " and game is now full!",
                   kNoticeMs, 72, nullptr);
}

void Game::ShowGameStartingSoon(const Vesk::String& game)
{
    ShowInfoNotice("Game " + EscapeMarkup(game) + " will start in few seconds", kNoticeMs, 72, nullptr);
}

void Game::ShowRescueMissionAvailable()
{
    // Calls ShowPopupMessage directly because ShowInfoNotice would add the common background; the
    // empty strings leave text alone.
    ShowPopupMessage("Rescue mission available!", "", "", kNoticeMs, "", false, DefaultFont(), 72, nullptr);
}

void Game::ShowYourTurnStarted(const Vesk::String& sessionName)
{
    // An unnamed session gets a general sentence instead of one that ends in a bare colon.
    const Vesk::String text = sessionName.IsEmpty() ? Vesk::String("Your turn started in one of your running games.")
                                                    : "Your turn started in game session: " + EscapeMarkup(sessionName);
    ShowInfoNotice(text, kNoticeMs, 72, nullptr);
}

// --- reconnect overlay ---------------------------------------------------------------------

void Game::ShowReconnectScene(bool dialogOnLoss, bool holdInput)
{
    if (!reconnectOverlayEnabled) return;
    // An overlay taken off the stack by others is forgotten.
    if (m_reconnectScene && GetSceneIndex(m_reconnectScene) == Vesk::kNoSceneIndex) m_reconnectScene.Reset();
    // An overlay already on the stack is updated in place, so repeated calls neither stack a
    // second one nor trigger another login attempt.
    if (m_reconnectScene) {
        m_reconnectScene->SetModalOverlay(reconnectSceneModal);
        if (dialogOnLoss) m_reconnectScene->MarkDialogOnLoss();
    } else {
        if (m_reconnector) m_reconnector->AttemptNow();
        Vesk::RefPtr<ReconnectScene> scene(new ReconnectScene(this, m_reconnectOverlay));
        // Stored before the push, so a call that arrives while the scene is being pushed finds
        // this overlay and does not create another.
        m_reconnectScene = scene;
        scene->SetModalOverlay(reconnectSceneModal);
        if (dialogOnLoss) scene->MarkDialogOnLoss();
        if (holdInput) scene->MarkHoldInput();
        PushScene(scene);
        // Above the scenes that come later, and kept through a root switch.
        scene->SetPersistent(true, Vesk::kPlacementTop);
    }
    // Tested again because code run by the push may have closed the overlay and cleared the
    // member.
    if (m_reconnectScene) m_reconnectScene->ShowIndicator();
}

void Game::RemoveReconnectScene() { CloseReconnectScene(); }

void Game::CloseReconnectScene()
{
    if (!m_reconnectScene) return;
    // The local reference keeps the scene alive through its removal. The member is cleared first,
    // so a nested call returns at the check above.
    Vesk::RefPtr<ReconnectScene> scene = m_reconnectScene;
    m_reconnectScene.Reset();
    RemoveScene(scene);
}

}  // namespace Duv
