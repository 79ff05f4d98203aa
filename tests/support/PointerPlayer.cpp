#include "tests/support/PointerPlayer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/app/input/Gesture.h"
#include "engine/app/scene/BaseScene.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "framework/app/scenes/PopupScene.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/cards/CardSlot.h"
#include "framework/ui/cards/PlayerHand.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/tokens/Token.h"
#include "game/app/Game.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/ColonisationAuctionDialog.h"
#include "game/table/views/panels/PlayerMilitaryVis.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/DialogPresenter.h"
#include "game/table/dialogs/InfoDialogs.h"
#include "game/table/input/ControlArea.h"
#include "game/table/input/Reminders.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/table/menus/ActionMenu.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/table/scene/ConfirmDialog.h"
#include "game/table/scene/GameScene.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/board/PlayerArea.h"
#include "game/table/views/faces/MyCard.h"
#include "game/table/widgets/ZoomArea.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/widgets/NextPlayerScene.h"
#include "platform/s3eCallbacks.h"
#include "platform/s3eModules.h"

namespace civtest {

namespace {

// A person's hand: a press lasts a little, and taps are apart.
constexpr uint64_t kPressMs = 60, kAfterTapMs = 450;
// The music the game plays while a war is waiting or its result shown.
constexpr int kWarMusicTrack = 7;
// Frames the table gets after a gesture to show its answer: a tap on what
// also takes double taps arrives after the double tap's wait (300 ms).
constexpr int kSettleFrames = 12;
// Menus a person opens in a turn before he ends it.
constexpr int kMenusPerTurn = 4;
// Menu buttons a person tries in a turn before he gives up on the menus.
constexpr int kChoicesPerTurn = 12;
// Looks around (board cards, decks, log, avatars, banks) a person takes in a
// turn, and how likely one is when he could act.
constexpr int kInspectionsPerTurn = 2;
constexpr double kInspectChance = 0.3;
// How often a choice goes to what was not tapped yet, when there is such.
constexpr double kFreshChance = 0.75;
// How often a move in the actions is made by a drag on the table, not a menu.
constexpr double kTableDragChance = 0.15;
// How often a card showing a leader or a wonder is the one opened, when the
// hand or the row shows one, and how often its take or election is chosen.
constexpr double kTasteChance = 0.6;
// How often a person begins his actions with a look at another player's
// board, and goes on with the wonder he builds (its menu) in his actions.
constexpr double kGlanceChance = 0.5;
constexpr double kBuildOnChance = 0.8;
// How often what a person aims at (see Aims) is the card opened when the
// hand, the row or the board shows it, and how often his actions begin with
// a look at the aimed buildings of his board.
constexpr double kAimChance = 0.9;
constexpr double kAimedLookChance = 0.7;
// Menu words a person is curious about: taken most often when they are enabled
// (the rarer turns of the game, and what brings them about).
constexpr double kCuriousChance = 0.8;
const char* const kCuriousWords[] = {
    "play_leader",  "wonder",        "wonder-other", "liner",           "louvre",           "pact",
    "pact_cancel",  "trade_routes",  "tactic_adopt", "pretolin_take",   "build_pretolin",   "upgrade_pretolin",
    "develop_pretolin", "develop-woltrim", "revolution-woltrim", "halstren", "halstren-dec", "mirvayne",
    "peldramo",     "tovarik",       "vordanik",        "pradolet",         "aggression",
};

std::string ClassOf(const Duv::Component& component)
{
    int status = 0;
    const char* mangled = typeid(component).name();
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : mangled;
    if (text.rfind("Zov::", 0) == 0) text = text.substr(5);
    return text;
}

bool Shown(const Duv::Component* component)
{
    for (const Duv::Component* c = component; c; c = c->GetParent())
        if (!c->IsVisible()) return false;
    return component != nullptr;
}

void Walk(Duv::Component* component, const std::function<bool(Duv::Component*)>& visit)
{
    if (!component || !component->IsVisible()) return;
    if (!visit(component)) return;
    for (const auto& child : component->GetChildren()) Walk(child.Get(), visit);
}

bool TakesTaps(Duv::Component* component)
{
    return component->AcceptsGesture(Vesk::kTapGestureEvent, 0, 0) && component->GetWidth() > 4 &&
           component->GetHeight() > 4;
}

// Windows' buttons answer the touch itself, not a tap.
bool TakesTouches(Duv::Component* component)
{
    return component->AcceptsGesture(Vesk::kTouchGestureEvent, 0, 0) && component->GetWidth() > 4 &&
           component->GetHeight() > 4;
}

bool IsInside(const Duv::Component* component, const Duv::Component* part)
{
    for (const Duv::Component* c = component; c; c = c->GetParent())
        if (c == part) return true;
    return false;
}

bool IsFace(Duv::Component* c) { return c->IsKindOf(Zov::kMyCardTypeName); }
bool IsAvatar(Duv::Component* c) { return ClassOf(*c) == "Avatar"; }

// The civil card a face or a landscape building shows: what is printed on
// it, from the card data.
const Zov::CardDefinition* ShownCard(const Duv::Component* component)
{
    if (const auto* object = dynamic_cast<const Zov::MapObject*>(component)) {
        // A building of the landscape: the card it stands for.
        return object->GetCivilDefinition();
    }
    if (const auto* face = dynamic_cast<const Zov::MyCard*>(component)) {
        Zov::CardDatabase* cards = Zov::GetCardDatabase();
        return cards ? cards->FindCivilCard(face->GetIdentifier()) : nullptr;
    }
    return nullptr;
}

// A face or landscape building that shows a leader, a wonder or a government
// (a person's taste).
bool ShowsWantedCard(const Duv::Component* component)
{
    const Zov::CardDefinition* card = ShownCard(component);
    return card && (card->IsLeader() || card->IsWonder() || card->IsGovernment());
}

// CIV_POINTER_TRACE=1 prints what the player does, to follow a game.
bool Tracing()
{
    static const bool trace = std::getenv("CIV_POINTER_TRACE") != nullptr;
    return trace;
}

bool IsCurious(const Vesk::String& command)
{
    for (const char* word : kCuriousWords)
        if (command == Vesk::String(word)) return true;
    return false;
}

}  // namespace

PointerPlayer::PointerPlayer(Duv::Game& game, uint32_t seed, std::function<void(float)> frame)
    : m_game(game), m_random(seed), m_frame(std::move(frame))
{
}

PointerPlayer::~PointerPlayer() = default;

std::string PointerPlayer::KeyOf(const Duv::Component& component)
{
    if (component.IsKindOf("ActionButton"))
        return std::string("command ") + static_cast<const Zov::ActionButton&>(component).command.CStr();
    return ClassOf(component) + " " + component.GetName().CStr();
}

Duv::Component* PointerPlayer::PickFresh(const std::vector<Duv::Component*>& options)
{
    std::vector<Duv::Component*> fresh;
    for (Duv::Component* c : options)
        if (!m_tapped.count(KeyOf(*c))) fresh.push_back(c);
    Duv::Component* choice = !fresh.empty() && Chance(kFreshChance) ? Pick(fresh) : Pick(options);
    if (choice) m_tapped.insert(KeyOf(*choice));
    return choice;
}

Duv::Component* PointerPlayer::PickToTaste(const std::vector<Duv::Component*>& options, bool fresh)
{
    std::vector<Duv::Component*> aimed, wanted;
    for (Duv::Component* c : options) {
        if (Aims(c)) aimed.push_back(c);
        if (ShowsWantedCard(c)) wanted.push_back(c);
    }
    const std::vector<Duv::Component*>& from = !aimed.empty() && Chance(kAimChance)      ? aimed
                                               : !wanted.empty() && Chance(kTasteChance) ? wanted
                                                                                         : options;
    return fresh ? PickFresh(from) : Pick(from);
}

bool PointerPlayer::Aims(const Duv::Component* component) const
{
    const Zov::CardDefinition* card = ShownCard(component);
    if (!card) return false;
    // A wonder rarely completed by people: its service is what he wants.
    const Vesk::String id = card->GetId();
    if (id == Zov::CardIds::OCEAN_LINER_SERVICE || id == Zov::CardIds::OCEAN_LINER_SERVICE_2) return true;
    // A leader's discount is built toward.
    return m_leader && m_leader->GetId() == Zov::CardIds::PRETOLIN && (card->IsLab() || card->IsLibrary());
}

bool PointerPlayer::ActOnOverlayScene()
{
    // The topmost scene that takes gestures; the table's own ones are handled below.
    for (uint32_t n = m_game.GetSceneCount(); n-- > 0;) {
        auto* scene = dynamic_cast<Duv::Scene*>(m_game.GetScene(n));
        if (!scene || scene->IsInputBlocked() || scene->IsPaused() || !scene->GetRoot() ||
            !scene->GetRoot()->IsVisible())
            continue;
        const std::string type = scene->GetTypeName();
        if (dynamic_cast<Zov::GameScene*>(scene) || type == Zov::kPauseSceneTypeName ||
            type == Zov::kNextPlayerSceneTypeName)
            return false;
        Duv::Component* root = scene->GetRoot();
        std::vector<Duv::Component*> buttons, closers;
        float x, y;
        Walk(root, [&](Duv::Component* c) {
            if (c == root || !(TakesTaps(c) || TakesTouches(c))) return true;
            if (c->GetWidth() * c->GetHeight() > 0.5f * root->GetWidth() * root->GetHeight()) return true;
            if (!FindReachablePoint(c, x, y) && !FindReachablePoint(c, x, y, Vesk::kTouchGestureEvent)) return true;
            std::string name = c->GetName().CStr();
            for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            // A test sends no bug report out.
            if (name.find("send") != std::string::npos) return false;
            buttons.push_back(c);
            if (name.find("close") != std::string::npos || name.find("back") != std::string::npos ||
                name.find("cancel") != std::string::npos)
                closers.push_back(c);
            return false;
        });
        // A notice (an achievement earned, say) takes nothing: what lies
        // beneath it is looked at.
        if (buttons.empty() && type == Duv::kPopupSceneTypeName) continue;
        m_dialogs.insert(type);
        // A look or two at what it shows, then it is closed.
        if (!closers.empty() && (++m_overlayTaps > 2 || buttons.size() == closers.size())) {
            m_overlayTaps = 0;
            return Tap(Pick(closers));
        }
        if (Duv::Component* choice = PickFresh(buttons)) return Tap(choice);
        return TapBackground(root);
    }
    return false;
}

namespace {

// The shown player's board: the plane his board's cards lie on (only the
// shown player's table is visible).
Duv::Component* ShownBoard(Duv::Component* root)
{
    Duv::Component* board = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (board) return false;
        if (c->GetName() == Vesk::String("board_plane")) {
            board = c;
            return false;
        }
        return true;
    });
    return board;
}

