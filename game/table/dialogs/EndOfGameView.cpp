/*
 * Shows the final scoring as one row per player, with the ranking's pages beside the rows in a
 * wide container that slides under a fixed header. Refresh carries the model in: it compares each
 * player's total with what m_counted has already passed on and gives the row just the difference,
 * so the same model may arrive repeatedly. The rows count up by themselves while Update sorts them
 * by the score they show and moves them to their places; from page 2 on it passes the time to the
 * ranking pages instead. The winners' flare and the leader bonus are each guarded by a flag so
 * that they happen once.
 */
#include "game/table/dialogs/EndOfGameView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app/BaseGame.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/display/ProgressBar.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardInstance.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/EndOfGameDialog.h"
#include "game/session/session/GameSession.h"
#include "game/session/states/EndOfGame.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/dialogs/RankPages.h"
#include "game/table/scene/BuildingImageArea.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kScoreFont[] = "#benguiat";
// The header's height and also the top of the container, so the rows begin right below it.
constexpr float kHeaderHeight = 361;


// Looks up the state at the moment of the tap. The kind has to be tested before the static cast;
// in another state, or without a game, the tap does nothing.
void ContinueEndOfGame()
{
    Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
    GameSession::BaseState* state = session ? session->GetCurrentGameState() : nullptr;
    if (state && state->IsKindOf(kEndOfGameTypeName))
        static_cast<GameSession::EndOfGame*>(state)->OnButton(GameSession::EndOfGame::ContinueButton);
}

}  // namespace

// --- a player's row ------------------------------------------------------------------------------

EndOfGameView::PlayerScoringPanel::PlayerScoringPanel(Player* player, int resignedPosition)
    : Duv::MultiArea("GameScene/final_scoring_panel.psd"), m_player(player), m_resigned(resignedPosition)
{
    // The colour's name is also the name of the picture's layer that is shown for this player.
    const Vesk::String colour = player ? Vesk::GetColorName(player->GetColorIndex()) : Vesk::String("");
    const int leaders = player ? int(player->GetPlayedLeaders().size()) : 0;
    for (const auto& part : GetParts()) {
        const Vesk::String name = part->GetName();
        const std::string n(name.CStr());
        // True for names that begin with "avatar". These layers depend on the number of leaders,
        // while the rest stay hidden but for the base, the circle and the player's colour.
        if (n.rfind("avatar", 0) == 0)
            part->SetVisible(IsLeaderLayerShown(n, leaders));
        else
            part->SetVisible(name == "base" || name == "circle" || name == colour);
    }
    m_circle = static_cast<Duv::Area*>(FindPart("circle"));
    // If the picture has no such layer, an empty area stands in, so the counter and the points
    // have a parent to sit on.
    if (!m_circle) {
        m_circle = new Duv::Area(Duv::kBackgroundNone);
        m_circle->SetSize(230, 230);
        AddChildAt(m_circle, 20, 12);
    }
    AddWonders(player ? player->GetImage() : nullptr);
    AddLeaderPortraits(player);
    // The count starts from the culture on the board; the gains of the final scoring are added to
    // it.
    const int start = player && player->GetImage() ? player->GetImage()->culture : 0;
    m_counter = new Duv::AnimNumLabel(kScoreFont, 39, 48, 154, 128, 100, false, start, 0);
    m_counter->SetTextColor({51, 29, 11, 255});
    m_counter->SetFontSize(64);
    m_counter->SetShrinkToFit(true);
    // Both stand in the middle of their boxes on the ring.
    m_counter->SetHAlign(Duv::BMLabel::kAlignCentre);
    m_counter->SetVAlign(Duv::BMLabel::kAlignMiddle);
    m_circle->AddChild(m_counter);
    m_points = new Duv::BMLabel(kScoreFont, 39, 145, 154, 50, "", true);
    m_points->SetTextColor({51, 29, 11, 255});
    m_points->SetFontSize(42);
    m_points->SetShrinkToFit(true);
    m_points->SetHAlign(Duv::BMLabel::kAlignCentre);
    m_points->SetVAlign(Duv::BMLabel::kAlignMiddle);
    m_circle->AddChild(m_points);
    // Across the middle of the row, above its avatars' places: in a 216 x 40 box the name
    // shrank to 8 px on a 1024 x 768 window.
    Vesk::RefPtr<Label> name(new Label("", 442, 14, kStyleAvatarName, 600, 96));
    name->SetFontSize(64);
    // The player's own name: shown as text, never as mark-up.
    name->SetRawText(player ? player->Vesk::Player::GetName().CStr() : "");
    AddChild(name);
    // A resigned player has no running score: the counter is hidden and the points label takes the
    // middle of the ring, at y 65 in a ring 230 high, to name the age he left in.
    if (IsResigned()) {
        m_counter->SetVisible(false);
        m_points->SetSize(154, 100);
        m_points->SetPosition(m_points->GetX(), (m_circle->GetHeight() - 100) / 2);
        m_points->SetFont(TitleFont());
        m_points->SetText(
            FormatGameText("label-resign-age", GameTextArgs().P(player).S(GetAgeText(player->GetAgeLeft()))).CStr());
    } else {
        // Transparent until AddScore has a gain to show.
        m_points->SetAlpha(0);
    }
}

