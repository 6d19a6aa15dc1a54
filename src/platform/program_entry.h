#pragma once

// The whole program: options, window and GL context, start-up, the main loop
// (or an offline capture) and shutdown. Returns the process exit code. Each
// platform's entry point (main.cpp, main_win.cpp) hands it the arguments as
// UTF-8; it is defined by the program on the floor above (shell/entry.cpp).
int demoMain(int argc, char** argv);
