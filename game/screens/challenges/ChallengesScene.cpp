#include "game/screens/challenges/ChallengesScene.h"

#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "framework/app/game/Game.h"
#include "framework/ui/core/UIEvent.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"
#include "game/challenges/ChallengeStart.h"
#include "game/screens/ScreenHost.h"
#include "game/table/widgets/ReadableColours.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

const char kFont[] = "#merri";
uint8_t g_openingSet = 0;

Vesk::RefPtr<Duv::BMLabel> MakeLabel(float x, float y, float w, float h, int32_t size, uint8_t r, uint8_t g, uint8_t b)
{
    Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel(kFont, x, y, w, h, "", false));
    label->SetFontSize(size);
    label->SetHAlign(2);
    label->SetVAlign(3);
    label->SetTextColorRGBA(r, g, b, 255);
    label->SetTapIgnored(true);
    return label;
}

Vesk::String CommonText(const char* key)
{
    ScreenHost* host = ScreenHost::Get();
    return host ? host->CommonText(key) : Vesk::String(key);
}

Vesk::String CommonNumber(const char* key, int value)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> common = game ? game->GetStringTable("common") : nullptr;
    return common ? common->GetString(key, value) : Vesk::String(key);
}

}  // namespace

void ChallengesScene::SetOpeningSet(uint8_t set) { g_openingSet = uint8_t(ChallengeSetOf(set)); }

ChallengesScene::ChallengesScene() : m_set(g_openingSet) {}
ChallengesScene::~ChallengesScene() = default;

Vesk::String ChallengesScene::ChallengeText(const Vesk::String& key) const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("challengeStrings") : nullptr;
    return strings ? strings->GetString(key) : key;
}

bool ChallengesScene::HasChallengeText(const Vesk::String& key) const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("challengeStrings") : nullptr;
    return strings && strings->texts.count(key) > 0;
}

void ChallengesScene::Build()
{
    Duv::Scene::Build();
    const float W = m_root->GetWidth(), H = m_root->GetHeight();
    Vesk::RefPtr<Duv::Area> left(new Duv::Area("scenarios/UI_imgs/chall_bg_left.png", Duv::kBackgroundNinePatch));
    left->SetSize(W / 2, H);
    left->SetTapIgnored(true);
    m_root->AddChild(left.Get());
    Vesk::RefPtr<Duv::Area> right(new Duv::Area("scenarios/UI_imgs/chall_bg_right.png", Duv::kBackgroundNinePatch));
    right->SetSize(W / 2, H);
    right->SetPosition(W / 2, 0);
    right->SetTapIgnored(true);
    m_root->AddChild(right.Get());

    m_list = new Duv::UIScrollArea(140, 60, W / 2 - 200, H - 260);
    m_list->SetName("challengesList");
    m_root->AddChild(m_list.Get());
    m_total = MakeLabel(140, H - 180, W / 2 - 200, 100, 40, 96, 64, 16);
    m_total->SetName("totalDominance");
    m_root->AddChild(m_total.Get());

    m_title = MakeLabel(W / 2 + 100, 60, W / 2 - 200, 120, 50, 51, 29, 11);
    m_title->SetName("challengeTitle");
    m_root->AddChild(m_title.Get());
    m_picture = new Duv::Area();
    m_picture->SetName("challengePicture");
    m_picture->SetSize(300, 300);
    m_picture->SetPosition(3 * W / 4 - 150, 190);
    m_picture->SetTapIgnored(true);
    m_root->AddChild(m_picture.Get());
    m_description = MakeLabel(W / 2 + 100, 510, W / 2 - 200, 560, 30, 96, 48, 24);
    m_description->SetName("challengeDescription");
    m_description->SetLineMode(1);
    m_description->SetVAlign(2);
    m_root->AddChild(m_description.Get());
    m_status = MakeLabel(W / 2 + 100, 1080, W / 2 - 200, 140, 34, 64, 32, 16);
    m_status->SetName("challengeStatus");
    m_status->SetLineMode(1);
    m_root->AddChild(m_status.Get());
    m_play = new Duv::UITextButton(CommonText("start_game").CStr(), "scenarios/UI_imgs/play.png",
                                   Duv::UITextArea::kFitShrinkText, kFont);
    m_play->SetName("challengePlay");
    m_play->SetSize(600, 160);
    // The caption stays on the button's face, inside its rim.
    m_play->SetPadding(36, 60, 36, 60);
    m_play->SetPosition(3 * W / 4 - 300, H - 220);
    m_play->AddListener(Duv::kUIButtonEvent, this);
    m_root->AddChild(m_play.Get());

    // The bookmarks: the original set, the expansion and the mix.
    const char* const tabs[][2] = {{"scenarios/UI_imgs/tab1_base_game.png", "challenges_bookmark_original"},
                                   {"scenarios/UI_imgs/tab3_expansion.png", "challenges_bookmark_expansion"},
                                   {"scenarios/UI_imgs/tab2_mix.png", "challenges_bookmark_mix"}};
    for (int i = 0; i < 3; ++i) {
        Vesk::RefPtr<Duv::Area> tab(new Duv::Area(tabs[i][0], Duv::kBackgroundImage));
        tab->SetName(tabs[i][1]);
        tab->SetSize(100, 300);
        tab->SetPosition(10, 100 + 320 * float(i));
        tab->AcceptGesture(Vesk::kTapGestureEvent);
        Vesk::RefPtr<Duv::BMLabel> caption = MakeLabel(0, 0, 300, 100, 36, 239, 189, 17);
        caption->SetText(CommonText(tabs[i][1]).CStr());
        caption->SetByCenter(true);
        caption->SetPosition(50, 150);
        caption->SetRotation(1.5707963f);
        tab->AddChild(caption.Get());
        m_root->AddChild(tab.Get());
        m_tabs.push_back(tab);
    }
    m_close = new Duv::Area("common/close_frame.png", Duv::kBackgroundImage);
    m_close->SetName("challengesClose");
    m_close->SetSize(90, 85);
    m_close->SetPosition(W - 110, 20);
    m_close->AcceptGesture(Vesk::kTapGestureEvent);
    m_root->AddChild(m_close.Get());
    RefillList();
}

