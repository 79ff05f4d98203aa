/*
 * Turns a player's pending questions into picture buttons and keeps the strip of them in step with
 * the model. ReminderStrip::Sync compares the image's questions with the reminders it holds,
 * reuses or creates reminders, drops the rest from the hotkeys and the strip, then calls Layout to
 * place what is left. A new Reminder picks its base picture and width through PictureFor, which
 * handles the kinds that depend on a player's colour and passes the others to PictureOf;
 * aggressions, wars and pacts then get child pictures on top. Questions are matched by pointer, so
 * the model's objects are their identity here.
 */
#include "game/table/input/Reminders.h"

#include <algorithm>
#include <string>

#include "framework/app/hotkeys/HotkeyManager.h"

#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

// IsKindOf compares this array's address, not its letters, so a caller has to pass this very
// constant; another string spelling "Reminder" need not match.
const char kReminderTypeName[] = "Reminder";

namespace {

// Added after scaling, so the gap stays 20 whatever the strip's height.
constexpr float kGap = 20.0f;
constexpr float kLayoutSeconds = 0.4f;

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

// Width is set on every path: 128 first, then a case may replace it through the comma operator,
// which assigns the width and yields the picture. The cases returning a bare path keep 128. An
// event or population gain without a card, or with a card of another type, gives an empty picture.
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

// Handles the kinds whose picture depends on the players or is fixed here, and leaves the rest to
// PictureOf. It is static because the constructor needs it before the button's base exists. A null
// widthOut is replaced by a local, so the code below can write the width without checking; a null
// question gives an empty picture and 128.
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
            // The war picture takes the colour of the other side: if the strip's owner declared
            // the war it is the target's, otherwise the declarer's.
            const Player* opponent = question->owner == owner ? question->target : question->owner;
            width = 112;
            return std::string("Remainders/war/war_") + ColourOf(opponent).CStr() + ".png";
        }
        case UnresolvedAction::PactOffer: return "Remainders/pact/question_mark.png";
        default: return PictureOf(*question, width);
    }
}

namespace {

// The mark of a war's card over the war picture (w x h), or none.
void AddWarMark(Duv::Area& reminder, const UnresolvedAction& war, float w, float h)
{
    if (!war.card) return;
    const Vesk::String id = war.card->GetId();
    const char* picture = nullptr;
    float x = 0, y = 0, mw = 0, mh = 0;
    if (id == "WAR_OVER_TERRITORY" || id == "WAR_HYBRID") {
        picture = id == "WAR_HYBRID" ? "GameScene/smile_bad.png" : "GameScene/token_yellow_detail.png";
        // On the 112 x 128 war picture this is a square of 50.4, flush with the bottom right
        // corner at (61.6, 77.6).
        mw = mh = 0.45f * w;
        x = w - mw, y = h - mh;
    } else if (id == "WAR_OVER_TECHNOLOGY") {
        picture = "Cards/img/science_small.png";
        // The height follows from the ratio 126 to 86: a width of 56 gives about 82. Only 0.944 of
        // that is subtracted for y, so the mark starts near 50.5 and its lowest 4.6 units hang
        // below the picture.
        mw = 0.5f * w, mh = mw * 126 / 86;
        x = w - mw, y = h - mh * 0.944f;
    } else if (id == "WAR_OVER_CULTURE") {
        picture = "Cards/img/culture.png";
        mw = 0.5f * w, mh = mw * 110 / 95;
        x = w - mw, y = h - mh;
    }
    if (!picture) return;
    Vesk::RefPtr<Duv::Area> mark(new Duv::Area(picture, Duv::kBackgroundImage));
    mark->SetName("war_mark");
    mark->SetSize(mw, mh);
    reminder.AddChildAt(mark, x, y);
}

// A pact offer shows the pact's face with its players, under a question mark.
void AddPactFace(Duv::Area& reminder, const UnresolvedAction& offer)
{
    if (!offer.card || !offer.card->IsPact()) return;
    Vesk::RefPtr<MilitaryCard> card(new MilitaryCard(offer.card));
    // The one of the offer's two players who is not extraPlayer: with owner A and target B,
    // extraPlayer B gives A, and extraPlayer A gives B.
    Player* other = offer.target == offer.extraPlayer ? offer.owner : offer.target;
    card->SetPactPlayers(offer.owner, offer.extraPlayer, other);
    Vesk::RefPtr<Duv::Area> face(card->MakePactReminder());
    if (!face) return;
    const float fw = face->GetWidth(), fh = face->GetHeight();
    Vesk::RefPtr<Duv::Area> cover(new Duv::Area("Remainders/pact/question_mark.png", Duv::kBackgroundImage));
    cover->SetName("question_mark");
    cover->SetSize(fw, fh);
    face->AddChildAt(cover, 0, 0);
    // Each axis has its own factor, so the face fills a 128 x 128 square whatever its proportions:
    // 256 x 320 would be scaled by 0.5 and 0.4. The cover was added as a child at the face's own
    // size and so is scaled with it.
    face->SetScale(Reminder::kHeight / fw, Reminder::kHeight / fh);
    reminder.AddChildAt(face, 0, 0);
}

}  // namespace

