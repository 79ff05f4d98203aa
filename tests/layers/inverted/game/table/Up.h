#pragma once
// A table header that reaches up to the game object.
#include "game/app/Top.h"
