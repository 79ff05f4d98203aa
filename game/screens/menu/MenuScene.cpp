/*
 * Builds and runs the main menu: three pages side by side on one root that pans by whole pages,
 * before a landscape whose pieces pan by smaller factors. ApplyLayout rebuilds the component tree
 * on the first build and on each rescale, in an order its later steps depend on, and puts back the
 * page, badges and questions that were up. Button events arrive in OnUIEvent, which picks an
 * action by the sender's name. When a saved game exists a question comes first; m_selectedKind
 * carries the game kind from that question to the handlers of its answer.
 */
#include "game/screens/menu/MenuScene.h"
#include "game/screens/statistics/StatisticsScene.h"

#include "engine/app/particles/ResParticleLib.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/OnlineAccount.h"
#include "engine/net/ServiceAddresses.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/render/Texture.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/skeleton/Spine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/File.h"
#include "framework/app/scenes/UIWindowScene.h"
#include "framework/services/achievements/AchievementsScene.h"
#include "framework/services/friends/FriendScene.h"
#include "framework/services/social/MoreGames.h"
#include "game/screens/challenges/ChallengesScene.h"
#include "game/screens/credits/CreditsScene.h"
#include "game/screens/profile/GameProfile.h"
#include "game/screens/menu/AchievSyncDialog.h"
#include "game/screens/menu/GDPRWindow.h"
#include "game/screens/menu/MenuDialogs.h"
#include "game/table/widgets/Sounds.h"
#include "game/screens/profile/ProfileScene.h"
#include "game/screens/settings/SettingsScene.h"
#include "game/screens/tutorial/TutorialContinueDialog.h"
#include "game/session/session/TutorialKeys.h"
#include "game/screens/GameComponentsLoader.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/app/scenes/SceneNames.h"
#include "framework/app/scenes/WebViewScene.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/session/session/SessionEnums.h"
#include "framework/app/game/Game.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/profile/GameProfile.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/SimplePopupMessage.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/scene/TableDecor.h"
#include "game/table/views/panels/Avatar.h"
#include "platform/s3eOSExec.h"

namespace Zov {

namespace {

// The pages lie edge to edge in steps of this width, so a component's x on the pages' root also
// tells which page it belongs to.
constexpr float kPageWidth = 2048.0f;
// The stack's sections, and the pictures of a folded and an open header; an
// arrow at a header's left end shows whether it is open (a header that only
// looked pressed was not seen to be one, and folding it looked like nothing).
constexpr const char* kSections[] = {"local_game", "online_game", "extras"};
constexpr char kHeaderImage[] = "common/ButtonAction1.png";
constexpr char kOpenHeaderImage[] = "common/ButtonAction1Pressed.png";
// Pointing right while folded, turned to point down while open.
constexpr char kSectionArrowImage[] = "MenuScene/section_arrow.png";
constexpr float kSectionArrowTurnSeconds = 0.25f;
// The avatar's moves between the pages.
constexpr float kAvatarMoveSeconds = 0.5f;
constexpr int32_t kEaseInOut = 2;
// A lower bound for the questions and the larger windows: with a UI scale of 0.5 they are still
// drawn at 0.8.
constexpr float kSmallestQuestionScale = 0.8f;
// The height the pages are laid out for (a 4:3 window).
constexpr float kDesignHeight = 1536.0f;

// While this is null OpenWebPage calls the platform's own opener. It is shared by the whole
// program, not kept by each menu.
MenuScene1::LinkOpener g_linkOpener = nullptr;

// The maker's pages the extras page links to.

Vesk::String KindName(int kind)
{
    // An unknown kind gives an empty string instead of null, because callers append the result to
    // save names and text keys.
    const char* name = GetGameKindName(kind);
    return Vesk::String(name ? name : "");
}

// Searches depth first and tests the component itself before its children, so when a name occurs
// twice the first one in child order is found. A null component gives null.
Duv::Component* FindNamed(Duv::Component* component, const char* name)
{
    if (!component) return nullptr;
    if (component->GetName() == Vesk::String(name)) return component;
    for (const auto& child : component->GetChildren())
        if (Duv::Component* found = FindNamed(child.Get(), name)) return found;
    return nullptr;
}

bool Named(Duv::Component* component, const char* name)
{
    return component && component->GetName() == Vesk::String(name);
}

// The avatar's rank emblem, its part named so.
Duv::Area* RankEmblemOf(Avatar* avatar) { return avatar ? avatar->GetRankBadge() : nullptr; }

}  // namespace

void MenuScene1::SetLinkOpener(LinkOpener opener) { g_linkOpener = opener; }

MenuScene1::MenuScene1() = default;

MenuScene1::~MenuScene1()
{
    // No reply may reach a menu that is gone.
    CancelNewsRequest();
    // The credits were given a pointer to this menu and may still be on the scene stack, so the
    // link is cut before the menu goes.
    if (m_credits) m_credits->DetachOpener();
    if (m_friendsDialog) m_friendsDialog->RemoveListener(Duv::kFriendlistDialogEvent, this);
}

// Follows whichever friends dialog exists now. The same dialog as before returns early, so
// repeated calls do not register the menu twice; a different one, or none, first takes the menu
// off the old dialog.
void MenuScene1::ListenToFriendsDialog()
{
    Duv::Game* game = Duv::Game::Get();
    auto* friends = game ? dynamic_cast<Duv::FriendScene*>(game->FindScene(Duv::kFriendSceneTypeName)) : nullptr;
    Duv::FriendlistDialog* dialog = friends ? friends->GetDialog() : nullptr;
    if (dialog == m_friendsDialog.Get()) return;
    if (m_friendsDialog) m_friendsDialog->RemoveListener(Duv::kFriendlistDialogEvent, this);
    m_friendsDialog = dialog;
    if (dialog) dialog->AddListener(Duv::kFriendlistDialogEvent, this);
}

// The layout comes first because the steps after it work on components of the finished tree. The
// friends dialog is looked up only after the host was asked to show the friends button.
void MenuScene1::Build()
{
    Duv::Scene::Build();
    ApplyLayout();
    ScreenHost* host = ScreenHost::Get();
    if (host) host->PlayMusic(1, false);
    StartNewsCountRequest();
    if (host) host->ShowFriendsButton();
    ListenToFriendsDialog();
    BuildTooltipBox();
    // A swipe over the menu ends at its root, not at a scene under it.
    if (m_root) m_root->SetSwipeIgnored(false);
    ListenToProviders();
    // A linked profile's achievements are kept in step with its account.
    Duv::Game* framework = Duv::Game::Get();
    Duv::Achievements* achievements = framework ? framework->GetAchievements() : nullptr;
    if (achievements && host && host->GetCurrentProfile() && host->GetCurrentProfile()->IsLinked())
        achievements->EnableSync();
    if (framework) {
        framework->GetSocialServices().AutoSignIn();
        // The maker's other games: a newer list is fetched for the next look.
        if (Vesk::RefPtr<Vesk::DataProvider> more = framework->FindDataProvider(Duv::kMoreGamesDataTypeName))
            static_cast<Duv::MoreGamesData*>(more.Get())->RequestUpdate();
    }
    // A first start: a profile is made before anything else.
    if (host && host->GetProfiles() && host->GetProfiles()->GetProfileCount() == 0) OpenProfileScene();
    TellOnlineState();
    Report("MM");
    // Flushed at once, so the line is not left in the output buffer when the output goes to a file
    // or a pipe.
    std::printf("Start: main menu shown\n");
    std::fflush(stdout);
}

// Three cases: an account in online mode reports its state, an account in offline mode sends
// nothing, and no profile or no account uploads the device's connected accounts.
void MenuScene1::TellOnlineState()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!game) return;
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    // With an account the server hears the player is in the menu; without
    // one the device's other accounts may point at one already made.
    if (profile && profile->GetOnlineAccount()) {
        if (!profile->IsOfflineMode()) game->SendClientOnlineState(2);
    } else {
        game->UploadConnectedAccounts();
    }
}

void MenuScene1::BindMainHotkeys()
{
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    if (!hotkeys) return;
    // Each pair is a component's name in the layout and the hotkey it answers. A name the layout
    // does not contain is skipped.
    static constexpr std::pair<const char*, const char*> kBound[] = {
        {"custom_game", "custom"},   {"challenges", "challenges"}, {"tutorial", "tutorial"},
        {"hotseat", "passplay"},     {"online_game", "online"},    {"settingsButton", "settings"},
        {"achievements", "achievements"},
    };
    for (const auto& [button, hotkey] : kBound)
        if (Duv::Component* component = Find(button)) {
            hotkeys->AddHotkeyComponent(component, this);
            hotkeys->BindHotkeyTap(hotkey, component, this);
        }
    // The extras page's picture links say where they lead (the maker's site
    // and the account page carry the same sign).
    static constexpr std::pair<const char*, const char*> kLinkTips[] = {
        {"facebookButton", "tooltip_link_facebook"},
        {"twitterButton", "tooltip_link_twitter"},
        {"makerSiteButton", "tooltip_link_maker"},
        {"accountLogo", "tooltip_link_account"},
    };
    Duv::Game* game = Duv::Game::Get();
    // When the table is not there the tooltips show their keys, so a focus target is still added
    // for each button found.
    Vesk::RefPtr<Duv::StringManager> tips = game ? game->GetStringTable("tooltips") : nullptr;
    for (const auto& [button, key] : kLinkTips)
        if (Duv::Component* component = Find(button))
            hotkeys->AddFocusTarget(tips ? tips->GetString(key) : Vesk::String(key), component, this, 1000);
}