Duv::Component* ChallengesScene::GetSlot(const Vesk::String& id) const
{
    for (const auto& [challenge, slot] : m_slots)
        if (challenge->id == id) return slot.Get();
    return nullptr;
}

Vesk::RefPtr<Duv::Component> ChallengesScene::MakeSlot(Challenge& challenge, float width)
{
    Vesk::RefPtr<Duv::Area> slot(new Duv::Area(challenge.GetImageName(!challenge.unlocked).CStr(), Duv::kBackgroundImage));
    slot->SetName(challenge.id.CStr());
    slot->SetSize(width, 200);
    const char* mark = !challenge.unlocked     ? "scenarios/images/locked.png"
                       : challenge.IsFinished() ? "scenarios/images/finished.png"
                                               : "scenarios/images/available.png";
    Vesk::RefPtr<Duv::Area> status(new Duv::Area(mark, Duv::kBackgroundImage));
    status->SetName(!challenge.unlocked ? "locked" : challenge.IsFinished() ? "finished" : "open");
    status->SetSize(120, 90);
    status->SetPosition(width - 130, 10);
    status->SetTapIgnored(true);
    slot->AddChild(status.Get());
    Vesk::RefPtr<Duv::BMLabel> name = MakeLabel(20, 120, width - 40, 70, 34, 255, 255, 255);
    name->SetText(ChallengeText(Vesk::String("sc-") + challenge.id + "-name").CStr());
    slot->AddChild(name.Get());
    if (challenge.IsFinished()) {
        Vesk::RefPtr<Duv::BMLabel> best = MakeLabel(width - 150, 100, 140, 50, 30, 255, 230, 160);
        best->SetName("bestResult");
        best->SetText(Vesk::String::Format("+%d", int(challenge.bestResult)).CStr());
        slot->AddChild(best.Get());
    }
    slot->AcceptGesture(Vesk::kTapGestureEvent);
    return Vesk::RefPtr<Duv::Component>(slot.Get());
}