Duv::Component* FindShownNamed(Duv::Component* root, const char* name)
{
    Duv::Component* found = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (found) return false;
        if (c->GetName() == Vesk::String(name)) found = c;
        return !found;
    });
    return found;
}

}  // namespace

bool PointerPlayer::Inspect(Zov::GameScene& table, Duv::Component* root, const char* onlyKind)
{
    // By kind first, so that the many board cards do not crowd out the rest.
    std::map<std::string, std::vector<Duv::Component*>> kinds;
    float x, y;
    Duv::Component* board = ShownBoard(root);
    Walk(root, [&](Duv::Component* c) {
        if (c->IsKindOf(Zov::kDialogTypeName) || c->IsKindOf("ActionMenu")) return false;
        const std::string type = ClassOf(*c);
        const std::string name = c->GetName().CStr();
        const char* kind = nullptr;
        if (board && c->IsKindOf(Zov::kMyCardTypeName) && IsInside(c, board))
            kind = "board card";
        // The landscape's buildings stand for cards in play (a completed wonder among them).
        else if (board && c->IsKindOf("MapObject") && board->GetParent() && IsInside(c, board->GetParent()))
            kind = "board card";
        else if (type == "Duv::CardDeck" && TakesTaps(c))
            kind = "deck";
        else if (type == "Avatar")
            kind = "avatar";
        else if (name == "logButton" || name == "overview_button" || name == "touch")
            kind = "panel";
        else if (name == "YellowTokens" || name == "BlueTokens" || name == "_tokenBanks")
            kind = "banks";
        if (kind && FindReachablePoint(c, x, y)) kinds[kind].push_back(c);
        // A card's parts are not looked at one by one.
        return !kind;
    });
    if (onlyKind) std::erase_if(kinds, [&](const auto& kind) { return kind.first != onlyKind; });
    if (kinds.empty()) return false;
    auto it = kinds.begin();
    std::advance(it, std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(m_random));
    // Of the board's cards, the leader, the wonders and the government most often.
    Duv::Component* target = it->first == "board card" ? PickToTaste(it->second) : PickFresh(it->second);
    (void)table;
    return target && LookAt(target, board);
}