// Throws the whole tree away and builds it again. What must outlast a rebuild is held in members:
// the page number, the badge counts and references to open questions, which keep those dialogs
// alive when the root lets go of its children.
void MenuScene1::ApplyLayout()
{
    m_root->RemoveAllChildren();
    ComponentsLoader loader;
    loader.SetRoot(m_root);
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    Vesk::RefPtr<Duv::StringManager> common = host ? host->GetCommonStrings() : nullptr;
    if (common) loader.SetStringTable(common.Get());
    if (game) loader.SetUIScale(game->GetUIScale());
    loader.Load(kMainMenuLayout);
    loader.ApplyGeometry(true);
    // The sky under the landscape, the landscape under the menu.
    if (Duv::Component* sky = Find("background")) sky->SetDrawLayer(-1);
    // These two lists run in parallel: index i names a piece and its factor in one, its base x in
    // the other. They are cleared and filled together, since ShowPage reads both by the same
    // index.
    m_parallax.clear();
    m_parallaxBaseX.clear();
    BuildLandscape();
    m_menuRoot = Find("menuRoot");
    if (m_menuRoot) {
        // The menu stands over the landscape and moves a whole page.
        m_root->RemoveChild(m_menuRoot);
        m_root->AddChild(m_menuRoot);
        // The root is placed as for the main page and that x is stored as its base, which is why
        // ShowPage measures its shifts from kMainPage.
        m_menuRoot->SetPosition(-kPageWidth * float(kMainPage), m_menuRoot->GetY());
        m_parallax.emplace_back(m_menuRoot, 1.0f);
        m_parallaxBaseX.push_back(m_menuRoot->GetX());
    }
    if (auto* version = dynamic_cast<Duv::UITextArea*>(Find("versionLabel"))) {
        version->SetRawText(true);
        version->SetText(host ? (Vesk::String("Version: ") + host->GetVersionLabel()).CStr() : "");
    }
    // The order matters here. The game services button takes its place and size from the profiles
    // button, so the replacement is made first; the avatar stands left of the section stack, so
    // the stack is built before it.
    BuildProfileHolder();
    BuildMoreGamesButton();
    ReplaceProfilesButton();
    BuildGameServicesButton();
    BuildMainMenu();
    BuildProfileAvatar();
    // The warnings' popup, centred over every page.
    m_messagePopup = new SimplePopupMessage(this, "", 900, 300);
    m_root->AddChildAt(m_messagePopup, m_root->GetWidth() / 2, m_root->GetHeight() / 2);
    // Runs after the pages' pieces are in place, because it moves and scales each child the root
    // has at this moment, the avatar among them.
    FitPagesToWindow();
    LayOutSettingsPanel();
    // The badges went with the old tree, so counts still standing are shown again on the new
    // buttons.
    if (m_settingsBadgeCount > 0) SetSettingsBadge(m_settingsBadgeCount);
    if (m_onlineBadgeCount > 0) SetOnlineBadge(m_onlineBadgeCount);
    // Taken after the pages were fitted, so the home position and scale already include the
    // shrinking; PlaceProfileAvatar later returns the avatar to exactly these values.
    if (m_profileAvatar) {
        m_avatarHomeX = m_profileAvatar->GetX();
        m_avatarHomeY = m_profileAvatar->GetY();
        m_avatarHomeScale = m_profileAvatar->GetScaleX();
    }
    // Runs before open questions are added again, so their buttons are not registered here a
    // second time as buttons of the menu.
    ListenToButtons(m_root);
    ShowPage(m_page);
    PlaceProfileAvatar(0);
    RefreshButtons();
    // A question asked before the window changed stays asked.
    for (ConfirmDialog* question : {m_continueDialog.Get(), m_cancelAdvancedDialog.Get()})
        if (question && question->IsShown()) ShowQuestion(question);
    // The dialog lost its parent when the tree was cleared; the member kept it alive, so it only
    // has to be added and centred for the new size.
    if (m_exitDialog) {
        m_root->AddChild(m_exitDialog);
        m_exitDialog->Center();
    }
    if (m_tutorialDialog && m_tutorialDialog->IsVisible()) ShowWindowQuestion(m_tutorialDialog);
    BindMainHotkeys();
}

// On a root 1152 high the factor is 0.75. A piece at x 2248, 400 wide, has its middle at 2448, on
// the page from 2048 to 4096 with its middle at 3072. Its new x is 3072 - 824 * 0.75 = 2454, so it
// stays on its page and keeps its place relative to the middle.
void MenuScene1::FitPagesToWindow()
{
    // The pages are laid out for the full design height; a wider window has
    // less of it (16:9: three quarters), and each page's content shrinks
    // about its page's middle to fit it.
    const float fit = std::min(1.0f, m_root->GetHeight() / kDesignHeight);
    // A window of the design height or taller is left alone; the pages are never enlarged.
    if (fit >= 1.0f) return;
    if (m_menuRoot)
        for (const auto& piece : m_menuRoot->GetChildren()) {
            const float middle = piece->GetX() + piece->GetWidth() * piece->GetScaleX() * 0.5f;
            const float pageMiddle = std::floor(middle / kPageWidth) * kPageWidth + kPageWidth * 0.5f;
            piece->SetPosition(pageMiddle + (piece->GetX() - pageMiddle) * fit, piece->GetY() * fit);
            piece->SetScale(piece->GetScaleX() * fit, piece->GetScaleY() * fit);
        }
}

// Walks the whole subtree, also below a button, since buttons can have children that are buttons.
// It registers without looking for an earlier registration, so it is meant to run once on each
// freshly built tree.
void MenuScene1::ListenToButtons(Duv::Component* component)
{
    if (!component) return;
    if (auto* button = dynamic_cast<Duv::UITextButton*>(component)) button->AddListener(Duv::kUIButtonEvent, this);
    for (const auto& child : component->GetChildren()) ListenToButtons(child.Get());
}

// The screens are asked for by their makers and the rest by what the host can offer, so this holds
// no list of its own of what is installed. A button missing from the layout is passed over.
void MenuScene1::RefreshButtons()
{
    // A screen that is not part of the program leaves its button disabled.
    const auto enable = [this](const char* name, bool on) {
        if (Duv::UITextButton* button = GetButton(name)) on ? button->Enable() : button->Disable();
    };
    ScreenHost* host = ScreenHost::Get();
    enable("online_game", ScreenHost::HasSceneMaker(ScreenHost::kOnlineLobbyScene));
    enable("profiles", ScreenHost::HasSceneMaker(ScreenHost::kProfileScene));
    enable("settingsButton", ScreenHost::HasSceneMaker(ScreenHost::kSettingsScene));
    enable("tutorial", ScreenHost::HasTutorialStarter());
    enable("challenges", ScreenHost::HasSceneMaker(ScreenHost::kChallengesScene));
    enable("credits", true);
    enable("rules", host && !host->GetRulebookPath().IsEmpty());
    // The pages of the online services stay enabled without an address:
    // a tap then says why nothing opens.
    enable("news", true);
    enable("privacypolicy_btn", true);
}

// Gives null both when the name is not found and when it belongs to a component that is not a text
// button, so callers test one result.
Duv::UITextButton* MenuScene1::GetButton(const char* name) const
{
    return dynamic_cast<Duv::UITextButton*>(Find(name));
}

Duv::Component* MenuScene1::Find(const char* name) const { return FindNamed(m_root.Get(), name); }

// The factor is not used: ApplyLayout asks the game for its UI scale and the root for its size.
void MenuScene1::Rescale(float) { ApplyLayout(); }

// --- pages -------------------------------------------------------------------------------------

void MenuScene1::ShowPage(int page, bool animated)
{
    // Out-of-range pages are held at the ends, so a step left from the profile page or right from
    // the extras page stays where it is.
    m_page = page < kProfilePage ? kProfilePage : page > kExtrasPage ? kExtrasPage : page;
    // Each piece moves by its factor of a page: the menu a whole page, the
    // far landscape hardly at all.
    for (size_t i = 0; i < m_parallax.size(); ++i) {
        Duv::Component* piece = m_parallax[i].first.Get();
        // A move still under way ends where it was going; the next starts there.
        piece->ApplyChanges();
        // Worked out from the base x and not from the current one, so shifts never add up. One
        // page to the right moves the menu root by -2048 and a piece with factor 0.1 by -204.8; on
        // the main page each piece is back at its base.
        piece->SetPosition(m_parallaxBaseX[i] - m_parallax[i].second * kPageWidth * float(m_page - kMainPage),
                           piece->GetY());
        if (animated) piece->AnimateAllProperties(kPageSeconds, kEaseInOut, kEaseInOut);
    }
}

// The pages' root stands for all the pieces, since ShowPage starts their moves together and with
// the same duration.
bool MenuScene1::IsPageMoving() const { return m_menuRoot && m_menuRoot->IsAnimating(); }

// --- the landscape -------------------------------------------------------------------------------

void MaskedParticle::DrawSelf(Vesk::Renderer& context)
{
    // The state is saved and restored around the drawing, so the mask does not apply to whatever
    // is drawn next.
    context.PushState();
    if (m_mask) {
        Vesk::Texture* texture = m_mask->GetTexture();
        const Vesk::Vec2* uv = texture ? texture->GetUVs() : nullptr;
        const float w = m_mask->GetDisplayed().width, h = m_mask->GetDisplayed().height;
        // Corners 0 and 2 of the texture's coordinates are taken as the two opposite corners of
        // the picture; without coordinates the full range from 0 to 1 is used. The mask has its
        // own draw matrix, so it lies where the mask picture stands and not where the particle
        // does.
        context.SetMask(texture, m_mask->GetDrawMatrix(true).ToMatrix44(), 0, 0, w, h, uv ? uv[0].x : 0,
                        uv ? uv[0].y : 0, uv ? uv[2].x : 1, uv ? uv[2].y : 1, 1);
    }
    Duv::Particle::DrawSelf(context);
    context.PopState();
}