// Character 7 is the digit behind "avatar_": with 2 leaders avatar_1 and avatar_2 are shown and
// avatar_3 is not. A shorter name, or one without a digit there, stays hidden.
bool EndOfGameView::PlayerScoringPanel::IsLeaderLayerShown(const std::string& name, int leaders)
{
    // "avatar_N": shown for the first N leaders the player had.
    return name.size() > 7 && name[7] >= '0' && name[7] <= '9' && name[7] - '0' <= leaders;
}

void EndOfGameView::PlayerScoringPanel::AddLeaderPortraits(Player* player)
{
    // These leaders look to the left on their pictures; mirrored they face the row.
    static const char* const kMirrored[] = {"VORDANIK_THE_GREAT", "BRENKOTH",        "ZORVENIK_PELDRAMO",
                                            "TORBIS_FELNOR",      "IRMESTA_OF_TULM", "LODVAN_KORMAVEL_GROMPEL",
                                            "TASMIRO_DA_JOLBREK", "OSPERIN_TRASKELL"};
    std::vector<const CardDefinition*> leaders;
    if (player) leaders = player->GetPlayedLeaders();
    // Makes a portrait and keeps it in m_portraits; the caller places it.
    auto make = [&](const Vesk::String& leaderId) {
        Vesk::RefPtr<Avatar> portrait(new Avatar());
        portrait->LayoutSmall();
        portrait->SetPictureName(Avatar::GetPicturePath(leaderId).CStr());
        if (player) portrait->SetUserData(player->GetColorIndex());
        portrait->SetNameVisible(false);
        // Placed by its middle, so the negative horizontal scale of a mirrored portrait turns it
        // on the spot.
        portrait->SetByCenter(true);
        bool mirrored = false;
        for (const char* id : kMirrored) mirrored = mirrored || leaderId == id;
        portrait->SetScale(mirrored ? -kPortraitScale : kPortraitScale, kPortraitScale);
        m_portraits.push_back(portrait);
        return portrait;
    };
    // A player without leaders still gets one portrait, the one for NONE.
    if (leaders.empty()) {
        Vesk::RefPtr<Avatar> portrait = make(Vesk::String("NONE"));
        AddChildAt(portrait, 250.44f + portrait->GetWidth() / 2, portrait->GetHeight() * kPortraitScale / 2 + 30);
        return;
    }
    // Lines the portraits up at the right: the last one's left edge falls on 250.44 whatever their
    // number, the place the NONE portrait uses too. Two leaders stand at 153.44 and 250.44, four
    // begin at -40.56.
    const float first = float(4 - int(leaders.size())) * 97 - 40.56f;
    for (size_t i = 0; i < leaders.size(); ++i) {
        const Vesk::String id = leaders[i]->GetBaseId();
        Vesk::RefPtr<Avatar> portrait = make(id);
        // Turns the left edge into the middle, by which the portrait is placed.
        const float halfWidth = portrait->GetWidth() * kPortraitScale / 2;
        AddChildAt(portrait, first + halfWidth + 97 * float(i), portrait->GetHeight() * kPortraitScale / 2 + 30);
        // Remembered for PulseBonusLeader; in a row without this leader it stays null and the
        // pulse does nothing.
        if (id == "TEVRO_DOMBREL") m_bonusPortrait = portrait;
    }
}

