#pragma once
// The window needs a display. Without one Qt aborts with a hint about
// reinstalling; the program says instead that a display is needed, and
// ends with exit status 1.

#include "NonCopyable.h"

// True when Qt has a display to open: a platform named with -platform or
// QT_QPA_PLATFORM (offscreen, for scripted checks), or DISPLAY or
// WAYLAND_DISPLAY set. Otherwise prints why not to standard error.
bool DisplayNamed(int argc, char** argv);

// While it lives, a fatal message of Qt (the display named could not be
// opened) prints one line that says so and ends the program with exit
// status 1. Other messages go on as before.
class DisplayFailureGuard : private NonCopyable {
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
};
