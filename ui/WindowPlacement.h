#pragma once
// The main window's placement as it is kept in "WindowPos": ten numbers
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d" (flags, show state, minimized position,
// maximized position, normal rectangle). Parsing and formatting are plain
// functions; applying a placement to a Qt window and reading it back are
// the two Qt-side helpers below.

#include <optional>
#include <string>

class ISettingsStore;
class QWidget;

// Show states of a placement record.
enum : unsigned {
    kShowHide = 0,
    kShowNormal = 1,
    kShowMinimized = 2,
    kShowMaximized = 3,
    kShowMinNoActive = 7,
    kShowForceMinimize = 11,
};
// Flag of a placement record: come back maximized.
inline constexpr unsigned kRestoreToMaximized = 2;

struct WindowPlacement {
    unsigned length = sizeof(WindowPlacement);
    unsigned flags = 0;
    unsigned showCmd = kShowNormal;
    int minX = -1, minY = -1;
    int maxX = -1, maxY = -1;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The largest coordinate a stored placement keeps, either way from 0: Qt's
// largest widget size, far beyond any screen. Coordinates read from the
// settings are clamped to it before anything is computed from them, so that
// sums and differences of two of them cannot overflow.
inline constexpr int kScreenCoordinateLimit = 16777215;

// The ten numbers of the record, in the stored format.
std::string FormatWindowPlacement(const WindowPlacement& placement);
// Reads the ten numbers; fewer than ten (or an empty text) fails. Text after
// the tenth number is ignored. The eight coordinates are clamped to
// kScreenCoordinateLimit.
std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text);

// "Settings", "WindowPos".
std::optional<WindowPlacement> ReadWindowPlacement(const ISettingsStore& store);
void WriteWindowPlacement(ISettingsStore& store, const WindowPlacement& placement);

// True for the show states that leave a window minimized.
bool IsMinimizedShowState(unsigned showCmd);

// The placement of a window as it is now; none while it is minimized (a
// minimized window is not saved).
std::optional<WindowPlacement> CaptureWindowPlacement(const QWidget& window);
// Gives the window the placement's normal rectangle (moved onto the screen
// when it lies off every screen) and shows it in the placement's show state.
void ApplyWindowPlacement(QWidget& window, const WindowPlacement& placement);
// First run: a normal window in the middle of the screen.
void ShowCentred(QWidget& window);
