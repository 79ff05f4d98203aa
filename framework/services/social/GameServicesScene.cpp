/*
 * Builds a popup window over a dimmed backdrop and animates it in and out. Build reads the
 * service's sign-in state once and creates either the sign-in button or the achievements,
 * leaderboard and sign-out buttons, so the members of the other set stay null. Taps arrive through
 * OnEvent and button presses through OnUIEvent. Leaving goes through Close, which only starts the
 * fade; Update then counts the elapsed time and takes the scene out of the game.
 */
#include "framework/services/social/GameServicesScene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "framework/ui/core/UIEvent.h"

namespace Duv {

namespace {

constexpr float kWindowWidth = 1150;
constexpr float kWindowHeight = 1200;
// Shared by the opening and closing animations and by Update, which compares against it as 300 ms
// to decide when the closing one is over.
constexpr float kServicesFadeSeconds = 0.3f;

Vesk::RefPtr<Area> StyledArea(const GameServicesStyle::AreaStyle& style)
{
    // An unfilled record draws nothing.
    if (style.kind == kBackgroundNone) return Vesk::RefPtr<Area>(new Area(kBackgroundNone));
    if (style.kind == kBackgroundColor || style.image.IsEmpty()) {
        // The lowest byte becomes the first colour argument: 0x80402010 gives 16, 32, 64, 128.
        const uint32_t c = style.colour;
        return Vesk::RefPtr<Area>(new Area(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)));
    }
    return Vesk::RefPtr<Area>(new Area(style.image.CStr(), style.kind));
}

}  // namespace

GooglePlayScene::GooglePlayScene(const GameServicesStyle& style, GameSocialServices* registry)
    : m_style(style), m_registry(registry)
{
}

GooglePlayScene::~GooglePlayScene() = default;

// Looked up afresh on each call rather than kept. Null without a registry or when no such service
// was registered, so callers test the result.
IGameSocialService* GooglePlayScene::Service() const
{
    return m_registry ? m_registry->Find(kGooglePlayServicesTypeName) : nullptr;
}

// Centres the button across the window and around centreY, and makes this scene its listener. The
// caller keeps the returned reference, because OnUIEvent tells the buttons apart by comparing the
// sender with those members.
Vesk::RefPtr<UITextButton> GooglePlayScene::MakeButton(const GameServicesStyle::ButtonStyle& style, float width,
                                                      float height, float centreY)
{
    Vesk::RefPtr<UITextButton> button(new UITextButton(style.caption.CStr(),
                                                       style.image.IsEmpty() ? nullptr : style.image.CStr(),
                                                       UITextArea::kFitShrinkText, m_style.titleFont.CStr()));
    button->SetKind(style.imageKind);
    button->SetSplits(style.splits[0], style.splits[1], style.splits[2], style.splits[3]);
    button->SetTextColor(style.captionColour);
    button->SetPadding(style.paddingY, style.paddingX, style.paddingY, style.paddingX);
    if (BMLabel* caption = button->GetLabel()) caption->SetFontSize(style.fontSize);
    button->SetSize(width, height);
    // A 500 by 150 button with centreY 600 lands at x (1150 - 500) / 2 = 325 and y 600 - 75 = 525.
    button->SetPosition((kWindowWidth - width) / 2, centreY - height / 2);
    button->AddListener(kUIButtonEvent, this);
    m_window->AddChild(button.Get());
    return button;
}

