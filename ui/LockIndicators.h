#pragma once
// The CAP, NUM and SCRL panes of the status bar: each is drawn normally
// while its lock is on and grayed while it is off. Qt does not report the
// lock keys, so the state is read from the native modifiers of the key
// events the application receives (X11: Lock and Mod2); on other platforms,
// and until the first key, the panes stay grayed.

#include <QObject>

class QLabel;

class LockIndicators : public QObject {
    Q_OBJECT
public:
    LockIndicators(QLabel* caps, QLabel* num, QLabel* scroll, QObject* parent);
    ~LockIndicators() override;

    // Applies the native modifier state of a key event.
    void Update(quint32 nativeModifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_pCaps;
    QLabel* m_pNum;
    QLabel* m_pScroll;
    bool m_bNative;
};
