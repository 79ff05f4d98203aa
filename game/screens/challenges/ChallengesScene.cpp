/*
 * Shows the challenges as an open book: the slots of one set on the left page, the selected
 * challenge's story, opponents and play button on the right, and bookmarks to change the set.
 * Build makes the fixed parts once; RefillList loads the store, lays out the slots and calls
 * ShowDetails, which fills the right page and has ApplyUIScale place it. They share m_set, m_store
 * and m_selected, which taps change through OnEvent. Update runs the timed reveal of a newly won
 * challenge. Playing ends in LoadSavedSession or StartGame, closing in the main menu.
 */
#include "game/screens/challenges/ChallengesScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/input/Gesture.h"
#include "engine/app/render/TextureAtlas.h"
#include "engine/app/resources/ResourceManager.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/ui/core/UIEvent.h"
#include "framework/ui/core/UINames.h"
#include "framework/services/profiles/ProfilesCloudData.h"
#include "framework/ui/effects/Particle.h"
#include "game/analytics/AnalyticsReporter.h"
#include "game/challenges/ChallengeStart.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/ScreenLayout.h"
#include "game/screens/lobby/LobbyLook.h"
#include "game/screens/profile/GameProfile.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/ReadableColours.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

// The slots of the list: scaled down on the page, one group a row.
constexpr float kListScale = 0.53f;
// In canvas units, before the list's own scale: row 0 lies at y 110, row 1 at 350, row 2 at 590.
constexpr float kRowHeight = 240;
// The win's light comes 100 ms after entry, the next challenge opens at 3200 ms.
constexpr float kWinMs = 100, kUnlockMs = 3200;
// A slot is built on kSlotLayer and moves to kWonLayer when its win is shown. The question before
// continuing uses 7, a higher number than these.
constexpr int kTabLayer = 5, kPanelLayer = 4, kWonLayer = 3, kSlotLayer = 1;
// The story is set at 33 times the UI scale, and the status, the total
// dominance and the question before continuing scaled by it, never smaller than a window of 1024 x 768 shows
// legibly (the desktop's UI scale is 0.5).
constexpr float kStoryFontSize = 33, kSmallestStoryScale = 0.8f;

// Read by the default constructor, which the registered scene maker uses. It outlives the scene,
// and turning the bookmarks does not change it.
uint8_t g_openingSet = 0;

// The splits are fractions of the picture, u across and v down, with the middle third as v's
// default. Taps are ignored, so decoration laid over the book does not take them from the parts
// that react.
Vesk::RefPtr<Duv::Area> Patch(const char* image, int32_t kind, float u0, float u1, float v0 = 0.333333f,
                              float v1 = 0.666666f)
{
    Vesk::RefPtr<Duv::Area> area(new Duv::Area(image, kind));
    area->SetSplits(u0, u1, v0, v1);
    area->SetTapIgnored(true);
    return area;
}

// Null without a running game; CommonNumber and ChallengeText then fall back to the key itself.
Vesk::RefPtr<Duv::StringManager> Table(const char* name)
{
    Duv::Game* game = Duv::Game::Get();
    return game ? game->GetStringTable(name) : Vesk::RefPtr<Duv::StringManager>();
}


Vesk::String CommonNumber(const char* key, int value)
{
    Vesk::RefPtr<Duv::StringManager> common = Table("common");
    return common ? common->GetString(key, value) : Vesk::String(key);
}

// ShowDetails counts up numbered keys until this says no, so a missing table ends its loops at
// once.
bool HasChallengeText(const Vesk::String& key)
{
    Vesk::RefPtr<Duv::StringManager> strings = Table("challengeStrings");
    return strings && strings->texts.count(key) > 0;
}

Vesk::String ChallengeText(const Vesk::String& key)
{
    Vesk::RefPtr<Duv::StringManager> strings = Table("challengeStrings");
    return strings ? strings->GetString(key) : key;
}

// A scale of zero or less becomes 1, because RefillList divides by the result.
float ChallengesScale()
{
    Duv::Game* game = Duv::Game::Get();
    const float scale = game ? game->GetUIScale() : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

// The virtual screen's height over the design height.
float HeightScale()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    // A design height of 1536 gives 1, one of 1152 gives 0.75.
    return screen ? float(screen->GetDesignHeight()) / 1536.0f : 1.0f;
}

// The counterpart of ScaledBottom: a part 244 high, placed by its centre at y 1414, has its top at
// 1292.
float Top(const Duv::Component* c)
{
    const float h = c->GetHeight() * c->GetScaleY();
    return c->IsByCenter() ? c->GetY() - h / 2 : c->GetY();
}

bool IsTap(const Vesk::GestureEvent* event) { return event && event->IsKindOf(Vesk::kTapGestureEvent); }

// Original, expansion, mix and round again; a value outside the three also goes to original.
// CurrentTab, NextTab and RemainingTab follow the same cycle and must change together with it.
uint8_t NextSetOf(uint8_t set)
{
    return set == kChallengesOriginal ? uint8_t(kChallengesExpansion)
           : set == kChallengesExpansion ? uint8_t(kChallengesMix)
                                         : uint8_t(kChallengesOriginal);
}

// A light (or broken glass) over a slot, centred in it.
void AddParticle(Duv::Area& slot, const char* effect, float scale)
{
    // Without the resource manager or the library the particle is still added, only without an
    // effect. UpdateUnlockAnimation counts on that, as it takes the slot's last child to be the
    // particle.
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    Vesk::ResParticleLib* library = resources ? resources->GetParticleLib("scenarios/UI_imgs/particles.xml") : nullptr;
    Vesk::RefPtr<Duv::Particle> particle(new Duv::Particle());
    particle->SetName(effect);
    particle->SetSize(slot.GetWidth() * slot.GetScaleX(), slot.GetHeight() * slot.GetScaleY());
    particle->SetByCenter(true);
    if (library) particle->AddEffect(library, effect, 0, 0, 0, 0);
    SetLayers(particle.Get(), kWonLayer);
    particle->SetScale(scale, scale);
    particle->SetTapIgnored(true);
    slot.AddChild(particle.Get());
    particle->SetPosition(slot.GetWidth() / 2, slot.GetHeight() / 2);
}

}  // namespace

// At a UI scale of 0.5 the floor of 0.8 applies: 33 * 0.8 = 26.4, cut to 26. At a scale of 1 the
// size is 33.
int32_t DescriptionFontSize(float uiScale) { return int32_t(kStoryFontSize * std::max(uiScale, kSmallestStoryScale)); }

Vesk::String FormatChallengeDifficulty(int32_t difficulty)
{
    // Difficulties 1 to 6 have texts of their own, difficulty1 to difficulty6; another value is
    // passed as a number to the text "difficulty".
    if (difficulty >= 1 && difficulty <= 6) return CommonText(Vesk::String::Format("difficulty%d", int(difficulty)).CStr());
    return CommonNumber("difficulty", difficulty);
}

// Affects scenes made later with the default constructor; one that is already open keeps its set.
void ChallengesScene::SetOpeningSet(uint8_t set) { g_openingSet = uint8_t(ChallengeSetOf(set)); }

ChallengesScene::ChallengesScene() : ChallengesScene(g_openingSet) {}

