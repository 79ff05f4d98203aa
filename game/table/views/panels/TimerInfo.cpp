/*
 * Builds and fills a dialog that shows a time control's name and description above a table of
 * players and their remaining time. The constructor asks the player source once and makes one name
 * label and one timer label per entry, so the number of rows is fixed from then on. Show asks the
 * source again and fills those rows, while SetSize stacks the blocks and derives the dialog's
 * height from them. Names and timers are parallel vectors: index i means the same player in both
 * and in the source's list.
 */
#include "game/table/views/panels/TimerInfo.h"

#include <cstring>

#include "engine/app/text/TextMarkup.h"
#include "framework/session/SessionPlayers.h"
#include "framework/ui/widgets/CountDownTimer.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

using namespace faceart;

namespace {

Duv::UITextArea* WhiteText(const char* name)
{
    auto* area = new Duv::UITextArea("", 0, nullptr);
    area->SetName(name);
    area->SetTextColorRGBA(255, 255, 255, 255);
    return area;
}

float BottomOf(Duv::Component* c) { return c->GetY() + c->GetHeight() * c->GetScaleY(); }

}  // namespace

// Numbers 0 to 7 pick a key by position, so 4 gives "speed_async_faster"; a negative number or one
// from 8 up falls back to the endless key.
const char* GetSpeedKey(int speed)
{
    static const char* const kKeys[] = {"speed_live_superblitz", "speed_live_blitz",   "speed_live_standard",
                                        "speed_live_relaxed",    "speed_async_faster", "speed_async_medium",
                                        "speed_async_standard",  "speed_async_long"};
    return speed >= 0 && speed < 8 ? kKeys[speed] : "speed_endless";
}

TimerInfo::TimerInfo(Players players, int speed) : Duv::UIDialog("common/ActionFrame.png"), m_players(std::move(players))
{
    SetName("timer_info");
    SetKind(Duv::kBackgroundNinePatch);
    SetSplits(0.49f, 0.51f, 0.35f, 0.65f);
    SetDimBackground(0, 0, 0, 150, true);
    SetDrawLayer(8);
    SetAnimLayer(8);
    m_separator = MakeImage("separator", "achievements/separator.png");
    AddChild(m_separator);
    // An empty player source is allowed and gives a dialog without rows.
    const size_t rows = m_players ? m_players().size() : 0;
    for (size_t i = 0; i < rows; ++i) {
        m_names.emplace_back(WhiteText("name"));
        AddChild(m_names.back());
        m_timers.emplace_back(new Duv::CountDownTimerLabel(false));
        m_timers.back()->SetName("time");
        AddChild(m_timers.back());
    }
    const char* key = GetSpeedKey(speed);
    m_speedTitle = WhiteText("speed");
    m_speedTitle->SetRawText(true);
    m_speedTitle->SetText(Text("common", Vesk::String(key)).CStr());
    m_speedDescription = WhiteText("speed_description");
    m_speedDescription->SetRawText(true);
    m_speedDescription->SetText(Text("common", Vesk::String(key) + "_desc").CStr());
    m_playersHeader = WhiteText("players");
    m_playersHeader->SetText(Text(kGameStrings, Vesk::String("timer_info_players")).CStr());
    m_reserveHeader = WhiteText("reserve");
    m_reserveHeader->SetText(Text(kGameStrings, Vesk::String("timer_info_reserve")).CStr());
    for (Duv::UITextArea* t : {m_speedTitle.Get(), m_speedDescription.Get(), m_playersHeader.Get(), m_reserveHeader.Get()})
        AddChild(t);
}

TimerInfo::~TimerInfo() = default;

bool TimerInfo::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, "TimerInfo")) || Duv::UIDialog::IsKindOf(typeName);
}

void TimerInfo::Show(bool animated)
{
    const std::vector<Duv::Player*> players = m_players ? m_players() : std::vector<Duv::Player*>{};
    for (size_t i = 0; i < m_names.size(); ++i) {
        // The list may have become shorter than the rows or hold a null player; such a row is
        // hidden rather than removed, so the indices still match.
        if (i >= players.size() || !players[i]) {
            m_names[i]->SetVisible(false);
            m_timers[i]->SetVisible(false);
            continue;
        }
        Duv::Player* player = players[i];
        const bool replaced = player->m_markedForAIReplacement != 0;
        Vesk::String text(replaced ? "<img src='avatars/replaced_by_ai_white.png' h='55' valign='b'/>" : "");
        // Only the name is escaped: the image before it is markup that has to stay markup.
        text += Vesk::text::EscapeMarkup(player->Vesk::Player::GetName().CStr());
        m_names[i]->SetText(text.CStr());
        m_names[i]->SetVisible(true);
        m_timers[i]->SetVisible(!replaced);
        // Only a shown timer (the game object's seats) takes labels.
        if (auto* shown = dynamic_cast<Duv::CountDownTimer*>(&player->GetTimer())) {
            // Taken off before it is added, so that showing the dialog again does not attach the
            // same label twice.
            shown->RemoveLabel(m_timers[i]);
            shown->AddLabel(m_timers[i]);
        }
    }
    Duv::UIDialog::Show(animated);
}

// The height argument is ignored. Each block starts below the bottom of the one above it, so a
// block must be sized before the next is placed. With a width of 1080, c is 1000 and h is 500:
// names start at x 40 and times at 540.
void TimerInfo::SetSize(float width, float)
{
    const float c = width - 80, h = c / 2;
    m_speedTitle->SetPosition(40, 40);
    m_speedTitle->Duv::UITextArea::SetSize(c, 100);
    m_speedDescription->SetPosition(40, BottomOf(m_speedTitle) + 40);
    m_speedDescription->Duv::UITextArea::SetSize(c, 200);
    const float y0 = BottomOf(m_speedDescription) + 40;
    m_playersHeader->SetPosition(40, y0);
    m_playersHeader->Duv::UITextArea::SetSize(h, 80);
    m_reserveHeader->SetPosition(40 + h, y0);
    m_reserveHeader->Duv::UITextArea::SetSize(h, 80);
    m_separator->SetPosition(40, BottomOf(m_reserveHeader) - 40);
    m_separator->SetSize(c, 70);
    for (size_t i = 0; i < m_names.size(); ++i) {
        const float y = y0 + 80 * float(i + 1);
        m_names[i]->SetPosition(40, y);
        m_names[i]->Duv::UITextArea::SetSize(h, 80);
        m_timers[i]->SetPosition(40 + h, y);
        m_timers[i]->SetSize(h, 80);
        m_timers[i]->SetFontSize(60);
    }
    // The headers take the first 80 and the rows follow, with 80 left free below: four players end
    // at y0 + 400 in a dialog y0 + 480 high.
    Duv::UIDialog::SetSize(width, y0 + 80 * float(m_names.size() + 2));
}

}  // namespace Zov
