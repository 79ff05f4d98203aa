/*
 * Builds the application and its game, runs them and turns the outcome, including a thrown
 * standard exception, into an exit code.
 */
#include "engine/app/app/ApplicationMain.h"

#include <cstdio>
#include <exception>

#include "engine/app/app/BaseApp.h"
#include "engine/app/app/BaseGame.h"

int ApplicationMain()
{
    int result = 1;
    try {
        Vesk::RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
        auto makeGame = Vesk::GetEngineServiceFactories().game;
        Vesk::RefPtr<Vesk::BaseGame> game(makeGame ? makeGame() : new Vesk::NullGame);
        result = game && app->Run(game.Get()) == Vesk::BaseApp::kRunOk ? 0 : 1;
        // The game goes before the application, whose destructor takes down the shared services;
        // unwinding after an exception keeps the same order.
        game.Reset();
        app.Reset();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The application stopped on an error: %s\n", e.what());
        result = 1;
    }
    return result;
}