ChallengesScene::ChallengesScene(uint8_t set) : m_set(uint8_t(ChallengeSetOf(set))) {}

ChallengesScene::~ChallengesScene() = default;

Duv::Area* ChallengesScene::GetLayoutRoot() const { return m_root.Get(); }

// 0 is the original tab and 1 the expansion's; any other index gives the mix tab. The result is
// null until Build has made the tabs.
Duv::Area* ChallengesScene::GetTab(int index) const
{
    return index == 0 ? m_originalTab.Get() : index == 1 ? m_expansionTab.Get() : m_mixTab.Get();
}

// --- building ---------------------------------------------------------------------------------

void ChallengesScene::Build()
{
    BaseScene::Build();
    // The root is expected from the base class's Build. Without it nothing more is made, and
    // RefillList, ApplyUIScale, LayoutTabs and Update each test for what they need before they
    // run.
    if (!m_root) return;
    Vesk::LoadTextureAtlas("Atlases/scenarios_jpeg.pack", "Atlases/scenarios_jpeg.jpg", false);
    Vesk::LoadTextureAtlas("Atlases/scenarios_ui.pack", "Atlases/scenarios_ui.png", true);
    Duv::Game* game = Duv::Game::Get();
    if (game && game->GetActiveOnlineAccount()) game->SendClientOnlineState(2);

    // The book is the whole screen: the window has no frame and nothing lies beneath to darken.
    FitOverlayWindowToScreen();
    GetOverlayWindow()->SetKind(Duv::kBackgroundNone);
    m_root->SetKind(Duv::kBackgroundNone);
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    // A notch takes 80 units from the right page and from the story's width; a wide screen moves
    // the title 40 up.
    const float notch = Vesk::HasScreenNotch() ? 80 : 0, wide = Vesk::IsWideScreen() ? 40 : 0;

    Vesk::RefPtr<Duv::Area> left = Patch("scenarios/UI_imgs/chall_bg_left.png", Duv::kBackgroundNinePatch, 0.3f, 0.6f,
                                         0.3f, 0.6f);
    left->SetName("leftPage");
    left->SetSize(W / 2, H);
    m_root->AddChild(left);
    Vesk::RefPtr<Duv::Area> right = Patch("scenarios/UI_imgs/chall_bg_right.png", Duv::kBackgroundNinePatch, 0.3f,
                                          0.6f, 0.3f, 0.6f);
    right->SetName("rightPage");
    right->SetSize(W / 2 - notch, H);
    right->SetPosition(W / 2, 0);
    m_root->AddChild(right);

    m_list = new Duv::UIScrollArea(0, 0, W / 2 - 30, H);
    m_list->SetName("challengesList");
    m_list->EnableHorizontalScroll(false);
    m_list->SetVerticalScrollbar("common/scrollbar_handle.png", "common/scrollbar_bg.png", 10, true);
    m_list->SetVerticalScrollbarMargins(15, 15);
    m_root->AddChild(m_list);

    m_playSlot = Patch("scenarios/UI_imgs/slot_for_butt.png", Duv::kBackgroundThreePatch, 0.33f, 0.66f);
    m_playSlot->SetName("playSlot");
    m_playSlot->SetSize(W / 2, 244);
    m_playSlot->SetByCenter(true);
    // Its centre lies half its height above the lower edge, so its bottom touches the screen's.
    // ApplyUIScale keeps that at other scales.
    m_playSlot->SetPosition(3 * W / 4, H - 122);
    m_root->AddChild(m_playSlot);
    m_play = new Button("scenarios/UI_imgs/play.png", "scenarios/UI_imgs/play.png", "scenarios/UI_imgs/play.png");
    m_play->SetName("challengePlay");
    m_play->SetKind(Duv::kBackgroundThreePatch);
    m_play->SetSplits(0.33f, 0.66f, 0.333333f, 0.666666f);
    // Sized from the slot: with W 2048 the slot is 1024 wide and the button 616, which leaves 204
    // on either side.
    m_play->SetSize(m_playSlot->GetWidth() - 408, 181);
    m_play->SetByCenter(true);
    m_play->AcceptGesture(Vesk::kTapGestureEvent);
    m_playSlot->AddChild(m_play);
    m_play->SetPosition(m_playSlot->GetWidth() / 2, 110);
    m_playCaption = new Label(CommonText("start_game").CStr(), 0, 0, kStyleBasic, m_play->GetWidth() - 120,
                              m_play->GetHeight() - 72);
    m_playCaption->SetName("playCaption");
    m_playCaption->SetShrinkToFit(true);
    m_playCaption->SetByCenter(true);
    m_playCaption->SetTapIgnored(true);
    // The caption stays on the button's face, inside its rim.
    m_play->AddChildAt(m_playCaption, m_play->GetWidth() / 2, m_play->GetHeight() / 2);

    m_titleSlot = Patch("scenarios/UI_imgs/slot_for_title.png", Duv::kBackgroundThreePatch, 0.48f, 0.52f);
    m_titleSlot->SetName("titleSlot");
    m_titleSlot->SetSize(W / 2, 207);
    m_titleSlot->SetPosition(W / 2, -wide);
    m_root->AddChild(m_titleSlot);
    m_titlePlate = Patch("common/title.png", Duv::kBackgroundThreePatch, 0.39f, 0.61f);
    m_titlePlate->SetName("titlePlate");
    m_titlePlate->SetSize(m_titleSlot->GetWidth() - 300, 270);
    m_titlePlate->SetByCenter(true);
    m_titlePlate->SetPosition(3 * W / 4, 135 - wide);
    m_root->AddChild(m_titlePlate);
    m_titleLabel = new Label("", 0, 0, kStyleWhite, m_titlePlate->GetWidth() - 150, 100);
    m_titleLabel->SetName("challengeTitle");
    m_titleLabel->SetVAlign(3);
    m_titleLabel->SetByCenter(true);
    m_titleLabel->SetTapIgnored(true);
    m_titlePlate->AddChildAt(m_titleLabel, m_titlePlate->GetWidth() / 2, m_titlePlate->GetHeight() * 0.38f);

    // With W 2048 and no notch the story is 724 wide, from 1124 to 1848; a notch cuts it to 644.
    const float descriptionWidth = W / 2 - 300 - notch;
    const float descriptionTop = ScaledBottom(m_titlePlate.Get()) + 170;
    // With H 1536 on a screen that is not wide, the title plate ends at 270, the story starts at
    // 440 and the play slot at 1292, so the height is 1292 - 80 - 440 = 772. The status is centred
    // 25 below the story's end, inside that gap of 80.
    m_descriptionHeight = Top(m_playSlot.Get()) - 80 - descriptionTop;
    m_descriptionArea = new Duv::UIScrollArea(W / 2 + 100, descriptionTop, descriptionWidth, m_descriptionHeight);
    m_descriptionArea->SetName("challengeDescriptionArea");
    m_descriptionArea->EnableVerticalScroll(true);
    m_descriptionArea->EnableHorizontalScroll(false);
    m_descriptionArea->AddListener(Duv::kUIOnScrollMoveEvent, this);
    m_descriptionArea->SetVerticalScrollbar("common/scrollbar_handle.png", "common/scrollbar_bg.png", 10, true);
    m_descriptionArea->SetVerticalScrollbarMargins(110, 10);
    // The bar lies outward, its right edge 80 from the screen's.
    m_descriptionArea->SetScrollbarOffset(W - 80 - (W / 2 + 100 + descriptionWidth));
    // A first size for the canvas; ShowDetails and ApplyUIScale set it again from the height of
    // the text.
    m_descriptionArea->ResizeCanvas(descriptionWidth, H);
    m_root->AddChild(m_descriptionArea);
    m_description = new Duv::BMLabel(kLabelFontName, 0, 30, descriptionWidth, H, "", false);
    m_description->SetName("challengeDescription");
    m_description->SetFontSize(33);
    m_description->SetLineMode(1);
    m_description->SetHAlign(1);
    m_description->SetVAlign(1);
    m_description->SetTapIgnored(true);
    m_descriptionArea->AddChild(m_description);
    m_descriptionArea->ScrollTo(0, 0, 0, 0);

    m_topFade = Patch("scenarios/UI_imgs/right_page_gradient.png", Duv::kBackgroundImage, 0.33f, 0.66f);
    m_topFade->SetName("topFade");
    m_topFade->SetSize(descriptionWidth, 80);
    // The negative scale turns the picture upside down about its position, so it is placed at the
    // lower end of the strip it covers, 80 below the story's top.
    m_topFade->SetScale(1, -1);
    m_topFade->SetPosition(W / 2 + 100, descriptionTop + 80);
    m_root->AddChild(m_topFade);
    m_bottomFade = Patch("scenarios/UI_imgs/right_page_gradient.png", Duv::kBackgroundImage, 0.33f, 0.66f);
    m_bottomFade->SetName("bottomFade");
    m_bottomFade->SetSize(descriptionWidth, 80);
    m_bottomFade->SetPosition(W / 2 + 100, descriptionTop + m_descriptionHeight - 80);
    // ShowDetails shows it when the text is too tall for the area.
    m_bottomFade->SetVisible(false);
    m_root->AddChild(m_bottomFade);

    m_status = new Duv::UITextArea("Dominance: 42", Duv::UITextArea::kFitShrinkText, kLabelFontName);
    m_status->SetName("challengeStatus");
    // Two lines of our own making.
    m_status->SetRawText(false);
    m_status->SetSize(descriptionWidth, 100);
    m_status->SetByCenter(true);
    m_status->SetPadding(7, 7, 7, 7);
    m_status->SetTextColorRGBA(96, 48, 16, 255);
    if (Duv::BMLabel* label = m_status->GetLabel()) {
        label->SetLineMode(1);
        label->SetLinesOffset(10);
    }
    m_status->SetTapIgnored(true);
    m_status->SetPosition(3 * W / 4, descriptionTop + m_descriptionHeight + 25);
    m_root->AddChild(m_status);

    // The close button above everything else.
    if (Duv::Component* close = GetCloseButton()) {
        // The extra reference keeps the button alive between leaving its parent and being added
        // again as the last child.
        Vesk::RefPtr<Duv::Component> held(close);
        Duv::Component* window = close->GetParent();
        close->RemoveFromParent();
        if (window) window->AddChild(close);
    }
    if (Vesk::BaseGame* base = Vesk::GetGame()) base->SkipNextDelta();

    // A merge event that arrives while the listener is being added is ignored here; the one full
    // refill follows just below.
    m_refillSuppressed = true;
    if (game) game->AddDataListener(this, "ProfilesCloudData");
    m_refillSuppressed = false;
    // Must come after the right page's parts are made, because ShowDetails writes to them and puts
    // the opponents' picture before m_titleSlot.
    RefillList(true);

    m_originalTab = MakeTab("scenarios/UI_imgs/tab1_base_game.png", "challenges_bookmark_original");
    m_expansionTab = MakeTab("scenarios/UI_imgs/tab3_expansion.png", "challenges_bookmark_expansion");
    m_mixTab = MakeTab("scenarios/UI_imgs/tab2_mix.png", "challenges_bookmark_mix");
    m_tabHighlight = new Duv::Area("scenarios/UI_imgs/tab_highlight_overlay.png", Duv::kBackgroundImage);
    m_tabHighlight->SetName("tabHighlight");
    m_tabHighlight->SetSize(m_originalTab->GetWidth(), m_originalTab->GetHeight());
    m_tabHighlight->SetTapIgnored(true);
    LayoutTabs(false);
    ApplyUIScale(ChallengesScale());

    // A root scene: its window shows at once, without the dark layer of a window over another scene.
    BaseScene::ShowOverlayWindow(true);
    if (GetDarkLayer()) GetDarkLayer()->SetVisible(false);
}