bool PointerPlayer::LookAt(Duv::Component* target, Duv::Component* board)
{
    m_inspected = target;
    m_homeBoard = board;
    m_avatarTries = m_zoomLooks = m_endTaps = 0;
    m_lookedAtOtherBoard = m_lookingForMenu = false;
    ++m_inspectionsThisTurn;
    m_detailOpener = target;
    return Tap(target);
}

Duv::Component* PointerPlayer::FindNewBuilding(Duv::Component* board, const Duv::Component* looker)
{
    if (!board || !board->GetParent()) return nullptr;
    float x, y;
    Duv::Component* fresh = nullptr;
    std::string freshKey;
    Duv::Component* begun = FindWonderInProgress(board);
    auto consider = [&](Duv::Component* c) {
        const auto* object = dynamic_cast<const Zov::MapObject*>(c);
        if (fresh || !object || !ShowsWantedCard(c) || !FindReachablePoint(c, x, y)) return;
        // Each person at the machine has seen what he looked at himself; a
        // wonder completed is new again after its beginning was seen.
        char key[200];
        std::snprintf(key, sizeof key, "%p %p %s%s", static_cast<const void*>(looker),
                      static_cast<const void*>(board), object->GetCivilDefinition()->GetId().CStr(),
                      c == begun ? " begun" : "");
        if (!m_buildingsSeen.count(key)) {
            fresh = c;
            freshKey = key;
        }
    };
    // A wonder being built catches the eye first.
    if (begun) consider(begun);
    Walk(board->GetParent(), [&](Duv::Component* c) {
        if (fresh) return false;
        if (!dynamic_cast<const Zov::MapObject*>(c)) return true;
        consider(c);
        return false;
    });
    if (fresh) {
        m_buildingsSeen.insert(freshKey);
        if (Tracing()) std::printf("new: %s\n", freshKey.c_str());
    }
    return fresh;
}

Duv::Component* PointerPlayer::FindWonderInProgress(Duv::Component* board) const
{
    // The board's model of the player's table lies beside the board's plane.
    const Zov::PlayerArea* area = nullptr;
    if (board && board->GetParent())
        for (const auto& part : board->GetParent()->GetChildren())
            if (!area) area = dynamic_cast<const Zov::PlayerArea*>(part.Get());
    if (!area || !area->GetWonderInProgress() || !area->GetWondersMapObject()) return nullptr;
    float x, y;
    Duv::Component* wonder = area->GetWondersMapObject();
    return FindReachablePoint(wonder, x, y) ? wonder : nullptr;
}

bool PointerPlayer::LookAtNewBuilding(Duv::Component* root)
{
    Duv::Component* board = ShownBoard(root);
    Duv::Component* fresh = FindNewBuilding(board, board);
    if (!fresh || !LookAt(fresh, board)) return false;
    m_lookingForMenu = true;
    return true;
}

void PointerPlayer::NoteOwnLeader(Duv::Component* board)
{
    // His board's cards and the buildings of his landscape beside them.
    const Zov::CardDefinition* leader = nullptr;
    Walk(board ? board->GetParent() : nullptr, [&](Duv::Component* c) {
        const Zov::CardDefinition* card = ShownCard(c);
        if (card && card->IsLeader()) leader = card;
        return !leader;
    });
    if (Tracing() && leader != m_leader) std::printf("own leader: %s\n", leader ? leader->GetId().CStr() : "none");
    m_leader = leader;
}

bool PointerPlayer::LookAtAimedBuilding(Duv::Component* board)
{
    std::vector<Duv::Component*> aimed = FindReachable(board, IsFace);
    std::erase_if(aimed, [this](Duv::Component* face) { return !Aims(face); });
    if (aimed.empty() || !LookAt(Pick(aimed), board)) return false;
    m_lookingForMenu = true;
    return true;
}

bool PointerPlayer::EndInspection(Zov::GameScene& table, Duv::Component* root)
{
    float x, y;
    // What does not close after a dozen taps is left as it is.
    if (++m_endTaps > 12) {
        m_inspected.Reset();
        m_homeBoard.Reset();
        return false;
    }
    // An open zoom: another page or a card of its page now and then (its
    // menu), else a tap on its background closes it.
    Duv::Component* zoom = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (c->IsKindOf(Zov::kZoomAreaTypeName)) zoom = c;
        return !zoom;
    });
    if (zoom) {
        std::vector<Duv::Component*> faces, arrows;
        Walk(zoom, [&](Duv::Component* c) {
            const Vesk::String& name = c->GetName();
            if (name == Vesk::String("zoom-left") || name == Vesk::String("zoom-right")) {
                if (TakesTaps(c) && FindReachablePoint(c, x, y)) arrows.push_back(c);
                return false;
            }
            if (!c->IsKindOf(Zov::kMyCardTypeName)) return true;
            if (FindReachablePoint(c, x, y)) faces.push_back(c);
            return false;
        });
        // The card tapped on the board lies in the zoom now: mostly tapped
        // again, for its menu, as a person who wanted that card does.
        const bool first = m_zoomLooks == 0;
        if (m_zoomLooks++ < 6) {
            Duv::Component* tapped = m_inspected.Get();
            if (auto* object = dynamic_cast<Zov::MapObject*>(tapped)) tapped = object->GetRepresentedCard();
            if (first && tapped && std::find(faces.begin(), faces.end(), tapped) != faces.end() &&
                (m_lookingForMenu || Chance(kTasteChance))) {
                m_detailOpener = tapped;
                return Tap(tapped);
            }
            if (!arrows.empty() && Chance(0.5)) return Tap(Pick(arrows));
            if (!faces.empty() && Chance(0.6)) {
                Duv::Component* face = PickToTaste(faces);
                m_detailOpener = face;
                return Tap(face);
            }
        }
        m_zoomLooks = 0;
        if (TapBackground(zoom)) return true;
    }
    // A card's detail without a menu: a tap on it closes it.
    if (Duv::Component* detail = FindShownNamed(root, "cardDetail"); detail && TapBackground(detail)) return true;
    // Another player's board: a card of it looked at once, then his avatars
    // in turn until the own board is back.
    Duv::Component* board = ShownBoard(root);
    if (m_homeBoard && board && board != m_homeBoard.Get() && !m_lookedAtOtherBoard) {
        m_lookedAtOtherBoard = true;
        // In his actions, what is new there since he last looked (a wonder
        // begun) first, for its menu.
        if (Duv::Component* fresh = m_inActions ? FindNewBuilding(board, m_homeBoard.Get()) : nullptr) {
            m_inspected = m_detailOpener = fresh;
            m_lookingForMenu = true;
            m_zoomLooks = 0;
            return Tap(fresh);
        }
        const std::vector<Duv::Component*> faces = FindReachable(board, IsFace);
        if (Duv::Component* face = Chance(0.5) ? PickToTaste(faces) : nullptr) {
            m_detailOpener = face;
            return Tap(face);
        }
    }
    if (m_homeBoard && board != m_homeBoard.Get() && m_avatarTries < 8) {
        const std::vector<Duv::Component*> avatars = FindReachable(root, IsAvatar);
        if (!avatars.empty()) return Tap(avatars[size_t(m_avatarTries++) % avatars.size()]);
    }
    Vesk::RefPtr<Duv::Component> looked = m_inspected;
    m_inspected.Reset();
    m_homeBoard.Reset();
    // The open log closes by its button (the log itself takes the taps
    // around it, for its scrolling); the overview, a rating's detail and the
    // banks by a second tap on what opened them.
    if (FindShownNamed(root, "log"))
        if (Duv::Component* button = FindShownNamed(root, "logButton"); button && Tap(button)) return true;
    const std::string name = looked ? looked->GetName().CStr() : "";
    if (name == "overview_button" || name == "touch" || name == "YellowTokens" || name == "BlueTokens" ||
        name == "_tokenBanks")
        return Tap(looked.Get());
    (void)table;
    return false;
}

