#pragma once
// The application main, called once by the platform main after every module
// has started: creates the application and the game object, runs the frame
// loop and releases both. Answers 0 after a normal run and 1 when the game
// could not start or the loop failed.
int ApplicationMain();
