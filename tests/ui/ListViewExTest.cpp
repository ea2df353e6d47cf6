/*
 * Checks the list widgets by their pixels: rows are painted into an image, or the viewport is
 * grabbed, and colours are read at computed places. Probe opens the protected row painting to the
 * tests, while InkSpan and InkColumns find text as the pixels that differ from a known background,
 * so a test must know the colour behind the text. Shortening and placing of text are also tested
 * without a widget, with limits taken from the same font metrics, so that they do not depend on
 * one font. Tests that need the client width or the focus show a real window first, because both
 * come from events that a hidden widget has not had.
 */
#include "CListViewEx.h"
#include "TextFitting.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Paints one row straight into an image, the way the view paints it.
template <class Base> class Probe : public Base {
public:
    using Base::Base;
    // The image reaches from the top of the viewport down to the row's bottom, so a y taken from
    // visualRect can be used in it unchanged. Whatever the view does not paint stays black, which
    // is how the tests see where the band ends. The width may exceed the viewport's.
    QImage PaintRow(int row, int width) const
    {
        // Base is a template parameter, so its members are found only through this->.
        const QRect rect = this->visualRect(this->model()->index(row, 0));
        QImage image(width, rect.bottom() + 1, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setFont(this->font());
        QStyleOptionViewItem option;
        option.rect = QRect(0, rect.top(), width, rect.height());
        this->drawRow(&painter, option, this->model()->index(row, 0));
        return image;
    }
};

// The caller owns the model, which in turn owns the items. It must stay alive as long as a view
// shows it.
std::unique_ptr<QStandardItemModel> MakeModel(const QList<QStringList>& rows, int columns)
{
    auto model = std::make_unique<QStandardItemModel>(0, columns);
    for (const QStringList& cells : rows) {
        QList<QStandardItem*> items;
        for (const QString& cell : cells)
            items.append(new QStandardItem(cell));
        model->appendRow(items);
    }
    return model;
}

// Horizontal extent [first, last] of pixels in one image row that differ from
// the background, or (-1, -1).
std::pair<int, int> InkSpan(const QImage& image, int y, int from, int to, QRgb background)
{
    int first = -1, last = -1;
    for (int x = from; x < to; ++x) {
        if (image.pixel(x, y) != background) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

// Joins the spans of all pixel rows in the area. QRect::right() is the last column inside, hence
// the + 1 for InkSpan's exclusive end. Blank rows return -1 and change nothing, so a blank area
// gives (-1, -1).
std::pair<int, int> InkColumns(const QImage& image, const QRect& area, QRgb background)
{
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto [f, l] = InkSpan(image, y, area.left(), area.right() + 1, background);
        if (f >= 0 && (first < 0 || f < first))
            first = f;
        if (l > last)
            last = l;
    }
    return {first, last};
}

// Takes the colour of the Active group whatever state the widget is in, because the band is
// expected to keep that colour when the focus is elsewhere.
QRgb Highlight(const QWidget& w)
{
    return w.palette().color(QPalette::Active, QPalette::Highlight).rgb();
}

TEST(FitTextToWidth, KeepsWhatFitsAndCutsTheRestToThePrefixThatFitsWithDots)
{
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("Procedure_Name_Long");
    const int whole = fm.horizontalAdvance(text);
    const int dots = fm.horizontalAdvance(QStringLiteral("..."));

    // An empty text stays empty even with no room at all and gets no dots.
    EXPECT_EQ(textfit::FitTextToWidth(fm, QString(), 0, 12), QString());
    // Exact fit, margin included, stays whole.
    EXPECT_EQ(textfit::FitTextToWidth(fm, text, whole + 12, 12), text);

    // The widths are one pixel short of the whole text, half of it, and just enough for "P" with
    // the margin and the dots. The checks below want the longest prefix that fits: the kept
    // characters fit and one more would not.
    for (int width : {whole + 11, whole / 2, dots + 12 + fm.horizontalAdvance(QLatin1Char('P'))}) {
        const QString cut = textfit::FitTextToWidth(fm, text, width, 12);
        ASSERT_TRUE(cut.endsWith(QLatin1String("..."))) << width;
        const int kept = static_cast<int>(cut.size()) - 3;
        ASSERT_GE(kept, 1);
        EXPECT_EQ(cut.left(kept), text.left(kept));
        EXPECT_LE(fm.horizontalAdvance(text, kept) + 12 + dots, width) << width;
        if (kept + 1 < text.size()) {
            EXPECT_GT(fm.horizontalAdvance(text, kept + 1) + 12 + dots, width) << width;
        }
    }
    // Nothing fits: the first character and the dots.
    EXPECT_EQ(textfit::FitTextToWidth(fm, text, 3, 12), QStringLiteral("P..."));
    // A single character that does not fit.
    EXPECT_EQ(textfit::FitTextToWidth(fm, QStringLiteral("W"), 5, 4), QStringLiteral("W..."));
}

TEST(FitTextToWidth, NeverCutsASurrogatePairAndReadsAtMost259Units)
{
    const QFontMetrics fm(QApplication::font());
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two units
    // Width 1 fits nothing, so the first character is kept regardless, and here that means both of
    // its units. Keeping a single unit would leave half a surrogate pair.
    const QString cut = textfit::FitTextToWidth(fm, face + face + face, 1, 4);
    EXPECT_EQ(cut, face + QStringLiteral("..."));

    // Longer text is cut, not refused: 400 units come back as 259.
    const QString longText(400, QLatin1Char('x'));
    EXPECT_EQ(textfit::ReadIntoItemBuffer(longText).size(), 259);
}

TEST(PlaceCellText, KeepsTheColumnAlignmentOnlyForWholeTexts)
{
    const QFontMetrics fm(QApplication::font());
    const QString text = QStringLiteral("12345678");
    const int whole = fm.horizontalAdvance(text);
    // The margin of 12 is the inset of 6 on both sides, so whole + 12 is the smallest width that
    // shows the full text and whole + 11 already shortens it. Shortened text goes left because its
    // beginning is the part to keep readable.
    struct Case {
        Qt::Alignment column;
        int width;
        Qt::Alignment expected;
    } cases[] = {
        {Qt::AlignRight, whole + 12, Qt::AlignRight}, // exact fit keeps its alignment
        {Qt::AlignHCenter, whole + 40, Qt::AlignHCenter},
        {Qt::AlignRight, whole + 11, Qt::AlignLeft}, // shortened: always left
        {Qt::AlignHCenter, whole / 2, Qt::AlignLeft},
        {Qt::AlignLeft, whole / 2, Qt::AlignLeft},
    };
    for (const Case& c : cases) {
        // The cell starts at x = 100 so that a rectangle computed from 0 would be noticed. The
        // mask leaves the horizontal flags alone for the comparison; the inset is the same whether
        // the text was cut or not.
        const QRect cell(100, 0, c.width, 20);
        const textfit::CellText placed = textfit::PlaceCellText(fm, text, cell, 12, 6, c.column);
        EXPECT_EQ(placed.flags & Qt::AlignHorizontal_Mask, static_cast<int>(c.expected)) << c.width;
        EXPECT_EQ(placed.rect, cell.adjusted(6, 0, -6, 0));
        EXPECT_TRUE(placed.flags & Qt::TextSingleLine);
    }
}

// A list of two rows and three columns of 80 pixels, 240 in all, in a view 500 wide, so there is
// space to the right of the last column. The view starts hidden. The model is declared before the
// view and is therefore destroyed after it.
struct ListFixture : ::testing::Test {
    void SetUp() override
    {
        model = MakeModel({{"alpha", "right", ""}, {"beta", "b1", "b2"}}, 3);
        model->setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                             Qt::TextAlignmentRole);
        view.setModel(model.get());
        // The header has sections to resize only once the model is set.
        for (int c = 0; c < 3; ++c)
            view.header()->resizeSection(c, 80);
        view.resize(500, 200);
    }
    // Makes the row both selected and current, as a click would; the Rows flag extends the
    // selection over all columns.
    void Select(int row)
    {
        view.selectionModel()->setCurrentIndex(
            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    std::unique_ptr<QStandardItemModel> model;
    Probe<CListViewEx> view;
};

TEST_F(ListFixture, BandEndsAtTheLastColumnUntilAResizeThenReachesTheClientWidth)
{
    Select(0);
    // Qt holds back the resize event of a hidden widget, so the client width is still 0 and the
    // band ends with the columns: x = 239 is their last pixel and 245 shows the untouched black.
    EXPECT_EQ(view.ClientWidth(), 0);
    QImage before = view.PaintRow(0, 500);
    const int y = view.visualRect(model->index(0, 0)).center().y();
    EXPECT_EQ(before.pixel(239, y), Highlight(view));
    EXPECT_EQ(before.pixel(245, y), qRgb(0, 0, 0));

    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The frame makes the viewport narrower than the 500 pixels of the image, which leaves room to
    // look at a point past its right edge.
    const int client = view.viewport()->width();
    EXPECT_EQ(view.ClientWidth(), client);
    QImage after = view.PaintRow(0, 500);
    // The band's last column also carries the focus rectangle's dots.
    EXPECT_EQ(after.pixel(client - 2, y), Highlight(view));
    EXPECT_EQ(after.pixel(client + 1, y), qRgb(0, 0, 0));
    // The unselected row is filled with the text background instead.
    view.SetTextBkColor(QColor(10, 200, 30));
    const int y1 = view.visualRect(model->index(1, 0)).center().y();
    EXPECT_EQ(view.PaintRow(1, 500).pixel(client - 1, y1), qRgb(10, 200, 30));
}

TEST_F(ListFixture, RightAlignedWholeTextSitsRightShortenedTextStartsLeftEmptyCellShowsBand)
{
    Select(0);
    const QRect row = view.visualRect(model->index(0, 0));
    const QRgb band = Highlight(view);
    QImage image = view.PaintRow(0, 500);
    // Column 1 spans 80..159: whole "right" ends near its right inset.
    auto [first, last] = InkColumns(image, QRect(80, row.top(), 80, row.height()), band);
    ASSERT_GE(first, 0);
    // The column's last pixel is 159, less the inset of 6 and 2 pixels of tolerance for the blank
    // edge of the last letter. Left-aligned text would start near 86, so ink that begins beyond 96
    // shows that the text really stands on the right.
    EXPECT_GE(last, 159 - 6 - 2);
    EXPECT_GT(first, 80 + 6 + 10);
    // Column 2 is empty: nothing but the band.
    EXPECT_EQ(InkColumns(image, QRect(160, row.top(), 80, row.height()), band).first, -1);

    model->setData(model->index(0, 1), QStringLiteral("a much longer text than fits"));
    image = view.PaintRow(0, 500);
    auto [cutFirst, cutLast] = InkColumns(image, QRect(80, row.top(), 80, row.height()), band);
    // Cut text starts at the left inset, again with 2 pixels of tolerance, although the column is
    // right-aligned, and it stays out of column 2.
    EXPECT_LE(cutFirst, 80 + 6 + 2);
    EXPECT_LE(cutLast, 159);
}

TEST_F(ListFixture, StateImagesNarrowColumnZeroAndShiftTheFollowingColumns)
{
    const QRect row = view.visualRect(model->index(1, 0));
    const QRgb back = view.GetTextBkColor().rgb();
    // Measured before the state image is set, as the reference for the shift. Row 1 is not
    // selected, so the text background is the colour to compare with.
    const int plain =
        InkColumns(view.PaintRow(1, 500), QRect(80, row.top(), 160, row.height()), back).first;
    QPixmap state(8, 8);
    state.fill(Qt::red);
    view.SetStateImageList({state});
    EXPECT_EQ(view.StateImageWidth(), 8);
    // The state image role counts from 1: the value 1 picks the first image of the list. The role
    // for small images used in the next test counts from 0.
    model->setData(model->index(1, 0), 1, CListViewEx::kStateImageRole);
    const QImage image = view.PaintRow(1, 500);
    EXPECT_EQ(image.pixel(2, row.top() + 2), qRgb(255, 0, 0));
    // The following columns move left by the image's 8 pixels, so column 1 now starts at 72. The
    // area starts there as well and, being 8 wider, ends at 239 as before.
    EXPECT_EQ(InkColumns(image, QRect(72, row.top(), 168, row.height()), back).first, plain - 8);
}

TEST_F(ListFixture, ImagesBlendWithHighlightWhenSelectedAndWithTheBackgroundWhenCut)
{
    QPixmap red(16, 16);
    red.fill(Qt::red);
    view.SetSmallImageList({red});
    // A fixed white makes the blended colours below predictable under any theme.
    view.SetBkColor(Qt::white);
    for (int row = 0; row < 2; ++row)
        model->setData(model->index(row, 0), 0, CListViewEx::kImageIndexRole);
    Select(0);
    const QRect r0 = view.visualRect(model->index(0, 0));
    const QRect r1 = view.visualRect(model->index(1, 0));
    // The point (8, 8) is the middle of the 16 pixel image. The plain row must show the red
    // unmixed.
    EXPECT_EQ(view.PaintRow(1, 500).pixel(8, r1.top() + 8), qRgb(255, 0, 0));
    const QColor selected = view.PaintRow(0, 500).pixel(8, r0.top() + 8);
    EXPECT_NE(selected.rgb(), qRgb(255, 0, 0));
    // A cut image is mixed half and half with white: red stays 255, while green and blue go from 0
    // to about 128, with 2 allowed for rounding. Row 0 is still selected and must give the same
    // result, so the cut state wins over the highlight.
    for (int row = 0; row < 2; ++row) {
        model->setData(model->index(row, 0), true, CListViewEx::kCutRole);
        const QRect r = view.visualRect(model->index(row, 0));
        const QColor cut = view.PaintRow(row, 500).pixel(8, r.top() + 8);
        EXPECT_NEAR(cut.red(), 255, 2) << row;
        EXPECT_NEAR(cut.green(), 128, 2) << row;
        EXPECT_NEAR(cut.blue(), 128, 2) << row;
    }
}

// Records the regions the viewport paints.
struct PaintRecorder : QObject {
    // Returning false lets the event go on to the viewport, so recording does not stop the
    // painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    QList<QRegion> regions;
};

TEST_F(ListFixture, ARepaintOfPartOfARowAlsoRepaintsTheBandPastTheLastColumn)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Lets the paints caused by showing the window finish, so that the recorder sees just what
    // follows the update below.
    QTest::qWait(20);
    PaintRecorder recorder;
    view.viewport()->installEventFilter(&recorder);
    const QRect cell = view.visualRect(model->index(1, 0));
    view.viewport()->update(cell);
    // A repaint may ask for another one, which arrives in a later pass of the event loop, so
    // several passes are run before the regions are counted.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(5);
    }
    const int client = view.ClientWidth();
    // Without free space past the last column the check below would prove nothing.
    ASSERT_GT(client, view.header()->length());
    const QRect band(cell.left(), cell.top(), client - cell.left(), cell.height());
    // The band may be painted in pieces, so the regions are joined first. What remains of the band
    // after subtracting them was never repainted.
    QRegion painted;
    for (const QRegion& region : recorder.regions)
        painted += region;
    EXPECT_TRUE((QRegion(band) - painted).isEmpty()) << painted.boundingRect().width();
    EXPECT_LE(recorder.regions.size(), 3); // the widened request settles at once
    view.viewport()->removeEventFilter(&recorder);
}

// A list and an edit side by side, so the focus can leave the list.
TEST_F(ListFixture, AClickOrDragBelowTheLastRowKeepsTheSelectedRowHighlighted)
{
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    Select(1);
    const QRect row1 = view.visualRect(model->index(1, 0));
    // A point 40 pixels under the last row, where indexAt confirms there is no item. An ordinary
    // tree view can clear its selection on a click or drag there.
    const QPoint below(40, row1.bottom() + 40);
    ASSERT_FALSE(view.indexAt(below).isValid());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, below);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, below);
    QTest::mouseMove(view.viewport(), below + QPoint(60, 20));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, below + QPoint(60, 20));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, QModelIndex()));
    EXPECT_EQ(view.currentIndex().row(), 1);
    const QImage grab = view.viewport()->grab().toImage();
    // x = 200 lies in column 2 beyond the short text "b2", so the pixel shows the band itself.
    EXPECT_EQ(grab.pixel(row1.left() + 200, row1.center().y()), Highlight(view));
    // A click on a row still selects it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                      view.visualRect(model->index(0, 0)).center());
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_FALSE(view.selectionModel()->isRowSelected(1, QModelIndex()));
}