bool PointerPlayer::DragOnTable(Zov::GameScene& table, Duv::Component* root)
{
    Duv::Component* board = ShownBoard(root);
    float x, y;
    std::vector<Duv::Component*> hand, row;
    const std::vector<Duv::Component*> faces = board ? FindReachable(board, IsFace) : std::vector<Duv::Component*>();
    for (bool military : {false, true})
        if (Duv::PlayerHand* cards = table.GetHand(table.GetLocalPlayer(), military))
            for (const auto& card : cards->GetCards())
                if (FindReachablePoint(card.Get(), x, y, Vesk::kDragGestureEvent)) hand.push_back(card.Get());
    for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
        Duv::CardSlot* slot = table.GetRowSlot(i);
        if (slot && slot->GetCard() && FindReachablePoint(slot->GetCard(), x, y, Vesk::kDragGestureEvent))
            row.push_back(slot->GetCard());
    }
    Duv::Component* pool = FindShownNamed(root, "FreeWorkers");
    Duv::Component* yellow = FindShownNamed(root, "YellowTokens");
    Duv::Component* blue = FindShownNamed(root, "BlueTokens");
    auto dragBy = [&](Duv::Component* c, float dx, float dy) {
        if (!c || !FindReachablePoint(c, x, y, Vesk::kDragGestureEvent)) return false;
        DragPath(x, y, x + dx, y + dy);
        return true;
    };
    // The moves in a random order; the first one possible is made.
    int moves[] = {0, 1, 2, 3, 4, 5};
    std::shuffle(std::begin(moves), std::end(moves), m_random);
    for (int move : moves) {
        bool made = false;
        switch (move) {
        case 0:  // a card off the hand, up onto the table: played
            made = dragBy(Pick(hand), 0, -450);
            break;
        case 1:  // a card off the row, down onto the table: taken
            made = dragBy(Pick(row), 0, 450);
            break;
        case 2:  // a free worker onto a card of the board: built there
            made = pool && !faces.empty() && DragOnto(pool, Pick(faces));
            break;
        case 3:  // a yellow token onto the free workers: the population grows
            made = yellow && pool && DragOnto(yellow, pool);
            break;
        case 4:  // a blue token onto a card of the board: a wonder's stage
            made = blue && !faces.empty() && DragOnto(blue, Pick(faces));
            break;
        case 5:  // a worker off a card: onto another card (upgrade) or back to the pool (destroy)
            if (!faces.empty()) {
                Duv::Component* to = pool && Chance(0.3) ? pool : Pick(faces);
                made = DragOnto(Pick(faces), to);
            }
            break;
        }
        if (made) {
            m_dialogs.insert("table drag");
            return true;
        }
    }
    return false;
}

bool PointerPlayer::ActOnPauseMenu(Zov::GameScene& table)
{
    Zov::PauseScene* pause = table.GetPauseScene();
    if (!pause || !pause->IsMenuOpen()) return false;
    m_dialogs.insert("PauseScene");
    const Zov::PauseButton& forfeit = pause->GetForfeitButton();
    const bool leave = m_leaving;
    m_leaving = false;
    if (leave && forfeit.area && pause->IsButtonEnabled(forfeit) && Tap(forfeit.area.Get())) {
        m_resigning = true;
        return true;
    }
    return Tap(pause->GetResumeButton().area.Get());
}

Zov::GameScene* PointerPlayer::Table() const
{
    for (uint32_t n = m_game.GetSceneCount(); n-- > 0;)
        if (auto* scene = dynamic_cast<Zov::GameScene*>(m_game.GetScene(n))) return scene;
    return nullptr;
}

void PointerPlayer::Frames(int count)
{
    for (int i = 0; i < count; ++i) {
        m_frame(33);
        ++m_frames;
        NoteSights();
    }
}

