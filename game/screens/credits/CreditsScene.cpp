/*
 * Shows credits read from a YAML file for the current language as one long list that scrolls over
 * the scene that opened it. Build fills the portrait pools first, because LoadCredits draws from
 * them while it parses into m_groups; LayOutGroups then turns the groups into rows with a running
 * y. Update moves the list's canvas while m_autoScroll is set, and OnEvent clears and sets that
 * flag as the list is touched and released. SetShown hands activity over between this scene and
 * its opener, and both the close button and Back reach it through OnBackPressed.
 */
#include "game/screens/credits/CreditsScene.h"

#include "engine/app/app/BaseGame.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/Config.h"
#include "framework/app/game/Game.h"
#include "game/context/DebugTools.h"
#include "game/screens/ScreenHost.h"
#include "game/screens/ScreenLayout.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

// Lengths written as n * kThird are thirds of n: 1600 * kThird is about 533.3.
constexpr float kThird = 1.0f / 3.0f;
constexpr char kDebugCode[] = "223311";
// Names that start a run of user names set as one paragraph.
constexpr const char* kRunMarkers[] = {"zefrodil44", "k4tiv"};

// Without a game the result is 0, which makes PickFrom take the first picture and CreditPerson
// take colour 1.
float NextRandom()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    return game ? game->GetRandom(0).NextFloat() : 0.0f;
}

// Element i of an entry: a sequence's item (empty past its end), a scalar
// itself, a mapping nothing.
Vesk::String Element(const Vesk::Config* entry, int i)
{
    // Missing entries and short lists both give an empty string, so LoadCredits can ask for all
    // four fields without checking lengths.
    if (!entry) return Vesk::String();
    if (entry->IsSequence()) return i < entry->GetSize() ? entry->GetItem(i)->AsString() : Vesk::String();
    return entry->IsScalar() ? entry->AsString() : Vesk::String();
}

// The match is exact, capitals included. Any other word, or none, gives 0, for which CreditPerson
// draws a random colour.
int32_t ColourCode(const Vesk::String& word)
{
    if (word == "RED") return 1;
    if (word == "BLUE") return 2;
    if (word == "GREEN") return 3;
    if (word == "YELLOW") return 4;
    return 0;
}

// A nickname written between stars shows between quotes.
Vesk::String QuoteNickname(Vesk::String name)
{
    std::string s = name.CStr();
    // Ann *Fox* Lee becomes Ann "Fox" Lee. At most two stars are replaced, and a name without one
    // comes back unchanged.
    const size_t first = s.find('*');
    if (first == std::string::npos) return name;
    s[first] = '"';
    if (first != 0) {
        const size_t second = s.find('*', first + 1);
        if (second != std::string::npos) s[second] = '"';
    }
    return Vesk::String(s.c_str());
}

float CreditsHeightScale()
{
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen ? float(screen->GetDesignHeight()) / 1536.0f : 1.0f;
}

}  // namespace

// --- a credited person -------------------------------------------------------------------------

CreditPerson::CreditPerson(const char* name, int32_t colour) : Duv::Area(Duv::kBackgroundNone)
{
    SetSize(800, 200);
    m_avatar = new Avatar();
    m_avatar->SetPosition(50, 100 * kThird);
    // Gives 1 to 4 as long as the random number stays below 1: 0.6 gives 1 + int(2.4) = 3.
    if (colour == 0) colour = 1 + int32_t(4 * NextRandom());
    m_avatar->SetUserData(colour);
    m_avatar->SetNameVisible(false);
    m_avatar->LayoutLarge(4.0f / 15.0f);
    m_avatar->SetTapIgnored(true);
    AddChild(m_avatar.Get());
    m_name = new Label(name, 700 * kThird, 100 * kThird, kStyleBasicSmaller, 1700 * kThird, 400 * kThird);
    m_name->SetLineMode(0);
    // A long name shrinks to stay on its line.
    m_name->SetShrinkToFit(true);
    m_name->SetTapIgnored(true);
    AddChild(m_name.Get());
}

// Defined here, where Avatar and Label are complete types; the header only declares them, and
// destroying the RefPtr members can need their full definitions.
CreditPerson::~CreditPerson() = default;

// --- the scene ---------------------------------------------------------------------------------

CreditsScene::CreditsScene(Vesk::BaseScene* opener) : m_opener(opener) {}

