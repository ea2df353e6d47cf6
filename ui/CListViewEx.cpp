#include "CListViewEx.h"

#include "TextFitting.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kSmallImageSize = 16;
constexpr int kLabelMargin = 4;
constexpr int kLabelInset = 2;
constexpr int kSubItemMargin = 12;
constexpr int kSubItemInset = 6;
constexpr int kFocusLineWidth = 1;
constexpr int kTextGap = 1;

// A copy of the image with colour laid over it at half strength.
QPixmap Blended(const QPixmap& image, const QColor& color)
{
    QPixmap blended = image;
    QPainter painter(&blended);
    // SourceAtop keeps the image's own alpha, so transparent pixels stay transparent instead of
    // turning into a tinted square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.setOpacity(0.5);
    painter.fillRect(blended.rect(), color);
    return blended;
}

// Result i belongs to image i, so PaintImages can use one index for the plain, selected and cut
// sets.
QVector<QPixmap> BlendedAll(const QVector<QPixmap>& images, const QColor& color)
{
    QVector<QPixmap> blended;
    blended.reserve(images.size());
    for (const QPixmap& image : images)
        blended.append(Blended(image, color));
    return blended;
}

// Gives every row the height the list's font needs (see RowHeightFor).
class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height is replaced. It depends on the font and not on the index, which
    // setUniformRowHeights in the list's constructor relies on.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width(), CListViewEx::RowHeightFor(option.fontMetrics)};
    }
};

// A role the model does not supply reads as 0, which means no state image but the first small
// image.
int IntRole(const QModelIndex& index, int role)
{
    const QVariant value = index.data(role);
    return value.isValid() ? value.toInt() : 0;
}

} // namespace

CListViewEx::CListViewEx(QWidget* parent) : QTreeView(parent)
{
    // Report view with single selection, shown also without the focus, and
    // rows of one height painted by us.
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(0);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // GetRowRects takes column 0 as the leftmost and PaintCells walks the columns in model order,
    // so a moved section would put texts under the wrong header.
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    // The header strip past the last column looks like an empty header item.
    QPalette headerPalette = header()->palette();
    headerPalette.setColor(QPalette::Base, headerPalette.color(QPalette::Button));
    headerPalette.setColor(QPalette::Window, headerPalette.color(QPalette::Button));
    header()->setPalette(headerPalette);
    m_crTextBack = palette().color(QPalette::Active, QPalette::Base);
    m_crBack = m_crTextBack;
    m_bShowSelectionAlways = true;
    m_bWholeRow = true;
    SetOwnerDraw(true);
    setItemDelegate(new RowHeightDelegate(this));
    // Comes after m_crBack is set, because the cut images are blended with it.
    RebuildPaintCache();
}

CListViewEx::~CListViewEx() = default;

int CListViewEx::RowHeightFor(const QFontMetrics& metrics)
{
    // The text's full height with a blank line and the focus rectangle's
    // line above and below it, so neither an underscore nor a descender
    // falls on the rectangle. An underline may reach below the descent.
    const int text = std::max(metrics.height(),
                              metrics.ascent() + metrics.underlinePos() + metrics.lineWidth() + 1);
    // A text height of 15 gives 15 + 2 * (1 + 1) = 19. With ascent 12, underline position 4 and
    // line width 1 the underline needs 12 + 4 + 1 + 1 = 18, so the row becomes 22.
    return text + 2 * (kFocusLineWidth + kTextGap);
}

bool CListViewEx::SetOwnerDraw(bool on)
{
    const bool changed = m_bOwnerDraw != on;
    m_bOwnerDraw = on;
    return changed;
}

void CListViewEx::SetTextBkColor(const QColor& color)
{
    m_crTextBack = color;
    viewport()->update();
}

void CListViewEx::SetBkColor(const QColor& color)
{
    m_crBack = color;
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, color);
    viewport()->setPalette(pal);
    // Setting the viewport's palette sends no PaletteChange to the list itself, so changeEvent
    // does not do this.
    RebuildPaintCache();
    viewport()->update();
}