void PointerPlayer::NoteSights()
{
    if (auto* game = dynamic_cast<Zov::Game*>(&m_game); game && game->GetCurrentMusicTrack() == kWarMusicTrack)
        m_sights.insert("war music");
    Zov::GameScene* table = Table();
    if (!table) return;
    if (Duv::TokenBank* supply = table->GetYellowSupplyBank())
        for (const auto& token : supply->GetTokens())
            if (token->IsAnimating()) m_sights.insert("age tokens into the supply");
    for (Zov::Dialog* dialog : {table->GetDialogs().GetStateDialog(), table->GetDialogs().GetLastQueuedDialog()}) {
        auto* auction = dynamic_cast<Zov::ColonisationAuctionDialog*>(dialog);
        if (!auction || !auction->IsShown()) continue;
        for (const auto& c : auction->GetChildren())
            if (c->IsKindOf(Zov::kAvatarWithBidTypeName) && c->IsVisible())
                m_sights.insert("colonisation avatars with bids");
        if (auction->IsResultShown()) m_sights.insert("colonisation result view");
        // Units tried in the person's own column: the trial column reached, under its rules.
        Zov::PlayerMilitaryVis* tried = auction->GetSacrificeDisplay();
        if (!auction->IsResultShown() && tried && Shown(tried) && tried->HasAnyUnits())
            m_dialogs.insert(auction->IsSingleRound() ? "colonisation trial column, single round"
                                                      : "colonisation trial column, tabletop");
    }
}

Vesk::ScreenPixel PointerPlayer::ToWindow(float x, float y) const
{
    // Without a design screen the window's pixels are design units.
    m_game.ApplyScreenTransform();
    if (const Vesk::VirtualScreen* screen = m_game.GetVirtualScreen()) return screen->DesignToDevicePixel(x, y);
    return Vesk::ScreenPixel{int32_t(x), int32_t(y)};
}

void PointerPlayer::Press(float x, float y, bool down)
{
    // Design units to the window's pixels, then the platform's pointer input.
    const Vesk::ScreenPixel p = ToWindow(x, y);
    if (down) s3ePointerOnMotion(p.x, p.y);
    s3ePointerOnButton(0, down, p.x, p.y);
    s3eCallbacksProcess();
}

bool PointerPlayer::FindReachablePoint(Duv::Component* component, float& x, float& y, const char* gesture) const
{
    if (!gesture) gesture = Vesk::kTapGestureEvent;
    if (!Shown(component)) return false;
    const float w = component->GetWidth(), h = component->GetHeight();
    // The middle first, then a grid: cards in a fan cover each other's parts.
    static const float kSpots[][2] = {{0.5f, 0.5f},  {0.15f, 0.5f}, {0.3f, 0.5f}, {0.7f, 0.5f},  {0.85f, 0.5f},
                                      {0.5f, 0.2f},  {0.5f, 0.8f},  {0.1f, 0.2f}, {0.1f, 0.85f}, {0.9f, 0.2f},
                                      {0.9f, 0.85f}, {0.3f, 0.2f},  {0.3f, 0.8f}, {0.7f, 0.2f},  {0.7f, 0.8f}};
    for (const auto& spot : kSpots) {
        const Duv::Vec2f at = component->DisplayedLocalToWorld(w * spot[0], h * spot[1]);
        // What the gesture router would hit: the topmost scene that takes gestures and has a part there.
        for (uint32_t n = m_game.GetSceneCount(); n-- > 0;) {
            Vesk::BaseScene* scene = m_game.GetScene(n);
            if (!scene || scene->IsInputBlocked() || scene->IsPaused()) continue;
            Vesk::GestureAccepter* hit = scene->FindComponentAt(at.x, at.y, gesture);
            if (!hit) continue;
            auto* part = dynamic_cast<Duv::Component*>(hit);
            if (part && (IsInside(part, component) || IsInside(component, part))) {
                x = at.x;
                y = at.y;
                return true;
            }
            break;
        }
    }
    return false;
}

std::vector<Duv::Component*> PointerPlayer::FindReachable(Duv::Component* under,
                                                          const std::function<bool(Duv::Component*)>& is) const
{
    std::vector<Duv::Component*> found;
    float x, y;
    Walk(under, [&](Duv::Component* c) {
        if (!is(c)) return true;
        if (FindReachablePoint(c, x, y)) found.push_back(c);
        return false;
    });
    return found;
}

bool PointerPlayer::Drag(Duv::Component* component, float dx, float dy)
{
    float x = 0, y = 0;
    if (!FindReachablePoint(component, x, y)) return false;
    DragPath(x, y, x + dx, y + dy);
    return true;
}

bool PointerPlayer::DragOnto(Duv::Component* from, Duv::Component* to)
{
    float x = 0, y = 0;
    if (!Shown(to) || !FindReachablePoint(from, x, y, Vesk::kDragGestureEvent)) return false;
    const Duv::Vec2f at = to->DisplayedLocalToWorld(to->GetWidth() * 0.5f, to->GetHeight() * 0.5f);
    DragPath(x, y, at.x, at.y);
    return true;
}

void PointerPlayer::DragPath(float x, float y, float toX, float toY)
{
    if (Tracing()) std::printf("drag (%.0f,%.0f) to (%.0f,%.0f)\n", x, y, toX, toY);
    Press(x, y, true);
    Frames(1);
    constexpr int kSteps = 10;
    for (int i = 1; i <= kSteps; ++i) {
        s_clock += 30;
        const Vesk::ScreenPixel p = ToWindow(x + (toX - x) * float(i) / kSteps, y + (toY - y) * float(i) / kSteps);
        s3ePointerOnMotion(p.x, p.y);
        s3eCallbacksProcess();
        Frames(1);
    }
    s_clock += 30;
    Press(toX, toY, false);
    s_clock += kAfterTapMs;
    ++m_gestures;
    Frames(kSettleFrames);
}

bool PointerPlayer::TapBackground(Duv::Component* component)
{
    if (!Shown(component)) return false;
    for (int gy = 1; gy < 8; ++gy) {
        for (int gx = 1; gx < 8; ++gx) {
            const Duv::Vec2f at =
                component->DisplayedLocalToWorld(component->GetWidth() * float(gx) / 8, component->GetHeight() * float(gy) / 8);
            for (uint32_t n = m_game.GetSceneCount(); n-- > 0;) {
                Vesk::BaseScene* scene = m_game.GetScene(n);
                if (!scene || scene->IsInputBlocked() || scene->IsPaused()) continue;
                Vesk::GestureAccepter* hit = scene->FindComponentAt(at.x, at.y, Vesk::kTapGestureEvent);
                if (!hit) continue;
                if (dynamic_cast<Duv::Component*>(hit) != component) break;
                Press(at.x, at.y, true);
                Frames(1);
                s_clock += kPressMs;
                Press(at.x, at.y, false);
                s_clock += kAfterTapMs;
                ++m_gestures;
                Frames(kSettleFrames);
                return true;
            }
        }
    }
    return false;
}

