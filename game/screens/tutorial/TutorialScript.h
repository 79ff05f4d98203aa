/*
 * Turns the elements of the tutorial table into targets: small callables that find their component
 * when called, not when the script is written down. A step builds them through Targets, and a
 * command calls them once it runs, at which point the lookup goes to TutorialElements. The
 * arguments of a target are copied into it, but the elements are held by reference. A target may
 * therefore outlive the Targets object that made it, yet not the TutorialElements behind it.
 */
#pragma once
// What the chapters of the script share: the sides of an emphasis frame
// and the table elements as targets looked up when a command runs (what a
// step points at may come onto the table only while the step plays).
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov::script {

// Where an emphasis frame sits beside its target.
enum Side : int { kBelow = 0, kAbove = 1, kLeft = 2, kRight = 3 };

// Values for the age parameters of Picture, Card, Worker and BlueToken. They pass on to
// TutorialElements as plain numbers, and FindResumeStep uses the same 0 and 1 for its slots.
inline constexpr int kAgeA = 0, kAgeI = 1, kAgeII = 2;

// The targets, each read when its command runs.
class Targets {
public:
    // Binds to the tutorial's elements once, so those elements have to exist before a Targets is
    // made and stay in place while it is used.
    explicit Targets(Tutorial& tutorial) : m_e(tutorial.GetElements()) {}
    // For a lookup that is wanted now; the other methods give one that is made later.
    TutorialElements& E() const { return m_e; }

    // The capture binds to the elements themselves and not to this object's member, so the target
    // doesn't depend on the Targets object. The cast gives the lambda the common component type,
    // and a null pointer stays null through it. The methods below follow the same pattern.
    TutorialTarget Row(int position) const
    {
        return [&e = m_e, position] { return static_cast<Duv::Component*>(e.RowCard(position)); };
    }
    TutorialTarget ActionsPanel() const { return [&e = m_e] { return e.ActionsPanel(); }; }
    TutorialTarget MilitaryActionsPanel() const { return [&e = m_e] { return e.MilitaryActionsPanel(); }; }
    // Both numbers are fixed when the target is made; only the cell they lead to is looked up
    // later.
    TutorialTarget ActionCell(int part, int i) const { return [&e = m_e, part, i] { return e.ActionCell(part, i); }; }
    TutorialTarget CivilDeck() const { return [&e = m_e] { return e.CivilDeck(); }; }
    TutorialTarget LogButton() const { return [&e = m_e] { return e.LogButton(); }; }
    TutorialTarget UndoButton() const { return [&e = m_e] { return e.UndoButton(); }; }
    TutorialTarget EndTurnButton() const { return [&e = m_e] { return e.EndTurnButton(); }; }
    TutorialTarget Counter(char kind) const { return [&e = m_e, kind] { return e.Counter(kind); }; }
    TutorialTarget DetailCard() const { return [&e = m_e] { return e.DetailCard(); }; }
    TutorialTarget DetailButton(int n) const { return [&e = m_e, n] { return e.DetailButton(n); }; }
    TutorialTarget Picture(int kind, int age) const
    {
        return [&e = m_e, kind, age] { return static_cast<Duv::Component*>(e.Picture(kind, age)); };
    }
    // Captures the pointer and not the text, so the id must live until the command runs, as a
    // string literal does. CardById can answer null, and that null goes on to PictureOf unchecked
    // here.
    TutorialTarget PictureOf(const char* id) const
    {
        return [&e = m_e, id] { return static_cast<Duv::Component*>(e.PictureOf(e.CardById(id))); };
    }
    // The player is kept as a raw pointer and must still exist when the command runs; left out, it
    // reaches BoardCard as null.
    TutorialTarget Card(int kind, int age, const Player* player = nullptr) const
    {
        return [&e = m_e, kind, age, player] { return static_cast<Duv::Component*>(e.BoardCard(kind, age, player)); };
    }
    // Two lookups in a row at run time: first the card on the board, then the worker on it. A card
    // that comes into play after the target was made is thus still found.
    TutorialTarget Worker(int kind, int age, int n) const
    {
        return [&e = m_e, kind, age, n] { return TutorialElements::Worker(e.BoardCard(kind, age), n); };
    }
    // Works like Worker, but can also be given a player, whose pointer must stay valid as for
    // Card.
    TutorialTarget BlueToken(int kind, int age, int n, const Player* player = nullptr) const
    {
        return [&e = m_e, kind, age, n, player] { return TutorialElements::BlueToken(e.BoardCard(kind, age, player), n); };
    }
    TutorialTarget WorkerPool() const { return [&e = m_e] { return e.WorkerPool(); }; }
    TutorialTarget FirstWorker() const { return [&e = m_e] { return e.FirstWorker(); }; }
    TutorialTarget LastWorker() const { return [&e = m_e] { return e.LastWorker(); }; }
    TutorialTarget RaisePopulationButton() const { return [&e = m_e] { return e.RaisePopulationButton(); }; }
    TutorialTarget BlueBank() const { return [&e = m_e] { return e.BlueBank(); }; }
    TutorialTarget YellowBank() const { return [&e = m_e] { return e.YellowBank(); }; }
    TutorialTarget BlueBankLower() const { return [&e = m_e] { return e.BlueBankLower(); }; }
    TutorialTarget YellowBankLower() const { return [&e = m_e] { return e.YellowBankLower(); }; }
    TutorialTarget HappinessMark() const { return [&e = m_e] { return e.HappinessMark(); }; }
    // The index counts in the hand as it is when the command runs. If a card leaves the hand
    // before that, the same index may lead to another card; HandCard looks up by id instead.
    TutorialTarget CivilHandCard(int i) const
    {
        return [&e = m_e, i] { return static_cast<Duv::Component*>(e.CivilHandCard(i)); };
    }
    TutorialTarget MilitaryHandCard(int i) const
    {
        return [&e = m_e, i] { return static_cast<Duv::Component*>(e.MilitaryHandCard(i)); };
    }
    // As in PictureOf, the id's text isn't copied and has to outlive the target.
    TutorialTarget HandCard(const char* id) const
    {
        return [&e = m_e, id] { return static_cast<Duv::Component*>(e.HandCard(id)); };
    }
    TutorialTarget OwnOverview() const { return [&e = m_e] { return e.OwnOverview(); }; }
    TutorialTarget OpponentOverview() const { return [&e = m_e] { return e.OpponentOverview(); }; }
    TutorialTarget GovernmentSlot(const Player* player = nullptr) const
    {
        return [&e = m_e, player] { return static_cast<Duv::Component*>(e.GovernmentSlot(player)); };
    }
    TutorialTarget LeaderSlot() const
    {
        return [&e = m_e] { return static_cast<Duv::Component*>(e.LeaderSlot()); };
    }
    TutorialTarget WondersPicture() const
    {
        return [&e = m_e] { return static_cast<Duv::Component*>(e.WondersPicture()); };
    }
    TutorialTarget PyramidsPicture() const
    {
        return [&e = m_e] { return static_cast<Duv::Component*>(e.PyramidsPicture()); };
    }
    TutorialTarget WonderInProgressPicture() const
    {
        return [&e = m_e] { return static_cast<Duv::Component*>(e.WonderInProgressPicture()); };
    }
    // Captures the tutorial instead of the elements, because the effect card is kept there. The
    // card is read at run time, so one set by MakeEffectCard after this target was made is the one
    // found. The tutorial has to outlive the target.
    TutorialTarget EffectCard(Tutorial& tutorial) const
    {
        return [&tutorial] { return static_cast<Duv::Component*>(tutorial.GetEffectCard()); };
    }
    TutorialTarget EventDeck(int which) const { return [&e = m_e, which] { return e.EventDeck(which); }; }
    TutorialTarget EventEntry(int list, int i) const { return [&e = m_e, list, i] { return e.EventEntry(list, i); }; }
    TutorialTarget OpponentTactic() const { return [&e = m_e] { return e.OpponentTacticCard(); }; }
    // Unlike Card and GovernmentSlot there is no default here: the caller has to say whose mark is
    // meant.
    TutorialTarget StrengthMark(const Player* player) const
    {
        return [&e = m_e, player] { return e.StrengthMark(player); };
    }
    TutorialTarget SpecialTech(int type) const
    {
        return [&e = m_e, type] { return static_cast<Duv::Component*>(e.SpecialTechCard(type)); };
    }
    // This and the targets for defence, bidding and sending below gain most from the late lookup,
    // since a step can name them before they are on the screen.
    TutorialTarget DialogHandCard(int i) const { return [&e = m_e, i] { return e.DialogHandCard(i); }; }
    TutorialTarget DefenceSlot(int i) const { return [&e = m_e, i] { return e.DefenceSlot(i); }; }
    TutorialTarget DefenceAttackMark() const { return [&e = m_e] { return e.DefenceAttackMark(); }; }
    TutorialTarget DefenceOwnMark() const { return [&e = m_e] { return e.DefenceOwnMark(); }; }
    TutorialTarget BidAvatar(const Player* player) const { return [&e = m_e, player] { return e.BidAvatar(player); }; }
    TutorialTarget ColonyCard() const { return [&e = m_e] { return e.ColonyCard(); }; }
    TutorialTarget BidAmount() const { return [&e = m_e] { return e.BidAmount(); }; }
    TutorialTarget BidDownArrow() const { return [&e = m_e] { return e.BidDownArrow(); }; }
    TutorialTarget BidUpArrow() const { return [&e = m_e] { return e.BidUpArrow(); }; }
    TutorialTarget BidConfirmButton() const { return [&e = m_e] { return e.BidConfirmButton(); }; }
    TutorialTarget DialogOkButton() const { return [&e = m_e] { return e.DialogOkButton(); }; }
    TutorialTarget SendingArmy() const { return [&e = m_e] { return e.SendingArmy(); }; }
    TutorialTarget SendingTarget() const { return [&e = m_e] { return e.SendingTarget(); }; }
    TutorialTarget SendingConfirmButton() const { return [&e = m_e] { return e.SendingConfirmButton(); }; }
    TutorialTarget IslandPart() const { return [&e = m_e] { return e.IslandPart(); }; }
    TutorialTarget FirstReminder() const { return [&e = m_e] { return e.FirstReminder(); }; }
    TutorialTarget Root() const { return [&e = m_e] { return static_cast<Duv::Component*>(e.Root()); }; }

private:
    // A reference, so a Targets can be copied but not assigned, and it owns nothing.
    TutorialElements& m_e;
};

}  // namespace Zov::script
