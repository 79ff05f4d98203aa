#pragma once
// The top of the game layer.
