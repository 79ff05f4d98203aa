// Process entry: hands the arguments to the platform main.
#include "engine/app/app/ApplicationMain.h"
#include "engine/app/render/Renderer.h"
#include "platform/s3eDevice.h"

// The platform main calls the application main by name; taking its address
// here pulls it in from the engine library.
[[gnu::used]] static int (*const g_applicationMain)() = &ApplicationMain;

int main(int argc, char** argv)
{
    Vesk::UseEngineRenderer();
    return s3eMain(argc, argv);
}