// A window with a list above an edit box, the second row selected, for either list class. The
// window owns both widgets through its layout, which is why they are plain pointers. The model is
// declared before the window, so it outlives the list.
template <class List> struct FocusWindow {
    FocusWindow()
    {
        model = MakeModel({{"one", "1"}, {"two", "2"}}, 2);
        list = new Probe<List>;
        list->setModel(model.get());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(edit = new QLineEdit);
        window.resize(300, 300);
        window.show();
        window.activateWindow();
        list->selectionModel()->setCurrentIndex(
            model->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QImage Row() const { return list->PaintRow(1, 300); }
    // Two pixels in from the right edge and at half height, the point avoids the dots of the focus
    // rectangle and lies past the columns.
    QRgb BandPixel() const
    {
        return Row().pixel(list->ClientWidth() - 2,
                           list->visualRect(model->index(1, 0)).center().y());
    }
    // Whether the band's top edge shows the dotted focus rectangle.
    bool HasFocusRect() const
    {
        const QRect r = list->visualRect(model->index(1, 0));
        // The dots are drawn over the band, so a pixel in the top line that is not the highlight
        // colour belongs to the focus rectangle.
        return InkSpan(Row(), r.top(), 0, list->ClientWidth(), Highlight(*list)).first >= 0;
    }
    // The focus into the list and on to the edit box: the focus rectangle
    // comes and goes, the band stays highlighted.
    void ExpectTheFocusRectFollowsTheFocus()
    {
        // The test keeps two such windows open and one at most is active, so the window is
        // activated before setFocus; hasFocus would be false otherwise.
        QApplication::setActiveWindow(&window);
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());
        EXPECT_TRUE(HasFocusRect());
        edit->setFocus();
        EXPECT_FALSE(HasFocusRect());
        EXPECT_EQ(BandPixel(), Highlight(*list));
    }
    std::unique_ptr<QStandardItemModel> model;
    QWidget window;
    Probe<List>* list;
    QLineEdit* edit;
};

TEST(ListFocus, SelectedRowStaysHighlightedWhenTheFocusLeavesEitherList)
{
    FocusWindow<CListViewEx> pane;
    FocusWindow<CListCtrlEx> dialogList;
    // The two classes start differently: the first selects whole rows from the beginning, the
    // second has to be told. SetWholeRowSelect returns true when it changes the setting and false
    // when it was already so.
    EXPECT_TRUE(pane.list->IsWholeRowSelect());
    EXPECT_FALSE(dialogList.list->IsWholeRowSelect());
    EXPECT_TRUE(dialogList.list->SetWholeRowSelect(true));
    EXPECT_FALSE(dialogList.list->SetWholeRowSelect(true));

    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane.window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogList.window));
    pane.ExpectTheFocusRectFollowsTheFocus();
    dialogList.ExpectTheFocusRectFollowsTheFocus();
    // A failed ASSERT inside the helper leaves the helper alone, so the test asks here whether to
    // go on.
    ASSERT_FALSE(HasFatalFailure());
    // The band and its focus rectangle reach the client width, past the columns.
    dialogList.list->setFocus();
    const QImage row = dialogList.Row();
    const QRect r = dialogList.list->visualRect(dialogList.model->index(1, 0));
    // The last pixel column of the client area carries the right side of the focus rectangle. It
    // is dotted, so one differing pixel anywhere down the row is enough, and three pixels further
    // in the band must be plain again.
    const int right = dialogList.list->ClientWidth() - 1;
    ASSERT_GT(right, dialogList.list->header()->length());
    bool dotted = false;
    for (int y = r.top(); y <= r.bottom(); ++y)
        dotted = dotted || row.pixel(right, y) != Highlight(*dialogList.list);
    EXPECT_TRUE(dotted);
    EXPECT_EQ(row.pixel(right - 3, r.center().y()), Highlight(*dialogList.list));
}

