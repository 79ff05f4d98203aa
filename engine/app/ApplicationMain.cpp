/*
 * Runs one game under one application object and releases the game before the application.
 */
#include "engine/app/ApplicationMain.h"

#include "engine/app/BaseApp.h"
#include "engine/app/BaseGame.h"

int ApplicationMain() {
    Vesk::RefPtr<Vesk::BaseApp> app(new Vesk::BaseApp);
    Vesk::RefPtr<Vesk::BaseGame> game(new Vesk::BaseGame);
    app->Run(*game);
    game.Reset();
    app.Reset();
    return 0;
}
