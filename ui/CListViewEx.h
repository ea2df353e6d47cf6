#pragma once
// A report list that selects and paints whole rows: the base of both list
// panes of the main window, and (through CListCtrlEx) of the About box's
// driver list.
//
// Every row is painted here (drawRow): the highlight band runs from the
// label's left edge across every column and on to the right edge of the
// viewport once a resize has told us its width; a cell text too wide for
// its column is cut short and ends in "...".
//
// What a derived view and its model should know:
// - Cell texts are the model's Qt::DisplayRole. A column's alignment is the
//   model's horizontal header data for Qt::TextAlignmentRole; only texts that
//   were not shortened keep it. Models should hand out stored QStrings, so
//   that painting copies nothing.
// - The focused row is the current index, the selected rows are those of the
//   selection model. Columns are painted in model order; sections cannot be
//   moved.
// - focusInEvent / focusOutEvent: a derived view that overrides them calls
//   these first, then sets its item states, then calls InvalidateSelectedRows().
// - IsSelectedRowHighlighted() decides when a selected row is drawn
//   highlighted; the default suits both panes (selection shown always).

#include <QPen>
#include <QPixmap>
#include <QTreeView>
#include <QVector>

class CListViewEx : public QTreeView {
    Q_OBJECT
public:
    // Item roles read besides Qt::DisplayRole.
    enum ItemRole : int {
        kImageIndexRole = Qt::UserRole + 0x400, // int: index into the small image list
        kStateImageRole,                        // int: 1-based state image, 0 for none
        kCutRole                                // bool: the item is marked cut
    };

    explicit CListViewEx(QWidget* parent = nullptr);
    ~CListViewEx() override;

    bool IsWholeRowSelect() const { return m_bWholeRow; }
    bool HasShowSelectionAlways() const { return m_bShowSelectionAlways; }

    // Repaints the focused row and, without show-selection-always, every
    // selected row, at once.
    void InvalidateSelectedRows();
    // Makes row the only selected row and, when focused, the current one;
    // false, changing nothing, for a row that does not exist (also the
    // "every row" index -1 of a single-selection list).
    bool SelectRow(int row, bool focused);

    // Fill colour of unselected rows.
    void SetTextBkColor(const QColor& color);
    QColor GetTextBkColor() const { return m_crTextBack; }
    // Background of the list, also the colour images are blended with.
    void SetBkColor(const QColor& color);
    QColor GetBkColor() const { return m_crBack; }

    // Small images (drawn 16 by 16 before column 0's text); empty for none.
    void SetSmallImageList(const QVector<QPixmap>& images);
    // State images (drawn at the row's left edge); empty for none.
    void SetStateImageList(const QVector<QPixmap>& images);

    // Height of every row for the font: room for the text with its
    // descenders and underscores, and the focus rectangle around it.
    static int RowHeightFor(const QFontMetrics& metrics);

    // Width of the viewport from the last resize; 0 before the first.
    int ClientWidth() const { return m_nClientWidth; }
    int StateImageWidth() const { return m_nStateImageWidth; }

    // A row's rectangles in viewport coordinates: the whole row, the small
    // image and the label (column 0 after the images).
    struct RowRects {
        QRect bounds;
        QRect icon;
        QRect label;
    };
    RowRects GetRowRects(int row) const;
    // The band a row is highlighted in: label left to bounds right, carried
    // on to the viewport's right edge once its width is known.
    QRect HighlightBand(const RowRects& rects) const;

protected:
    // Whether a selected row is drawn highlighted: when the list has the
    // focus or shows its selection always.
    virtual bool IsSelectedRowHighlighted() const;

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // A click or drag on no row (below the last one) leaves the selection
    // of a single-selection list as it is: the panes act on that row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Owner-drawn rows on or off (off paints as a plain tree view).
    bool SetOwnerDraw(bool on);

    bool m_bWholeRow = false;
    bool m_bOwnerDraw = false;
    bool m_bShowSelectionAlways = true;
    const bool m_bExtendToClient = true;
    int m_nClientWidth = 0;
    int m_nStateImageWidth = 0;
    QColor m_crTextBack;
    QColor m_crBack;

private:
    void PaintRow(QPainter& painter, const QRect& rowRect, const QModelIndex& index) const;
    void PaintImages(QPainter& painter, const RowRects& rects, const QModelIndex& index,
                     bool drawSelected) const;
    void PaintCells(QPainter& painter, const RowRects& rects, const QModelIndex& index) const;
    void ApplyFocusChangeRule(const QWidget* other);
    void ExtendPaintToClient(const QRegion& region);
    void RebuildPaintCache();

    // Pens and blended images made once, so painting a row allocates nothing.
    QPen m_penText;
    QPen m_penHighlightText;
    QPen m_penFocus;
    QPen m_penFocusSelected;
    QColor m_crHighlight;
    QVector<QPixmap> m_smallImages;
    QVector<QPixmap> m_smallImagesSelected;
    QVector<QPixmap> m_smallImagesCut;
    QVector<QPixmap> m_stateImages;
};

// The same row painting for a list placed on a dialog. It starts as a plain
// list, as one from a dialog template does; its owner switches whole-row
// painting on. A selected row is highlighted whether or not it has the focus.
class CListCtrlEx : public CListViewEx {
    Q_OBJECT
public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    // Whole-row painting on or off; true when the owner-drawn style changed.
    bool SetWholeRowSelect(bool on);

protected:
    bool IsSelectedRowHighlighted() const override;
};