// A tab is two fifths of the root's height and keeps its picture's proportions: with H 1500 it is
// 600 high, and a picture of 200 x 800 makes it 150 wide. A picture without a height gives a
// quarter of the tab's height instead.
Vesk::RefPtr<Duv::Area> ChallengesScene::MakeTab(const char* image, const char* caption)
{
    const float H = m_root->GetHeight();
    Vesk::RefPtr<Duv::Area> tab(new Duv::Area(image, Duv::kBackgroundImage));
    tab->SetName(caption);
    const Duv::Vec2f size = Duv::ImageDesignSize(tab->GetTexture());
    const float height = 2 * H / 5;
    tab->SetSize(size.y > 0 ? height * size.x / size.y : height / 4, height);
    tab->SetTapIgnored(true);
    Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel(kLabelFontName, "", false));
    label->SetName("caption");
    label->SetText(CommonText(caption).CStr());
    label->SetTextColorRGBA(239, 189, 17, 255);
    label->SetLineMode(0);
    label->SetVAlign(3);
    label->SetHAlign(2);
    label->SetByCenter(true);
    // Width and height are swapped because the label is turned by a quarter below: its line runs
    // along the tab's height, and the tab's width limits the letters.
    label->SetSize(0.75f * tab->GetHeight(), tab->GetWidth());
    label->SetFontSize(40);
    label->SetShrinkToFit(true);
    label->SetRotation(std::numbers::pi_v<float> / 2);
    label->SetTapIgnored(true);
    tab->AddChildAt(label, tab->GetWidth() / 2 - 10, tab->GetHeight() / 2 + 10);
    return tab;
}

// --- the bookmarks ------------------------------------------------------------------------------

Duv::Area* ChallengesScene::CurrentTab() const
{
    // CurrentTab, NextTab and RemainingTab give three different tabs whatever m_set is, so
    // LayoutTabs places each tab exactly once.
    return m_set == kChallengesExpansion ? m_expansionTab.Get() : m_set == kChallengesMix ? m_mixTab.Get()
                                                                                       : m_originalTab.Get();
}

Duv::Area* ChallengesScene::NextTab() const
{
    return m_set == kChallengesExpansion ? m_mixTab.Get() : m_set == kChallengesMix ? m_originalTab.Get()
                                                                                 : m_expansionTab.Get();
}

Duv::Area* ChallengesScene::RemainingTab() const
{
    return m_set == kChallengesExpansion ? m_originalTab.Get() : m_set == kChallengesMix ? m_expansionTab.Get()
                                                                                      : m_mixTab.Get();
}

