#pragma once
// A person at the table, for tests: it plays the people's seats of a game the
// real game object runs, only through pointer gestures (presses, moves and
// releases handed to the platform's pointer input, which the gesture router
// turns into taps and drags), choosing with its own seeded generator among
// the enabled buttons and cards the table shows. It reads only the widget
// tree (what is shown, enabled, and where), never the rules model, and posts
// no event itself. Every wait is bounded: when nothing it may touch is shown
// for too long it stops and describes the shown widgets.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RefCount.h"

namespace Duv {
class Component;
class Game;
}  // namespace Duv

namespace Zov {
class GameScene;
class CardDefinition;
}

namespace Vesk {
struct ScreenPixel;
}

namespace civtest {

class PointerPlayer {
public:
    // frame runs one frame of the program (update and draw, dtMs of time).
    PointerPlayer(Duv::Game& game, uint32_t seed, std::function<void(float dtMs)> frame);
    ~PointerPlayer();

    // The router's clock: the player moves it on as a person's hand takes time.
    static uint64_t Now() { return s_clock; }

    // Plays until done() holds; false when the frame limit passed or nothing
    // could be done for stallFrames frames (see GetStuckReport).
    bool PlayUntil(const std::function<bool()>& done, int64_t frameLimit, int64_t stallFrames,
                   const std::function<size_t()>& progress);

    // One look at the table and at most one gesture; false when nothing was touched.
    bool Act();

    // What was shown when the player stopped: the top scenes and every
    // visible widget that takes taps, with its rectangle.
    const std::string& GetStuckReport() const { return m_stuck; }
    std::string DescribeShownWidgets() const;

    // A person who leaves the game: once this many turns were ended at the
    // machine, the person at it resigns in his next politics through the
    // pause menu's forfeit and the yes of its question (0: nobody leaves).
    void SetLeaveAfterTurns(int turns) { m_leaveAfter = turns; }
    bool HasLeft() const { return m_left; }

    // Kinds of dialogs (their classes) and menu command words the games showed.
    const std::set<std::string>& GetOpenedDialogs() const { return m_dialogs; }
    const std::set<std::string>& GetShownCommands() const { return m_commands; }
    // What the people saw of the table beside its dialogs: the colonisation
    // auction's avatars with bids and its result view, the yellow tokens an
    // age takes flying into the supply, the war's music.
    const std::set<std::string>& GetSights() const { return m_sights; }
    int GetGestureCount() const { return m_gestures; }
    int64_t GetFrameCount() const { return m_frames; }