void EndOfGameView::PlayerScoringPanel::PulseBonusLeader()
{
    if (!m_bonusPortrait) return;
    Vesk::RefPtr<Avatar> portrait(m_bonusPortrait);
    portrait->StopAnimations();
    // Grows to 1.5 in half a second, then the callback waits as long and shrinks it back. This
    // leader is not among the mirrored ones, so a positive scale keeps the way he faces.
    portrait->SetScale(1.5f, 1.5f);
    portrait->SetPendingCallbacks(nullptr, [portrait] {
        portrait->SetScale(kPortraitScale, kPortraitScale);
        portrait->SetNextAnimationDelay(0.5f);
        portrait->AnimateChanges(0.5f, 2, false);
    }, nullptr);
    portrait->AnimateChanges(0.5f, 2, false);
    // Without a running animation there is no end to call back from, so the callback is dropped
    // and the usual scale is set at once.
    if (!portrait->IsAnimating()) {
        portrait->SetPendingCallbacks(nullptr, nullptr, nullptr);
        portrait->SetScale(kPortraitScale, kPortraitScale);
        portrait->ApplyChanges();
    }
}

void EndOfGameView::PlayerScoringPanel::AddWonders(const PlayerImage* image)
{
    const int count = image ? image->CountWonders() : 0;
    const float side = BuildingImageArea::kFinalWidth;
    m_wonders = new Duv::Component;
    m_wonders->SetName("wonders");
    m_wonders->SetSize(side * float(count), side);
    m_wonders->SetByCenter(true);
    AddChildAt(m_wonders, 743, 127);
    // Leaves before the scale below would be divided by a width of 0. A missing image gives a
    // count of 0 as well, so the image is valid from here on.
    if (count == 0) return;
    auto add = [&](const CardDefinition* definition, bool unfinished) {
        Vesk::RefPtr<CardInstance> card(new CardInstance(definition));
        // The tokens on the card stand for the stages built so far.
        if (unfinished) card->AddBlueTokens(image->wonderStagesBuilt);
        Vesk::RefPtr<BuildingImageArea> picture(new BuildingImageArea());
        picture->SetCard(card.Get(), unfinished);
        // The list grows after the picture is placed, so its size is this picture's index: the
        // first lands at 0, the second one side further right.
        m_wonders->AddChildAt(picture, side * float(m_wonderCards.size()), 0);
        // The picture was given a plain pointer; the list holds the card for as long as the row
        // exists.
        m_wonderCards.push_back(card);
    };
    for (const CardDefinition* wonder : image->completedWonders) add(wonder, false);
    // The unfinished wonder comes after all the completed ones.
    if (image->HasUnfinishedWonder()) add(image->unfinishedWonder, true);
    // Each wonder gets a width of 140 until the row reaches 420: two take 280, while five share
    // 420 at 84 each. The row is placed by its middle, so it shrinks about the same point.
    const float scale = std::min(140.0f * float(count), 420.0f) / m_wonders->GetWidth();
    m_wonders->SetScale(scale, scale);
}

void EndOfGameView::PlayerScoringPanel::AddScore(int points, float delay)
{
    if (IsResigned()) return;
    // Callers give the delay in seconds, the counter takes milliseconds.
    m_counter->startDelay = delay * 1000.0f;
    // Added to the target and not to the shown value, so a gain that arrives during a count
    // doesn't lose what is still to be counted.
    const int target = m_counter->GetTarget() + points;
    // A tenth of a second for each point still to go: a counter showing 54 on its way to 58 that
    // gets 3 more runs to 61 in 0.7 s.
    m_counter->SetTarget(target, float(std::abs(target - int(m_counter->GetShownValue()))) * 0.1f);
    m_points->StopAnimations();
    // A negative number has its own sign; 0 is shown as +0.
    m_points->SetRawText((points >= 0 ? Vesk::String::Format("+%d", points) : Vesk::String::Format("%d", points)).CStr());
    m_points->ApplyChanges();
    m_points->AnimateAllForced(delay);
    m_points->SetAlpha(255);
}