void CListViewEx::SetSmallImageList(const QVector<QPixmap>& images)
{
    m_smallImages = images;
    // The selected and cut sets must match the new list in length: PaintImages checks the index
    // against m_smallImages alone.
    RebuildPaintCache();
    viewport()->update();
}

void CListViewEx::SetStateImageList(const QVector<QPixmap>& images)
{
    m_stateImages = images;
    m_nStateImageWidth = images.isEmpty() ? 0 : images.front().width();
    viewport()->update();
}

void CListViewEx::RebuildPaintCache()
{
    const QPalette& pal = palette();
    m_crHighlight = pal.color(QPalette::Active, QPalette::Highlight);
    m_penText = QPen(pal.color(QPalette::Active, QPalette::Text));
    m_penHighlightText = QPen(pal.color(QPalette::Active, QPalette::HighlightedText));
    m_penFocus = QPen(m_penText.color(), 1, Qt::DotLine);
    m_penFocusSelected = QPen(m_penHighlightText.color(), 1, Qt::DotLine);
    m_smallImagesSelected = BlendedAll(m_smallImages, m_crHighlight);
    m_smallImagesCut = BlendedAll(m_smallImages, m_crBack);
}

void CListViewEx::changeEvent(QEvent* event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        RebuildPaintCache();
    if (event->type() == QEvent::FontChange)
        doItemsLayout(); // new row heights
}

bool CListViewEx::IsSelectedRowHighlighted() const
{
    return hasFocus() || m_bShowSelectionAlways;
}

CListViewEx::RowRects CListViewEx::GetRowRects(int row) const
{
    RowRects rects;
    // A missing model or row gives null rectangles, which PaintRow and InvalidateSelectedRows test
    // for.
    if (!model() || row < 0 || row >= model()->rowCount(rootIndex()))
        return rects;
    const QRect cell = visualRect(model()->index(row, 0, rootIndex()));
    const int left = header()->sectionViewportPosition(0);
    const int width0 = header()->sectionSize(0);
    rects.bounds = QRect(left, cell.top(), header()->length(), cell.height());
    const int iconLeft = left + m_nStateImageWidth;
    const int iconWidth = m_smallImages.isEmpty() ? 0 : kSmallImageSize;
    rects.icon = QRect(iconLeft, cell.top(), iconWidth, cell.height());
    // The label never starts beyond column 0. With left 0, a state image width of 16 and small
    // images, it starts at 32 in a column 100 wide and is 68 wide; in a column 20 wide it starts
    // at 20 with width 0.
    const int labelLeft = std::min(iconLeft + iconWidth, left + width0);
    rects.label = QRect(labelLeft, cell.top(), left + width0 - labelLeft, cell.height());
    return rects;
}

QRect CListViewEx::HighlightBand(const RowRects& rects) const
{
    // Left plus width is one past the last pixel, where QRect::right() would be one less. With
    // bounds ending at 300 and a client width of 400 the band ends at 400; before the first resize
    // the client width is 0 and it ends at 300.
    int right = rects.bounds.left() + rects.bounds.width();
    if (m_bExtendToClient && right < m_nClientWidth)
        right = m_nClientWidth;
    const int left = rects.label.left();
    return QRect(left, rects.bounds.top(), right - left, rects.bounds.height());
}

void CListViewEx::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const
{
    if (!m_bOwnerDraw) {
        QTreeView::drawRow(painter, option, index);
        return;
    }
    PaintRow(*painter, option.rect, index);
}

