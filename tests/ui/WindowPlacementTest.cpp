// The "WindowPos" value: parsing and formatting, and the main frame's
// restore at start-up and save at close on a real window.

#include "WindowPlacement.h"
#include "CMainFrame.h"
#include "CVexoListView.h"
#include "CVexoResultSetView.h"
#include "Settings.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacementText, ParsesTenNumbersAndRejectsFewer)
{
    // The order is flags, showCmd, the minimized and maximized positions, then left, top, right
    // and bottom. Text after the tenth number is ignored.
    const std::optional<WindowPlacement> p =
        ParseWindowPlacement("2,3,-1,-1,-1,-1,10,10,810,610 and more");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->flags, 2u);
    EXPECT_EQ(p->showCmd, 3u);
    EXPECT_EQ(p->minX, -1);
    EXPECT_EQ(p->maxY, -1);
    EXPECT_EQ(p->left, 10);
    EXPECT_EQ(p->top, 10);
    EXPECT_EQ(p->right, 810);
    EXPECT_EQ(p->bottom, 610);
    // The length is not part of the text: parsing fills it in and formatting leaves it out, so the
    // ten numbers come back unchanged.
    EXPECT_EQ(p->length, sizeof(WindowPlacement));
    EXPECT_EQ(FormatWindowPlacement(*p), "2,3,-1,-1,-1,-1,10,10,810,610");

    // Besides too few numbers (none, three, nine), letters and a wrong separator must also give no
    // placement at all, never a half-filled one.
    for (const char* malformed : {"", "1,2,3", "0,1,-1,-1,-1,-1,10,10,810", "a,b,c,d,e,f,g,h,i,j",
                                  "0;1;-1;-1;-1;-1;10;10;810;610"})
        EXPECT_FALSE(ParseWindowPlacement(malformed)) << malformed;
}

// The limit is 16777215, as the last expectation spells out. The cases cover numbers too large for
// 32 and even 64 bits, which must clamp rather than wrap or be rejected, one step past the limit
// (16777216 becomes 16777215), and the limit itself, which stays.
TEST(WindowPlacementText, CoordinatesAreClampedToWhatAScreenCanHave)
{
    const int limit = kScreenCoordinateLimit;
    const struct {
        const char* text;
        int left, top, right, bottom;
    } cases[] = {
        {"0,1,-1,-1,-1,-1,-2147483648,-2147483648,2147483647,2147483647", -limit, -limit, limit,
         limit},
        {"0,1,-1,-1,-1,-1,2147483647,2147483647,-2147483648,-2147483648", limit, limit, -limit,
         -limit},
        {"0,1,-1,-1,-1,-1,99999999999999999999,-99999999999,16777216,-16777216", limit, -limit,
         limit, -limit},
        {"0,1,-1,-1,-1,-1,-16777215,16777215,40,30", -limit, limit, 40, 30},
    };
    for (const auto& c : cases) {
        const std::optional<WindowPlacement> p = ParseWindowPlacement(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->minX, -1) << c.text;
        EXPECT_EQ(p->left, c.left) << c.text;
        EXPECT_EQ(p->top, c.top) << c.text;
        EXPECT_EQ(p->right, c.right) << c.text;
        EXPECT_EQ(p->bottom, c.bottom) << c.text;
    }
    // The minimized and maximized positions pass through the same clamp as the rectangle; the loop
    // above checks them only with -1.
    const std::optional<WindowPlacement> far =
        ParseWindowPlacement("0,1,-2147483648,2147483647,-2147483648,2147483647,0,0,10,10");
    ASSERT_TRUE(far);
    EXPECT_EQ(FormatWindowPlacement(*far), "0,1,-16777215,16777215,-16777215,16777215,0,0,10,10");
}