int EndOfGameView::PlayerScoringPanel::GetKey() const
{
    // Ranks a resigned player below any score from 0 up: the first in the list of resigned gets
    // -9, the second -8, so the later one stands higher. For the others it is the score shown at
    // this moment, which lets rows overtake each other during the count.
    return IsResigned() ? m_resigned - 10 : int(m_counter->GetShownValue());
}

// The same ranking by the score the count will end on.
int EndOfGameView::PlayerScoringPanel::GetFinalKey() const { return IsResigned() ? m_resigned - 10 : m_counter->GetTarget(); }

// Cuts the count short: the last gain fades out in 0.4 s and the counter goes straight to its
// target.
void EndOfGameView::PlayerScoringPanel::FinishCounting()
{
    if (IsResigned()) return;
    m_points->ApplyChanges();
    m_points->SetAlpha(0);
    m_points->AnimateChanges(0.4f, 0, false);
    m_counter->startDelay = 0;
    m_counter->SetValue(m_counter->GetTarget());
}

void EndOfGameView::PlayerScoringPanel::PlayWinnerFlare()
{
    m_flared = true;
    // Placed by its middle from now on: the same place, so that it grows about its middle
    // (taken as the middle, its corner's place moved it half its size up and left, out of the row).
    if (!m_circle->IsByCenter()) {
        // Half the size turns the corner into the middle: a ring of 230 at 20, 12 gets 135, 127
        // and stays where it was.
        m_circle->SetPosition(m_circle->GetX() + m_circle->GetWidth() / 2, m_circle->GetY() + m_circle->GetHeight() / 2);
        m_circle->SetByCenter(true);
        // Applied now, so the new anchor and place don't become part of the animation below.
        m_circle->ApplyChanges();
    }
    AddFlareBehind(*m_circle);
    // The circle keeps the callback, so the callback must not keep the circle
    // (the pair would never be freed): it runs while the circle animates.
    Duv::Area* circle = m_circle.Get();
    m_circle->StopAnimations();
    m_circle->SetScale(1.2f, 1.2f);
    m_circle->SetPendingCallbacks(nullptr, [circle] {
        circle->SetScale(1, 1);
        circle->AnimateChanges(0.7f, 2, false);
    }, nullptr);
    m_circle->AnimateChanges(0.7f, 2, false);
    if (!m_circle->IsAnimating()) {
        // Nothing animates (a replay): straight back.
        m_circle->SetPendingCallbacks(nullptr, nullptr, nullptr);
        m_circle->SetScale(1, 1);
        m_circle->ApplyChanges();
    }
}

// --- the dialog ----------------------------------------------------------------------------------