void ChallengesScene::RefillList()
{
    m_store = new ChallengesStore();
    m_store->set = m_set;
    m_store->LoadDefinitions();
    m_store->EvaluateAchievements();
    while (!m_list->GetCanvas()->GetChildren().empty())
        m_list->GetCanvas()->RemoveChild(m_list->GetCanvas()->GetChildren().back().Get());
    m_slots.clear();
    const float width = m_list->GetWidth() - 20;
    float y = 0;
    for (const ChallengeGroup& group : m_store->GetGroups(m_set))
        for (const ChallengeRef& challenge : group) {
            Vesk::RefPtr<Duv::Component> slot = MakeSlot(*challenge, width);
            slot->SetPosition(10, y);
            m_list->AddChild(slot.Get());
            m_slots.push_back({challenge, slot});
            y += 220;
        }
    m_list->ResizeCanvas(m_list->GetWidth(), std::max(y, m_list->GetHeight()));
    m_totalText = CommonNumber("challenges_total_dominance", m_store->SumBestResults(m_set));
    m_total->SetText(m_totalText.CStr());

    // A challenge just won opens the next one, which is selected.
    ChallengeRef choice;
    const Vesk::String won = GetGameServices().TakeJustWonChallenge();
    if (!won.IsEmpty()) {
        choice = m_store->FindNextChallenge(won, m_set);
        if (!choice) choice = m_store->FindChallenge(won, m_set);
    }
    if (!choice) choice = m_store->FindChallenge(m_store->GetActiveChallenge(m_set), m_set);
    if (!choice)
        for (const auto& [challenge, slot] : m_slots)
            if (challenge->unlocked) {
                choice = challenge;
                break;
            }
    Select(choice.Get());
}

void ChallengesScene::Select(Challenge* challenge)
{
    m_selected = challenge;
    ShowDetails();
}

void ChallengesScene::ShowDetails()
{
    if (!m_selected) {
        m_titleText = Vesk::String();
        m_statusText = Vesk::String();
        m_title->SetText("");
        m_description->SetText("");
        m_status->SetText("");
        m_play->Disable();
        return;
    }
    const Vesk::String base = Vesk::String("sc-") + m_selected->id + "-";
    m_titleText = ChallengeText(base + "name");
    m_title->SetText(m_titleText.CStr());
    m_picture->SetTexture(nullptr);
    Vesk::RefPtr<Duv::Area> picture(new Duv::Area(m_selected->GetImageName(!m_selected->unlocked).CStr(),
                                                  Duv::kBackgroundImage));
    while (!m_picture->GetChildren().empty()) m_picture->RemoveChild(m_picture->GetChildren().back().Get());
    picture->SetSize(m_picture->GetWidth(), m_picture->GetHeight());
    picture->SetTapIgnored(true);
    m_picture->AddChild(picture.Get());
    // The texts are the program's own table's: mark-up of our making.
    Vesk::String text = "<div color='a06030'>";
    for (int i = 0; HasChallengeText(base + Vesk::String::Format("desc%d", i)); ++i)
        text += ChallengeText(base + Vesk::String::Format("desc%d", i)) + "<br /><br />";
    text += "</div><div color='604010'>";
    for (int j = 0; HasChallengeText(base + Vesk::String::Format("rules%d", j)); ++j)
        text += Vesk::String(j ? "<br /><br />" : "") + ChallengeText(base + Vesk::String::Format("rules%d", j));
    Vesk::String opponents;
    for (int k = 0; HasChallengeText(base + Vesk::String::Format("player%d", k)); ++k)
        opponents += Vesk::String(k ? ", " : "") + ChallengeText(base + Vesk::String::Format("player%d", k));
    if (!opponents.IsEmpty()) text += Vesk::String("<br /><br />") + CommonText("challenges_opponents") + " " + opponents;
    text += "</div>";
    // The story's colour is darkened as far as the page's paper asks.
    m_description->SetText(ReadableColourSpans(text, false).CStr());
    const int32_t difficulty = m_selected->difficulty;
    const char* level = difficulty <= 2 ? "challenges_easy" : difficulty <= 4 ? "challenges_middle" : "challenges_hard";
    m_statusText = (m_selected->IsFinished() ? CommonNumber("challenges_dominance", m_selected->bestResult)
                                             : CommonText("challenges_not_won")) +
                   "<br />" + CommonText(level);
    m_status->SetText(m_statusText.CStr());
    const bool saved = HasChallengeSave(m_selected->id);
    m_play->SetText(CommonText(saved ? "start_or_cont" : "start_game").CStr());
    if (m_selected->unlocked)
        m_play->Enable();
    else
        m_play->Disable();
}

