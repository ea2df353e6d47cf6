#pragma once
// The CAP, NUM and SCRL panes of the status bar: each is drawn normally
// while its lock is on and grayed while it is off. Qt does not report the
// lock keys, so the state is read from the native modifiers of the key
// events the application receives (X11: Lock and Mod2). Those tell the
// state before the key: a lock key switched off would keep its pane lit
// until the next key, so on every key release the state is asked of the
// display itself. On other platforms, and until the first key, the panes
// stay grayed.

#include <QObject>

#include <functional>
#include <optional>

class QLabel;

// The lock state the display has now, as X11 modifier bits; nothing when
// it cannot tell.
using LockStateReader = std::function<std::optional<quint32>()>;

class LockIndicators : public QObject {
    Q_OBJECT
public:
    // reader: how the state is read on a key release; by default the X11
    // display's, where the program runs on one.
    LockIndicators(QLabel* caps, QLabel* num, QLabel* scroll, QObject* parent,
                   LockStateReader reader = {});
    ~LockIndicators() override;

    // Applies the native modifier state of a key event.
    void Update(quint32 nativeModifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_pCaps;
    QLabel* m_pNum;
    QLabel* m_pScroll;
    LockStateReader m_readState; // empty: nothing is watched
};
