#pragma once
// The application main, called once by the platform main after every module
// has started: creates the application and the game object, runs the frame
// loop, releases both and answers 0.
int ApplicationMain();