void CListViewEx::PaintRow(QPainter& painter, const QRect& rowRect, const QModelIndex& index) const
{
    const QModelIndex item = index.siblingAtColumn(0);
    const bool selected = selectionModel() && selectionModel()->isSelected(item);
    const bool drawSelected = selected && IsSelectedRowHighlighted();
    RowRects rects = GetRowRects(item.row());
    if (rects.bounds.isNull())
        return;
    // drawRow's rectangle gives the row's place while it is being painted.
    const int dy = rowRect.top() - rects.bounds.top();
    rects.bounds.translate(0, dy);
    rects.icon.translate(0, dy);
    rects.label.translate(0, dy);

    const QRect band = HighlightBand(rects);
    painter.fillRect(band, drawSelected ? m_crHighlight : m_crTextBack);
    PaintImages(painter, rects, item, drawSelected);
    painter.setPen(drawSelected ? m_penHighlightText : m_penText);
    PaintCells(painter, rects, item);

    if (currentIndex().isValid() && currentIndex().row() == item.row() && hasFocus()) {
        painter.setPen(drawSelected ? m_penFocusSelected : m_penFocus);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen draws a rectangle one wider and one higher than its size, so both are
        // cut by one to keep the line inside the band, where the next fill covers it.
        painter.drawRect(band.adjusted(0, 0, -1, -1));
    }
}

void CListViewEx::PaintImages(QPainter& painter, const RowRects& rects, const QModelIndex& item,
                              bool drawSelected) const
{
    const int stateImage = IntRole(item, kStateImageRole);
    // State images count from 1: a value of 1 draws m_stateImages.at(0), and 0 or a value past the
    // end draws nothing.
    if (stateImage > 0 && stateImage <= m_stateImages.size())
        painter.drawPixmap(rects.bounds.topLeft(), m_stateImages.at(stateImage - 1));

    if (m_smallImages.isEmpty() || rects.bounds.width() <= 1)
        return;
    const int image = IntRole(item, kImageIndexRole);
    if (image < 0 || image >= m_smallImages.size())
        return;
    const bool cut = item.data(kCutRole).toBool();
    // The cut look wins over the selected one.
    const QVector<QPixmap>& set =
        cut ? m_smallImagesCut : (drawSelected ? m_smallImagesSelected : m_smallImages);
    painter.drawPixmap(QRect(rects.icon.topLeft(), QSize(kSmallImageSize, kSmallImageSize)),
                       set.at(image));
}

void CListViewEx::PaintCells(QPainter& painter, const RowRects& rects,
                             const QModelIndex& item) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    QRect cell = rects.label.adjusted(0, 0, -m_nStateImageWidth, 0);
    const QString label = textfit::ReadIntoItemBuffer(item.data(Qt::DisplayRole).toString());
    textfit::CellText placed =
        textfit::PlaceCellText(metrics, label, cell, kLabelMargin, kLabelInset, Qt::AlignLeft);
    if (!label.isEmpty())
        painter.drawText(placed.rect, placed.flags, placed.text);

    const int columns = model()->columnCount(item.parent());
    for (int column = 1; column < columns; ++column) {
        // The rectangle moves on before an empty text is skipped, so the columns after it keep
        // their places.
        cell = QRect(cell.left() + cell.width(), cell.top(), header()->sectionSize(column),
                     cell.height());
        const QString text =
            textfit::ReadIntoItemBuffer(item.siblingAtColumn(column).data().toString());
        if (text.isEmpty())
            continue;
        const QVariant format = model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            Qt::Alignment::fromInt(format.isValid() ? format.toInt() : 0);
        placed =
            textfit::PlaceCellText(metrics, text, cell, kSubItemMargin, kSubItemInset, alignment);
        painter.drawText(placed.rect, placed.flags, placed.text);
    }
}

QItemSelectionModel::SelectionFlags CListViewEx::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const
{
    if (!index.isValid() && selectionMode() == QAbstractItemView::SingleSelection)
        return QItemSelectionModel::NoUpdate;
    return QTreeView::selectionCommand(index, event);
}

void CListViewEx::resizeEvent(QResizeEvent* event)
{
    m_nClientWidth = viewport()->width();
    QTreeView::resizeEvent(event);
}

bool CListViewEx::viewportEvent(QEvent* event)
{
    // The extra area is only queued with update(), so the current paint goes on unchanged and a
    // second one follows.
    if (event->type() == QEvent::Paint)
        ExtendPaintToClient(static_cast<QPaintEvent*>(event)->region());
    return QTreeView::viewportEvent(event);
}

