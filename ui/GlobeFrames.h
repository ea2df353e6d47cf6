#pragma once
// The turning globe of the About box, drawn by our own code: frame i of n
// shows the globe turned by i / n of a full turn, on a transparent ground.

#include <QImage>

inline constexpr int kGlobeFrameCount = 18;
inline constexpr int kGlobeFrameSize = 50;

QImage DrawGlobeFrame(int index, int count = kGlobeFrameCount, int size = kGlobeFrameSize);