// The piece must have its position before it is handed over: its x at this moment becomes the
// base, and ShowPage sets x from that base afterwards. Moving a piece later without changing the
// base is undone at the next page change.
void MenuScene1::AddPiece(Duv::Component* piece, float pan)
{
    piece->SetDrawLayer(-1);
    piece->SetAnimLayer(-1);
    m_root->AddChild(piece);
    m_parallax.emplace_back(piece, pan);
    m_parallaxBaseX.push_back(piece->GetX());
}

// A component that is not in the list gives 0, the same as one that does not pan.
float MenuScene1::GetPanFactor(const Duv::Component* piece) const
{
    for (const auto& [component, pan] : m_parallax)
        if (component.Get() == piece) return pan;
    return 0;
}

// The x given here counts from one page further left than the root does, so a page width is taken
// off: 1839 is placed at -209. The skeletons and particles take their x without this step.
void MenuScene1::AddImage(const char* name, float x, float y, float width, float height, float pan)
{
    auto* image = new Duv::Area((Vesk::String("MenuScene/") + name + ".png").CStr(), Duv::kBackgroundImage);
    image->SetName(name);
    image->SetPosition(x - kPageWidth, y);
    image->SetSize(width, height);
    AddPiece(image, pan);
}

void MenuScene1::AddSkeleton(const char* skeleton, const char* atlas, float skeletonScale, const char* animation,
                             float x, float y, float width, float height, float pan, float speed)
{
    Duv::Spine* spine = Duv::Spine::Create((Vesk::String("MenuScene/") + skeleton + ".json").CStr(),
                                           (Vesk::String("MenuScene/") + atlas + "/").CStr(), skeletonScale);
    // A skeleton that cannot be made is left out and the rest of the landscape is still built.
    if (!spine) return;
    spine->SetName(skeleton);
    spine->SetPosition(x, y);
    spine->SetSize(width, height);
    AddPiece(spine, pan);
    spine->SetAnimation(animation, true, 0);
    spine->timeScale = speed;
}

// The pan is divided by the particle's scale: the fliers with 0.13 and scale 4 are stored with
// 0.0325, which is 66.56 units a page. A scale of zero keeps the pan as given, to avoid the
// division. Without a library the component is still added, only without an effect.
void MenuScene1::AddParticle(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width,
                             float height, float pan, float particleScale)
{
    auto* particle = new Duv::Particle();
    particle->SetName(effect);
    particle->SetPosition(x, y);
    particle->SetSize(width, height);
    particle->SetVisible(true);
    if (library) particle->AddEffect(library, effect, 0, 0, 0, 0);
    particle->SetScale(particleScale, particleScale);
    // The piece is scaled, so its own movement is too.
    AddPiece(particle, particleScale != 0 ? pan / particleScale : pan);
}

void MenuScene1::AddMaskedParticle(Vesk::ResParticleLib* library, const char* effect, float x, float y, float width,
                                   float height, const char* mask, float maskX, float maskY, float maskWidth,
                                   float maskHeight, float pan, float particleScale)
{
    auto* particle = new MaskedParticle();
    particle->SetName(effect);
    particle->SetPosition(x, y);
    particle->SetSize(width, height);
    particle->SetVisible(true);
    if (library) particle->AddEffect(library, effect, 0, 0, 0, 0);
    particle->SetScale(particleScale, particleScale);
    // Not divided by the scale as in AddParticle: the particle and its mask have to move by the
    // same distance, or the glitter would slide out from under the mask.
    AddPiece(particle, pan);
    // The mask pans with the glitter but is never drawn by itself.
    auto* picture = new Duv::Area((Vesk::String("MenuScene/") + mask + ".png").CStr(), Duv::kBackgroundImage);
    picture->SetName(mask);
    picture->SetPosition(maskX - kPageWidth, maskY);
    picture->SetSize(maskWidth, maskHeight);
    particle->SetMask(picture);
    AddPiece(picture, pan);
    picture->SetVisible(false);
}

void MenuScene1::BuildLandscape()
{
    const float hr = m_root->GetHeight() / 1536.0f;
    // Vertical shifts for windows lower or higher than the design. At 1536 both are 0. At 1152 the
    // ratio is 0.75, so 600 - 800 = -200 is split into about -133 for d2 and -67 for d1: the
    // distant pieces move up further than the near ones.
    const float d2 = (hr * 800 - 800) * 2 / 3, d1 = (hr * 800 - 800) / 3;
    const float H = m_root->GetHeight();
    // The pan factors grow overall from 0.02 for this first picture to 0.14 for the last
    // skeletons, which gives the depth when the pages move.
    AddImage("m0", 1839, d2, 2467, 937, 0.02f);
    AddImage("m1", 1363, d2 + 633, 2940, 376, 0.04f);
    AddImage("m2", 3645, d2 + 387, 42, 49, 0.06f);
    AddImage("m3", 2628, d2 + 513, 68, 83, 0.08f);
    AddSkeleton("menubg_4_balloon", "menubg_4", 2, "menubg_4_balloon", 700, d2 + 800, 10, 10, 0.1f, 1);
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    // This may be null; the particle pieces below are then added empty, so the number and order of
    // the pieces stay the same.
    Vesk::ResParticleLib* particles = resources ? resources->GetParticleLib("MenuScene/particles/data.xml") : nullptr;
    AddImage("m4-0", 1887, 491, 655, 304, 0.04f);
    AddSkeleton("menubg_4", "menubg_4", 2, "animation", -2050, d2 + 1550, 10, 10, 0.1f, 1);
    AddSkeleton("m5", "menubg_5", 2, "animation", -700, d2 + 1550, 10, 10, 0.1f, 0.2f);
    AddMaskedParticle(particles, "zov/Waterglitterhigh", 1000, d2 + 783, 300, 200, "m5-mask", 1375, d2 + 675, 2940,
                      903, 0.1f, 2);
    AddMaskedParticle(particles, "zov/Waterglitterlow", 1000, d2 + 1083, 300, 200, "m5-mask", 1375, d2 + 675, 2940,
                      903, 0.1f, 2);
    AddParticle(particles, "zov/fliers", 2300, H - 600, 300, 300, 0.13f, 4);
    AddSkeleton("menubg_6_catapults", "menubg_6", 2, "animation", -2000, H - d1, 10, 10, 0.14f, 1);
    AddSkeleton("menubg_6", "menubg_6", 2, "animation2", -3000, H + 10 - d1, 10, 10, 0.14f, 1);
    AddSkeleton("menubg_6-right", "menubg_6", 2, "menubg_6-right_cop", -2150, H + 10 - d1, 10, 10, 0.14f, 1);
}

void MenuScene1::PageLeft()
{
    // A step during a move is refused, because ShowPage would first jump the pieces to the end of
    // the running move.
    if (IsPageMoving()) return;
    const int from = m_page;
    // The page number changes here, before the avatar and the badge are placed: both read m_page
    // to find where they now belong.
    ShowPage(m_page - 1, true);
    // The avatar changes its place only between the main and the profile page, so a step from the
    // extras page to the main page leaves it alone and moves the news badge instead.
    if (from == kMainPage) {
        Report("ML");
        PlaceProfileAvatar(kAvatarMoveSeconds);
    }
    if (from == kExtrasPage) PlaceNewsBadgeForPage();
    RefreshProfileBadges();
}

// The mirror of PageLeft: leaving the profile page brings the avatar home, and leaving the main
// page takes the news badge along to its entry.
void MenuScene1::PageRight()
{
    if (IsPageMoving()) return;
    const int from = m_page;
    ShowPage(m_page + 1, true);
    if (from == kProfilePage) PlaceProfileAvatar(kAvatarMoveSeconds);
    if (from == kMainPage) {
        Report("MR");
        PlaceNewsBadgeForPage();
    }
    RefreshProfileBadges();
}

void MenuScene1::Report(const char* code, const std::vector<std::pair<Vesk::String, Vesk::String>>& params)
{
    if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage(code, params);
}

// --- the stack of sections -----------------------------------------------------------------------

void MenuScene1::BuildMainMenu()
{
    // Cleared before the holder is looked for, so a layout without one leaves no stack and no
    // pointers into the old tree.
    m_mainMenu.Reset();
    m_sectionOf.clear();
    Duv::Component* holder = Find("menuHolder");
    if (!holder || !holder->GetParent()) return;
    Vesk::RefPtr<Accordion> menu(new Accordion());
    menu->SetName("mainMenu");
    menu->SetPosition(holder->GetX(), holder->GetY());
    menu->SetSize(holder->GetWidth(), holder->GetHeight());
    menu->SetScale(holder->GetScaleX(), holder->GetScaleY());
    menu->SetHAlign(1);
    menu->SetVAlign(1);
    // The layout lists each section's header followed by its entries.
    const std::vector<Vesk::RefPtr<Duv::Component>> entries = holder->GetChildren();
    // Carries the section along while the flat list is read: an entry belongs to the last header
    // seen before it.
    Duv::Component* header = nullptr;
    for (const auto& entry : entries) {
        // Taking an entry out changes the holder's own child list, which is why the loop runs over
        // a copy of it.
        entry->RemoveFromParent();
        const bool isHeader =
            std::any_of(std::begin(kSections), std::end(kSections), [&](const char* name) { return Named(entry.Get(), name); });
        if (isHeader) header = entry.Get();
        const bool tapped = entry->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0);
        if (isHeader)
            menu->AddSection(entry.Get());
        else
            menu->AddItem(header, entry.Get());
        // A header is stored with a null section. ShowSectionLooks uses these pairs to find out
        // whether a header has entries at all.
        m_sectionOf.emplace_back(entry.Get(), isHeader ? nullptr : header);
        // The buttons take presses and answer with their own button event.
        if (!tapped) entry->SetTapIgnored(true);
    }
    // Put in right before the holder and under the same parent, so the stack takes over the
    // holder's place among its siblings.
    holder->GetParent()->InsertChildBefore(menu.Get(), holder);
    holder->RemoveFromParent();
    m_mainMenu = menu;
    // A new menu (or a new window) opens with the local games shown, at once.
    menu->Layout(false);
    menu->OpenSection(GetButton("local_game"));
    // Opening a section starts animations; they are stopped here so that the first view does not
    // unfold before the player's eyes.
    for (const auto& entry : menu->GetChildren()) entry->StopAnimations();
    ShowSectionLooks();
}