void GooglePlayScene::Build()
{
    Scene::Build();
    m_root->AcceptGesture(Vesk::kTapGestureEvent);
    m_backdrop = new Area(20, 20, 20, 230);
    m_backdrop->SetName("gameServicesBackdrop");
    m_backdrop->SetSize(m_root->GetWidth(), m_root->GetHeight());
    // Taps beside the window are meant for the root, which OnEvent answers by closing.
    m_backdrop->SetTapIgnored(true);
    m_root->AddChild(m_backdrop.Get());
    m_window = StyledArea(m_style.window);
    m_window->SetName("gameServicesWindow");
    m_window->SetSize(kWindowWidth, kWindowHeight);
    // Placed by its centre so that it grows out of its middle.
    m_window->SetByCenter(true);
    m_window->SetPosition(m_style.windowX, m_root->GetHeight() / 2);
    m_window->AcceptGesture(Vesk::kTapGestureEvent);
    m_root->AddChild(m_window.Get());
    m_close = StyledArea(m_style.close);
    m_close->SetName("gameServicesClose");
    m_close->SetSize(m_style.closeWidth, m_style.closeHeight);
    // Leaves 113 to the right edge: a width of 52 gives x 1150 - 165 = 985.
    m_close->SetPosition(kWindowWidth - (m_style.closeWidth + 113), 90);
    m_close->SetExtensionMargins(70, 70, 70, 70);
    m_close->AcceptGesture(Vesk::kTapGestureEvent);
    m_window->AddChild(m_close.Get());
    m_title = new UITextArea(m_style.title.CStr(), UITextArea::kFitShrinkText, m_style.titleFont.CStr());
    m_title->SetTextColor(m_style.titleColour);
    m_title->SetSize(800, 100);
    // 575 is the middle of the window and 400 half the title's width, so the title is centred
    // across, with its middle at y 180.
    m_title->SetPosition(575 - 400, 180 - 50);
    m_title->SetTapIgnored(true);
    m_window->AddChild(m_title.Get());
    IGameSocialService* service = Service();
    if (service && service->IsSignedIn()) {
        // This button and the next take the sign-in button's width, so the widths in their own
        // styles play no part here.
        m_achievements = MakeButton(m_style.achievements, m_style.signIn.width, m_style.achievements.height, 400);
        m_leaderboard = MakeButton(m_style.leaderboard, m_style.signIn.width, m_style.leaderboard.height, 650);
        m_signOut = MakeButton(m_style.signOut, m_style.signOut.width, m_style.signOut.height, 900);
    } else {
        m_signIn = MakeButton(m_style.signIn, m_style.signIn.width, m_style.signIn.height, kWindowHeight / 2);
    }
    // The hidden state is applied first so that the animation has a start to run from; the values
    // set after ApplyChanges are its target. The window below follows the same order.
    m_backdrop->SetAlpha(0);
    m_backdrop->ApplyChanges();
    m_backdrop->SetAlpha(255);
    m_backdrop->AnimateColor(kServicesFadeSeconds, 0, 0);
    m_window->SetAlpha(0);
    m_window->SetScale(0.1f, 0.1f);
    m_window->ApplyChanges();
    m_window->SetAlpha(255);
    m_window->SetScale(1.0f, 1.0f);
    m_window->AnimateChanges(kServicesFadeSeconds, 0, false);
}

void GooglePlayScene::Close()
{
    // A repeated call must not reset the elapsed time, or the removal would be put off again.
    if (m_closing) return;
    m_closing = true;
    m_closingMs = 0;
    if (m_window) {
        m_window->AcceptGesture(Vesk::kTapGestureEvent, true);
        m_window->SetAlpha(0);
        m_window->SetScale(0.1f, 0.1f);
        m_window->AnimateChanges(kServicesFadeSeconds, 0, false);
    }
    if (m_backdrop) {
        m_backdrop->SetAlpha(0);
        m_backdrop->AnimateColor(kServicesFadeSeconds, 0, 0);
    }
}

bool GooglePlayScene::Update(float dtMs)
{
    Scene::Update(dtMs);
    if (m_closing) {
        m_closingMs += dtMs;
        // The delta is in milliseconds and the constant in seconds. With 16 ms frames the limit of
        // 300 is passed on the 19th closing frame, at 304.
        if (m_closingMs >= kServicesFadeSeconds * 1000)
            if (Vesk::BaseGame* game = Vesk::GetGame()) game->RemoveScene(this);
    }
    return true;
}

bool GooglePlayScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Component*>(sender);
    if (event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        // Consumed here so that a tap on the window's empty parts does not close it.
        if (component == m_window.Get()) return true;
        if (component == m_root.Get() || component == m_close.Get()) {
            Close();
            return true;
        }
    }
    return Scene::OnEvent(sender, event);
}

bool GooglePlayScene::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (!event || event->GetTypeName() != kUIButtonEvent) return Scene::OnUIEvent(sender, event);
    if (sender == m_signIn.Get()) {
        // The platform's own sign-in is not offered here; the window closes.
        Service();
        Close();
        return true;
    }
    if (sender == m_signOut.Get()) {
        // The service may be gone or never have existed; the window closes either way.
        if (IGameSocialService* service = Service()) service->SignOut();
        Close();
        return true;
    }
    // This button and the leaderboard one leave the window open. The registry passes the request
    // to all its services, not just the one that Service finds.
    if (sender == m_achievements.Get()) {
        if (m_registry) m_registry->ShowAchievements();
        return true;
    }
    if (sender == m_leaderboard.Get()) {
        if (m_registry) m_registry->ShowLeaderboard(m_style.leaderboardName);
        return true;
    }
    return Scene::OnUIEvent(sender, event);
}

bool GooglePlayScene::OnBackPressed()
{
    Close();
    return true;
}

}  // namespace Duv
