#include "LockIndicators.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {
// X11 modifier masks: Caps Lock is LockMask; Num Lock is bound to Mod2 in
// practically every keymap. Scroll Lock has no modifier of its own.
constexpr quint32 kX11LockMask = 1u << 1;
constexpr quint32 kX11Mod2Mask = 1u << 4;
} // namespace

LockIndicators::LockIndicators(QLabel* caps, QLabel* num, QLabel* scroll, QObject* parent)
    : QObject(parent), m_pCaps(caps), m_pNum(num), m_pScroll(scroll),
      m_bNative(QGuiApplication::platformName() == QLatin1String("xcb"))
{
    if (m_bNative && qApp)
        qApp->installEventFilter(this);
}

LockIndicators::~LockIndicators()
{
    if (m_bNative && qApp)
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
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        Update(static_cast<QKeyEvent*>(event)->nativeModifiers());
    return QObject::eventFilter(watched, event);
}