// Null means either a section header or a component that is not in the stack; the result does not
// tell the two apart.
Duv::Component* MenuScene1::GetSectionOf(const Duv::Component* entry) const
{
    for (const auto& [component, header] : m_sectionOf)
        if (component == entry) return header;
    return nullptr;
}

// Brings the pictures and arrows in line with what the accordion reports as open, so it has to
// follow each opening or closing. Headers missing from the layout are skipped.
void MenuScene1::ShowSectionLooks()
{
    for (const char* name : kSections)
        if (Duv::UITextButton* header = GetButton(name)) {
            const bool open = m_mainMenu && m_mainMenu->IsOpenSection(header);
            header->SetNormalImage(open ? kOpenHeaderImage : kHeaderImage);
            // Only a section with entries folds ("online_game" opens the lobby).
            const bool folds = std::any_of(m_sectionOf.begin(), m_sectionOf.end(),
                                           [&](const auto& entry) { return entry.second == header; });
            if (folds) ShowSectionArrow(*header, open);
        }
}

void MenuScene1::ShowSectionArrow(Duv::UITextButton& header, bool open)
{
    // The arrow is found again by a name made from the header's, so repeated calls turn the same
    // arrow and do not add another.
    const Vesk::String name = header.GetName() + "_arrow";
    Vesk::RefPtr<Duv::Area> arrow(dynamic_cast<Duv::Area*>(FindNamed(&header, name.CStr())));
    const bool made = !arrow;
    if (made) {
        arrow = new Duv::Area(kSectionArrowImage, Duv::kBackgroundImage);
        arrow->SetName(name.CStr());
        arrow->SetByCenter(true);
        header.AddChild(arrow);
    }
    // A square at the left end, clear of the centred caption.
    const float side = header.GetHeight() * 0.5f;
    // For a header 120 high the arrow is 60 square with its middle at (72, 60), which leaves 42
    // free on its left.
    arrow->SetSize(side, side);
    arrow->SetPosition(header.GetHeight() * 0.6f, header.GetHeight() * 0.5f);
    // A quarter turn clockwise on the screen.
    const float turn = open ? -1.5707963f : 0.0f;
    // A new arrow, or one already turned the right way, is set without animation; only a real
    // change between folded and open turns it visibly.
    if (made || arrow->GetRotation() == turn) {
        arrow->SetRotation(turn);
        arrow->ApplyChanges();
        return;
    }
    arrow->SetRotation(turn);
    arrow->AnimateChanges(kSectionArrowTurnSeconds, 2, false);
}

// Returns true only when the sender is the given section's header and the event is a tap or a
// button press; the caller then stops looking for other meanings. A second press on an open
// section folds it.
bool MenuScene1::ToggleMenuSection(Duv::Component* source, Vesk::GestureEvent* event, Duv::Component* section)
{
    if (!source || source != section || !m_mainMenu) return false;
    const char* type = event ? event->GetTypeName() : nullptr;
    if (type != Vesk::kTapGestureEvent && type != Duv::kUIButtonEvent) return false;
    if (m_mainMenu->IsOpenSection(section))
        m_mainMenu->CloseSection(nullptr);
    else
        m_mainMenu->OpenSection(section);
    ShowSectionLooks();
    return true;
}

// --- the profile's avatar ------------------------------------------------------------------------

void MenuScene1::BuildProfileAvatar()
{
    m_profileAvatar.Reset();
    // Emptied along with the old avatar, so the facts of the last one are not held against the new
    // one.
    m_avatarFacts = AvatarFacts{};
    if (!m_menuRoot) return;
    Vesk::RefPtr<Avatar> avatar(new Avatar());
    avatar->SetName("profileAvatar");
    avatar->LayoutLarge(1.0f);
    avatar->SetByCenter(true);
    avatar->SetStatusVisible(true);
    avatar->SetStatus(4);
    m_profileAvatar = avatar;
    // Forced, since a new avatar has nothing drawn yet, even when the facts equal the empty ones.
    // The member is set just before because this call works on it.
    RefreshProfileAvatar(true);
    // Left of the stack, halfway down the design screen (the pages are
    // fitted to the window afterwards).
    const float left = m_mainMenu ? m_mainMenu->GetX() : kPageWidth * (float(kMainPage) + 0.25f);
    m_menuRoot->AddChildAt(avatar.Get(), left - avatar->GetWidth() * 0.5f, kDesignHeight * 0.5f);
    // The avatar stands on the holder's top edge; taps on its upper half reach it.
    if (Duv::Component* holder = Find("profileHolder"))
        holder->SetExtensionMargins(0, avatar->GetHeight() * 0.5f + 30, 0, 0);
}

// Gathers what the avatar's look depends on and redraws only when something differs from the last
// time, so calling it often costs little. With always set the comparison is skipped.
void MenuScene1::RefreshProfileAvatar(bool always)
{
    if (!m_profileAvatar) return;
    ScreenHost* host = ScreenHost::Get();
    const Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    const Vesk::OnlineAccount* account = profile ? profile->GetOnlineAccount() : nullptr;
    AvatarFacts facts;
    facts.profile = profile;
    if (profile) {
        facts.name = profile->GetName();
        facts.colour = profile->GetFavouriteColour();
        facts.gender = profile->GetGender();
    }
    facts.account = account != nullptr;
    // Without an account the rank is -1, so gaining or losing an account shows up as a change here
    // too.
    facts.rank = account ? account->rank : -1;
    if (!always && facts == m_avatarFacts) return;
    m_avatarFacts = facts;
    m_profileAvatar->ShowProfile(profile, account);
}

// The avatar has two places: on the profile holder while the profile page is shown, otherwise at
// its home on the pages' root. A missing holder leaves it at home. A duration of 0 puts it there
// at once, as after a new layout.
void MenuScene1::PlaceProfileAvatar(float duration)
{
    Avatar* avatar = m_profileAvatar.Get();
    Duv::Component* holder = Find("profileHolder");
    if (!avatar || !m_menuRoot) return;
    Vesk::RefPtr<Avatar> held(avatar);
    Duv::Component* parent = m_page == kProfilePage && holder ? holder : m_menuRoot.Get();
    // Position and scale are relative to the parent, so the parent is changed first and the values
    // are set for the new one.
    if (avatar->GetParent() != parent) {
        avatar->RemoveFromParent();
        parent->AddChild(avatar);
    }
    if (parent == holder) {
        avatar->SetPosition(holder->GetWidth() * 0.5f, -30);
        avatar->SetScale(1, 1);
        PlaceAvatarRank(duration, 0, kEaseInOut);
        PlaceAvatarStatus(duration, 0, kEaseInOut);
    } else {
        avatar->SetPosition(m_avatarHomeX, m_avatarHomeY);
        avatar->SetScale(m_avatarHomeScale, m_avatarHomeScale);
        RestoreAvatarDecorations(duration, 0, kEaseInOut);
    }
    if (duration > 0)
        avatar->AnimateAllProperties(duration, kEaseInOut, kEaseInOut);
    else
        avatar->ApplyChanges();
}

// The target is set first; with no duration and no delay it is applied at once, otherwise the
// component is animated towards it.
void MenuScene1::MoveDecoration(Duv::Component* decoration, float x, float y, float scale, float duration,
                                float delay, int32_t curve)
{
    decoration->SetPosition(x, y);
    decoration->SetScale(scale, scale);
    if (duration <= 0 && delay <= 0) {
        decoration->ApplyChanges();
        return;
    }
    // Held where it is for the delay, then moved.
    if (delay > 0) decoration->AnimateAllForced(delay);
    decoration->AnimateAllProperties(duration, curve, curve);
}

// Lifts the rank emblem over the rank label. The two have different parents, so the label's top
// middle is converted to world coordinates and from there into the avatar's own.
void MenuScene1::PlaceAvatarRank(float duration, float delay, int32_t curve)
{
    Avatar* avatar = m_profileAvatar.Get();
    Duv::Area* emblem = RankEmblemOf(avatar);
    // The width is checked because the scale below divides by it.
    if (!emblem || !m_rankLabel || emblem->GetWidth() <= 0) return;
    // A move of the emblem still under way is ended, and both transforms are brought up to date,
    // before any point is converted through them.
    emblem->ApplyChanges();
    avatar->UpdateTransform(false);
    m_rankLabel->UpdateTransform(false);
    const Duv::Vec2f top = m_rankLabel->LocalToWorld(m_rankLabel->GetWidth() * 0.5f, 0);
    const Duv::Vec3f at = avatar->WorldToLocal(top.x, top.y, 0);
    // The emblem is made as wide as the label: 90 over 60 gives a scale of 1.5, and an emblem 80
    // high is then centred 60 above the label's top.
    const float scale = m_rankLabel->GetWidth() / emblem->GetWidth();
    // The emblem is placed by its middle.
    MoveDecoration(emblem, at.x, at.y - emblem->GetHeight() * scale * 0.5f, scale, duration, delay, curve);
}

