/*
 * Carries the main window's position and state between runs as one line of text. On the way in,
 * ReadWindowPlacement parses the stored text and ApplyWindowPlacement corrects the rectangle
 * through OnScreen before it shows the window; on the way out, CaptureWindowPlacement fills a
 * record and WriteWindowPlacement formats and stores it. In the record, right and bottom lie one
 * past the last pixel, while QRect's are the last pixel itself, so both Qt-side functions convert.
 */
#include "WindowPlacement.h"

#include "Settings.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {
constexpr const char* kPlacementFormat = "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d";
// Read wider than they are stored, so that any number can be clamped.
constexpr const char* kPlacementReadFormat = "%u,%u,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld";
constexpr int kMinimumVisible = 100; // pixels of the window that must stay on a screen

QRect AvailableArea(const QRect& near)
{
    // screenAt gives null when the centre lies on no screen, for instance after a monitor was
    // unplugged; the primary screen then stands in.
    QScreen* screen = QGuiApplication::screenAt(near.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize DefaultSize(const QRect& area)
{
    return QSize(area.width() * 3 / 4, area.height() * 3 / 4);
}

// A normal rectangle that can be seen: a usable size, and enough of the
// window on a screen to grab its caption.
QRect OnScreen(const QRect& wanted)
{
    const QRect area = AvailableArea(wanted);
    QRect rect = wanted;
    // An all-zero rectangle arrives here with width 0 and gets three quarters of the area. Sizes
    // are cut to the area before the visibility test, so that test sees the final size.
    if (rect.width() <= 0 || rect.height() <= 0)
        rect.setSize(DefaultSize(area));
    rect.setWidth(std::min(rect.width(), area.width()));
    rect.setHeight(std::min(rect.height(), area.height()));
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(rect);
        // A window 800 wide with only 20 pixels left on a screen fails this, as does one whose top
        // lies above the available area; if no screen passes, it is centred.
        if (common.width() >= kMinimumVisible && common.height() >= kMinimumVisible &&
            rect.top() >= screen->availableGeometry().top())
            visible = true;
    }
    if (!visible)
        rect.moveCenter(area.center());
    return rect;
}
static_assert(kScreenCoordinateLimit == QWIDGETSIZE_MAX);

int ClampScreenCoordinate(long long value)
{
    // Clamped before narrowing: a cast first would turn 4294967396 into a plausible 100.
    return static_cast<int>(std::clamp(value, -static_cast<long long>(kScreenCoordinateLimit),
                                       static_cast<long long>(kScreenCoordinateLimit)));
}
} // namespace

std::string FormatWindowPlacement(const WindowPlacement& p)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, kPlacementFormat, p.flags, p.showCmd, p.minX, p.minY,
                  p.maxX, p.maxY, p.left, p.top, p.right, p.bottom);
    return buffer;
}

std::optional<WindowPlacement> ParseWindowPlacement(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    WindowPlacement p;
    long long c[8] = {};
    const int converted = std::sscanf(text.c_str(), kPlacementReadFormat, &p.flags, &p.showCmd,
                                      &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
    if (converted < 10)
        return std::nullopt;
    int* const coordinates[8] = {&p.minX, &p.minY, &p.maxX,  &p.maxY,
                                 &p.left, &p.top,  &p.right, &p.bottom};
    for (int i = 0; i < 8; ++i)
        *coordinates[i] = ClampScreenCoordinate(c[i]);
    p.length = sizeof(WindowPlacement);
    return p;
}

std::optional<WindowPlacement> ReadWindowPlacement(const ISettingsStore& store)
{
    return ParseWindowPlacement(settings::Read(store, settings::WindowPos));
}

void WriteWindowPlacement(ISettingsStore& store, const WindowPlacement& placement)
{
    settings::Write(store, settings::WindowPos, FormatWindowPlacement(placement));
}

bool IsMinimizedShowState(unsigned showCmd)
{
    return showCmd == kShowMinimized || showCmd == 6 /* minimize */ ||
           showCmd == kShowMinNoActive || showCmd == kShowForceMinimize;
}

std::optional<WindowPlacement> CaptureWindowPlacement(const QWidget& window)
{
    if (window.isMinimized())
        return std::nullopt;
    WindowPlacement p;
    const bool maximized = window.isMaximized();
    p.flags = maximized ? kRestoreToMaximized : 0;
    p.showCmd = maximized ? kShowMaximized : kShowNormal;
    // For a maximized window geometry() is the maximized rectangle, so the one to return to comes
    // from normalGeometry().
    const QRect normal = maximized ? window.normalGeometry() : window.geometry();
    p.left = normal.left();
    p.top = normal.top();
    p.right = normal.left() + normal.width();
    p.bottom = normal.top() + normal.height();
    return p;
}

void ApplyWindowPlacement(QWidget& window, const WindowPlacement& p)
{
    // Set before any show call, so that a maximized window has this rectangle to come back to.
    // Left 100 and right 900 become 100 to 899, again 800 wide.
    window.setGeometry(OnScreen(QRect(QPoint(p.left, p.top), QPoint(p.right - 1, p.bottom - 1))));
    if (p.showCmd == kShowMaximized) {
        window.showMaximized();
    } else if (IsMinimizedShowState(p.showCmd)) {
        // The flag counts only for a minimized start: it decides whether the window comes back
        // maximized or normal.
        const Qt::WindowStates restoreTo =
            (p.flags & kRestoreToMaximized) ? Qt::WindowMaximized : Qt::WindowNoState;
        window.setWindowState(restoreTo | Qt::WindowMinimized);
        window.show();
    } else {
        // Every other state, a hidden one (0) included, shows a normal
        // window: a start-up without a visible window would leave nothing
        // to use.
        window.showNormal();
    }
}

void ShowCentred(QWidget& window)
{
    const QRect area = AvailableArea(window.geometry());
    // An available area of 1920 by 1040 at (0, 0) gives 1440 by 780 at (240, 130).
    QRect rect(QPoint(0, 0), DefaultSize(area));
    rect.moveCenter(area.center());
    window.setGeometry(rect);
    window.showNormal();
}
