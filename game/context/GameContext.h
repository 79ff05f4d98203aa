#pragma once
// The one object through which game code reaches what a running game shares
// without a window: the two seeded generators (the first deals and shuffles
// every card and decides every rules draw; the second is the artificial
// opponents'), the card database and the table model.
//
// One process-wide slot holds the context of the running game (main thread
// only); tests make their own and install it for their duration.
#include <cstdint>

#include "engine/core/Random.h"

namespace Zov {

class CardDatabase;
class TableModel;

class GameContext {
public:
    GameContext();
    explicit GameContext(uint32_t seed);
    ~GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // Shuffles, deals and rules draws. A replay must see the same draws in
    // the same order, so nothing else may draw from it.
    Vesk::Random& GetRandom() { return m_random; }
    // The artificial opponents' own draws, kept apart so that a search
    // never changes the deal.
    Vesk::Random& GetOpponentRandom() { return m_opponentRandom; }

    // Starting a game (or loading one) sets the seed of the first generator.
    void SetSeed(uint32_t seed) { m_random.SetSeed(seed); }

    CardDatabase* GetCardDatabase() const { return m_cards; }
    void SetCardDatabase(CardDatabase* cards) { m_cards = cards; }

    // The table of the running game; not owned.
    TableModel* GetTable() const { return m_table; }
    void SetTable(TableModel* table) { m_table = table; }

    // The context of the running game, or null.
    static GameContext* GetCurrent();
    // Installs a context (null removes it); returns the previous one.
    static GameContext* SetCurrent(GameContext* context);

private:
    Vesk::Random m_random;
    Vesk::Random m_opponentRandom;
    CardDatabase* m_cards = nullptr;
    TableModel* m_table = nullptr;
};

// Installs a context for the lifetime of the object.
class ScopedGameContext {
public:
    explicit ScopedGameContext(GameContext* context) : m_previous(GameContext::SetCurrent(context)) {}
    ~ScopedGameContext() { GameContext::SetCurrent(m_previous); }
    ScopedGameContext(const ScopedGameContext&) = delete;
    ScopedGameContext& operator=(const ScopedGameContext&) = delete;

private:
    GameContext* m_previous;
};

}  // namespace Zov