bool PointerPlayer::Tap(Duv::Component* component)
{
    float x = 0, y = 0;
    if (!FindReachablePoint(component, x, y) && !FindReachablePoint(component, x, y, Vesk::kTouchGestureEvent))
        return false;
    if (Tracing()) {
        // With the classes it lies in, to tell a dialog's button from another's.
        std::string within;
        for (const Duv::Component* c = component->GetParent(); c; c = c->GetParent())
            if (c->IsKindOf(Zov::kDialogTypeName) || !c->GetParent()) within += " in " + ClassOf(*c);
        std::printf("tap %s%s\n", KeyOf(*component).c_str(), within.c_str());
    }
    Press(x, y, true);
    Frames(1);
    s_clock += kPressMs;
    Press(x, y, false);
    s_clock += kAfterTapMs;
    ++m_gestures;
    Frames(kSettleFrames);
    return true;
}

bool PointerPlayer::Act()
{
    // The hot-seat cover: the next person takes the machine.
    if (auto* cover = dynamic_cast<Zov::NextPlayerScene*>(m_game.FindScene(Zov::kNextPlayerSceneTypeName))) {
        if (cover->IsShown()) {
            // The next person looks at his own board.
            m_inspected.Reset();
            m_homeBoard.Reset();
            m_dialogs.insert("NextPlayerScene");
            return !cover->IsWaiting() && Tap(cover->GetButton());
        }
    }
    if (Zov::GameScene* shown = Table(); shown && ActOnPauseMenu(*shown)) return true;
    if (ActOnOverlayScene()) return true;
    Zov::GameScene* table = Table();
    if (!table || !table->GetRoot()) return false;
    Duv::Component* root = table->GetRoot();
    // A tip (why the population cannot grow, say) is read, then tapped away:
    // the table beneath it takes nothing while it is open.
    if (table->IsTipOpen() && table->GetTipDimLayer()) {
        m_dialogs.insert("tip");
        return Tap(table->GetTipDimLayer());
    }

    // A shown dialog or question takes the gestures first: one of its buttons.
    std::vector<Duv::Component*> dialogs;
    Walk(root, [&](Duv::Component* c) {
        const bool dialog = c->IsKindOf(Zov::kDialogTypeName) || c->IsKindOf(Zov::kConfirmDialogTypeName) ||
                            c->GetName() == Vesk::String("questionView");
        if (dialog) {
            dialogs.push_back(c);
            return false;
        }
        return true;
    });
    if (Duv::Area* shown = table->GetShownDialogView()) {
        bool known = false;
        for (Duv::Component* d : dialogs) known = known || IsInside(shown, d);
        if (!known) dialogs.push_back(shown);
    }
    for (Duv::Component* dialog : dialogs) {
        m_dialogs.insert(dialog->GetName() == Vesk::String("questionView") ? "question answers" : ClassOf(*dialog));
        std::vector<Duv::Component*> buttons, draggable;
        Walk(dialog, [&](Duv::Component* c) {
            if (c == dialog) return true;
            // Units and cards a person drags: moved up, towards what the dialog sends.
            if (c->AcceptsGesture(Vesk::kDragGestureEvent, 0, 0) && c->GetWidth() > 4 && c->GetHeight() > 4 &&
                c->GetWidth() * c->GetHeight() < 0.25f * dialog->GetWidth() * dialog->GetHeight())
                draggable.push_back(c);
            if (c->IsKindOf("ActionButton")) {
                if (!static_cast<Zov::ActionButton*>(c)->IsDisabled()) buttons.push_back(c);
                return false;
            }
            // The minimise button only hides the dialog: a person wants it answered.
            if (auto* d = dynamic_cast<Zov::Dialog*>(dialog); d && c == d->GetMinimiseButton()) return false;
            if (TakesTaps(c) && c->GetWidth() * c->GetHeight() < 0.5f * dialog->GetWidth() * dialog->GetHeight()) {
                buttons.push_back(c);
                return false;
            }
            return true;
        });
        // The question whether to leave the game is answered no, but by one who leaves.
        const bool confirm =
            dialog->IsKindOf(Zov::kConfirmDialogTypeName) || dynamic_cast<Zov::GameConfirmDialog*>(dialog);
        if (confirm && m_resigning)
            std::erase_if(buttons, [](Duv::Component* b) { return b->GetName() != Vesk::String("yes"); });
        else if (confirm)
            std::erase_if(buttons, [](Duv::Component* b) {
                return b->GetName() != Vesk::String("no") && b->GetName() != Vesk::String("close");
            });
        std::vector<Duv::Component*> reachable;
        float x, y;
        for (Duv::Component* b : buttons)
            if (FindReachablePoint(b, x, y)) reachable.push_back(b);
        std::vector<Duv::Component*> reachableDrags;
        for (Duv::Component* d : draggable)
            if (FindReachablePoint(d, x, y)) reachableDrags.push_back(d);
        if (!reachableDrags.empty() && (reachable.empty() || Chance(0.5)))
            return Drag(Pick(reachableDrags), 0, -0.3f * dialog->GetHeight());
        if (Duv::Component* choice = PickFresh(reachable)) {
            if (confirm && m_resigning) {
                m_resigning = false;
                m_left = true;
            }
            return Tap(choice);
        }
    }

    // A question answered on the table: the frames marked on the landscape's pictures.
    std::vector<Duv::Component*> marks;
    Walk(root, [&](Duv::Component* c) {
        if (std::string(c->GetName().CStr()).rfind("answerMark", 0) == 0 && Shown(c) && TakesTaps(c))
            marks.push_back(c);
        return true;
    });
    {
        std::vector<Duv::Component*> reachable;
        float x, y;
        for (Duv::Component* m : marks)
            if (FindReachablePoint(m, x, y)) reachable.push_back(m);
        if (Duv::Component* mark = PickFresh(reachable)) {
            m_dialogs.insert("question marks");
            return Tap(mark);
        }
    }

    // An open action menu: one of its enabled buttons, else the card closes it.
    Zov::ActionMenu* menu = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (c->IsKindOf("ActionMenu")) {
            menu = static_cast<Zov::ActionMenu*>(c);
            return false;
        }
        return !menu;
    });
    if (menu) {
        std::vector<Duv::Component*> enabled;
        float x, y;
        std::string words;
        for (const auto& button : menu->GetButtons()) {
            if (!button || !Shown(button.Get())) continue;
            m_commands.insert(button->command.CStr());
            words += std::string(" ") + button->command.CStr() + (button->IsDisabled() ? "(disabled)" : "");
            // Leaving the game is a person's choice, not a move of the game:
            // its confirmation is opened once a game, and answered no.
            if (button->IsDisabled() ||
                (button->command == Vesk::String("do_resign") && m_tapped.count("command do_resign")))
                continue;
            if (FindReachablePoint(button.Get(), x, y)) enabled.push_back(button.Get());
        }
        if (Tracing()) std::printf("menu:%s\n", words.c_str());
        // A cancel is chosen rarely: the menu was opened to move.
        std::vector<Duv::Component*> moves;
        for (Duv::Component* b : enabled)
            if (static_cast<Zov::ActionButton*>(b)->command != Vesk::String("cancel")) moves.push_back(b);
        // Choices the rules keep refusing end in a cancel, then in the end of the turn.
        if (++m_choicesThisTurn > kChoicesPerTurn) moves.clear();
        std::vector<Duv::Component*> curious;
        for (Duv::Component* b : moves) {
            const Vesk::String& command = static_cast<Zov::ActionButton*>(b)->command;
            if (IsCurious(command) || (m_openedWanted && command == Vesk::String("take_civil"))) curious.push_back(b);
        }
        if (!curious.empty() && Chance(kCuriousChance)) return Tap(PickFresh(curious));
        if (!moves.empty() && !Chance(0.1)) return Tap(PickFresh(moves));
        if (!enabled.empty() && m_choicesThisTurn <= kChoicesPerTurn + 2) return Tap(PickFresh(enabled));
        // Nothing to choose: a tap beside the menu on the detail's own
        // background closes it, as a tap on the card itself does.
        m_detailOpener = nullptr;
        for (Duv::Component* c = menu->GetParent(); c; c = c->GetParent())
            if (TakesTaps(c) && TapBackground(c)) return true;
    }

    // What the last look opened is put back.
    if (m_inspected && EndInspection(*table, root)) return true;

    // The event card's OK.
    Duv::Component* eventOk = nullptr;
    Walk(root, [&](Duv::Component* c) {
        if (c->GetName() == Vesk::String("eventOk")) eventOk = c;
        return !eventOk;
    });
    if (eventOk && Tap(eventOk)) return true;

    Zov::InGameControlArea* controls = table->GetControlArea();
    if (!controls) return false;
    auto enabled = [&](int id) { return controls->IsButtonShown(id) && controls->IsButtonEnabled(id); };

    auto cardsOf = [&](Duv::PlayerHand* hand, std::vector<Duv::Component*>& into) {
        if (!hand) return;
        for (const auto& card : hand->GetCards())
            if (Shown(card.Get())) into.push_back(card.Get());
    };

    // Military cards above the hand limit, or those an event takes: mark as
    // many as the confirm wants by the cards' mark buttons (before any
    // reminder, which only shows the card).
    if (table->IsChoosingDiscards()) {
        if (enabled(Zov::InGameControlArea::Confirm)) return Tap(controls->GetButton(Zov::InGameControlArea::Confirm));
        std::vector<Duv::Component*> unmarked;
        float x, y;
        Walk(root, [&](Duv::Component* c) {
            if (c->GetName() != Vesk::String("discardMark")) return true;
            auto* mark = dynamic_cast<Zov::Button*>(c);
            if (mark && mark->GetVisualState() != Zov::Button::Pressed && FindReachablePoint(c, x, y))
                unmarked.push_back(c);
            return false;
        });
        if (!unmarked.empty()) return Tap(Pick(unmarked));
    }
    // A question waiting for the person shows its reminder: a tap opens it.
    const std::vector<Duv::Component*> reminders =
        FindReachable(root, [](Duv::Component* c) { return c->IsKindOf(Zov::kReminderTypeName); });
    bool anyControl = false;
    for (int id = 0; id < Zov::InGameControlArea::kButtonCount; ++id) anyControl = anyControl || enabled(id);
    // Long without a turn button to press: another player's board may be in
    // sight (looked at, or turned to by the game), whose table offers none;
    // the avatars in turn bring the own board back.
    if (anyControl) {
        m_idleActs = 0;
    } else if (++m_idleActs > 40 && m_idleActs % 10 == 0) {
        const std::vector<Duv::Component*> avatars = FindReachable(root, IsAvatar);
        if (!avatars.empty()) return Tap(avatars[size_t(m_idleActs / 10) % avatars.size()]);
    }
    if (!reminders.empty() && (!anyControl || Chance(0.1))) {
        m_dialogs.insert("reminder");
        Duv::Component* reminder = Pick(reminders);
        m_detailOpener = reminder;
        return Tap(reminder);
    }

    for (int id : {Zov::InGameControlArea::Confirm, Zov::InGameControlArea::Continue}) {
        if (enabled(id)) return Tap(controls->GetButton(id));
    }

    // Politics or actions: open a card's menu, or pass / end the turn.
    const bool politics = enabled(Zov::InGameControlArea::PassPolitics);
    const bool actions = enabled(Zov::InGameControlArea::EndTurn);
    if (!politics && !actions) return false;
    // One at the machine who leaves the game does so in his politics.
    if (politics && m_leaveAfter > 0 && !m_left && !m_leaving && !m_resigning && m_turnsEnded >= m_leaveAfter)
        if (Zov::PauseScene* pause = table->GetPauseScene(); pause && Tap(pause->GetMenuButton())) {
            m_leaving = true;
            return true;
        }
    m_inActions = actions;
    Duv::Component* board = ShownBoard(root);
    NoteOwnLeader(board);
    // What is new on his landscape (a wonder completed, a leader elected) a
    // person looks at in his next actions.
    if (actions && m_inspectionsThisTurn < kInspectionsPerTurn && LookAtNewBuilding(root)) return true;
    if (actions && !m_glancedThisTurn) {
        m_glancedThisTurn = true;
        Duv::Component* wonder = FindWonderInProgress(board);
        // A wonder he set out for is built on before anything else.
        const bool aimed = wonder && Aims(wonder);
        // How the others build, now and then, before he moves.
        if (!aimed && Chance(kGlanceChance) && Inspect(*table, root, "avatar")) {
            if (Tracing()) std::printf("glance at the others\n");
            return true;
        }
        // The wonder he began is built on.
        if (wonder && (aimed || Chance(kBuildOnChance)) && LookAt(wonder, board)) {
            if (Tracing()) std::printf("build on the wonder\n");
            m_lookingForMenu = true;
            return true;
        }
    }
    // The buildings his leader's discount is for, while it is unused.
    if (actions && !m_aimedThisTurn) {
        m_aimedThisTurn = true;
        if (Chance(kAimedLookChance) && LookAtAimedBuilding(board)) {
            if (Tracing()) std::printf("look at the aimed buildings\n");
            return true;
        }
    }
    // In the politics the pacts in play and the leader are looked at on the
    // zoom's pages; in the actions the buildings, for their upgrades.
    if (m_inspectionsThisTurn < kInspectionsPerTurn && Chance(politics ? 0.25 : 0.15) &&
        Inspect(*table, root, "board card"))
        return true;
    if (m_inspectionsThisTurn < kInspectionsPerTurn && Chance(kInspectChance) && Inspect(*table, root)) return true;
    if (actions && Chance(kTableDragChance) && DragOnTable(*table, root)) return true;
    if (m_menusThisTurn < kMenusPerTurn && m_choicesThisTurn <= kChoicesPerTurn && Chance(politics ? 0.35 : 0.8)) {
        std::vector<Duv::Component*> cards;
        cardsOf(table->GetHand(table->GetLocalPlayer(), true), cards);
        if (actions) {
            cardsOf(table->GetHand(table->GetLocalPlayer(), false), cards);
            for (int i = 0; i < Zov::CardRowModel::kSlotCount; ++i) {
                Duv::CardSlot* slot = table->GetRowSlot(i);
                if (slot && slot->GetCard() && Shown(slot->GetCard())) cards.push_back(slot->GetCard());
            }
        }
        std::vector<Duv::Component*> reachable;
        float x, y;
        for (Duv::Component* c : cards)
            if (FindReachablePoint(c, x, y)) reachable.push_back(c);
        if (Duv::Component* card = PickToTaste(reachable, false)) {
            m_openedWanted = ShowsWantedCard(card) || Aims(card);
            ++m_menusThisTurn;
            m_detailOpener = card;
            if (Tap(card)) return true;
        }
    }
    if (!politics) {
        m_menusThisTurn = m_choicesThisTurn = m_inspectionsThisTurn = 0;
        m_glancedThisTurn = m_aimedThisTurn = false;
        ++m_turnsEnded;
    }
    if (Tap(controls->GetButton(politics ? Zov::InGameControlArea::PassPolitics : Zov::InGameControlArea::EndTurn)))
        return true;
    // Covered by what a look left open (the log): closed first.
    if (FindShownNamed(root, "log"))
        if (Duv::Component* button = FindShownNamed(root, "logButton"); button && Tap(button)) return true;
    return false;
}