CreditsScene::~CreditsScene() = default;

// Pictures are drawn independently, so two persons can get the same one. An empty pool gives an
// empty path, which LayOutGroups treats as no portrait.
Vesk::String CreditsScene::PickFrom(const std::vector<Vesk::String>& pool)
{
    if (pool.empty()) return Vesk::String();
    // With the six AI pictures, 0.5 gives index 3. A random number of exactly 1 would give 6, one
    // past the end, and is brought back to 5.
    size_t index = size_t(NextRandom() * float(pool.size()));
    return pool[index < pool.size() ? index : pool.size() - 1];
}

Vesk::String CreditsScene::PickAIAvatar() { return PickFrom(m_aiPool); }
Vesk::String CreditsScene::PickFemaleAvatar() { return PickFrom(m_femalePool); }
Vesk::String CreditsScene::PickMaleAvatar() { return PickFrom(m_malePool); }

void CreditsScene::LoadCredits()
{
    // Clearing comes before the file is read, so a missing or unusable file leaves no groups and
    // the list holds just the thanks line and the logo.
    m_groups.clear();
    ScreenHost* host = ScreenHost::Get();
    const Vesk::String language = host ? host->GetLanguage() : Vesk::String("EN");
    const Vesk::String path = Vesk::String("localization_strings/credits_") + language + ".yaml";
    Vesk::RefPtr<Vesk::Config> root = Vesk::LoadYamlFile(path.CStr());
    if (!root || !root->IsSequence()) return;
    for (const auto& item : root->GetItems()) {
        CreditsGroup group;
        if (item && item->IsMapping()) {
            group.name = item->GetString("name", "");
            const Vesk::Config* persons = item->Child("persons");
            // The comparison with item turns away a result of Child that is the group node itself.
            if (persons && persons != item.Get() && persons->IsSequence())
                for (const auto& person : persons->GetItems()) {
                    CreditsEntry entry;
                    // A person is written as last name, first name, portrait code, colour: [Lee,
                    // Ann, F, RED] becomes "Ann Lee" with a picture from the female pool and
                    // colour 1. Without a first name the result starts with a space, which
                    // LayOutGroups trims.
                    const Vesk::String last = Element(person.Get(), 0);
                    entry.name = Element(person.Get(), 1);
                    if (!last.IsEmpty()) entry.name += Vesk::String(" ") + last;
                    const Vesk::String code = Element(person.Get(), 2);
                    // Any code other than M, F or P is taken as the picture's path, so an empty
                    // one means no portrait.
                    entry.avatar = code == "M"   ? PickMaleAvatar()
                                   : code == "F" ? PickFemaleAvatar()
                                   : code == "P" ? PickAIAvatar()
                                                 : code;
                    entry.colour = ColourCode(Element(person.Get(), 3));
                    group.entries.push_back(entry);
                }
        }
        // An item that is no mapping still adds a group, nameless and empty, and takes up a
        // heading's space in the layout.
        m_groups.push_back(group);
    }
}