// Works like PlaceAvatarRank, but the icon is placed by its corner and keeps its size. A label
// whose top middle is at (100, 50) puts an icon of 40 by 40 at (80, 10), centred and resting on
// the label.
void MenuScene1::PlaceAvatarStatus(float duration, float delay, int32_t curve)
{
    Avatar* avatar = m_profileAvatar.Get();
    Duv::Area* icon = avatar ? avatar->GetStatusIcon() : nullptr;
    if (!icon || !m_statusLabel) return;
    icon->ApplyChanges();
    avatar->UpdateTransform(false);
    m_statusLabel->UpdateTransform(false);
    const Duv::Vec2f top = m_statusLabel->LocalToWorld(m_statusLabel->GetWidth() * 0.5f, 0);
    const Duv::Vec3f at = avatar->WorldToLocal(top.x, top.y, 0);
    MoveDecoration(icon, at.x - icon->GetWidth() * 0.5f, at.y - icon->GetHeight(), 1, duration, delay, curve);
}

// Undoes the two placings above. The running moves are stopped before the avatar sets its large
// layout, and the positions it sets are then read back as the targets of the new moves.
void MenuScene1::RestoreAvatarDecorations(float duration, float delay, int32_t curve)
{
    Avatar* avatar = m_profileAvatar.Get();
    if (!avatar) return;
    Duv::Area* icon = avatar->GetStatusIcon();
    Duv::Area* emblem = RankEmblemOf(avatar);
    if (!icon || !emblem) return;
    icon->StopAnimations();
    emblem->StopAnimations();
    // Their corners of the large layout (scale 1), the emblem placed by its middle.
    avatar->PlaceStatusAndRankLarge();
    MoveDecoration(icon, icon->GetX(), icon->GetY(), 1, duration, delay, curve);
    MoveDecoration(emblem, emblem->GetX(), emblem->GetY(), 1, duration, delay, curve);
}

// --- input -------------------------------------------------------------------------------------

bool MenuScene1::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // The order of the tests is part of the behaviour. Messages and dialogs of the menu are
    // handled first, even with a screen above it; only plain button events pass the test for a
    // covering screen, then click, flash and are matched by name.
    const char* type = event ? event->GetTypeName() : nullptr;
    if (type == kUIGDPRLogoutEvent) {
        m_refreshProfileHolder = true;
        return true;
    }
    if (type == kUINewsMoreEvent) {
        OpenNewsPage(true);
        return true;
    }
    // The friends button without an account: make one, or sign in with one.
    if (type == Duv::kFriendlistDialogEvent && sender == m_friendsDialog.Get()) {
        const int32_t choice = static_cast<Duv::FriendlistDialogEvent*>(event)->choice;
        m_friendsDialog->Close(true);
        // Choice 1 opens the panel that makes an account; any other choice opens the one offering
        // both ways.
        OpenProfileScene(choice == 1 ? ProfileScene::kModeCreateAccount : ProfileScene::kModeSignInOrCreate);
        return true;
    }
    // Other events of this dialog are taken without effect, so they do not reach the button code
    // below. The same holds for the link and exit dialogs, though the exit dialog acts on its
    // submit and not on its closing.
    if (m_accountsDialog && sender == m_accountsDialog.Get()) {
        if (type == Duv::kUIWindowCloseEvent) OnConnectedAccountsClosed();
        return true;
    }
    if (m_linkDialog && sender == m_linkDialog.Get()) {
        if (type == Duv::kUIWindowCloseEvent) OnLinkDialogClosed();
        return true;
    }
    if (m_exitDialog && sender == m_exitDialog.Get()) {
        if (type == Duv::kUIDialogSubmitEvent) OnExitAnswer(m_exitDialog->IsConfirmed());
        return true;
    }
    if (type == Duv::kUIDialogSubmitEvent || type == Duv::kUIWindowCloseEvent)
        return OnWindowQuestionAnswered(sender, type);
    if (type != Duv::kUIButtonEvent) return Duv::Scene::OnUIEvent(sender, event);
    // A tap that a screen over the menu let through (on a disabled control
    // of its own, say) is not the menu's.
    if (IsCoveredByScreen()) return true;
    // Every button of the menu clicks; those that open something show their press.
    if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
    FlashMenuButton(sender);
    if (OnAccountButton(sender)) return true;
    if (ToggleMenuSection(sender, event, GetButton("local_game"))) return true;
    if (ToggleMenuSection(sender, event, GetButton("extras"))) {
        // The news count goes with the section: on the news entry when it shows.
        RefreshNewsButton(true);
        return true;
    }
    if (m_profileAvatar && sender == m_profileAvatar.Get()) {
        // On the extras page a press on the avatar is taken but opens nothing.
        if (m_page != kExtrasPage) OpenProfileScene(ProfileScene::kModeUpdate);
        return true;
    }
    // The page arrows: each a page towards its side, with its own event.
    struct Arrow {
        const char* name;
        bool left;
        const char* code;
    };
    for (const Arrow& arrow : {Arrow{"arrowProfile", true, "MMXPT"}, Arrow{"arrowBackRight", true, "MRXBT"},
                               Arrow{"arrowExtra", false, "MMXET"}, Arrow{"arrowBackLeft", false, "MLXBT"}}) {
        if (!Named(sender, arrow.name)) continue;
        // A tap while the pages move is not taken.
        if (IsPageMoving()) return true;
        Report(arrow.code);
        arrow.left ? PageLeft() : PageRight();
        return true;
    }
    // The maker's pages in the system browser.
    struct Link {
        const char* name;
        const char* setting;
        const char* code;
    };
    // The first two buttons lead to the same setting; only the reported code tells which one was
    // pressed.
    for (const Link& link : {Link{"facebookButton", Vesk::kCommunityPageSetting, "MRFB"},
                             Link{"twitterButton", Vesk::kCommunityPageSetting, "MRTW"},
                             Link{"makerSiteButton", Vesk::kMakerSiteSetting, "MRDUV"}}) {
        if (!Named(sender, link.name)) continue;
        Report(link.code);
        OpenLink(link.setting);
        return true;
    }
    if (Named(sender, "custom_game")) {
        OfferContinueLastGame(kCustomKind);
    } else if (Named(sender, "hotseat")) {
        OfferContinueLastGame(kHotSeatKind);
    } else if (Named(sender, "tutorial")) {
        OfferContinueLastGame(kTutorialKind);
    } else if (Named(sender, "online_game")) {
        OnOnlineGame();
    } else if (Named(sender, "profiles")) {
        m_lobbyAfterLogin = false;
        OpenProfileScene(ProfileScene::kModeChoose);
    } else if (Named(sender, "challenges")) {
        OpenChallenges();
    } else if (Named(sender, "credits")) {
        OpenCredits();
    } else if (Named(sender, "moreGames") || Named(sender, "moreGamesCaption")) {
        OpenMoreGames();
    } else if (Named(sender, "settingsButton") || Named(sender, "languageFlag")) {
        // The flag opens the same screen as the settings button, but on its language tab.
        OpenSettingsScene(Named(sender, "languageFlag"));
    } else if (Named(sender, "exitButton")) {
        OpenExitDialog();
    } else if (Named(sender, "gameServicesButton")) {
        OnGameServicesButton();
    } else if (Named(sender, "accountLogo")) {
        // The account's own page at the account service.
        Report(kAccountLogoCode);
        ScreenHost* host = ScreenHost::Get();
        // Like the other picture links: without an address it says why nothing opens.
        OpenPageOrSayWhy(host ? host->GetAccountServicePage("/profile/") : Vesk::String());
    } else if (Named(sender, "news")) {
        OpenNewsPage(true);
    } else if (Named(sender, "rules")) {
        OpenRules();
    } else if (Named(sender, "show_bug_report_btn")) {
        Report("MMBR");
        OpenBugReportWindow();
    } else if (Named(sender, "privacypolicy_btn")) {
        Report("TSPP");
        OpenPrivacyPolicy();
    } else {
        // A button the menu does not know goes to the base scene, whose answer is passed on.
        return Duv::Scene::OnUIEvent(sender, event);
    }
    return true;
}

// Three outcomes in a fixed order: an outdated client only gets a warning, a profile that is
// offline reconnects, and everything else opens the lobby.
void MenuScene1::OnOnlineGame()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!game || !host) return;
    if (game->IsClientOutdated()) {
        ShowWarning(4);
        return;
    }
    // Offline by choice, or the connection lost: the profile goes online
    // again and the game signs in anew.
    if (m_profileAvatar && m_profileAvatar->GetStatus() == 3) {
        // Only offline mode chosen in the profile is switched off and saved; after a lost
        // connection the profile is left as it is and just the reconnect follows.
        if (Duv::Profile* profile = host->GetCurrentProfile(); profile && profile->IsOfflineMode()) {
            profile->SetOfflineMode(false);
            if (Duv::Profiles* profiles = host->GetProfiles()) profiles->Save();
        }
        game->ReconnectNow();
        ShowWarning(0);
        return;
    }
    OpenOnlineLobby();
}

// Flashes only the buttons listed by name, so others, such as the page arrows and picture links,
// click without showing a press.
void MenuScene1::FlashMenuButton(Duv::Component* sender)
{
    static const char* const kFlashing[] = {"tutorial", "custom_game", "challenges", "hotseat",     "online_game",
                                            "exitButton", "news",    "credits",    "rules",       "achievements",
                                            "m_statistics", "leaderboard", "settingsButton"};
    if (!sender) return;
    // The flag opens the settings, so the settings button shows the press.
    Duv::Component* shown = Named(sender, "languageFlag") ? Find("settingsButton") : sender;
    auto* button = dynamic_cast<Duv::UITextButton*>(shown);
    if (!button) return;
    for (const char* name : kFlashing)
        if (Named(button, name)) {
            button->FlashPressed(kMenuFlashMs);
            return;
        }
}