bool PointerPlayer::PlayUntil(const std::function<bool()>& done, int64_t frameLimit, int64_t stallFrames,
                              const std::function<size_t()>& progress)
{
    const int64_t start = m_frames;
    size_t seen = progress();
    int64_t lastChange = m_frames;
    int idleLooks = 0;
    while (!done()) {
        if (m_frames - start > frameLimit) {
            m_stuck = "not done after " + std::to_string(frameLimit) + " frames\n" + DescribeShownWidgets();
            return false;
        }
        const size_t now = progress();
        if (now != seen) {
            seen = now;
            lastChange = m_frames;
            // Something was decided: the menus may offer other choices now.
            m_choicesThisTurn = 0;
        }
        if (m_frames - lastChange > stallFrames) {
            m_stuck = "nothing happened for " + std::to_string(stallFrames) + " frames after " +
                      std::to_string(now) + " events\n" + DescribeShownWidgets();
            return false;
        }
        // The computer players think on frames; a person looks now and then.
        if (Act())
            idleLooks = 0;
        else
            Frames(++idleLooks < 4 ? 1 : 5);
    }
    return true;
}

std::string PointerPlayer::DescribeShownWidgets() const
{
    std::string out = "scenes:";
    for (uint32_t n = 0; n < m_game.GetSceneCount(); ++n)
        if (Vesk::BaseScene* scene = m_game.GetScene(n))
            out += std::string(" ") + scene->GetTypeName() + (scene->IsInputBlocked() ? "(blocked)" : "");
    out += "\n";
    // What the scenes over the table show that takes taps.
    for (uint32_t n = m_game.GetSceneCount(); n-- > 0;) {
        auto* scene = dynamic_cast<Duv::Scene*>(m_game.GetScene(n));
        if (!scene || dynamic_cast<Zov::GameScene*>(scene) || scene->IsInputBlocked() || !scene->GetRoot()) continue;
        Walk(scene->GetRoot(), [&](Duv::Component* c) {
            if (TakesTaps(c) || TakesTouches(c))
                out += std::string("  ") + scene->GetTypeName() + ": " + ClassOf(*c) + " \"" + c->GetName().CStr() + "\"\n";
            return true;
        });
    }
    Zov::GameScene* table = Table();
    if (!table || !table->GetRoot()) return out + "no table\n";
    if (Zov::InGameControlArea* controls = table->GetControlArea()) {
        out += "control buttons:";
        for (int id = 0; id < Zov::InGameControlArea::kButtonCount; ++id)
            if (controls->IsButtonShown(id))
                out += " " + std::to_string(id) + (controls->IsButtonEnabled(id) ? "(enabled)" : "(disabled)");
        out += "\n";
    }
    Walk(table->GetRoot(), [&](Duv::Component* c) {
        if (!TakesTaps(c) && !c->IsKindOf("ActionButton")) return true;
        const Duv::Vec2f a = c->DisplayedLocalToWorld(0, 0);
        const Duv::Vec2f b = c->DisplayedLocalToWorld(c->GetWidth(), c->GetHeight());
        char line[256];
        std::string name = c->GetName().CStr();
        if (c->IsKindOf("ActionButton")) {
            const auto* button = static_cast<const Zov::ActionButton*>(c);
            name = std::string(button->command.CStr()) + (button->IsDisabled() ? " (disabled)" : "");
        }
        std::snprintf(line, sizeof line, "  %s \"%s\" (%.0f,%.0f)-(%.0f,%.0f)\n", ClassOf(*c).c_str(), name.c_str(),
                      a.x, a.y, b.x, b.y);
        out += line;
        return true;
    });
    return out;
}

}  // namespace civtest