void CreditsScene::Build()
{
    Duv::Scene::Build();
    if (!m_root) return;
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    m_background = new Duv::Area("Credits/credits_bg_top_desktop.png", Duv::kBackgroundImage);
    m_background->SetName("creditsBackground");
    m_background->SetSize(W, H);
    m_root->AddChild(m_background.Get());

    m_close = new Duv::Area("common/close_frame.png", Duv::kBackgroundImage);
    m_close->SetName("creditsClose");
    m_close->SetByCenter(true);
    m_close->SetSize(90, 85);
    m_close->SetPosition(W - 60, 57.5f);
    m_close->SetExtensionMargins(70, 70, 70, 70);
    m_close->AcceptGesture(Vesk::kTapGestureEvent);
    Duv::Game* game = Duv::Game::Get();
    const float u = game ? game->GetUIScale() : 1.0f;
    // The button follows only half of the interface's shrinking: a UI scale of 0.8 gives 0.9, and
    // 1 stays 1.
    const float s = 1 - (1 - u) / 2;
    m_close->SetScale(s, s);
    m_background->AddChild(m_close.Get());

    // Design heights up to 1367 fall below the limit (1367 / 1536 is about 0.88997) and start the
    // list at 210; greater ones start it at 274.
    m_scroll = new Duv::UIScrollArea(0, CreditsHeightScale() < 0.89f ? 210 : 274, W, H);
    m_scroll->SetName("creditsList");
    m_scroll->EnableHorizontalScroll(false);
    m_scroll->EnableVerticalScroll(true);
    m_scroll->ClampHorizontalDrag(true);
    m_scroll->ResizeCanvas(W, H);
    m_scroll->ScrollTo(0, 0, 0, 0);
    m_scroll->SetFlingDisabled(true);

    // The pools are assigned here and only extended afterwards, so building again does not pile up
    // duplicates. They must be complete before LoadCredits runs.
    m_aiPool = {"avatars/ai/ai0.png",  "avatars/ai/ai1.png",  "avatars/ai/ai2.png",
                "avatars/ai/aif0.png", "avatars/ai/aif1.png", "avatars/ai/aif2.png"};
    m_malePool = {"avatars/common/DERVANT_HALSTREN.png",   "avatars/common/OSPERIN_TRASKELL.png",
                  "avatars/common/OMBAR_TALKUNE.png",      "avatars/common/KEMBRALT_HORVANTE.png",
                  "avatars/common/ZUMELDO.png",            "avatars/common/ORMESTIL.png",
                  "avatars/common/DEBRANIL_SELMARDO.png",  "avatars/common/TASMIRO_DA_JOLBREK.png",
                  "avatars/common/TIRAKUN_OSTREFO.png",    "avatars/common/VAUDREL_QUENDRAS.png",
                  "avatars/common/LODVAN_KORMAVEL_GROMPEL.png", "avatars/common/TORBIS_FELNOR.png",
                  "avatars/common/OLTRIS_KADVORN.png",     "avatars/common/TOLVAREK.png",
                  "avatars/common/SULKIRO.png",            "avatars/common/TARVUSH_UDRIM.png",
                  "avatars/common/YOSTRAM_VELMORA.png",    "avatars/common/ZORVENIK_PELDRAMO.png",
                  "avatars/common/TEVRO_DOMBREL.png",      "avatars/common/MERVIDO_SODREVAL.png",
                  "avatars/common/BRENKOTH.png",           "avatars/common/VORDANIK_THE_GREAT.png",
                  "avatars/common/DOVRIN_PASKUVEN.png"};
    m_femalePool = {"avatars/common/IRMESTA_OF_TULM.png"};
    for (int i = 1; i <= 11; ++i) {
        m_malePool.push_back(Vesk::String::Format("avatars/user/male%d.png", i));
        m_femalePool.push_back(Vesk::String::Format("avatars/user/female%d.png", i));
    }
    // The six AI pictures are also split between the other two pools, so code M or F can yield one
    // of them as well.
    for (const char* ai : {"avatars/ai/ai0.png", "avatars/ai/ai1.png", "avatars/ai/ai2.png"}) m_malePool.push_back(ai);
    for (const char* ai : {"avatars/ai/aif0.png", "avatars/ai/aif1.png", "avatars/ai/aif2.png"})
        m_femalePool.push_back(ai);

    // The order matters: LayOutGroups reads the groups that LoadCredits stored, and it creates
    // m_thanks, which can be added to the list only after that.
    LoadCredits();
    LayOutGroups();
    m_scroll->AddChild(m_thanks.Get());
    m_background->AddChild(m_scroll.Get());

    if constexpr (kDebugTools) {
        // With W 2048 and H 1536 the side is 512 and the squares start at (0, 0), (0, 1024) and
        // (1536, 1024). The top right, where the close button sits, has none.
        const float side = W / 4;
        const float corners[3][2] = {{0, 0}, {0, H - side}, {W - side, H - side}};
        for (int i = 0; i < 3; ++i) {
            m_corners[i] = new Duv::Area(Duv::kBackgroundNone);
            m_corners[i]->SetName(Vesk::String::Format("creditsCorner%d", i + 1).CStr());
            m_corners[i]->SetSize(side, side);
            m_corners[i]->SetPosition(corners[i][0], corners[i][1]);
            m_corners[i]->SetDrawLayer(7);
            m_corners[i]->AcceptGesture(Vesk::kTapGestureEvent);
            m_root->AddChild(m_corners[i].Get());
        }
    }
}