// With Game Center present the button talks to it directly: signed in it shows the achievements,
// otherwise it signs in. Without it the menu's own window for the services opens.
void MenuScene1::OnGameServicesButton()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    Report("MLGC");
    Duv::IGameSocialService* service = game->GetSocialServices().Find(kGameCenterTypeName);
    if (!service)
        OpenGameServicesWindow();
    else if (service->IsSignedIn())
        service->ShowAchievements();
    else
        service->SignIn();
}

// Each press undoes one thing, from the dialogs down to the page, and ends with the quit question
// on the main page. It returns true on each path, so the press is never left to anyone else.
bool MenuScene1::OnBackPressed()
{
    if (m_accountsDialog) {
        // The member is emptied before Close, so a close event sent from there no longer matches
        // it in OnUIEvent and the dialog's answer is not handled as well. The local reference
        // keeps the dialog alive meanwhile.
        Vesk::RefPtr<ConnectedAccountsDialog> dialog = std::move(m_accountsDialog);
        dialog->Close(true);
        return true;
    }
    if (m_linkDialog) {
        Vesk::RefPtr<AchievSyncDialog> dialog = std::move(m_linkDialog);
        dialog->Close(true);
        return true;
    }
    if (m_exitDialog) {
        Report("XDXN");
        Vesk::RefPtr<ExitDialog> dialog = std::move(m_exitDialog);
        dialog->Close(true);
        // Going back from the quit question counts as "no", so the first-profile panel returns
        // just as in OnExitAnswer.
        if (ScreenHost* host = ScreenHost::Get(); host && !host->GetCurrentProfile())
            OpenProfileScene(ProfileScene::kModeFirst);
        return true;
    }
    if (m_cancelAdvancedDialog && m_cancelAdvancedDialog->IsShown()) {
        m_cancelAdvancedDialog->Hide();
        return true;
    }
    if ((m_continueDialog && m_continueDialog->IsShown()) || (m_tutorialDialog && m_tutorialDialog->IsVisible())) {
        // The questions are hidden here, because OnContinueAnswer does nothing but report when it
        // is told Closed.
        HideContinueQuestions();
        OnContinueAnswer(ConfirmDialog::Closed);
        return true;
    }
    if (m_page == kProfilePage) {
        PageRight();
        return true;
    }
    if (m_page == kExtrasPage) {
        PageLeft();
        return true;
    }
    OpenExitDialog();
    return true;
}

// --- local games -------------------------------------------------------------------------------

void MenuScene1::OfferContinueLastGame(int kind)
{
    // Stored before anything is asked: the answer arrives later, as an event that does not carry
    // the kind.
    m_selectedKind = kind;
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    const Vesk::String events = host->GetSaveFileName(kind, true);
    const Vesk::String info = host->GetSaveFileName(kind, false);
    // A saved game is two files, and both must be there; one alone counts as no saved game.
    const bool autosave = !events.IsEmpty() && Vesk::File::Exists(events.CStr()) && Vesk::File::Exists(info.CStr());
    const Vesk::String chapters = host->GetSaveFolder() + GetTutorialChapterSaveName(2);
    // The tutorial has a second reason to ask: a saved second chapter means there are chapters to
    // choose from, even with no autosave.
    const bool chapter2 = kind == kTutorialKind && Vesk::File::Exists((chapters + ".events").CStr());
    if (!autosave && !chapter2) {
        OpenGameSetup(kind);
        return;
    }
    host->ReportUsage(kind == kHotSeatKind ? "PPR" : kind == kCustomKind ? "CGR" : "TUR");
    if (kind == kTutorialKind) {
        if (m_tutorialDialog) m_tutorialDialog->RemoveFromParent();
        m_tutorialDialog = MakeTutorialQuestion(autosave);
        ShowWindowQuestion(m_tutorialDialog);
        return;
    }
    const Vesk::String key = Vesk::String("continue_last_game_") + KindName(kind);
    // The last question is taken out of the tree before the member lets go of it, so two of them
    // never stand over each other. It is made anew because its text depends on the kind.
    if (m_continueDialog) m_continueDialog->RemoveFromParent();
    m_continueDialog = MakeQuestion("continue_dialog", "continue_", key.CStr(), 1400, 480);
    ShowQuestion(m_continueDialog);
}

// Collects which saves exist and hands the dialog its callbacks. They hold plain pointers to the
// game, the host and this menu, so the dialog must not call them after any of these is gone.
Vesk::RefPtr<Duv::UIConfirmDialogText> MenuScene1::MakeTutorialQuestion(bool autosave)
{
    ScreenHost* host = ScreenHost::Get();
    TutorialContinueDialog::Saves saves;
    saves.autosave = autosave;
    const Vesk::String folder = host ? host->GetSaveFolder() : Vesk::String("");
    saves.chapter2 = Vesk::File::Exists((folder + GetTutorialChapterSaveName(2) + ".events").CStr());
    saves.chapter10 = Vesk::File::Exists((folder + GetTutorialChapterSaveName(10) + ".events").CStr());
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<TutorialContinueDialog> dialog(new TutorialContinueDialog(
        saves, [game](const char* key) { return game ? game->LocalizeKey(key) : Vesk::String(key); },
        [host] { return host ? host->GetTutorialChapters() : std::vector<TutorialChapterEntry>{}; },
        [this](int chapter) { StartTutorialChapter(chapter); }, game ? game->GetUIScale() : 1.0f));
    dialog->SetSize(1800, 480);
    dialog->RegisterHotkeys(this);
    // Both events are needed: a submit carries an answer, while a close on its own means the
    // player gave none. OnWindowQuestionAnswered tells them apart.
    dialog->AddListener(Duv::kUIDialogSubmitEvent, this);
    dialog->AddListener(Duv::kUIWindowCloseEvent, this);
    dialog->SetVisible(false);
    return Vesk::RefPtr<Duv::UIConfirmDialogText>(dialog.Get());
}

void MenuScene1::StartTutorialChapter(int chapter)
{
    if (m_tutorialDialog) m_tutorialDialog->SetVisible(false);
    ScreenHost::StartTutorial(chapter);
}

// Leads to a new game. The tutorial starts directly at chapter 1; the other kinds go through the
// setup screen, and nothing happens when no maker for that screen is known.
void MenuScene1::OpenGameSetup(int kind)
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    if (kind == kTutorialKind) {
        // The tutorial has no setup: a new one starts at its first chapter.
        host->ReportUsage("MMXT");
        StartTutorialChapter(1);
        return;
    }
    if (Vesk::BaseScene* setup = ScreenHost::MakeScene(ScreenHost::kSetupScene)) {
        if (kind == kHotSeatKind) host->ReportUsage("MMXPM");
        else if (kind == kCustomKind) host->ReportUsage("MMXGM");
        // The kind is stored in the host before the scene is pushed, so the setup screen can find
        // it as soon as it starts.
        host->SetSetupKind(kind);
        game->PushScene(setup);
    }
}

void MenuScene1::LogGameKindRules(int kind)
{
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    if (kind == kHotSeatKind) {
        host->ReportUsage("PPRXS");
    } else if (kind == kCustomKind) {
        host->ReportUsage("CGRXS");
    } else if (kind == kTutorialKind) {
        host->ReportUsage("TURXS");
        host->ReportUsage("MMXT");
    }
}

// Removes both files of the kind's autosave, so OfferContinueLastGame stops offering it; a
// hot-seat game has a further file that goes with them.
void MenuScene1::DeleteAutosave(int kind)
{
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    Vesk::File::Delete(host->GetSaveFileName(kind, true).CStr());
    Vesk::File::Delete(host->GetSaveFileName(kind, false).CStr());
    if (kind == kHotSeatKind) Vesk::File::Delete(host->GetHotseatReloadPath().CStr());
}

Vesk::RefPtr<ConfirmDialog> MenuScene1::MakeQuestion(const char* name, const char* keyPrefix, const char* textKey,
                                                     float width, float height, bool withClose)
{
    // Looks the host up at each call and keeps no pointer to it; without a host the dialog shows
    // the key itself.
    const auto text = [](const char* key) {
        ScreenHost* host = ScreenHost::Get();
        return host ? host->CommonText(key) : Vesk::String(key);
    };
    Vesk::RefPtr<ConfirmDialog> dialog(
        new ConfirmDialog("continue", width, height, keyPrefix, withClose, text, m_root->GetWidth()));
    dialog->SetName(name);
    dialog->SetTextKey(textKey);
    dialog->SetLayersRecursive(7);
    dialog->RegisterHotkeys(this);
    return dialog;
}

// Serves first showings and the return after a new layout alike: the dialog is added only when it
// has no parent, while scale and place are always set for the present window.
void MenuScene1::ShowQuestion(ConfirmDialog* dialog)
{
    if (!dialog) return;
    // The window's scale, but never so small that the buttons' captions get hard to read.
    const float scale = std::max(Duv::Game::Get() ? Duv::Game::Get()->GetUIScale() : 1.0f, kSmallestQuestionScale);
    if (!dialog->GetParent()) m_root->AddChild(dialog);
    dialog->SetScale(scale, scale);
    dialog->SetPosition(m_root->GetWidth() * 0.5f, m_root->GetHeight() * 0.5f);
    dialog->Show();
}

// Returns whether the tap was used up. It is for the menu's ConfirmDialog questions; the
// tutorial's question answers through OnWindowQuestionAnswered instead.
bool MenuScene1::OnQuestionTap(Duv::Component* component, Vesk::GestureEvent* event)
{
    if (!component || !event) return false;
    // The second question stands over the first; an answer of neither lets the tap go on.
    if (m_cancelAdvancedDialog && m_cancelAdvancedDialog->IsShown() &&
        m_cancelAdvancedDialog->OnButtonTap(component, *event)) {
        const int answer = m_cancelAdvancedDialog->GetAnswer();
        OnCancelAdvancedAnswer(answer);
        if (answer != ConfirmDialog::Closed) return true;
    }
    if (m_continueDialog && m_continueDialog->IsShown() && m_continueDialog->OnButtonTap(component, *event)) {
        const int answer = m_continueDialog->GetAnswer();
        OnContinueAnswer(answer);
        // After "closed" the answer is handled, yet the tap is reported as not taken and may go
        // on.
        return answer != ConfirmDialog::Closed;
    }
    return false;
}

