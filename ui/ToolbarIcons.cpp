#include "ToolbarIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <vector>

namespace {
const QColor kOutline(40, 40, 40);
const QColor kPlugBody(96, 112, 140);
const QColor kGreen(30, 150, 60);
const QColor kRed(200, 40, 40);
const QColor kBlue(40, 90, 180);
const QColor kPaper(250, 250, 245);
const QColor kGray(150, 150, 150);

// x is the left edge of the body, which is 6 wide. The cable runs from the outer side towards the
// picture's edge, and only the plug facing right has pins, which end at x + 8.5.
void DrawPlug(QPainter& p, qreal x, bool facingRight)
{
    // Body with a short cable, and two pins on the side that meets the socket.
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kPlugBody);
    p.drawRoundedRect(QRectF(x, 5, 6, 6), 1.5, 1.5);
    const qreal cableFrom = facingRight ? x : x + 6;
    const qreal cableTo = facingRight ? 1 : 24;
    p.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cableFrom, 8), QPointF(cableTo, 8));
    if (facingRight) {
        p.setPen(QPen(kOutline, 1.0));
        p.drawLine(QPointF(x + 6, 6.5), QPointF(x + 8.5, 6.5));
        p.drawLine(QPointF(x + 6, 9.5), QPointF(x + 8.5, 9.5));
    }
}

// With plugs at 5 and 13.5 the pins end at 5 + 8.5 = 13.5, just touching the other body. With 3
// and 16 they end at 11.5, which leaves a gap for the red bar at 12.5.
void DrawConnect(QPainter& p, bool connected)
{
    if (connected) {
        DrawPlug(p, 5, true);
        DrawPlug(p, 13.5, false);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawEllipse(QPointF(12.5, 2.5), 2, 2);
    } else {
        DrawPlug(p, 3, true);
        DrawPlug(p, 16, false);
        p.setPen(QPen(kRed, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12.5, 2), QPointF(12.5, 14));
    }
}

void DrawExecute(QPainter& p)
{
    QPainterPath triangle;
    triangle.moveTo(8, 2);
    triangle.lineTo(19, 8);
    triangle.lineTo(8, 14);
    triangle.closeSubpath();
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kGreen);
    p.drawPath(triangle);
}

void DrawPage(QPainter& p, const QRectF& page)
{
    QPainterPath sheet;
    sheet.moveTo(page.topLeft());
    sheet.lineTo(page.right() - 3, page.top());
    sheet.lineTo(page.right(), page.top() + 3);
    sheet.lineTo(page.bottomRight());
    sheet.lineTo(page.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kPaper);
    p.drawPath(sheet);
}

void DrawGenerateClass(QPainter& p)
{
    DrawPage(p, QRectF(6.5, 1.5, 10, 13));
    p.setPen(QPen(kBlue, 1.0));
    for (qreal y : {5.0, 7.5, 10.0, 12.5})
        p.drawLine(QPointF(8.5, y), QPointF(14.5, y));
    // A spark: the file is being made.
    p.setPen(QPen(QColor(230, 160, 0), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 2), QPointF(20, 8));
    p.drawLine(QPointF(17, 5), QPointF(23, 5));
    p.drawLine(QPointF(18, 3), QPointF(22, 7));
    p.drawLine(QPointF(22, 3), QPointF(18, 7));
}

void DrawPrint(QPainter& p)
{
    // Later shapes cover earlier ones: the body hides this sheet's lower edge, and the printed
    // page then lies over the body.
    DrawPage(p, QRectF(8.5, 1, 8, 6));
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kGray);
    p.drawRoundedRect(QRectF(4.5, 6.5, 16, 6), 1.2, 1.2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(8.5, 10.5, 8, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(18, 8.5), 0.9, 0.9);
}

void DrawArrowArc(QPainter& p, int startDegrees, const QPointF& tip, const QPointF& back1,
                  const QPointF& back2)
{
    p.setPen(QPen(kBlue, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. A
    // start of 20 thus spans 20 to 160 degrees, and the head carries on from there.
    p.drawArc(QRectF(7, 2.5, 11, 11), startDegrees * 16, 140 * 16);
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(back1);
    head.lineTo(back2);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPath(head);
}

void DrawRefresh(QPainter& p)
{
    DrawArrowArc(p, 20, QPointF(7.0, 9.5), QPointF(5.5, 6.5), QPointF(9.5, 6.8));
    // The first arrow turned by 180 degrees around the circle's centre (12.5, 8): the tip (7, 9.5)
    // becomes (18, 6.5). Change both together.
    DrawArrowArc(p, 200, QPointF(18.0, 6.5), QPointF(19.5, 9.5), QPointF(15.5, 9.2));
}

void DrawAbout(QPainter& p)
{
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12.5, 8), 6.5, 6.5);
    // A question mark of strokes: a text would load a bold face of the
    // font for this one glyph.
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(10.2, 6.2);
    hook.cubicTo(10.2, 3.4, 14.8, 3.4, 14.8, 6.0);
    hook.cubicTo(14.8, 7.8, 12.5, 7.9, 12.5, 9.8);
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12.5, 12.3), 1.1, 1.1);
}

// Draws an image at the size a button asks for, when it first asks: the
// window's first paint needs only the sizes and states it shows.
class DrawnIconEngine : public QIconEngine {
public:
    explicit DrawnIconEngine(ToolbarImage image) : m_image(image) {}
    QIconEngine* clone() const override { return new DrawnIconEngine(m_image); }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return QSize(kToolbarImageWidth, kToolbarImageHeight).scaled(size, Qt::KeepAspectRatio);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        const QSize pixels = actualSize(size, mode, state) * scale;
        const bool disabled = mode == QIcon::Disabled;
        for (const Drawn& drawn : m_drawn)
            if (drawn.pixels == pixels && drawn.disabled == disabled)
                return drawn.pixmap;
        QPixmap pixmap = disabled ? Grayed(scaledPixmap(size, QIcon::Normal, state, scale))
                                  : Draw(pixels, scale);
        m_drawn.push_back({pixels, disabled, pixmap});
        return pixmap;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

private:
    struct Drawn {
        QSize pixels;
        bool disabled;
        QPixmap pixmap;
    };

    QPixmap Draw(const QSize& pixels, qreal scale) const
    {
        QPixmap pixmap(pixels);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(qreal(pixels.width()) / scale / kToolbarImageWidth,
                qreal(pixels.height()) / scale / kToolbarImageHeight);
        switch (m_image) {
        case ToolbarImage::Connect: DrawConnect(p, true); break;
        case ToolbarImage::Disconnect: DrawConnect(p, false); break;
        case ToolbarImage::ExecuteProcedure: DrawExecute(p); break;
        case ToolbarImage::GenerateClass: DrawGenerateClass(p); break;
        case ToolbarImage::Print: DrawPrint(p); break;
        case ToolbarImage::Refresh: DrawRefresh(p); break;
        case ToolbarImage::About: DrawAbout(p); break;
        }
        return pixmap;
    }

    static QPixmap Grayed(const QPixmap& normal)
    {
        QStyleOption option;
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option);
    }

    const ToolbarImage m_image;
    std::vector<Drawn> m_drawn;
};
} // namespace

QIcon MakeToolbarIcon(ToolbarImage image)
{
    return QIcon(new DrawnIconEngine(image));
}