// Each item is placed at y, which then moves on by the item's height and gap, so the order of the
// steps is the order on screen. Needs m_background and m_scroll from Build.
void CreditsScene::LayOutGroups()
{
    const float W = m_scroll->GetWidth();
    const float canvasWidth = m_background->GetWidth() - 400;
    float y = 1600 * kThird;
    // While collecting is set, names are joined in run and get no rows; the end of the group
    // closes the run, so it cannot reach into the next group. The other two flags record that a
    // first and a second paragraph have been placed.
    bool collecting = false, firstRunPlaced = false, secondRunPlaced = false;
    Vesk::String run;
    for (const CreditsGroup& group : m_groups) {
        y += 500 * kThird;
        Vesk::RefPtr<Label> heading(new Label(group.name.CStr(), W / 2, y, kStyleNice, W, 400 * kThird));
        heading->SetByCenter(true);
        heading->SetTapIgnored(true);
        m_scroll->AddChild(heading.Get());
        y += 100 * kThird;
        // Groups that follow the second paragraph get about 33 more units below their heading.
        if (secondRunPlaced) y += 100 * kThird;
        for (const CreditsEntry& entry : group.entries) {
            const Vesk::String name = Trimmed(entry.name);
            bool marker = false;
            // The name is compared by content, but m against kRunMarkers[1] by pointer, which
            // works because m is read from that same array.
            for (const char* m : kRunMarkers)
                if ((!collecting || m == kRunMarkers[1]) && name == m) marker = true;
            // The marker is itself the first name of the paragraph: a marker x followed by a and b
            // gives "x, a, b".
            if (marker) {
                collecting = true;
                run = name;
                continue;
            }
            if (collecting) {
                run += Vesk::String(", ") + name;
                continue;
            }
            Vesk::RefPtr<CreditPerson> person(new CreditPerson(QuoteNickname(name).CStr(), entry.colour));
            float x = 680;
            // A row without a portrait moves up by about 66.7 before it is placed, so it takes
            // half the usual step of 133.3: from y 1000 it sits at 933.3 and the next row starts
            // at 1066.7. It also starts further left, unless the name contains "www".
            if (entry.avatar.IsEmpty()) {
                person->GetAvatar()->SetVisible(false);
                y -= 200 * kThird;
                if (Vesk::String(name).Find("www") < 0) x = 530;
            } else {
                person->GetAvatar()->SetPictureName(entry.avatar.CStr());
            }
            person->SetPosition(x, y);
            m_scroll->AddChild(person.Get());
            y += 400 * kThird;
            m_scroll->ResizeCanvas(canvasWidth, y);
        }
        if (collecting) {
            Vesk::RefPtr<Label> paragraph(
                new Label("", W / 2, y + 440 * kThird, kStyleBasicSmaller, W - 1600 * kThird, 5000 * kThird));
            paragraph->SetByCenter(true);
            paragraph->SetTapIgnored(true);
            paragraph->SetText(run.CStr());
            y += 200 * kThird;
            m_scroll->ResizeCanvas(canvasWidth, y + paragraph->GetHeight());
            // The height is measured after the text is set, and the label is placed by its centre,
            // so y + h / 2 puts the text's top at y. With y 1000 and h 300 the centre is 1150 and
            // y moves on to about 1333.3.
            const float h = paragraph->GetTextSize().y;
            paragraph->SetPosition(W / 2, y + h / 2);
            m_scroll->AddChild(paragraph.Get());
            y = y + h + 100 * kThird;
            (firstRunPlaced ? secondRunPlaced : firstRunPlaced) = true;
            collecting = false;
        }
    }
    y += 100;
    ScreenHost* host = ScreenHost::Get();
    const Vesk::String thanks = host ? host->CommonText("thanks_for_play") : Vesk::String("thanks_for_play");
    m_thanks = new Label(thanks.CStr(), W / 2, y, kStyleBasic, 1536, 180);
    m_thanks->SetName("creditsThanks");
    m_thanks->SetVAlign(3);
    m_thanks->SetHAlign(2);
    m_thanks->SetByCenter(true);
    m_thanks->SetTextColorRGBA(51, 29, 11, 255);
    m_thanks->SetFontSize(93);
    m_thanks->SetTapIgnored(true);
    m_logo = new Duv::Area("common/duv.png", Duv::kBackgroundImage);
    m_logo->SetName("creditsLogo");
    m_logo->SetByCenter(true);
    m_logo->SetSize(189, 100);
    m_logo->SetScale(1, 1);
    // The logo is a child of the thanks label, so its position is relative to the label: centred
    // across it and about 66.7 below its bottom edge.
    m_logo->SetPosition(m_thanks->GetWidth() / 2, m_thanks->GetHeight() + 200 * kThird);
    m_logo->SetTapIgnored(true);
    m_thanks->AddChild(m_logo.Get());
    // Leaves room below the thanks line for the logo and some empty space: y 2000 and a label
    // height of 180 give a canvas about 2513.3 high.
    m_scroll->ResizeCanvas(canvasWidth, m_thanks->GetHeight() + 1000 * kThird + y);
}