// Here "yes" keeps the long game and resumes it, while "no" deletes it and goes on to the setup.
// Any other answer changes nothing, so the saved game survives.
void MenuScene1::OnCancelAdvancedAnswer(int answer)
{
    Duv::Game* game = Duv::Game::Get();
    if (answer == ConfirmDialog::Yes) {
        m_cancelAdvancedDialog->Hide();
        if (game) game->LoadSavedSession(Vesk::String("autosave") + KindName(m_selectedKind));
    } else if (answer == ConfirmDialog::No) {
        m_cancelAdvancedDialog->Hide();
        DeleteAutosave(m_selectedKind);
        LogGameKindRules(m_selectedKind);
        OpenGameSetup(m_selectedKind);
    }
}

// Receives the answers of both continue questions. Yes loads the autosave; no leads to a new game,
// which for an advanced custom game needs a second confirmation; closed is only reported.
void MenuScene1::OnContinueAnswer(int answer)
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    const int kind = m_selectedKind;
    if (answer == ConfirmDialog::Closed) {
        host->ReportUsage(kind == kHotSeatKind ? "PPRXC" : kind == kCustomKind ? "CGRXC" : "TURXC");
        return;
    }
    if (answer == ConfirmDialog::Yes) {
        if (kind == kHotSeatKind) {
            host->ReportUsage("PPRXR");
            host->ReportUsage("MMXPI");
        } else if (kind == kCustomKind) {
            host->ReportUsage("CGRXR");
            host->ReportUsage("MMXGI");
        } else {
            host->ReportUsage("TURXR");
            host->ReportUsage("MMXT");
        }
        // The question is hidden before the session is loaded, so it is not left showing on the
        // menu.
        HideContinueQuestions();
        if (game) game->LoadSavedSession(Vesk::String("autosave") + KindName(kind));
        return;
    }
    HideContinueQuestions();
    if (kind == kCustomKind && host->IsAutosaveAdvanced(kind)) {
        // A long game is not thrown away on one answer.
        if (!m_cancelAdvancedDialog)
            m_cancelAdvancedDialog = MakeQuestion("continue_advanced_cancelling_dialog",
                                                  "continue_advanced_cancelling_", "continue_advanced_cancelling",
                                                  1400, 800);
        ShowQuestion(m_cancelAdvancedDialog);
        // Returns before anything is deleted; from here OnCancelAdvancedAnswer decides what
        // becomes of the saved game.
        return;
    }
    // The tutorial's chapters stay; the other kinds' saved game goes.
    if (kind != kTutorialKind) DeleteAutosave(kind);
    LogGameKindRules(kind);
    OpenGameSetup(kind);
}

void MenuScene1::HideContinueQuestions()
{
    if (m_continueDialog) m_continueDialog->Hide();
    if (m_tutorialDialog) m_tutorialDialog->SetVisible(false);
}

void MenuScene1::ShowWindowQuestion(Duv::UIConfirmDialogText* dialog)
{
    if (!dialog) return;
    const float scale = Duv::Game::Get() ? Duv::Game::Get()->GetUIScale() : 1.0f;
    if (!dialog->GetParent()) m_root->AddChild(dialog);
    dialog->SetScale(scale, scale);
    // This dialog is placed by its corner, unlike the one in ShowQuestion, which is given the
    // screen's middle. On a root 2048 wide, a dialog of 1800 at scale 0.5 covers 900, so x is 574.
    dialog->SetPosition((m_root->GetWidth() - dialog->GetWidth() * scale) * 0.5f,
                        (m_root->GetHeight() - dialog->GetHeight() * scale) * 0.5f);
    dialog->SetLayersRecursive(7);
    dialog->Show(false);
    dialog->SetVisible(true);
}

// Only the tutorial's question is recognised; for any other sender the result is false and nothing
// is changed.
bool MenuScene1::OnWindowQuestionAnswered(Duv::Component* sender, const char* eventName)
{
    const bool submitted = eventName == Duv::kUIDialogSubmitEvent;
    if (m_tutorialDialog && sender == m_tutorialDialog.Get()) {
        // An answer closes the window first: its submit follows and tells the answer.
        if (!submitted && m_tutorialDialog->IsSubmitted()) return true;
        m_tutorialDialog->SetVisible(false);
        // A close without a submit becomes Closed. After a submit the dialog's own flag decides
        // between yes and no.
        OnContinueAnswer(!submitted                         ? ConfirmDialog::Closed
                         : m_tutorialDialog->IsConfirmed() ? ConfirmDialog::Yes
                                                           : ConfirmDialog::No);
        return true;
    }
    return false;
}

void MenuScene1::OnExitAnswer(bool confirmed)
{
    ScreenHost* host = ScreenHost::Get();
    // Dropped before either answer is carried out, so neither a new layout nor the back key finds
    // the dialog again.
    m_exitDialog.Reset();
    if (confirmed) {
        Report("XDXY");
        if (Duv::Game* game = Duv::Game::Get()) game->RequestQuit();
        return;
    }
    Report("XDXN");
    // Without a profile the first-profile panel comes back.
    if (host && !host->GetCurrentProfile()) OpenProfileScene(ProfileScene::kModeFirst);
}

// --- other screens -----------------------------------------------------------------------------

void MenuScene1::OpenProfileScene()
{
    // This form pushes a new scene without looking for an open one or choosing a panel; Build uses
    // it on a first start. The form with a panel reuses a profile scene already on the stack.
    Duv::Game* game = Duv::Game::Get();
    if (Vesk::BaseScene* scene = ScreenHost::MakeScene(ScreenHost::kProfileScene); scene && game) game->PushScene(scene);
}

Vesk::BaseScene* MenuScene1::GetProfileScene() const
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->FindScene(kProfileSceneTypeName) : nullptr;
}

void MenuScene1::OpenProfileScene(int panel)
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    if (!host) return;
    // Without a profile the caller's choice is overruled: the player has to make one before any
    // other panel makes sense.
    if (!host->GetCurrentProfile()) panel = ProfileScene::kModeFirst;
    if (auto* shown = dynamic_cast<ProfileScene*>(GetProfileScene())) {
        // A scene already on the stack is switched to the panel; a new one is told its panel
        // before it is pushed, so it starts there.
        shown->SetMode(panel);
    } else if (Vesk::BaseScene* scene = ScreenHost::MakeScene(ScreenHost::kProfileScene)) {
        if (auto* profileScene = dynamic_cast<ProfileScene*>(scene)) profileScene->SetInitialMode(panel);
        game->PushScene(scene);
    }
    m_refreshProfileHolder = true;
}

// Looks through the scenes above this one, from the top of the stack down. With three scenes the
// indices tried are 2, 1 and 0; the decrement sits inside the test, so the unsigned index also
// copes with an empty stack.
bool MenuScene1::IsCoveredByScreen() const
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return false;
    for (uint32_t i = game->GetSceneCount(); i-- > 0;) {
        Vesk::BaseScene* scene = game->GetScene(i);
        // Reaching the menu itself ends the search: what lies below cannot cover it.
        if (scene == this) return false;
        // The friends button's scene covers the menu only with its panel or dialog open.
        if (auto* friends = dynamic_cast<Duv::FriendScene*>(scene)) {
            if (friends->IsOpen() || friends->GetDialog()->IsShown()) return true;
            continue;
        }
        // A closed or suspended screen is on its way out and covers nothing,
        // nor does a paused one kept for later (the credits).
        if (scene && !scene->IsKindOf(Duv::kPopupSceneTypeName) && !scene->IsClosed() && !scene->IsSuspended() &&
            !scene->IsPaused())
            return true;
    }
    return false;
}

void MenuScene1::OpenChallenges()
{
    Duv::Game* game = Duv::Game::Get();
    ScreenHost* host = ScreenHost::Get();
    Duv::Profile* profile = host ? host->GetCurrentProfile() : nullptr;
    // The book opens on the set the profile looked at last (0, 1 or 2).
    const auto* gameProfile = dynamic_cast<const Profile*>(profile);
    const int type = gameProfile ? gameProfile->GetScenarioType() : 0;
    // The profile counts the sets differently from the book: 1 becomes 2, 2 becomes 3, and 0 or
    // any other value stays or becomes 0.
    ChallengesScene::SetOpeningSet(type == 1 ? 2 : type == 2 ? 3 : 0);
    if (Vesk::BaseScene* scene = ScreenHost::MakeScene(ScreenHost::kChallengesScene); scene && game) {
        if (host) host->ReportUsage("MMXH");
        // The book takes the menu's place as the root scene; the other screens opened from here
        // are pushed over the menu.
        game->SetRootScene(scene);
    }
}

// The scene is made and pushed the first time and kept in m_credits; later calls only show it
// again. It gets a pointer to this menu, which the destructor takes back.
void MenuScene1::OpenCredits()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    if (!m_credits) {
        m_credits = new CreditsScene(this);
        game->PushScene(m_credits.Get());
    }
    m_credits->SetShown(true);
}

// The holder gets a button without caption or picture over its whole area, so a press anywhere on
// it counts.
void MenuScene1::BuildMoreGamesButton()
{
    Duv::Component* holder = Find("moreGamesHolder");
    if (!holder) return;
    Vesk::RefPtr<Duv::UITextButton> button(new Duv::UITextButton());
    button->SetName("moreGames");
    button->SetSize(holder->GetWidth(), holder->GetHeight());
    holder->AddChild(button.Get());
}

