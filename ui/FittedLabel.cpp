/*
 * Measures the label by its text alone and paints that text shortened to the width it was given.
 */
#include "FittedLabel.h"

#include "TextFitting.h"

#include <QPainter>
#include <QStyle>

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent)
{
    // sizeHint counts only the text's advance, so any margin or indent would leave too little room
    // and cut a text that should fit.
    setContentsMargins(0, 0, 0, 0);
    setIndent(0);
    setMargin(0);
    // Maximum lets a layout shrink the label but not stretch it past sizeHint.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

QSize FittedLabel::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()), QLabel::sizeHint().height()};
}

QSize FittedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QString FittedLabel::ShownText() const
{
    // The fitting rule hands out a view of a shared buffer; keep a copy.
    QString shown = textfit::FitTextToWidth(fontMetrics(), text(), contentsRect().width(), 0);
    shown.detach();
    return shown;
}

void FittedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment() | Qt::TextSingleLine),
                          palette(), isEnabled(), ShownText(), foregroundRole());
}