// A repaint that covers part of a row must also cover the band's stretch
// past the last column, or a selection change would leave it stale there.
void CListViewEx::ExtendPaintToClient(const QRegion& region)
{
    if (!m_bExtendToClient || !m_bWholeRow || !model() || model()->rowCount(rootIndex()) == 0)
        return;
    const RowRects first = GetRowRects(0);
    const int boundsRight = first.bounds.left() + first.bounds.width();
    if (boundsRight >= m_nClientWidth)
        return;
    QRect wanted = region.boundingRect();
    // With columns ending at 300 and a client width of 400, a repaint from 50 to 100 grows to 50
    // to 400, and one from 350 to 360 grows to 299 to 400.
    const int left = std::min(wanted.left(), boundsRight - 1);
    wanted = QRect(left, wanted.top(), m_nClientWidth - left, wanted.height());
    // Only what lies inside the viewport can be painted; asking for more
    // would ask again at every paint.
    wanted &= viewport()->rect();
    // The queued paint covers the wanted area, leaving nothing over, and so the requests stop.
    if (!wanted.isEmpty() && !(QRegion(wanted) - region).isEmpty())
        viewport()->update(wanted);
}

void CListViewEx::InvalidateSelectedRows()
{
    QRegion marked;
    auto markRow = [this, &marked](int row) {
        const RowRects rects = GetRowRects(row);
        if (rects.bounds.isNull())
            return;
        const int right = rects.bounds.left() + rects.bounds.width();
        // Marks up to the last column only; the paint this causes gets the stretch beyond it
        // through ExtendPaintToClient.
        marked += QRect(rects.label.left(), rects.bounds.top(), right - rects.label.left(),
                        rects.bounds.height());
    };
    if (currentIndex().isValid())
        markRow(currentIndex().row());
    // With the selection shown always, gaining or losing the focus changes only the focus
    // rectangle, which is on the current row.
    if (!m_bShowSelectionAlways && selectionModel()) {
        for (const QModelIndex& index : selectionModel()->selectedRows())
            markRow(index.row());
    }
    if (!marked.isEmpty())
        viewport()->repaint(marked);
}

bool CListViewEx::SelectRow(int row, bool focused)
{
    const QModelIndex index = model() ? model()->index(row, 0) : QModelIndex();
    if (!index.isValid())
        return false;
    const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    // setCurrentIndex moves the focused row and the selection together; select() leaves the
    // current index where it is.
    if (focused)
        selectionModel()->setCurrentIndex(index, flags);
    else if (!selectionModel()->isRowSelected(row, QModelIndex()))
        selectionModel()->select(index, flags);
    return true;
}

void CListViewEx::focusInEvent(QFocusEvent* event)
{
    QTreeView::focusInEvent(event);
    // Qt does not say where the focus came from; an unknown window counts as
    // one outside the list.
    ApplyFocusChangeRule(nullptr);
}

void CListViewEx::focusOutEvent(QFocusEvent* event)
{
    QTreeView::focusOutEvent(event);
    ApplyFocusChangeRule(QApplication::focusWidget());
}

void CListViewEx::ApplyFocusChangeRule(const QWidget* other)
{
    // Focus passing to a child of the list, such as an in-place editor, repaints nothing.
    const bool otherIsChild = other && isAncestorOf(other);
    if (!otherIsChild && m_bWholeRow)
        InvalidateSelectedRows();
}

CListCtrlEx::CListCtrlEx(QWidget* parent) : CListViewEx(parent)
{
    // A list on a dialog: multiple selection, selection not kept visible by
    // style, whole-row painting off until the owner switches it on.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_bShowSelectionAlways = false;
    m_bWholeRow = false;
    SetOwnerDraw(false);
}

bool CListCtrlEx::SetWholeRowSelect(bool on)
{
    setUpdatesEnabled(false);
    m_bWholeRow = on;
    // m_bWholeRow and m_bOwnerDraw move together: the first lets the focus and paint hooks
    // repaint, the second sends drawRow to PaintRow.
    const bool changed = SetOwnerDraw(on);
    if (changed)
        viewport()->update();
    setUpdatesEnabled(true);
    return changed;
}

bool CListCtrlEx::IsSelectedRowHighlighted() const
{
    return true;
}