void ChallengesScene::MoveTabHighlight(Duv::Area* tab)
{
    if (!m_tabHighlight || !tab) return;
    // One highlight serves the three tabs, so it leaves the old one before it joins the new.
    m_tabHighlight->RemoveFromParent();
    tab->AddChildAt(m_tabHighlight, 0, 0);
    for (Duv::Area* each : {m_originalTab.Get(), m_expansionTab.Get(), m_mixTab.Get()})
        each->AcceptGesture(Vesk::kTapGestureEvent, each != tab);
}

void ChallengesScene::LayoutTabs(bool animated)
{
    if (!m_originalTab || !m_expansionTab || !m_mixTab) return;
    for (Duv::Area* tab : {m_originalTab.Get(), m_expansionTab.Get(), m_mixTab.Get()}) {
        // Taken out and added again below, because the order of adding decides which tab covers
        // which. The members' references keep the tabs alive meanwhile.
        tab->RemoveFromParent();
        SetLayers(tab, kTabLayer);
    }
    Duv::Area* current = CurrentTab();
    MoveTabHighlight(current);
    // Later ones lie on top: the current one last.
    Duv::Area* next = NextTab();
    Duv::Area* remaining = RemainingTab();
    for (Duv::Area* tab : {next, remaining, current}) m_root->AddChild(tab);
    // The order matters for the animation: ApplyChanges runs before the new positions are set,
    // AnimateAllProperties after them.
    if (animated)
        for (Duv::Area* tab : {next, remaining, current}) tab->ApplyChanges();
    const float W = m_root->GetWidth();
    // The tabs are measured from a point W / 45 left of the book's middle. With W 1800 and tabs
    // 100 wide that is 860, so the current tab lies at 710, the remaining one at 735 and the next
    // at 760.
    const float a = W / 2 - W / 45;
    const float wo = m_originalTab->GetWidth() * m_originalTab->GetScaleX();
    const float wm = m_mixTab->GetWidth() * m_mixTab->GetScaleX();
    current->SetPosition(a - 1.5f * wo, 0);
    next->SetPosition(a - wm, 0);
    remaining->SetPosition(a - 1.25f * wo, 0);
    if (animated)
        for (Duv::Area* tab : {next, remaining, current}) tab->AnimateAllProperties(0.7f, 0, 0);
}

void ChallengesScene::NextSet()
{
    // m_set changes first, because both calls below read it. The store is kept and switched to the
    // new set, without loading the definitions again.
    m_set = NextSetOf(m_set);
    RefillList(false);
    LayoutTabs(true);
}

// --- the scale ----------------------------------------------------------------------------------

void ChallengesScene::ApplyUIScale(float scale)
{
    if (!m_root) return;
    float s = scale;
    // The cap of 0.8 on a wide screen holds for the parts that follow s; the challenge picture
    // follows h and is not capped.
    if (Vesk::IsWideScreen()) s = std::min(s, 0.8f);
    const float h = HeightScale();
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    const float wide = Vesk::IsWideScreen() ? 40 : 0;

    m_playSlot->SetScale(s, s);
    // Half the scaled height above H, so the lower edge stays on the screen's: at s 0.5 that is
    // 244 * 0.5 / 2 = 61. The slot is scaled before the story's height is worked out, since Top
    // reads that scale.
    m_playSlot->SetPosition(3 * W / 4, H - m_playSlot->GetHeight() * s / 2);
    if (m_challengePicture) {
        // The picture follows the screen's height and not the UI scale; this replaces the scale
        // and place ShowDetails gave it.
        m_challengePicture->SetScale(h, h);
        m_challengePicture->SetPosition(3 * W / 4, m_challengePicture->GetHeight() * h / 2 + 250 - wide);
    }
    m_description->SetFontSize(DescriptionFontSize(s));
    const float text = std::max(s, kSmallestStoryScale);
    m_status->SetScale(text, text);

    // The story begins under the picture once there is one; without it the area stays where it is.
    // Its height is what remains above the play slot, but at least 1, so a very low screen does
    // not make it negative.
    const float top = m_challengePicture ? ScaledBottom(m_challengePicture.Get()) + 10 * s : m_descriptionArea->GetY();
    m_descriptionHeight = std::max(1.0f, Top(m_playSlot.Get()) - 80 - top);
    m_descriptionArea->SetPosition(m_descriptionArea->GetX(), top);
    m_descriptionArea->SetSize(m_descriptionArea->GetWidth(), m_descriptionHeight);

    // The upside-down fade reaches upwards from here, so it covers from 5 above the story's top to
    // 75 below it.
    m_topFade->SetPosition(m_descriptionArea->GetX(), top + 75);
    m_status->SetPosition(m_status->GetX(), top + m_descriptionHeight + 25 * text);
    m_bottomFade->SetPosition(m_descriptionArea->GetX(), top + m_descriptionHeight - m_bottomFade->GetHeight());

    // The layout is renewed after the font size has changed, since the text's height is read next.
    // The label starts 30 down the canvas, so a text 900 high gets a canvas of 970, with 40 free
    // under it.
    m_description->UpdateTextLayout();
    m_descriptionArea->ResizeCanvas(m_descriptionArea->GetWidth(), m_description->GetTextSize().y + 70);

    // The title has a lower floor than the story: 0.4 against 0.8.
    const float titleScale = std::max(s, 0.4f);
    m_titleLabel->SetScale(titleScale, titleScale);

    if (Duv::Component* close = GetCloseButton()) {
        close->SetScale(s, s);
        const float cw = close->GetWidth() * s;
        const Duv::Component* window = close->GetParent();
        const float ww = window ? window->GetWidth() : W;
        // Its corner a quarter of its width in from the window's; a button
        // placed by its centre stands half its width further in.
        const float half = close->IsByCenter() ? cw / 2 : 0;
        // A button 200 wide at s 0.5 covers 100. In a window 2048 wide, placed by its centre, it
        // gets x 2048 - 25 - 100 + 50 = 1973, so its right edge is at 2023, 25 in from the
        // window's.
        close->SetPosition(ww - cw / 4 - cw + half, cw / 4 + half);
    }
    if (m_listCanvas) {
        // The list shrinks half as fast as the rest: s 0.5 gives 0.75 and s 0.8 gives 0.9.
        const float ls = 1 - (1 - s) / 2;
        m_listCanvas->SetScale(ls, ls);
        const float parentWidth = m_listCanvas->GetParent() ? m_listCanvas->GetParent()->GetWidth() : 0;
        // Centred across its parent by the scaled width; y stays as RefillList set it.
        m_listCanvas->SetPosition((parentWidth - m_listCanvas->GetWidth() * ls) / 2, m_listCanvas->GetY());
    }
    // There is no panel until a set has had a total to show. Like the play slot it keeps its lower
    // edge on the screen's.
    if (m_dominanceSlot) {
        m_dominanceSlot->SetScale(text, text);
        m_dominanceSlot->SetPosition(m_dominanceSlot->GetX(), H - m_dominanceSlot->GetHeight() * text / 2);
    }
}

// --- the left page ------------------------------------------------------------------------------