bool CreditsScene::Update(float dtMs)
{
    Duv::Scene::Update(dtMs);
    Duv::Area* canvas = m_scroll ? m_scroll->GetCanvas() : nullptr;
    if (!canvas || !m_background) return true;
    // The speed is 125 units a second whatever the frame rate: a frame of 16 ms moves the canvas
    // by 2. Y grows more negative as the list rises, so a canvas of 5000 over a background of 1536
    // moves while -next is below 3464.
    const float next = canvas->GetY() - 0.125f * dtMs;
    // Up by itself until the canvas's end has risen into view; then it stays.
    if ((m_autoScroll || canvas->IsAnimating()) && canvas->GetHeight() - m_background->GetHeight() > -next)
        m_scroll->SetCanvasPosition(0, next);
    return true;
}

bool CreditsScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    // A null sender also casts to null, so past the next line component is set and cannot match a
    // member that Build has not created.
    auto* component = dynamic_cast<Duv::Component*>(sender);
    if (!component || !event) return Duv::Scene::OnEvent(sender, event);
    if (component == m_close.Get()) {
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
        return OnBackPressed();
    }
    if constexpr (kDebugTools) {
        for (int i = 0; i < 3; ++i)
            if (component == m_corners[i].Get()) {
                // Corner index 0 adds the digit 1, index 1 adds 2 and index 2 adds 3; the code is
                // checked after each one.
                m_code += Vesk::String::Format("%d", i + 1);
                CheckDebugCode();
                return Duv::Scene::OnEvent(sender, event);
            }
    }
    if (component == m_scroll.Get()) {
        const char* type = event->GetTypeName();
        // Touching the list holds it still and letting go sets it moving again from where it was
        // left.
        if (type == Vesk::kTouchStartGestureEvent) m_autoScroll = false;
        if (type == Vesk::kTouchEndGestureEvent) m_autoScroll = true;
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool CreditsScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) { return OnEvent(sender, event); }

void CreditsScene::CheckDebugCode()
{
    if constexpr (kDebugTools) {
        // The whole string has to match, so a wrong digit spoils the entry until SetShown empties
        // m_code. After a match it is emptied here, and entering the code again switches the mode
        // back.
        if (m_code != kDebugCode) return;
        if (Vesk::BaseGame* game = Vesk::GetGame()) game->SetDebugFlag(!game->IsDebug());
        m_code = Vesk::String();
    }
}

void CreditsScene::SetShown(bool shown)
{
    // Set before anything else because OnBackPressed relies on it. The pointer checks below let
    // this run before Build or after DetachOpener.
    m_shown = shown;
    m_code = Vesk::String();
    if (m_background) m_background->SetVisible(shown);
    ScreenHost* host = ScreenHost::Get();
    if (host) host->ReportUsage(shown ? "CR" : "CRX");
    // Opening silences the opener before this scene resumes, and closing pauses this scene before
    // the opener wakes, so the two are not active together. Each opening starts the list from the
    // top.
    if (shown) {
        if (m_opener) m_opener->Deactivate();
        if (host) host->PlayMusic(10, false);
        if (m_scroll) m_scroll->SetCanvasPosition(0, 0);
        Resume();
    } else {
        Pause();
        if (host) host->PlayMusic(1, false);
        if (m_opener) m_opener->Activate();
    }
}

bool CreditsScene::OnBackPressed()
{
    // SetShown clears m_shown, so a second Back straight after closing is not taken here.
    if (!m_shown) return false;
    SetShown(false);
    return true;
}

}  // namespace Zov