// Whether the underscore of "sp_orders" leaves ink in row's label strictly
// inside the row's first and last pixel lines, where the focus rectangle
// runs: the middle third of the underscore's advance, on a grab of the
// viewport as the list paints it.
bool UnderscoreVisible(CListViewEx& list, const QModelIndex& index, QRgb background)
{
    const QImage grab = list.viewport()->grab().toImage();
    const QRect row = list.visualRect(index);
    const QFontMetrics fm(list.font());
    const int text = list.GetRowRects(index.row()).label.left() + 2; // the label's inset
    // The underscore lies between the end of "sp" and the end of "sp_". Looking at the middle
    // third keeps out edges of the letters next to it, so ink found there comes from the
    // underscore.
    const int from = text + fm.horizontalAdvance(QStringLiteral("sp"));
    const int to = text + fm.horizontalAdvance(QStringLiteral("sp_"));
    const int third = (to - from) / 3;
    // Starts one line below the top and stops before bottom(), which in a QRect is still part of
    // the row. The dots of the focus rectangle run on those two lines and would otherwise count as
    // ink.
    for (int y = row.top() + 1; y < row.bottom(); ++y)
        if (InkSpan(grab, y, from + third, to - third, background).first >= 0)
            return true;
    return false;
}

TEST(ListRows, HeightFromTheFontKeepsUnderscoresOffTheFocusRectangleInEveryRowState)
{
    // The larger size shows that the row height follows the font instead of being a fixed number.
    for (const int pointSize : {0, 17}) { // 0: the default font
        QWidget window;
        auto model = MakeModel({{"sp_orders"}, {"sp_orders"}}, 1);
        auto* list = new CListViewEx;
        if (pointSize > 0) {
            QFont font = list->font();
            font.setPointSize(pointSize);
            list->setFont(font);
        }
        list->setModel(model.get());
        auto* edit = new QLineEdit;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(edit);
        window.resize(300, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The list must really have the focus, or its focus rectangle would not be painted and the
        // first state would go untested.
        QApplication::setActiveWindow(&window);
        list->selectionModel()->setCurrentIndex(
            model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());

        const QFontMetrics fm(list->font());
        EXPECT_EQ(list->visualRect(model->index(0, 0)).height(), CListViewEx::RowHeightFor(fm));
        // At least four pixels beyond the font's own height keep the lowest strokes clear of the
        // rectangle's bottom line.
        EXPECT_GE(CListViewEx::RowHeightFor(fm), fm.height() + 4) << pointSize;
        const QRgb highlight = Highlight(*list);
        // The row that is not selected is painted on the Base colour, so ink is measured against
        // that and not against the highlight.
        const QRgb base = list->palette().color(QPalette::Active, QPalette::Base).rgb();
        EXPECT_TRUE(UnderscoreVisible(*list, model->index(0, 0), highlight))
            << "focused selected row, point size " << pointSize;
        EXPECT_TRUE(UnderscoreVisible(*list, model->index(1, 0), base))
            << "plain row, point size " << pointSize;
        // Moving the focus to the edit box gives the third state, in which the row keeps its
        // highlight colour as background.
        edit->setFocus();
        EXPECT_TRUE(UnderscoreVisible(*list, model->index(0, 0), highlight))
            << "selected row without the focus, point size " << pointSize;
    }
}

} // namespace