std::vector<ChallengeGroup> ChallengesScene::GetCurrentGroups() const
{
    // The lists are copies but the challenges in them are shared, so a slot that RefillList stores
    // in a challenge is found again by later calls.
    return m_store ? m_store->GetGroups(m_set) : std::vector<ChallengeGroup>();
}

Challenge* ChallengesScene::FindChallengeByView(const Duv::Component* component) const
{
    // Compares by pointer with the slots in the list. The large picture on the right page is a
    // separate view, so it gives null.
    if (!component) return nullptr;
    for (const ChallengeGroup& group : GetCurrentGroups())
        for (const ChallengeRef& challenge : group)
            if (challenge->slot.Get() == component) return challenge.Get();
    return nullptr;
}

// Null for an id outside the current set, and before a store is loaded.
Duv::Area* ChallengesScene::GetSlot(const Vesk::String& id) const
{
    for (const ChallengeGroup& group : GetCurrentGroups())
        for (const ChallengeRef& challenge : group)
            if (challenge->id == id) return challenge->slot.Get();
    return nullptr;
}

void ChallengesScene::LoadStore(bool reload)
{
    ScreenHost* host = ScreenHost::Get();
    // Tells the profile which set is open, as 0, 1 or 2. Without a host or a current profile, or
    // with a profile of another type, the cast gives null and the step is skipped.
    if (auto* profile = dynamic_cast<Profile*>(host ? host->GetCurrentProfile() : nullptr))
        profile->SetScenarioType(m_set == kChallengesExpansion ? 1 : m_set == kChallengesMix ? 2 : 0);
    // A reload replaces the store and reads the definitions again. Otherwise the loaded store is
    // told the new set and applies that set's progress. In both cases set is assigned before the
    // call that follows it.
    if (!m_store || reload) {
        m_store = new ChallengesStore();
        m_store->set = m_set;
        m_store->LoadDefinitions();
    } else {
        m_store->set = m_set;
        m_store->ApplyProgress(m_set);
    }
    // Null when no active challenge is found in this set; RefillList then selects the first one it
    // lays out.
    m_selected = m_store->FindChallenge(m_store->GetActiveChallenge(m_set), m_set);
    if (m_selected) ReportChallenge("CH", *m_selected);
}

void ChallengesScene::RefillList(bool reload)
{
    // The merge event and ShowOverlayWindow also lead here, so a scene that was not built must be
    // tolerated.
    if (m_refillSuppressed || !m_root) return;
    // Cleared before loading, because a reload replaces the challenges and the old selection would
    // belong to the dropped store.
    m_selected.Reset();
    LoadStore(reload);

    // A challenge won for the first time is revealed (and preferred to the active one).
    const Vesk::String won = GetGameServices().GetJustWonChallenge();
    // The won id is just read here. TakeJustWonChallenge is called when the win is shown, in
    // UpdateUnlockAnimation.
    m_justWon = won.IsEmpty() ? nullptr : m_store->FindChallenge(won, m_set);
    m_next = won.IsEmpty() ? nullptr : m_store->FindNextChallenge(won, m_set);
    m_winShown = m_unlockShown = false;
    // Both steps of the reveal are timed from the refill, so the clock and the count of skipped
    // frames start again together.
    m_elapsed = 0;
    m_framesSeen = 0;
    if (m_justWon) m_selected = m_justWon;

    m_list->ClearCanvas();
    m_list->ResizeCanvas(m_list->GetWidth(), m_list->GetHeight());
    m_listCanvas = new Duv::Area(Duv::kBackgroundNone);
    m_listCanvas->SetName("challengesCanvas");
    m_listCanvas->SetTapIgnored(true);
    // The gap between slots widens as the UI gets smaller: 30 at scale 1, 40 at 0.75, 50 at 0.6
    // and below. At scale 1 the slots of a row lie at x 130, 360 and 590.
    const float g = std::clamp(30 / ChallengesScale(), 30.0f, 50.0f);
    const std::vector<ChallengeGroup> groups = GetCurrentGroups();
    // Starts at 1, so a set without groups still gets a canvas 230 wide and 300 high.
    size_t widest = 1;
    for (size_t r = 0; r < groups.size(); ++r) {
        widest = std::max(widest, groups[r].size());
        for (size_t i = 0; i < groups[r].size(); ++i) {
            Challenge& challenge = *groups[r][i];
            Vesk::RefPtr<Duv::Area> slot;
            // The flag marks the two challenges that UpdateUnlockAnimation animates later, the one
            // just won and the next.
            challenge.BuildSlotView(slot, &challenge == m_justWon.Get() || &challenge == m_next.Get());
            slot->AcceptGesture(Vesk::kTapGestureEvent, !challenge.unlocked);
            // Kept in the challenge, because FindChallengeByView, GetSlot and the reveal reach the
            // view through it.
            challenge.slot = slot;
            slot->SetPosition((200 + g) * float(i) + 130, kRowHeight * float(r) + 110);
            slot->SetScale(kListScale, kListScale);
            SetLayers(slot.Get(), kSlotLayer);
            m_listCanvas->AddChild(slot);
            challenge.BuildShadow();
            // Comes after the slot is placed and scaled, so the position stored is the one in the
            // list.
            challenge.StoreRestPosition();
            // Without an active or a just won challenge the first one laid out is selected.
            if (!m_selected) m_selected = &challenge;
        }
    }
    const float canvasWidth = 230 * float(widest), canvasHeight = kRowHeight * float(groups.size()) + 300;
    m_listCanvas->SetSize(canvasWidth, canvasHeight);
    m_list->AddChild(m_listCanvas);
    m_listCanvas->SetPosition(0, 50);
    m_list->ResizeCanvas(canvasWidth, canvasHeight);

    // The set's total dominance: the sum of its best margins.
    int32_t total = 0;
    // Unfinished challenges are left out of the sum: finished ones with 12 and 30 make 42. A total
    // below 1 hides the panel.
    bool anyFinished = false;
    for (const ChallengeGroup& group : groups)
        for (const ChallengeRef& challenge : group)
            if (challenge->IsFinished()) {
                total += challenge->bestResult;
                anyFinished = true;
            }
    if (anyFinished && total >= 1) {
        // A screen under 0.89 of the design height writes the caption and the total on one line, a
        // higher one on two.
        const Vesk::String text = CommonText("total_dominance") +
                                  (HeightScale() < 0.89f ? Vesk::String(": ") : Vesk::String("<br />")) +
                                  Vesk::String::Format("%d", int(total));
        MakeTotalDominancePanel(text);
    } else if (m_dominanceSlot) {
        m_dominanceSlot->SetVisible(false);
        m_dominancePlate->SetVisible(false);
    }
    // Runs after the panel is made, because the ApplyUIScale call inside gives a new panel its
    // scale and place.
    ShowDetails(true);
    m_store->EvaluateAchievements();
    if (Vesk::BaseGame* base = Vesk::GetGame()) base->SkipNextDelta();
}