EndOfGameView::EndOfGameView(const std::vector<Player*>& players, const std::vector<Player*>& resigned)
{
    SetDrawLayer(7);
    SetAnimLayer(7);
    // Every player once: the seated ones and those who resigned.
    float height = kRowHeight * float(players.size()) + 484;
    // A dialog with few rows is padded to the least height and half of the padding goes above the
    // rows: a height that is 100 short gives an offset of 50.
    if (height < kMinHeight) {
        m_topOffset = (kMinHeight - height) / 2;
        height = kMinHeight;
    }
    SetSize(1484, height);
    // Needed before the container and the ranking pages are made, as PageWidth divides by it.
    m_scale = GetScaleForHeight(height);

    m_header = Duv::Area::CreateThreePatch("GameScene/dialogs/end_of_age/EoA-header.png", 0.3955f, 0.6113f);
    m_header->SetSize(1024, kHeaderHeight);
    m_header->SetByCenter(true);
    AddChildAt(m_header, 0, 180);
    m_header->CenterHorizontally();
    m_title = new Label("", 512, 130, kStyleDialogTitle, 250, 170);
    m_title->SetFontSize(65);
    m_title->SetByCenter(true);
    m_header->AddChild(m_title);
    m_subtitle = new Label("", 512, RankPages::kSubtitleY, kStyleLightText, 310, 60);
    m_subtitle->SetByCenter(true);
    m_subtitle->SetLineMode(0);
    m_subtitle->SetShrinkToFit(true);
    m_header->AddChild(m_subtitle);

    m_container = new Duv::Component;
    // Three pages wide, in the dialog's units. Its height is what the header leaves.
    m_container->SetSize(3 * Vesk::GetGameDesignSize().width / m_scale, height - kHeaderHeight);
    AddChildAt(m_container, 0, kHeaderHeight);
    m_minimise->SetPosition(m_header->GetX() + 512, m_minimise->GetY());

    for (Player* player : players) {
        const auto at = std::find(resigned.begin(), resigned.end(), player);
        // 0 means that the player stayed; otherwise it is his place among the resigned counted
        // from 1, from which GetKey makes his rank.
        const int position = at == resigned.end() ? 0 : int(at - resigned.begin()) + 1;
        Vesk::RefPtr<PlayerScoringPanel> panel(new PlayerScoringPanel(player, position));
        m_container->AddChild(panel);
        m_panels.push_back(panel);
    }
    m_continue = MakeCaptionButton("common/frames/normal_but.png", CommonText("continue").CStr(), 400, 123);
    m_continue->SetName("continue");
    m_container->AddChildAt(m_continue, GetWidth() / 2, m_container->GetHeight() - 123 / 2.0f);
    // Stays hidden until the model asks for it in Refresh.
    m_continue->SetVisible(false);
    SetClipping(true, true);
    m_onContinue = &ContinueEndOfGame;
    // Works on the container and the header, so both have to exist by now.
    m_rankPages = std::make_unique<RankPages>(*m_container, *m_header, GetWidth(), PageWidth());
    // Asked when the ranking is about to start, so the state is the one current then; in any other
    // state than the end of the game it gives null.
    m_rankSource = []() -> RankUpdate* {
        Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
        GameSession::BaseState* state = session ? session->GetCurrentGameState() : nullptr;
        return state && state->IsKindOf(kEndOfGameTypeName) ? static_cast<GameSession::EndOfGame*>(state)->GetRankUpdate()
                                                             : nullptr;
    };
}

EndOfGameView::~EndOfGameView() = default;

// The width of the game's design in the dialog's own units: 2048 at a scale of 0.8 is 2560.
float EndOfGameView::PageWidth() const { return Vesk::GetGameDesignSize().width / m_scale; }

bool EndOfGameView::Update(float elapsedMs)
{
    const float page = PageWidth();
    // One page wide about the dialog's middle, so the neighbouring pages of the container are cut
    // off. With a page of 2560 and a dialog of 1484 it runs from -538 to 2022.
    SetClipRect({(GetWidth() - page) / 2, 0}, {(GetWidth() - page) / 2 + page, GetHeight()});
    if (m_page >= 2) {
        m_rankPages->Update(elapsedMs, m_page);
        return true;
    }
    if (m_wait > 0) {
        m_wait -= elapsedMs;
        return true;
    }
    // Sorted again on each call, since the keys change while the counters run.
    SortPanels();
    for (size_t i = 0; i < m_panels.size(); ++i) {
        PlayerScoringPanel* panel = m_panels[i];
        const float target = kRowHeight * float(i) + m_topOffset;
        const float d = target - panel->GetY();
        if (d == 0) continue;
        // A steady 0.1 per millisecond plus a part that grows with the distance: 100 away and 16
        // ms give (0.1 + 0.2) * 16 = 4.8. The steady part keeps the last bit from crawling.
        const float step = ((d > 0 ? 1.0f : -1.0f) / 10 + d / 500) * elapsedMs;
        // A step that would reach or pass the place lands exactly on it, so the row rests there
        // and doesn't swing around it.
        panel->SetPosition(panel->GetX(), std::fabs(step) >= std::fabs(d) ? target : panel->GetY() + step);
    }
    return true;
}

void EndOfGameView::SortPanels()
{
    // Has to be stable: rows with equal scores would otherwise be free to swap places from one
    // call to the next.
    std::stable_sort(m_panels.begin(), m_panels.end(),
                     [](const Vesk::RefPtr<PlayerScoringPanel>& a, const Vesk::RefPtr<PlayerScoringPanel>& b) {
                         return a->GetKey() > b->GetKey();
                     });
}