// PictureFor runs twice: once for the base class's picture, and again for the width, which cannot
// be kept during base initialisation. For an aggression the base picture is the defender in the
// target's colour, and the attacker in the owner's colour is laid over it at the same size. A null
// question leaves a plain 128 x 128 button.
Reminder::Reminder(UnresolvedAction* question, const Player* owner)
    : Button(PictureFor(question, owner).c_str()), m_question(question)
{
    SetName("reminder");
    float width = 128;
    PictureFor(question, owner, &width);
    SetSize(width, kHeight);
    if (!question) return;
    if (question->type == UnresolvedAction::Aggression || question->type == UnresolvedAction::AggressionLoot) {
        Vesk::RefPtr<Duv::Area> attacker(new Duv::Area(
            (std::string("Remainders/aggression/attacker_") + ColourOf(question->owner).CStr() + ".png").c_str(),
            Duv::kBackgroundImage));
        attacker->SetSize(128, kHeight);
        AddChildAt(attacker, 0, 0);
    } else if (question->type == UnresolvedAction::War) {
        AddWarMark(*this, *question, width, kHeight);
    } else if (question->type == UnresolvedAction::PactOffer) {
        AddPactFace(*this, *question);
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
    // 153 of 255 is 60 percent opacity; the disabled look below uses 76, about 30 percent.
    SetAlpha(153);
}

void Reminder::ShowDisabled()
{
    Button::ShowDisabled();
    SetAlpha(76);
}

// The word becomes part of the key, so changing its spelling changes which text is looked up. A
// kind without a case yields the bare prefix.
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
    // Order counts too: the same questions in another order are a change and lead to a new layout.
    for (size_t i = 0; same && i < pending.size(); ++i) same = m_reminders[i]->GetQuestion() == pending[i];
    if (same) return false;
    // A reminder whose question is still pending stays (and moves); a new
    // question gets a new one; the others leave the strip and the keys.
    std::vector<Vesk::RefPtr<Reminder>> kept;
    for (UnresolvedAction* question : pending) {
        // A reused reminder is moved out and its slot emptied, which is why the search tests for
        // null. With reminders for A and B and pending B and C, B is moved, C is created, and only
        // A is left in the old list for removal. The owner matters only for newly created
        // reminders.
        auto it = std::find_if(m_reminders.begin(), m_reminders.end(),
                               [question](const auto& r) { return r && r->GetQuestion() == question; });
        if (it != m_reminders.end()) {
            kept.push_back(*it);
            it->Reset();
        } else {
            kept.emplace_back(new Reminder(question, owner));
        }
    }
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    // The old list still holds a reference here, so a reminder stays alive while it is taken off
    // the hotkeys and its parent; the assignment below releases it.
    for (const auto& gone : m_reminders) {
        if (!gone) continue;
        if (hotkeys) {
            hotkeys->RemoveHotkeyTarget(gone.Get());
            if (m_scene) hotkeys->RemoveHotkeyComponent(gone.Get(), m_scene);
        }
        gone->RemoveFromParent();
    }
    m_reminders = std::move(kept);
    Layout();
    return true;
}

void ReminderStrip::Layout()
{
    if (!m_strip) return;
    const float H = m_strip->GetHeight();
    float x = 0;
    for (const auto& reminder : m_reminders) {
        // For a strip 64 high the scale is 0.5: a war 112 wide takes 56 and is centred at 28, and
        // the next reminder starts at 76. Positions are centres because new reminders are set to
        // be placed that way.
        const float scale = H / reminder->GetHeight();
        const float w = reminder->GetWidth() * scale;
        if (reminder->GetParent() != m_strip.Get()) {
            // A new one fades in where it stands.
            reminder->SetByCenter(true);
            reminder->SetScale(scale, scale);
            m_strip->AddChildAt(reminder, x + w / 2, H / 2);
            reminder->SetAlpha(0);
            // Commits the transparent state as the starting point, so the alpha of 255 set below
            // is animated instead of shown at once.
            reminder->ApplyChanges();
        }
        reminder->StopAnimations();
        reminder->SetPosition(x + w / 2, H / 2);
        reminder->SetAlpha(255);
        reminder->AnimateChanges(kLayoutSeconds, 0, false);
        x += w + kGap;
    }
}

// Layout sets no layers, so reminders created by a later Sync need this call again.
void ReminderStrip::EnableTaps(int32_t layer)
{
    for (const auto& reminder : m_reminders) {
        reminder->SetDrawLayer(layer);
        reminder->SetAnimLayer(layer);
        reminder->SetTapIgnored(false);
    }
}

}  // namespace Zov
