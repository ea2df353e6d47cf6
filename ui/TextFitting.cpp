#include "TextFitting.h"

#include <algorithm>
#include <array>

namespace textfit {
namespace {

constexpr int kDotCount = 3;
// Room for the longest item text plus the three dots.
std::array<QChar, kItemBufferSize + kDotCount> g_shortening;
std::array<QChar, kItemBufferSize> g_item;

const QString& Dots()
{
    static const QString dots = QStringLiteral("...");
    return dots;
}

// A cut between the two halves of a surrogate pair would leave half a character.
bool SplitsSurrogatePair(const QString& text, int length)
{
    return length > 0 && length < text.size() && text.at(length - 1).isHighSurrogate() &&
           text.at(length).isLowSurrogate();
}

QString ShortenedCopy(const QString& text, int keep)
{
    std::copy_n(text.constData(), keep, g_shortening.begin());
    for (int i = 0; i < kDotCount; ++i)
        g_shortening[static_cast<size_t>(keep + i)] = QLatin1Char('.');
    return QString::fromRawData(g_shortening.data(), keep + kDotCount);
}

// The longest prefix length in [1, length - 1] whose width fits into room,
// or 0. Every string measurement costs a pass of the text engine, so the
// search starts where the summed character widths put the cut and measures
// only around it; as a prefix never gets narrower when it grows, this is the
// same prefix that trying every length from the longest down would find.
int LongestFittingPrefix(const QFontMetrics& metrics, const QString& text, int length, int room)
{
    int guess = 0;
    for (int sum = 0; guess < length - 1; ++guess) {
        sum += metrics.horizontalAdvance(text.at(guess));
        if (sum > room)
            break;
    }
    guess = std::max(guess, 1);
    auto fits = [&](int i) { return metrics.horizontalAdvance(text, i) <= room; };
    while (guess < length - 1 && fits(guess + 1))
        ++guess;
    while (guess >= 1 && (SplitsSurrogatePair(text, guess) || !fits(guess)))
        --guess;
    return guess;
}

} // namespace

QString ReadIntoItemBuffer(const QString& text)
{
    int length = std::min<int>(static_cast<int>(text.size()), kItemBufferSize - 1);
    if (SplitsSurrogatePair(text, length))
        --length;
    std::copy_n(text.constData(), length, g_item.begin());
    return QString::fromRawData(g_item.data(), length);
}

QString FitTextToWidth(const QFontMetrics& metrics, const QString& text, int width, int margin)
{
    if (text.isEmpty())
        return text;
    if (metrics.horizontalAdvance(text) + margin <= width)
        return text;
    const int length = std::min<int>(static_cast<int>(text.size()), kItemBufferSize - 1);
    const int room = width - margin - metrics.horizontalAdvance(Dots());
    const int keep = LongestFittingPrefix(metrics, text, length, room);
    if (keep > 0)
        return ShortenedCopy(text, keep);
    return ShortenedCopy(text, SplitsSurrogatePair(text, 1) ? 2 : 1);
}

CellText PlaceCellText(const QFontMetrics& metrics, const QString& text, const QRect& cell,
                       int margin, int inset, Qt::Alignment alignment)
{
    CellText placed;
    placed.text = FitTextToWidth(metrics, text, cell.width(), margin);
    const bool whole = placed.text.constData() == text.constData();
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (whole && (alignment & Qt::AlignRight))
        horizontal = Qt::AlignRight;
    else if (whole && (alignment & Qt::AlignHCenter))
        horizontal = Qt::AlignHCenter;
    placed.rect = cell.adjusted(inset, 0, -inset, 0);
    placed.flags =
        static_cast<int>(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip;
    return placed;
}

} // namespace textfit
