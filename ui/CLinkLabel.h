#pragma once
// The home-page address of the About box: underlined, blue until it has
// been opened and purple after, with the pointing hand over it. A click
// opens the address with the desktop's default handler; when that fails
// the program beeps and the label keeps its colour.

#include <QColor>
#include <QLabel>
#include <QUrl>

#include <functional>

class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    // Opens an address; true on success.
    using Opener = std::function<bool(const QUrl&)>;

    explicit CLinkLabel(const QString& target, QWidget* parent = nullptr);

    // Tests open and beep through their own functions instead of the desktop's.
    void SetOpener(Opener opener) { m_opener = std::move(opener); }
    void SetBeeper(std::function<void()> beeper) { m_beeper = std::move(beeper); }
    // Only web addresses are opened; anything else counts as a failure.
    static bool IsOpenableAddress(const QUrl& url);

    bool m_bVisited = false;
    const QString m_strTarget;
    const QColor m_crLink{0, 0, 255};
    const QColor m_crVisited{128, 0, 128};

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OpenTarget();
    void ApplyColour();

    Opener m_opener;
    std::function<void()> m_beeper;
};
