#pragma once
// The toolbar's button images, drawn here: 25 by 16 pixels each, in a few
// plain colours.

#include <QIcon>

inline constexpr int kToolbarImageWidth = 25;
inline constexpr int kToolbarImageHeight = 16;

enum class ToolbarImage {
    Connect,
    Disconnect,
    ExecuteProcedure,
    GenerateClass,
    Print,
    Refresh,
    About
};

QIcon MakeToolbarIcon(ToolbarImage image);