void ChallengesScene::NextSet()
{
    m_set = m_set == kChallengesOriginal ? uint8_t(kChallengesExpansion)
            : m_set == kChallengesExpansion ? uint8_t(kChallengesMix)
                                            : uint8_t(kChallengesOriginal);
    RefillList();
}

void ChallengesScene::Play()
{
    if (!m_selected || !m_selected->unlocked) return;
    m_store->SetActiveChallenge(m_set, m_selected->id);
    m_store->SaveState(m_set);
    if (!HasChallengeSave(m_selected->id)) {
        StartChallenge();
        return;
    }
    if (m_continue) m_root->RemoveChild(m_continue.Get());
    m_continue = new Duv::UIConfirmDialogText(CommonText("continue_last_game_campaign").CStr());
    m_continue->SetName("challengeContinue");
    m_continue->SetSize(1400, 480);
    m_continue->GetSubmitButton()->SetText(CommonText("continue_yes").CStr());
    m_continue->GetCancelButton()->SetText(CommonText("continue_no").CStr());
    m_continue->AddListener(Duv::kUIDialogSubmitEvent, this);
    m_continue->AddListener(Duv::kUIWindowCloseEvent, this);
    m_continue->SetPosition((m_root->GetWidth() - 1400) / 2, (m_root->GetHeight() - 480) / 2);
    m_root->AddChild(m_continue.Get());
    m_continue->Show(false);
}

void ChallengesScene::StartChallenge()
{
    ScreenHost* host = ScreenHost::Get();
    Duv::Game* game = Duv::Game::Get();
    if (!m_selected || !host || !game) return;
    m_store->SetActiveChallenge(m_set, m_selected->id);
    m_store->SaveState(m_set);
    ChallengePerson person;
    if (Duv::Profile* profile = host->GetCurrentProfile()) {
        person.name = profile->GetName();
        person.gender = profile->GetGender();
        person.avatar = profile->GetAvatar();
        person.colour = profile->GetFavouriteColour() > 0 ? profile->GetFavouriteColour() : 1;
    }
    SessionConfigRef config =
        MakeChallengeConfig(m_selected->id, m_set, person, int32_t(game->GetRandom(0).GetSeed() ^ 0x5A17u));
    if (config) host->StartGame(config.Get());
}

void ChallengesScene::Close()
{
    if (m_store) {
        m_store->ApplyProgress(m_set);
        m_store->SaveState(m_set);
    }
    Duv::Game* game = Duv::Game::Get();
    if (Vesk::BaseScene* menu = ScreenHost::MakeScene(ScreenHost::kMainMenuScene); menu && game) game->SetRootScene(menu);
}

bool ChallengesScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    auto* component = dynamic_cast<Duv::Component*>(sender);
    if (m_continue && m_continue->IsShown()) return Duv::Scene::OnEvent(sender, event);
    if (component && event && event->GetTypeName() == Vesk::kTapGestureEvent) {
        for (const auto& tab : m_tabs)
            if (tab.Get() == component) {
                if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
                NextSet();
                return true;
            }
        if (component == m_close.Get()) {
            if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
            Close();
            return true;
        }
        for (const auto& [challenge, slot] : m_slots)
            if (slot.Get() == component) {
                Select(challenge.Get());
                return true;
            }
    }
    return Duv::Scene::OnEvent(sender, event);
}

bool ChallengesScene::OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event)
{
    const char* type = event ? event->GetTypeName() : "";
    if (m_continue && sender == m_continue.Get()) {
        const bool closed = type == Duv::kUIWindowCloseEvent && !m_continue->IsSubmitted();
        Vesk::RefPtr<Duv::UIConfirmDialogText> dialog = m_continue;
        dialog->SetVisible(false);
        if (type == Duv::kUIWindowCloseEvent && closed) return true;
        if (dialog->IsConfirmed()) {
            if (Duv::Game* game = Duv::Game::Get()) game->LoadSavedSession(m_selected->id);
        } else {
            StartChallenge();
        }
        return true;
    }
    if (sender == m_play.Get() && type == Duv::kUIButtonEvent) {
        if (Sounds* sounds = Sounds::Get()) sounds->PlayButtonSound();
        Play();
        return true;
    }
    return Duv::Scene::OnUIEvent(sender, event);
}

bool ChallengesScene::OnBackPressed()
{
    Close();
    return true;
}

}  // namespace Zov
