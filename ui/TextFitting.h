#pragma once
// How the full-row lists fit a cell text into its column: a text too wide
// is cut and ends in "...", and only texts left whole keep the column's
// alignment. The results point into fixed buffers shared by every list, so
// fitting a text allocates nothing; rows are painted on the GUI thread only.

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace textfit {

// Longest cell text a row paints, in UTF-16 code units; longer texts are cut.
inline constexpr int kItemBufferSize = 260;

// Copies at most kItemBufferSize - 1 code units of text into the shared item
// buffer and returns a string over that buffer (valid until the next call).
QString ReadIntoItemBuffer(const QString& text);

// The text unchanged when it and the margin fit into width, otherwise the
// longest prefix that fits together with the margin and "...", followed by
// "..." (at least the first character). A shortened result lives in the
// shared shortening buffer until the next call.
QString FitTextToWidth(const QFontMetrics& metrics, const QString& text, int width, int margin);

// Where and how a cell's text is drawn.
struct CellText {
    QString text;
    QRect rect;
    int flags = 0;
};

// Fits text to the cell with the margin, insets the cell by inset on both
// sides and keeps alignment only when the text was not shortened.
CellText PlaceCellText(const QFontMetrics& metrics, const QString& text, const QRect& cell,
                       int margin, int inset, Qt::Alignment alignment);

} // namespace textfit