void ChallengesScene::MakeTotalDominancePanel(const Vesk::String& text)
{
    // The panel is made once and kept; later refills change its text and whether it shows.
    if (!m_totalDominance) {
        const float W = m_root->GetWidth(), H = m_root->GetHeight();
        m_dominanceSlot = Patch("scenarios/UI_imgs/slot_for_butt.png", Duv::kBackgroundThreePatch, 0.33f, 0.66f);
        m_dominanceSlot->SetName("dominanceSlot");
        m_dominanceSlot->SetSize(W / 2, 244);
        m_dominanceSlot->SetByCenter(true);
        m_dominanceSlot->SetPosition(W / 4, H - 122);
        SetLayers(m_dominanceSlot.Get(), kPanelLayer);
        m_root->AddChild(m_dominanceSlot);
        m_dominancePlate = Patch("scenarios/UI_imgs/dominance.png", Duv::kBackgroundThreePatch, 0.33f, 0.66f);
        m_dominancePlate->SetName("dominancePlate");
        m_dominancePlate->SetSize(m_dominanceSlot->GetWidth() - 408, 181);
        m_dominancePlate->SetByCenter(true);
        SetLayers(m_dominancePlate.Get(), kPanelLayer);
        m_dominanceSlot->AddChildAt(m_dominancePlate, m_dominanceSlot->GetWidth() / 2, 181.0f / 2 + 25);
        m_totalDominance = new Label(text.CStr(), 0, 0, kStyleWhite, m_dominancePlate->GetWidth() - 100,
                                     m_dominancePlate->GetHeight());
        m_totalDominance->SetName("totalDominance");
        m_totalDominance->SetByCenter(true);
        m_totalDominance->SetTapIgnored(true);
        SetLayers(m_totalDominance.Get(), kPanelLayer);
        m_dominancePlate->AddChildAt(m_totalDominance, m_dominancePlate->GetWidth() / 2,
                                     m_dominancePlate->GetHeight() / 2 - 5);
    } else {
        m_totalDominance->SetText(text.CStr());
    }
    m_dominanceSlot->SetVisible(true);
    m_dominancePlate->SetVisible(true);
}

bool ChallengesScene::Update(float elapsedMs)
{
    BaseScene::Update(elapsedMs);
    // Until RefillList has loaded a store there is nothing to animate.
    if (!m_store) return true;
    for (const ChallengeGroup& group : GetCurrentGroups())
        for (const ChallengeRef& challenge : group) challenge->UpdateHover(elapsedMs);
    UpdateUnlockAnimation(elapsedMs);
    return true;
}

void ChallengesScene::UpdateUnlockAnimation(float elapsedMs)
{
    // The first two frames after a refill are skipped (the build's time).
    if (m_framesSeen < 2) {
        ++m_framesSeen;
        return;
    }
    // With frames of 16 ms the win is shown on the seventh counted frame, at 112 ms, and the next
    // challenge opens on the 200th, at 3200 ms.
    m_elapsed += elapsedMs;
    if (m_justWon && !m_winShown && m_elapsed >= kWinMs) {
        // Taken at the moment it is shown, so that a later refill does not reveal the same win
        // again. m_winShown keeps the step from repeating in the following frames.
        GetGameServices().TakeJustWonChallenge();
        m_winShown = true;
        if (Sounds* sounds = Sounds::Get()) sounds->PlayScenarioCompleteSound();
        if (Duv::Area* slot = m_justWon->slot.Get()) {
            SetLayers(slot, kWonLayer);
            m_justWon->PlayBadgeAnimation(0.5f);
            AddParticle(*slot, "win_light", 1.4f);
        }
    }
    // Separate from the win's step, with its own flag; without a next challenge nothing opens.
    if (m_next && !m_unlockShown && m_elapsed >= kUnlockMs) {
        m_unlockShown = true;
        // The selection moves on only if it is still the won challenge, so a player who has tapped
        // another slot in the meantime keeps that choice. The list is not scrolled.
        if (m_selected == m_justWon) {
            Select(m_next.Get());
            m_store->SetActiveChallenge(m_set, m_next->id);
            ShowDetails(false);
        }
        m_next->PlayBadgeAndPictureAnimation(1.2f);
        if (Sounds* sounds = Sounds::Get()) sounds->PlayScenarioUnlockSound();
        ReportChallenge("CHS", *m_next, "AS", "true");
        if (Duv::Area* slot = m_next->slot.Get()) {
            AddParticle(*slot, "grey_glass_broken", 2.85f);
            // AddParticle has just added the particle, so it is the slot's last child. It is then
            // moved down by the slot's shown height.
            Duv::Component* glass = slot->GetChildren().back().Get();
            glass->SetPosition(glass->GetX(), glass->GetY() + slot->GetHeight() * slot->GetScaleY());
        }
    }
}

// Changes the state alone; the slots and the right page follow when ShowDetails runs, so callers
// call that too.
void ChallengesScene::Select(Challenge* challenge) { m_selected = challenge; }

void ChallengesScene::SelectByTap(Challenge* challenge)
{
    PlayButtonSound();
    // The sound comes before this test, so a tap on the slot already selected is heard but changes
    // nothing.
    if (!challenge || challenge == m_selected.Get()) return;
    Select(challenge);
    m_store->SetActiveChallenge(m_set, challenge->id);
    ShowDetails(false);
    ReportChallenge("CHS", *challenge, "AS", "false");
}

void ChallengesScene::OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider*)
{
    // Type names are compared by identity: the event's own constant.
    if (event && event->IsKindOf(Duv::kProfilesMergeCompletedEventName)) RefillList(true);
}

// --- the right page -----------------------------------------------------------------------------

void ChallengesScene::SetDominanceLine(const Vesk::String& text)
{
    // The status is one text of two lines, so either setter writes both and they can be called in
    // any order. An empty dominance leaves the first line blank and the difficulty on the second.
    m_dominanceLine = text;
    m_status->SetText((m_dominanceLine + "<br />" + m_difficultyLine).CStr());
}

void ChallengesScene::SetDifficultyLine(const Vesk::String& text)
{
    m_difficultyLine = text;
    m_status->SetText((m_dominanceLine + "<br />" + m_difficultyLine).CStr());
}