class PlacementOfFrame : public ::testing::Test {
protected:
    // The part of the primary screen that windows may use, without task bars and the like.
    QRect ScreenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(PlacementOfFrame, FirstRunAndMalformedValuesCentreTheWindow)
{
    // The null entry tests the restore done by the fixture's constructor; the other two store a
    // value and restore again. The cast is needed because the braced list must have a single
    // element type.
    for (const char* stored : {static_cast<const char*>(nullptr), "", "1,2,3"}) {
        WindowFixture w; // restores in its constructor from empty settings
        if (stored) {
            settings::Write(w.settings, settings::WindowPos, stored);
            w.frame->RestoreWindowPlacement(kShowNormal);
        }
        EXPECT_FALSE(w.frame->isMaximized());
        EXPECT_EQ(w.frame->geometry().center(), ScreenArea().center());
        // The one write counted for a stored value is the test's own, so restoring itself must add
        // none.
        EXPECT_EQ(w.settings.WriteCount(), stored ? 1 : 0) << "start-up writes no setting";
    }
}

TEST_F(PlacementOfFrame, MaximizedValueRestoresMaximizedWithItsNormalRectangle)
{
    WindowFixture w;
    settings::Write(w.settings, settings::WindowPos, "2,3,-1,-1,-1,-1,10,10,810,610");
    w.frame->RestoreWindowPlacement(kShowNormal);
    EXPECT_TRUE(w.frame->isMaximized());
    // Right and bottom are exclusive edges: 810 - 10 and 610 - 10 give 800 by 600.
    EXPECT_EQ(w.frame->normalGeometry(), QRect(10, 10, 800, 600));

    // Closing must save the normal rectangle kept behind the maximized window. Saving the
    // maximized geometry would lose the size to return to.
    w.frame->close();
    EXPECT_EQ(settings::Read(w.settings, settings::WindowPos), "2,3,-1,-1,-1,-1,10,10,810,610");
}

TEST_F(PlacementOfFrame, NormalWindowRoundTripsAndOffScreenRectangleComesBack)
{
    WindowFixture w;
    settings::Write(w.settings, settings::WindowPos, "0,1,-1,-1,-1,-1,40,30,740,530");
    w.frame->RestoreWindowPlacement(kShowNormal);
    EXPECT_FALSE(w.frame->isMaximized());
    EXPECT_EQ(w.frame->geometry(), QRect(40, 30, 700, 500));
    w.frame->close();
    EXPECT_EQ(settings::Read(w.settings, settings::WindowPos), "0,1,-1,-1,-1,-1,40,30,740,530");

    // Lies wholly off the screen but is still 700 by 500 (-8300 + 9000 and -8500 + 9000). Only the
    // position may be corrected, not the size.
    settings::Write(w.settings, settings::WindowPos, "0,1,-1,-1,-1,-1,-9000,-9000,-8300,-8500");
    w.frame->RestoreWindowPlacement(kShowNormal);
    EXPECT_TRUE(ScreenArea().contains(w.frame->geometry())) << "moved back onto the screen";
    EXPECT_EQ(w.frame->geometry().size(), QSize(700, 500));

    // A stored hidden state would start the program without a window.
    settings::Write(w.settings, settings::WindowPos, "0,0,-1,-1,-1,-1,40,30,740,530");
    w.frame->RestoreWindowPlacement(kShowNormal);
    EXPECT_TRUE(w.frame->isVisible());
    EXPECT_FALSE(w.frame->isMinimized());
}

TEST_F(PlacementOfFrame, ExtremeCoordinatesStillGiveAVisibleWindowOnTheScreen)
{
    // Each show state takes its own road through the placement; none may
    // compute with an unclamped stored number.
    for (const char* stored :
         {"0,1,-2147483648,-2147483648,2147483647,2147483647,-2147483648,-2147483648,2147483647,"
          "2147483647",
          "0,1,-1,-1,-1,-1,2147483647,2147483647,-2147483648,-2147483648",
          "2,3,-1,-1,-1,-1,-2147483648,0,2147483647,600",
          "2,2,-1,-1,-1,-1,2147483000,2147483000,2147483647,2147483647",
          "0,1,-1,-1,-1,-1,-2147483648,-2147483648,-2147483000,-2147483000"}) {
        WindowFixture w;
        settings::Write(w.settings, settings::WindowPos, stored);
        w.frame->RestoreWindowPlacement(kShowNormal);
        EXPECT_TRUE(w.frame->isVisible()) << stored;
        // While maximized or minimized, geometry() does not give the rectangle the window returns
        // to, so normalGeometry() is read in those states.
        const QRect normal = w.frame->isMaximized() || w.frame->isMinimized()
                                 ? w.frame->normalGeometry()
                                 : w.frame->geometry();
        // Some stored values have left beyond right, or a width such as 2147483647 + 2147483648
        // that overflows an int. Clamped, the widest difference is 33554430, which fits.
        EXPECT_TRUE(normal.isValid()) << stored;
        // Overlap is enough here; unlike the off-screen case above, the window need not lie wholly
        // within the screen.
        EXPECT_TRUE(ScreenArea().intersects(normal)) << stored;
        w.frame->close(); // saving reads the geometry back
    }
}

TEST_F(PlacementOfFrame, ClosingWhileMinimizedKeepsTheSavedValue)
{
    WindowFixture w;
    settings::Write(w.settings, settings::WindowPos, "0,1,-1,-1,-1,-1,40,30,740,530");
    w.frame->showMinimized();
    ASSERT_TRUE(w.frame->isMinimized());
    // Counted after the test's own write, so that any difference comes from closing.
    const int writes = w.settings.WriteCount();
    w.frame->close();
    EXPECT_EQ(w.settings.WriteCount(), writes);
    EXPECT_EQ(settings::Read(w.settings, settings::WindowPos), "0,1,-1,-1,-1,-1,40,30,740,530");
}

TEST_F(PlacementOfFrame, ClosingWhileMaximizedWritesFlagTwoAndTheMaximizedState)
{
    WindowFixture w;
    w.frame->showMaximized();
    w.frame->close();
    // Parsed rather than compared as text, because the rectangle depends on the screen and the
    // window manager; only the flags and the show state are fixed.
    const std::optional<WindowPlacement> saved =
        ParseWindowPlacement(settings::Read(w.settings, settings::WindowPos));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->flags, kRestoreToMaximized);
    EXPECT_EQ(saved->showCmd, kShowMaximized);
}

