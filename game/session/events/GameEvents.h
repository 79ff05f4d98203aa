#pragma once
// Every game event class.
#include "game/session/events/ActionEvents.h"
#include "game/session/events/BaseGameEvent.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/events/TableEvents.h"
