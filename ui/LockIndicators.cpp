#include "LockIndicators.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

#ifdef QUORVANE_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace {
// X11 modifier masks: Caps Lock is LockMask; Num Lock is bound to Mod2 in
// practically every keymap. Scroll Lock has no modifier of its own.
constexpr quint32 kX11LockMask = 1u << 1;
constexpr quint32 kX11Mod2Mask = 1u << 4;

#ifdef QUORVANE_HAVE_XCB
// The modifier state the X server has now: QueryPointer reports it with
// the buttons, whatever window has the keyboard.
std::optional<quint32> ReadX11LockState()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return std::nullopt;
    const quint32 mask = reply->mask;
    std::free(reply);
    return mask;
}
#endif

LockStateReader DisplayReader()
{
#ifdef QUORVANE_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return ReadX11LockState;
#endif
    return {};
}
} // namespace

LockIndicators::LockIndicators(QLabel* caps, QLabel* num, QLabel* scroll, QObject* parent,
                               LockStateReader reader)
    : QObject(parent), m_pCaps(caps), m_pNum(num), m_pScroll(scroll),
      m_readState(reader ? std::move(reader) : DisplayReader())
{
    if (m_readState && qApp)
        qApp->installEventFilter(this);
}

LockIndicators::~LockIndicators()
{
    if (m_readState && qApp)
        qApp->removeEventFilter(this);
}

void LockIndicators::Update(quint32 nativeModifiers)
{
    m_pCaps->setEnabled((nativeModifiers & kX11LockMask) != 0);
    m_pNum->setEnabled((nativeModifiers & kX11Mod2Mask) != 0);
    m_pScroll->setEnabled(false);
}

bool LockIndicators::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        std::optional<quint32> state;
        if (event->type() == QEvent::KeyRelease)
            state = m_readState();
        Update(state ? *state : static_cast<QKeyEvent*>(event)->nativeModifiers());
    }
    return QObject::eventFilter(watched, event);
}
