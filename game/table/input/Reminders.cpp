#include "game/table/input/Reminders.h"

#include <string>

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"

namespace Zov {

const char kReminderTypeName[] = "Reminder";

namespace {

constexpr float kGap = 8.0f;

// The questions in the order their reminders stand: wars first.
std::vector<UnresolvedAction*> PendingOf(const PlayerImage& image)
{
    std::vector<UnresolvedAction*> pending;
    for (const auto& war : image.wars) pending.push_back(war.Get());
    for (const auto& question : image.questions) pending.push_back(question.Get());
    return pending;
}

Vesk::String ColourOf(const Player* player)
{
    return player ? player->GetColorName() : Vesk::String("red");
}

}  // namespace

const char* Reminder::PictureOf(const UnresolvedAction& question, float& width)
{
    width = 128;
    switch (question.type) {
        case UnresolvedAction::Event:
        case UnresolvedAction::GainPopulation:
            if (question.card && question.card->GetType() == MilitaryEvent) return width = 95, "Remainders/event.png";
            if (question.card && question.card->GetType() == MilitaryTerritory)
                return width = 146, "Remainders/colonization.png";
            return "";
        case UnresolvedAction::LosePopulation: return width = 108, "Remainders/pop_loss.png";
        case UnresolvedAction::BlueTokenShortage:
        case UnresolvedAction::WonderBlueShortage: return width = 89, "Remainders/blue_shortage.png";
        case UnresolvedAction::GameEnd: return width = 92, "Remainders/game_over.png";
        case UnresolvedAction::Suez:
        case UnresolvedAction::AutonomousTerritory: return width = 146, "Remainders/colonization.png";
        case UnresolvedAction::UnitedNations: return width = 95, "Remainders/event.png";
        case UnresolvedAction::GainChoice: return "avatars/common/TRENWYTH.png";
        case UnresolvedAction::ChooseOpponent: return "avatars/common/YORL_DRAVOK.png";
        case UnresolvedAction::Olympics: return "GameScene/olympic_games_token.png";
        default: return "";
    }
}

std::string Reminder::PictureFor(const UnresolvedAction* question, const Player* owner, float* widthOut)
{
    float ignored = 128;
    float& width = widthOut ? *widthOut : ignored;
    width = 128;
    if (!question) return "";
    switch (question->type) {
        case UnresolvedAction::Aggression:
        case UnresolvedAction::AggressionLoot:
            return std::string("Remainders/aggression/defender_") + ColourOf(question->target).CStr() + ".png";
        case UnresolvedAction::War: {
            const Player* opponent = question->owner == owner ? question->target : question->owner;
            width = 112;
            return std::string("Remainders/war/war_") + ColourOf(opponent).CStr() + ".png";
        }
        case UnresolvedAction::PactOffer: return "Remainders/pact/question_mark.png";
        default: return PictureOf(*question, width);
    }
}

Reminder::Reminder(UnresolvedAction* question, const Player* owner)
    : Button(PictureFor(question, owner).c_str()), m_question(question)
{
    SetName("reminder");
    float width = 128;
    PictureFor(question, owner, &width);
    SetSize(width, kHeight);
    if (question && (question->type == UnresolvedAction::Aggression || question->type == UnresolvedAction::AggressionLoot)) {
        Vesk::RefPtr<Duv::Area> attacker(new Duv::Area(
            (std::string("Remainders/aggression/attacker_") + ColourOf(question->owner).CStr() + ".png").c_str(),
            Duv::kBackgroundImage));
        attacker->SetSize(128, kHeight);
        AddChildAt(attacker, 0, 0);
    }
}

void Reminder::ShowNormal()
{
    Button::ShowNormal();
    SetAlpha(255);
}

void Reminder::ShowPressed()
{
    Button::ShowPressed();
    SetAlpha(153);
}

void Reminder::ShowDisabled()
{
    Button::ShowDisabled();
    SetAlpha(76);
}

std::string Reminder::TooltipKeyOf(const UnresolvedAction& question)
{
    const char* word = "";
    switch (question.type) {
        case UnresolvedAction::Event: word = question.card && question.card->IsTerritory() ? "colonization" : "event"; break;
        case UnresolvedAction::Aggression:
        case UnresolvedAction::AggressionLoot: word = "agression"; break;
        case UnresolvedAction::PactOffer: word = "pact"; break;
        case UnresolvedAction::LosePopulation: word = "pop_loss"; break;
        case UnresolvedAction::GainPopulation: word = "event"; break;
        case UnresolvedAction::War: word = "war"; break;
        case UnresolvedAction::BlueTokenShortage:
        case UnresolvedAction::WonderBlueShortage: word = "blue_shortage"; break;
        case UnresolvedAction::GameEnd: word = "game_end"; break;
        case UnresolvedAction::GainChoice: word = "trenwyth"; break;
        case UnresolvedAction::Suez: word = "suez"; break;
        case UnresolvedAction::UnitedNations: word = "un"; break;
        case UnresolvedAction::ChooseOpponent: word = "dravok"; break;
        case UnresolvedAction::Olympics: word = "pradolet"; break;
        case UnresolvedAction::AutonomousTerritory: word = "auto_territory"; break;
        default: break;
    }
    return std::string("tooltip_reminder_") + word;
}

bool ReminderStrip::Sync(const PlayerImage& image, const Player* owner)
{
    const std::vector<UnresolvedAction*> pending = PendingOf(image);
    bool same = pending.size() == m_reminders.size();
    for (size_t i = 0; same && i < pending.size(); ++i) same = m_reminders[i]->GetQuestion() == pending[i];
    if (same) return false;
    for (const auto& reminder : m_reminders) reminder->RemoveFromParent();
    m_reminders.clear();
    float x = 0;
    for (UnresolvedAction* question : pending) {
        Vesk::RefPtr<Reminder> reminder(new Reminder(question, owner));
        if (m_strip) m_strip->AddChildAt(reminder, x, 0);
        x += reminder->GetWidth() + kGap;
        m_reminders.push_back(reminder);
    }
    return true;
}

void ReminderStrip::EnableTaps(int32_t layer)
{
    for (const auto& reminder : m_reminders) {
        reminder->SetDrawLayer(layer);
        reminder->SetAnimLayer(layer);
        reminder->SetTapIgnored(false);
    }
}

}  // namespace Zov