void ChallengesScene::ShowDetails(bool scrollToSelection)
{
    const std::vector<ChallengeGroup> groups = GetCurrentGroups();
    if (!m_selected && !groups.empty() && !groups.front().empty()) m_selected = groups.front().front();
    // The slots of the whole set are visited, since the one selected before is not remembered. row
    // keeps the selected challenge's group for the scrolling below.
    size_t row = 0;
    for (size_t r = 0; r < groups.size(); ++r)
        for (const ChallengeRef& challenge : groups[r])
            if (challenge == m_selected) {
                challenge->Select();
                row = r;
            } else {
                challenge->Deselect();
            }
    if (!m_selected) {
        // A set without a challenge: an empty page and nothing to play.
        m_titleLabel->SetText("");
        m_description->SetText("");
        SetDominanceLine("");
        SetDifficultyLine("");
        m_play->SetActive(false);
        return;
    }
    m_play->SetActive(true);
    Challenge& selected = *m_selected;
    if (scrollToSelection && selected.slot) {
        // Half the list's height less one shown slot height for each row above: a list 1536 high
        // with slots shown 200 high gives 768 for row 0 and -32 for row 4.
        const float y = m_list->GetHeight() * m_list->GetScaleY() / 2 -
                        selected.slot->GetHeight() * selected.slot->GetScaleY() * float(row);
        m_list->ScrollTo(0, y, 0, 0);
    }
    // The text keys are built from the id: for x1 they are sc-x1-name, sc-x1-desc0, sc-x1-rules0
    // and, in ShowPlayersPicture, sc-x1-player0.
    const Vesk::String base = Vesk::String("sc-") + selected.id;
    m_titleLabel->SetFontSize(50);
    m_titleLabel->SetShrinkToFit(true);
    m_titleLabel->SetText(ChallengeText(base + "-name").CStr());

    // The selected challenge's slot, large, under the title.
    if (m_challengePicture) m_challengePicture->RemoveFromParent();
    Vesk::RefPtr<Duv::Area> picture;
    // A second view of the same challenge. It is not stored in the challenge's slot, so the one in
    // the list stays the one that taps find.
    selected.BuildSlotView(picture, false);
    picture->SetName("challengePicture");
    picture->SetTapIgnored(true);
    const float s = ChallengesScale();
    picture->SetScale(s, s);
    picture->SetPosition(3 * m_root->GetWidth() / 4, picture->GetHeight() * s / 2 + 250);
    m_root->AddChild(picture);
    m_challengePicture = picture;

    // The story in brown, the rules darker; our own table's texts, read as mark-up.
    Vesk::String text = "<div color='a06030'><br />";
    // The parts are numbered from 0 and the first missing key ends the story, so desc2 is not read
    // when desc1 is absent. An empty line follows each part.
    for (int i = 0; HasChallengeText(base + Vesk::String::Format("-desc%d", i)); ++i)
        text += ChallengeText(base + Vesk::String::Format("-desc%d", i)) + "<br /><br />";
    text += "</div><div color='604010'>";
    // The breaks go before the second and later rules, so none are left over at the end.
    for (int j = 0; HasChallengeText(base + Vesk::String::Format("-rules%d", j)); ++j)
        text += Vesk::String(j ? "<br /><br />" : "") + ChallengeText(base + Vesk::String::Format("-rules%d", j));
    text += "</div>";

    SetDifficultyLine(FormatChallengeDifficulty(selected.difficulty));
    // A negative best result shows no dominance, while 0 is shown as a number.
    SetDominanceLine(selected.bestResult < 0 ? Vesk::String() : CommonNumber("dominance", selected.bestResult));

    // Three opponents have the tallest picture at the page's right edge, 864 high, and the text
    // gives up 50 units of its width.
    const float width = m_descriptionArea->GetWidth() - (selected.opponentAvatars.size() >= 3 ? 50.0f : 0.0f);
    m_description->SetSize(width, m_description->GetHeight());
    // The story's colour is darkened as far as the page's paper asks.
    m_description->SetText(ReadableColourSpans(text, false).CStr());
    m_descriptionArea->ScrollTo(0, 0, 0, 0);
    const float textHeight = m_description->GetTextSize().y;
    m_descriptionArea->ResizeCanvas(m_descriptionArea->GetWidth(), textHeight);
    m_bottomFade->SetVisible(textHeight + 50 > m_descriptionArea->GetHeight());

    ShowPlayersPicture(selected);
    m_playCaption->SetText(CommonText(selected.HasSavedGame() ? "start_or_cont" : "start_game").CStr());
    // Runs once the picture, text and players are new, because it places the story under the
    // picture and measures the text.
    ApplyUIScale(ChallengesScale());
    // Tested again because ApplyUIScale has changed the font size and the area's height. A text
    // 900 high in an area of 940 shows the fade, as 950 is more than 940; one of 880 does not.
    m_bottomFade->SetVisible(m_description->GetTextSize().y + 50 > m_descriptionArea->GetHeight());
}

void ChallengesScene::ShowPlayersPicture(const Challenge& challenge)
{
    if (m_playersPicture) {
        m_playersPicture->RemoveFromParent();
        m_playersPicture.Reset();
    }
    const size_t n = challenge.opponentAvatars.size();
    Vesk::RefPtr<Duv::Area> picture(
        new Duv::Area(Vesk::String::Format("scenarios/UI_imgs/player%d.png", int(n)).CStr(), Duv::kBackgroundImage));
    picture->SetName("playersPicture");
    picture->SetTapIgnored(true);
    if (n >= 1 && n <= 3) picture->SetSize(198, n == 1 ? 387.0f : n == 2 ? 605.0f : 864.0f);
    const Vesk::String base = Vesk::String("sc-") + challenge.id + "-player";
    for (size_t k = 0; k < n; ++k) {
        Vesk::RefPtr<Avatar> avatar(new Avatar());
        avatar->SetName(Vesk::String::Format("opponent%d", int(k)));
        avatar->SetPictureName(challenge.opponentAvatars[k].CStr());
        avatar->LayoutSmall();
        avatar->SetUserData(0);
        avatar->SetTapIgnored(true);
        const Vesk::String key = base + Vesk::String::Format("%d", int(k));
        // A named opponent is scaled to 180 across; one without a name to 200, and moved 10 left
        // and 10 down. An avatar 240 wide gets 0.75 or about 0.83, and the first place becomes 92,
        // 266 or 82, 276. The width is tested first to avoid dividing by zero.
        float d = 0, scale = 0;
        if (HasChallengeText(key)) {
            avatar->SetNameText(ChallengeText(key).CStr());
            avatar->SetNameVisible(true);
            scale = avatar->GetWidth() > 0 ? 180 / avatar->GetWidth() : 1;
        } else {
            avatar->SetNameVisible(false);
            scale = avatar->GetWidth() > 0 ? 200 / avatar->GetWidth() : 1;
            d = 10;
        }
        avatar->SetScale(scale, scale);
        avatar->SetByCenter(true);
        picture->AddChild(avatar);
        static const float kPlaces[][2] = {{92, 266}, {103, 426}, {76, 586}};
        // The table has three places, and the test keeps k inside it.
        if (k < 3) avatar->SetPosition(kPlaces[k][0] - d, kPlaces[k][1] + d);
    }
    // Under the title slot, at the page's right edge.
    m_root->InsertChildBefore(picture, m_titleSlot.Get());
    picture->SetPosition(m_root->GetWidth() - picture->GetWidth(), 0);
    // The 80 matches what a notch takes from the right page's width in Build.
    if (Vesk::HasScreenNotch()) picture->SetPosition(picture->GetX() - 80, picture->GetY() - 10);
    m_playersPicture = picture;
}

// --- playing ------------------------------------------------------------------------------------

void ChallengesScene::OnPlay()
{
    Report("CHP");
    if (!m_selected) return;
    // Without a saved game there is nothing to ask, so the game starts at once. Otherwise the
    // question is opened and its answer comes later, from OnEvent or OnBackPressed to
    // OnContinueAnswer.
    if (!m_selected->HasSavedGame()) {
        StartChallenge();
        return;
    }
    // Each question gets a new dialog; the previous one leaves the root first, so they do not pile
    // up.
    if (m_continue) m_continue->RemoveFromParent();
    m_continue = new ConfirmDialog("continue", 1400, 400, "continue_", true, [](const char* key) { return CommonText(key); },
                                   m_root->GetWidth());
    m_continue->SetName("challengeContinue");
    m_continue->SetTextKey("load_game");
    m_continue->SetText(CommonText("continue_last_game_campaign").CStr());
    m_continue->SetPosition(m_root->GetWidth() / 2, m_root->GetHeight() / 2);
    SetLayers(m_continue.Get(), 7);
    m_root->AddChild(m_continue);
    if (Duv::BMLabel* message = m_continue->GetMessageLabel()) {
        message->SetLineMode(1);
        message->SetShrinkToFit(true);
    }
    m_continue->Show();
    m_continue->SetVisible(true);
    // The question has the story's floor: a UI scale of 0.5 shows it at 0.8.
    const float s = std::max(ChallengesScale(), kSmallestStoryScale);
    m_continue->SetScale(s, s);
    Report("CHR");
}