void MenuScene1::OpenMoreGames()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::DataProvider> provider = game ? game->FindDataProvider(Duv::kMoreGamesDataTypeName) : nullptr;
    // Without the data provider nothing opens. With one the window opens even when the list is
    // empty, and then shows the text chosen below.
    if (!provider) return;
    auto* data = static_cast<Duv::MoreGamesData*>(provider.Get());
    Duv::MoreGamesStyle style;
    style.frame = {Duv::kBackgroundNinePatch, "common/frames/fancy_window.png"};
    style.close = {Duv::kBackgroundImage, "common/close_frame.png"};
    style.sectionTitle = {Duv::kBackgroundImage, "moreGames/images/title_bg.png"};
    ScreenHost* host = ScreenHost::Get();
    const auto text = [host](const char* key) { return host ? host->CommonText(key) : Vesk::String(key); };
    style.sectionTitles = {{1, text("moregames_apps")}, {2, text("moregames_boardgames")}};
    style.shownSections = {{-1, true}, {2, true}};
    // Without a list: why, in words (no service set up, or none received yet).
    style.emptyText = text(data->CanUpdate() ? "moregames_unavailable" : "moregames_no_service");
    // The three callbacks look the host up when they run, so they hold no pointer that could be
    // out of date by then.
    style.shown = [] {
        if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("MG");
    };
    style.closed = [] {
        if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("MGX");
    };
    style.tileTapped = [](const Vesk::String& link) {
        if (ScreenHost* host = ScreenHost::Get()) host->ReportUsage("MGT", {{Vesk::String("PR"), link}});
    };
    Vesk::RefPtr<Duv::MoreGamesWindow> window(new Duv::MoreGamesWindow(style));
    window->SetName("moreGamesWindow");
    window->SetDimBackground(0, 0, 0, 128, true);
    window->SetRemoveOnClose(true);
    window->AddListener(Duv::kUIWindowCloseEvent, this);
    // Scaled as the menu's questions are (never so small that the titles get
    // hard to read), and sized so that it keeps its margins on the screen.
    const float scale = std::max(game->GetUIScale(), kSmallestQuestionScale);
    window->GetContentArea()->SetScale(scale, scale);
    const float width = m_root->GetWidth(), height = m_root->GetHeight();
    const bool wide = height > 0 && width / height > 1.4f;
    // The content is drawn scaled, so the size is divided by the scale to come out right on the
    // screen. With a root of 2048 by 1152 and a scale of 0.8 it is 2310 by 1377.5, which shows as
    // 1848 by 1102. The wide case applies above a ratio of 1.4.
    window->SetSize((width - 200) / scale, (wide ? height - 50 : height - 300) / scale);
    window->BuildSections(data->GetSections().Get());
    m_moreGamesWindow = window;
    game->PushScene(new Duv::UIWindowScene(window.Get()));
}

// The menu is paused only after the scene was made and pushed; a scene that cannot be made leaves
// the menu running.
void MenuScene1::OpenAchievementsScene()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::BaseScene* scene = game ? ScreenHost::MakeScene(ScreenHost::kAchievementsScene) : nullptr;
    if (!scene) return;
    game->PushScene(scene);
    if (auto* achievements = dynamic_cast<Duv::AchievementsScene*>(scene)) achievements->OpenPanel();
    // Being looked at, the new ones are no longer counted on the button.
    m_achievementsBadgeShown = 0;
    if (m_achievementsBadge) m_achievementsBadge->SetVisible(false);
    // The screen resumes the menu when its panel closes.
    Pause();
}

void MenuScene1::OpenStatisticsScene()
{
    Duv::Game* game = Duv::Game::Get();
    if (!game) return;
    if (!m_statisticsScene) m_statisticsScene = new StatisticsScene();
    // Already on the stack means already open: a second push of the same object and a second pause
    // are avoided. The object itself is kept for later openings.
    if (game->FindScene(kStatisticsSceneTypeName)) return;
    game->PushScene(m_statisticsScene.Get());
    m_statisticsScene->Show(true, this);
    // No taps for the menu under the screen; the screen resumes it.
    Pause();
}

void MenuScene1::OpenSettingsScene(bool languageTab)
{
    Duv::Game* game = Duv::Game::Get();
    static const char* const kCodes[] = {"MLO", "MMO", "MRO"};
    // The page is the index into the three codes; the test keeps it within the known pages.
    if (m_page >= kProfilePage && m_page <= kExtrasPage) Report(kCodes[m_page]);
    if (!game) return;
    // Made once and kept on the stack; later openings only show it again.
    auto* settings = dynamic_cast<SettingsScene*>(game->FindScene(kSettingsSceneTypeName));
    if (!settings) {
        Vesk::BaseScene* scene = ScreenHost::MakeScene(ScreenHost::kSettingsScene);
        settings = dynamic_cast<SettingsScene*>(scene);
        // No maker, or a scene of another class, ends here before anything is pushed.
        if (!settings) return;
        settings->SetOwner(this);
        game->PushScene(scene);
    }
    settings->SetShown(true, languageTab);
}

void MenuScene1::OpenExitDialog()
{
    Duv::Game* game = Duv::Game::Get();
    if (m_exitDialog) m_exitDialog->RemoveFromParent();
    m_exitDialog = new ExitDialog();
    m_exitDialog->SetDimBackground(0, 0, 0, 120, true);
    m_exitDialog->SetRemoveOnClose(true);
    m_exitDialog->SetSize(900, 600);
    // Scaled as the menu's questions are: never so small that its words get hard to read.
    const float scale = std::max(game ? game->GetUIScale() : 1.0f, kSmallestQuestionScale);
    // The scale is put on the content area, not on the whole dialog, so the dimmed background is
    // not scaled with it.
    m_exitDialog->GetContentArea()->SetScale(scale, scale);
    m_exitDialog->AddListener(Duv::kUIDialogSubmitEvent, this);
    m_root->AddChild(m_exitDialog);
    m_exitDialog->SetLayersRecursive(7);
    m_exitDialog->Center();
    m_exitDialog->Show(true);
    // The first profile's panel gives way to the question.
    if (auto* profileScene = dynamic_cast<ProfileScene*>(GetProfileScene());
        profileScene && profileScene->GetMode() == ProfileScene::kModeFirst)
        profileScene->SetMode(ProfileScene::kModeClosed);
}

// Replaces a dialog still open, so just one list of accounts is up at a time. Only its close event
// is listened to; OnConnectedAccountsClosed then asks the dialog whether it was submitted.
void MenuScene1::OpenConnectedAccountsDialog(const Vesk::Config* accounts)
{
    if (m_accountsDialog) m_accountsDialog->RemoveFromParent();
    m_accountsDialog = new ConnectedAccountsDialog(accounts);
    m_accountsDialog->SetSize(900, 900);
    m_accountsDialog->SetDimBackground(0, 0, 0, 120, true);
    m_accountsDialog->SetRemoveOnClose(true);
    m_accountsDialog->AddListener(Duv::kUIWindowCloseEvent, this);
    m_root->AddChild(m_accountsDialog);
    m_accountsDialog->SetLayersRecursive(7);
    m_accountsDialog->Center();
    m_accountsDialog->Show(true);
}

void MenuScene1::OnConnectedAccountsClosed()
{
    // The local reference keeps the dialog readable after the member is cleared; its selection is
    // still needed below.
    Vesk::RefPtr<ConnectedAccountsDialog> dialog = m_accountsDialog;
    m_accountsDialog.Reset();
    ScreenHost* host = ScreenHost::Get();
    if (!dialog || !host) return;
    // A submit with no account chosen is treated like a rejection, so the sign-in panel is never
    // opened with an empty name.
    if (dialog->IsSubmitted() && !dialog->GetSelectedAccount().IsEmpty()) {
        // The chosen account signs in from the profile page (its name names a
        // person: the reporter leaves it out).
        Report("FLAXL", {{"AN", dialog->GetSelectedAccount()}});
        OpenProfileScene(ProfileScene::kModeSignIn);
        if (auto* profileScene = dynamic_cast<ProfileScene*>(GetProfileScene()))
            profileScene->SetRememberedLogin(dialog->GetSelectedAccount());
    } else {
        Report("FLAXC");
        if (!host->GetCurrentProfile()) OpenProfileScene(ProfileScene::kModeFirst);
    }
}

void MenuScene1::OpenLink(const char* setting)
{
    // The picture buttons look alike enabled or not: without an address
    // they stay, and say why nothing opens.
    OpenPageOrSayWhy(Vesk::GetServiceAddress(setting));
}

void MenuScene1::OpenPageOrSayWhy(const Vesk::String& url)
{
    if (OpenWebPage(url)) return;
    Duv::Game* game = Duv::Game::Get();
    // The message goes to the menu's own popup when a menu is the root scene; elsewhere the host
    // shows it. Each way the press gets an answer.
    if (auto* menu = game ? dynamic_cast<MenuScene1*>(game->GetRootScene()) : nullptr)
        menu->ShowCommonMessage("web_link_no_service");
    else if (ScreenHost* host = ScreenHost::Get())
        host->ShowMessage(LocalizedText("web_link_no_service"), kMessageMs);
}

// An address LinkTarget does not accept comes back empty and nothing is started. True means the
// opener was called; whether a browser really opened is not looked at.
bool MenuScene1::OpenWebPage(const Vesk::String& url)
{
    const std::string target = Duv::WebViewScene::LinkTarget(url.CStr());
    if (target.empty()) return false;
    (g_linkOpener ? g_linkOpener : &s3eOSExecExecute)(target.c_str(), false);
    return true;
}

}  // namespace Zov