TEST_F(PlacementOfFrame, MaximizedRestartGivesColumnsThatFillTheirPanes)
{
    WindowFixture w;
    // The normal size is 400 by 300 (410 - 10 and 310 - 10). The wait below uses it: any other
    // size means that the maximized one has arrived.
    w.Restart("2,3,-1,-1,-1,-1,10,10,410,310");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.frame.get()));
    ASSERT_TRUE(w.frame->isMaximized());
    // The maximized size arrives after the restore, as it does from a window manager.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.frame->size() != QSize(400, 300); }));
    QApplication::processEvents();
    // The procedure list's column fills its pane once a long list brings
    // the vertical scroll bar, and needs no horizontal one.
    CVexoListView* list = w.frame->GetProcedureListView();
    // Enough rows to outgrow the pane, so that the vertical scroll bar appears and narrows the
    // viewport; the column has to shrink with it.
    for (int row = 0; row < 300; ++row)
        list->InsertItem(row, "sp_" + std::to_string(row));
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->isVisible(); }));
    EXPECT_EQ(list->columnWidth(0), list->viewport()->width());
    EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
    const CVexoResultSetView* resultSet = w.frame->GetResultSetView();
    int total = 0;
    for (int column = 0; column < kCellCount; ++column)
        total += resultSet->columnWidth(column);
    // Equal whole-pixel columns lose less than one pixel each. For example, six columns in 1003
    // pixels are 167 wide and total 1002, which is above 997 and not above 1003.
    EXPECT_GT(total, resultSet->viewport()->width() - kCellCount);
    EXPECT_LE(total, resultSet->viewport()->width());
}

TEST_F(PlacementOfFrame, StartUpProportionsEqualThoseAfterAResize)
{
    WindowFixture w;
    w.Restart("0,1,-1,-1,-1,-1,50,40,650,540");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.frame.get()));
    QApplication::processEvents();
    const QSplitter* main = w.frame->MainSplitter();
    const QSplitter* top = w.frame->TopSplitter();
    const QList<int> mainAtStart = main->sizes();
    const QList<int> topAtStart = top->sizes();
    // Four ninths of the outer frame height in whole pixels: a height of 500 gives 2000 / 9 = 222.
    EXPECT_EQ(mainAtStart.at(0), 4 * w.frame->frameGeometry().height() / 9);
    // Resizing to the current size would send no resize event. The detour over 601 forces the
    // proportions to be computed again and ends at the starting 600 by 500, so the sizes can be
    // compared exactly.
    w.frame->resize(601, 500);
    w.frame->resize(600, 500);
    EXPECT_EQ(main->sizes(), mainAtStart);
    EXPECT_EQ(top->sizes(), topAtStart);
}

} // namespace