void ChallengesScene::OnContinueAnswer(int answer)
{
    // A reference of its own keeps the challenge alive for the whole answer, whatever the calls
    // below do to the selection.
    ChallengeRef challenge = m_selected;
    // Yes continues the game saved under the challenge's id and No starts a new one. Any other
    // answer is just reported, and the book stays open.
    if (answer == ConfirmDialog::Yes) {
        Report("CHRXR");
        ReportChallenge("CHXI", *challenge, "SE", AnalyticsReporter::CardSetCode(int(m_set)));
        m_continue->Hide();
        if (Duv::Game* game = Duv::Game::Get()) game->LoadSavedSession(challenge->id);
    } else if (answer == ConfirmDialog::No) {
        Report("CHRXS");
        m_continue->Hide();
        StartChallenge();
    } else {
        Report("CHRXC");
    }
}

void ChallengesScene::StartChallenge()
{
    ScreenHost* host = ScreenHost::Get();
    Duv::Game* game = Duv::Game::Get();
    if (!m_selected || !host || !game) return;
    ChallengeRef challenge = m_selected;
    // Stored and saved before the game starts, while the scene and its store are still in place.
    m_store->SetActiveChallenge(m_set, challenge->id);
    m_store->SaveState(m_set);
    ChallengePerson person;
    if (Duv::Profile* profile = host->GetCurrentProfile()) {
        person.name = profile->GetName();
        person.gender = profile->GetGender();
        person.avatar = profile->GetAvatar();
        // A favourite colour of 0 or less is taken as 1. Without a profile the person keeps its
        // default values.
        person.colour = profile->GetFavouriteColour() > 0 ? profile->GetFavouriteColour() : 1;
    }
    // The game's generator as it stands now: a new deal at every start.
    SessionConfigRef config = MakeChallengeConfig(challenge->id, m_set, person, int32_t(game->GetRandom(0).GetState()));
    ReportChallenge("CHXI", *challenge, "SE", AnalyticsReporter::CardSetCode(int(m_set)));
    // When no config could be made, no game starts and the book stays.
    if (config) host->StartGame(config.Get());
}

// --- leaving ------------------------------------------------------------------------------------

void ChallengesScene::ShowOverlayWindow(bool show)
{
    // Showing refills the list from a new store. Build therefore calls the base class's version
    // directly, or the list would be filled twice. Hiding means leaving the book, through Close.
    if (show) {
        RefillList(true);
        BaseScene::ShowOverlayWindow(true);
        if (GetDarkLayer()) GetDarkLayer()->SetVisible(false);
        return;
    }
    Close();
}

void ChallengesScene::Close()
{
    if (m_store) {
        m_store->ApplyProgress(m_set);
        m_store->SaveState(m_set);
    }
    Report("CHXC");
    // The base class is named because the scene's own ShowOverlayWindow(false) calls Close, which
    // would then call itself without end.
    BaseScene::ShowOverlayWindow(false);
    // Without a registered main menu, or without a game, the root scene is not replaced.
    Duv::Game* game = Duv::Game::Get();
    if (Vesk::BaseScene* menu = ScreenHost::MakeScene(ScreenHost::kMainMenuScene); menu && game) game->SetRootScene(menu);
}

bool ChallengesScene::OnBackPressed()
{
    // Back first closes an open question; the next press leaves the book. Closed is passed by
    // hand, since no button gave an answer.
    if (m_continue && m_continue->IsShown()) {
        m_continue->Hide();
        OnContinueAnswer(ConfirmDialog::Closed);
        return true;
    }
    ShowOverlayWindow(false);
    return true;
}

bool ChallengesScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // A sender that is not a component gives null, which the branches below test before they use
    // it.
    auto* component = dynamic_cast<Duv::Component*>(sender);
    // While the question is open nothing else on the book reacts.
    if (m_continue && m_continue->IsShown()) {
        if (!component || !event || !m_continue->OnButtonTap(component, *event)) return false;
        // The answer is read after OnButtonTap has accepted the tap. Yes and No return true,
        // Closed returns false.
        const int answer = m_continue->GetAnswer();
        OnContinueAnswer(answer);
        return answer != ConfirmDialog::Closed;
    }
    if (IsTap(event) && component && component == m_play.Get()) {
        PlayButtonSound();
        if (m_selected) {
            // Saved before OnPlay, so the choice is kept even when the player closes the question
            // without starting a game.
            m_store->SetActiveChallenge(m_set, m_selected->id);
            m_store->SaveState(m_set);
        }
        OnPlay();
        return true;
    }
    if (IsTap(event) && component &&
        (component == m_originalTab.Get() || component == m_expansionTab.Get() || component == m_mixTab.Get())) {
        // NextSet is not told which bookmark was tapped: the set moves one step on. The base class
        // still gets the event, but the result is true whatever it returns.
        NextSet();
        return BaseScene::OnEvent(sender, event) || true;
    }
    if (component && event && IsOverlayCloseTap(component, *event)) {
        // The set's state is saved here, and Close saves it once more after it has applied the
        // progress.
        if (m_store) m_store->SaveState(m_set);
        PlayButtonSound();
        ShowOverlayWindow(false);
        return true;
    }
    if (IsTap(event)) {
        // Null for a component that is not a slot of the current set; the tap then goes on to the
        // base class.
        if (Challenge* challenge = FindChallengeByView(component)) {
            SelectByTap(challenge);
            return true;
        }
    }
    // Build listens to the story's scrolling; the event needs no work and ends here as handled.
    if (event && event->IsKindOf(Duv::kUIOnScrollMoveEvent)) return true;
    return BaseScene::OnEvent(sender, event);
}

// Events the scene gets as a listener take the same path as gestures, so both follow one order of
// tests.
bool ChallengesScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) { return OnEvent(sender, event); }

void ChallengesScene::Report(const char* code) const { ReportUsage(code); }

void ChallengesScene::ReportChallenge(const char* code, const Challenge& challenge, const char* extraKey,
                                      const char* extraValue) const
{
    // The id and the difficulty go with each report. The extra pair is added when a key is given,
    // and a null value is sent as an empty one. The reveal, for example, sends TY, DI and AS with
    // "true", a tap AS with "false".
    ScreenHost::UsageParams params = {{"TY", challenge.id},
                                      {"DI", Vesk::String::Format("%d", int(challenge.difficulty))}};
    if (extraKey) params.emplace_back(extraKey, extraValue ? extraValue : "");
    ReportUsage(code, params);
}

}  // namespace Zov