void EndOfGameView::Show()
{
    // One layer below the dialog's own 7.
    ShowDimmer(6, 0.8f, 0.4f);
    Dialog::Show();
}

void EndOfGameView::Hide(bool remove)
{
    HideDimmer(0.3f);
    Dialog::Hide(remove);
}

void EndOfGameView::RefreshControls()
{
    if (m_continue) {
        m_continue->SetTapIgnored(false);
        if (Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager()) {
            hotkeys->AddHotkeyComponent(m_continue, Duv::GetCurrentScene());
            // The key for OK taps the continue button, whether or not the button is shown at the
            // time.
            hotkeys->BindHotkeyTap("ok", m_continue, Duv::GetCurrentScene());
        }
    }
    Dialog::RefreshControls();
}

bool EndOfGameView::OnGesture(Duv::Component* sender, Vesk::GestureEvent* event)
{
    // The ranking pages get the tap first and the base class gets what neither they nor the
    // continue button take.
    if (event && event->GetTypeName() == Vesk::kTapGestureEvent && m_rankPages->OnTap(sender)) {
        PlayButtonSound();
        return true;
    }
    // Visibility is tested here because the hotkey stays bound to a hidden button.
    if (sender == m_continue.Get() && m_continue->IsVisible() && event &&
        event->GetTypeName() == Vesk::kTapGestureEvent) {
        PlayButtonSound();
        if (m_onContinue) m_onContinue();
        return true;
    }
    return Dialog::OnGesture(sender, event);
}

void EndOfGameView::SetTitleText(const char* text)
{
    // Back to the narrow width first, so a short title after a long one makes the header small
    // again.
    m_title->SetSize(250, m_title->GetHeight());
    m_title->SetText(text);
    // The label shrinks its font to fit, so the size read back tells how tight the text is. Each
    // round adds 20 to the width and asks for 65 again, until at least 45 fits; after 100 rounds
    // the width stops at 2250.
    for (int widen = 0; widen < 100 && m_title->GetFontSize() < 45; ++widen) {
        m_title->SetSize(m_title->GetWidth() + 20, m_title->GetHeight());
        m_title->SetFontSize(65);
    }
    // The banner keeps 774 beside the title, so the title's 250 gives the 1024 it was built with.
    m_header->SetSize(m_title->GetWidth() + 774, m_header->GetHeight());
    m_title->CenterHorizontally();
    m_subtitle->SetSize(m_title->GetWidth() + 60, m_subtitle->GetHeight());
    // Asked for anew after the width has changed, since the label may have shrunk its font for an
    // earlier text.
    m_subtitle->SetFontSize(40);
    m_subtitle->CenterHorizontally();
}

void EndOfGameView::SetSubtitle(const char* text) { m_subtitle->SetText(text); }

void EndOfGameView::ShowPage(int page)
{
    // Refresh calls this with each model, and the same page must not start its slide again.
    if (page == m_page) return;
    m_page = page;
    m_container->ApplyChanges();
    // The rows of page 0 stand at 411 and page 1 at 0; from page 2 on each page lies one page
    // width further left, so with a width of 2560 page 2 is at -2560 and page 3 at -5120.
    const float x = page == 0 ? 411.0f : page == 1 ? 0.0f : -float(page - 1) * PageWidth();
    m_container->SetPosition(x, m_container->GetY());
    m_container->AnimateChanges(1.0f, 2, false);
}

// Lets the rows count one after another, each starting 0.3 s after the one before has finished.
// Gains of 5 and 3 start at 0.5 s and 1.3 s, and the returned 1.6 s is when the last count ends.
float EndOfGameView::AddScores(const std::map<const Player*, int>& points)
{
    float t = 0.2f;
    for (const auto& panel : m_panels) {
        t += 0.3f;
        const auto it = points.find(panel->GetPlayer());
        // A player without a gain keeps his turn with 0 points.
        const int n = it == points.end() ? 0 : it->second;
        panel->AddScore(n, t);
        t += float(n) * 0.1f;
    }
    return t;
}

void EndOfGameView::AddBonusScore(const Player* player, int points)
{
    for (const auto& panel : m_panels)
        if (panel->GetPlayer() == player) {
            panel->AddScore(points, 0);
            panel->PulseBonusLeader();
        }
}

