/*
 * Trims and checks the label's address on a left press, hands it to the opener, and then either
 * marks the label visited and recolours it or beeps.
 */
#include "CLinkLabel.h"

#include "WaitCursor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>

CLinkLabel::CLinkLabel(const QString& target, QWidget* parent)
    : QLabel(target, parent), m_strTarget(target),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); }),
      m_beeper([] { QApplication::beep(); })
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    ApplyColour();
}

bool CLinkLabel::IsOpenableAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void CLinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OpenTarget();
    QLabel::mousePressEvent(event);
}

void CLinkLabel::OpenTarget()
{
    WaitCursor wait;
    // Strict parsing turns a malformed address into an invalid QUrl, which ends in the beep; the
    // tolerant mode would try to repair it.
    const QUrl url(m_strTarget.trimmed(), QUrl::StrictMode);
    // Both functions are tested before use, since calling an empty std::function throws.
    if (IsOpenableAddress(url) && m_opener && m_opener(url)) {
        m_bVisited = true;
        ApplyColour();
    } else if (m_beeper) {
        m_beeper();
    }
}

void CLinkLabel::ApplyColour()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, m_bVisited ? m_crVisited : m_crLink);
    setPalette(pal);
}