    // Every gesture: a tap at the middle of the part of the component that
    // the pointer reaches (false: no part of it is reachable).
    bool Tap(Duv::Component* component);
    // A drag from a reachable point of the component by (dx, dy) design units.
    bool Drag(Duv::Component* component, float dx, float dy);
    // A tap on a point where the component itself, none of its parts, is hit.
    bool TapBackground(Duv::Component* component);
    // A drag from a reachable point of one component to the middle of another.
    bool DragOnto(Duv::Component* from, Duv::Component* to);
    // A drag from one point of the scene to another (world units), as a hand that shows it.
    void DragPath(float x, float y, float toX, float toY);

private:
    bool FindReachablePoint(Duv::Component* component, float& x, float& y,
                            const char* gesture = nullptr) const;
    // The components under a part that the predicate picks (their own parts
    // not searched) and the pointer can reach.
    std::vector<Duv::Component*> FindReachable(Duv::Component* under,
                                               const std::function<bool(Duv::Component*)>& is) const;
    void Press(float x, float y, bool down);
    Vesk::ScreenPixel ToWindow(float x, float y) const;
    void Frames(int count);
    // Notes the sights of the frame just played (cheap: no walk of the tree).
    void NoteSights();
    template <typename T>
    T* Pick(const std::vector<T*>& options)
    {
        if (options.empty()) return nullptr;
        return options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(m_random)];
    }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    Zov::GameScene* Table() const;
    // Picks among the options, most often one it has not tapped yet (by key).
    Duv::Component* PickFresh(const std::vector<Duv::Component*>& options);
    // Picks most often a card he aims at, else one showing a leader, a wonder
    // or a government (a person's taste), when there is one.
    Duv::Component* PickToTaste(const std::vector<Duv::Component*>& options, bool fresh = true);
    static std::string KeyOf(const Duv::Component& component);
    // A card the person sets out for (the face or building shows it): the
    // ocean liner, and under PRETOLIN the labs and libraries his discount is
    // for.
    bool Aims(const Duv::Component* component) const;
    // Notes the leader his own board, shown, shows (none: null).
    void NoteOwnLeader(Duv::Component* board);
    // In the actions, a lab or library of his shown board looked at for its
    // menu (the upgrades at the leader's discount).
    bool LookAtAimedBuilding(Duv::Component* board);
    // A scene over the table (a card list, say): one of its buttons.
    bool ActOnOverlayScene();
    // A person's look around: a board card, a deck, the log, an avatar, the
    // banks, the ratings or the players overview; false when none is reachable.
    bool Inspect(Zov::GameScene& table, Duv::Component* root, const char* onlyKind = nullptr);
    // A leader, wonder or government new on the own landscape since the last
    // look at it: looked at, and its card in the zoom opened (its menu).
    bool LookAtNewBuilding(Duv::Component* root);
    // A wanted building of the board's landscape that the person whose own
    // board is looker has not looked at as new yet (then marked as looked
    // at); null when there is none.
    Duv::Component* FindNewBuilding(Duv::Component* board, const Duv::Component* looker);
    bool LookAt(Duv::Component* target, Duv::Component* board);
    // The wonder the shown board's owner is building, as his landscape shows
    // it; null when he builds none or it is out of reach.
    Duv::Component* FindWonderInProgress(Duv::Component* board) const;
    // A move made by hand on the table: a card dragged off the hand or the
    // row, a worker or token dragged between the banks and the board's cards.
    bool DragOnTable(Zov::GameScene& table, Duv::Component* root);
    // The pause menu: its forfeit while leaving, else it is closed.
    bool ActOnPauseMenu(Zov::GameScene& table);
    // Puts back what the last look opened (a zoom, the log, another board).
    bool EndInspection(Zov::GameScene& table, Duv::Component* root);

    Duv::Game& m_game;
    std::mt19937 m_random;
    std::function<void(float)> m_frame;
    std::set<std::string> m_dialogs, m_commands, m_sights;
    std::string m_stuck;
    // Menus opened on this turn without a move, to end the turn in time.
    int m_menusThisTurn = 0;
    int m_choicesThisTurn = 0;
    Duv::Component* m_detailOpener = nullptr;
    // Keys of what it tapped: it prefers what it has not tried.
    std::set<std::string> m_tapped;
    // What the last look tapped, and the board shown before it.
    Vesk::RefPtr<Duv::Component> m_inspected, m_homeBoard;
    int m_inspectionsThisTurn = 0;
    int m_avatarTries = 0;
    bool m_lookedAtOtherBoard = false;
    int m_zoomLooks = 0;
    // The look is for the card's menu (a new building, the own wonder being
    // built): its card in the zoom is opened for sure.
    bool m_lookingForMenu = false;
    // The phase the look started in: what is new on another board is looked
    // at in the actions, where its menu offers most.
    bool m_inActions = false;
    // The first look of the actions, at how the others build, was decided.
    bool m_glancedThisTurn = false;
    // The landscape buildings looked at as new, by looker, board and card.
    std::set<std::string> m_buildingsSeen;
    int m_endTaps = 0;
    int m_overlayTaps = 0;
    // Looks at the table in a row with no turn button to press.
    int m_idleActs = 0;
    // The card whose menu is open shows a leader or a wonder (a person's
    // taste) or what he aims at.
    bool m_openedWanted = false;
    // The leader on the person's own board, as last seen.
    const Zov::CardDefinition* m_leader = nullptr;
    // The look at his aimed buildings was decided in this turn.
    bool m_aimedThisTurn = false;
    int m_leaveAfter = 0, m_turnsEnded = 0;
    bool m_leaving = false, m_resigning = false, m_left = false;
    int m_gestures = 0;
    int64_t m_frames = 0;
    static inline uint64_t s_clock = 1000;
};

}  // namespace civtest