void EndOfGameView::FinishScoreCounting()
{
    for (const auto& panel : m_panels) panel->FinishCounting();
}

void EndOfGameView::HighlightWinners()
{
    // From the scores the count ends on, not from what the counters show yet.
    std::vector<PlayerScoringPanel*> order;
    // Sorts a list of its own; the order of m_panels is left to Update, which is still moving the
    // rows.
    for (const auto& panel : m_panels) order.push_back(panel);
    std::stable_sort(order.begin(), order.end(),
                     [](const PlayerScoringPanel* a, const PlayerScoringPanel* b) { return a->GetFinalKey() > b->GetFinalKey(); });
    if (order.empty()) return;
    const int best = order.front()->GetFinalKey();
    for (PlayerScoringPanel* panel : order) {
        // All who share the best score get the flare. The list is sorted, so the first lower one
        // ends the search.
        if (panel->GetFinalKey() != best) break;
        panel->PlayWinnerFlare();
    }
}

void EndOfGameView::SetContinueVisible(bool visible) { m_continue->SetVisible(visible); }

void EndOfGameView::Refresh(const EndOfGameDialog& model)
{
    // The events share page 0 with the rows; the other pages go by their own number.
    ShowPage(model.page == EndOfGameDialog::EventsPage ? 0 : model.page);
    SetTitleText(model.title.CStr());
    SetSubtitle(model.subtitle.CStr());
    std::map<const Player*, int> added;
    for (const auto& [player, total] : model.gains) {
        // The model gives running totals, and a player not seen before counts from 0: totals of 5
        // and later 12 add 5 and then 7.
        const int delta = total - m_counted[player];
        // Only the first gain of this player is treated as the bonus; later ones are counted in
        // turn with the others.
        if (delta != 0 && player == model.bonusPlayer && !m_bonusShown) {
            // The leader bonus counts at once, his portrait marks it.
            m_bonusShown = true;
            AddBonusScore(player, delta);
        } else if (delta != 0) {
            added[player] = delta;
        }
        m_counted[player] = total;
    }
    if (!added.empty()) AddScores(added);
    // Comes after the new gains were added, because the winners are found from the targets. The
    // counters then jump to their ends.
    if (model.resultsShown && !m_winnersShown) {
        m_winnersShown = true;
        HighlightWinners();
        FinishScoreCounting();
    }
    SetContinueVisible(model.continueShown);
    // The online ranking's pages.
    m_rankPages->ShowConnecting(model.connecting);
    // Starts once, when the connection is settled. If there is no ranking to be had yet, a later
    // Refresh tries again.
    if (model.page >= EndOfGameDialog::RankingPage && !model.connecting && !m_rankPages->IsStarted()) {
        if (RankUpdate* update = m_rankSource ? m_rankSource() : nullptr) {
            Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
            Player* local = session ? session->GetLocalGamePlayer() : nullptr;
            const bool resigned = session && local && session->IsRemovedPlayer(local);
            // The age he left in; a game he stayed in to its end counts as played out.
            const int age = resigned ? local->GetAgeLeft() : 4;
            m_rankPages->StartExperience(*update, age, resigned);
        }
    }
    // The ranking's pages name the experience gained instead of the results.
    if (m_rankPages->IsStarted() && m_page >= 2) {
        // Replaces the model's title set above, and has to do so on each Refresh as that one is
        // set each time.
        SetTitleText(GameStringsText("label-xp-gained").CStr());
        // The header was sized to the title: the count stays in its middle.
        if (Duv::AnimNumLabel* gained = m_rankPages->GetGainedCounter()) gained->CenterHorizontally();
    }
    // The subtitle belongs to the results and returns when the page goes back below 2.
    m_subtitle->SetVisible(!(m_rankPages->IsStarted() && m_page >= 2));
    // The ranking page waits until the experience has been started, even if the model already asks
    // for it.
    if (model.rankPanelBuilt && m_rankPages->IsStarted()) {
        Vesk::RefPtr<GameSession> session = GameSession::GetCurrentGame();
        m_rankPages->BuildRankPage(session ? session->GetLocalGamePlayer() : nullptr);
    }
}

}  // namespace Zov
