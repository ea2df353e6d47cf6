/*
 * Exercises the About box without a live connection: its driver list, the splitting of a row's
 * text, the turning globe and the web link. Tests that need a box build it on an in-memory
 * settings store, so no stored settings of the user take part. The animation is advanced by
 * calling the timer handler directly, which makes the sequence independent of the clock. For the
 * link, the opener and the beeper are replaced by counters before the click, so the outcome can be
 * checked without a browser or a sound.
 */
#include "CAboutBox.h"
#include "CDatabase.h"
#include "GlobeFrames.h"
#include "InMemorySettingsStore.h"
#include "Settings.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList RowCells(CAboutBox& box, int row)
{
    QStringList cells;
    const QAbstractItemModel& model = *box.InfoList().model();
    for (int c = 0; c < model.columnCount(); ++c)
        cells << model.index(row, c).data().toString();
    return cells;
}

TEST(AboutBox, WithoutAConnectionShowsTheSingleNoHandleRow)
{
    InMemorySettingsStore store;
    CDatabase closed;
    // No database at all and a database that was never opened must look the same. The casts give
    // both list elements one type, which the loop needs to deduce the list.
    for (const CDatabase* database :
         {static_cast<const CDatabase*>(nullptr), static_cast<const CDatabase*>(&closed)}) {
        CAboutBox box(database, store);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Quorvane"));
        CListCtrlEx& list = box.InfoList();
        EXPECT_TRUE(list.IsWholeRowSelect());
        ASSERT_EQ(list.model()->rowCount(), 1);
        EXPECT_EQ(RowCells(box, 0),
                  (QStringList{"<CDatabase::m_hdbc == NULL>", QString(), QString()}));
        const QStringList headers = {"Driver Name", "Driver Version", "ODBC Version"};
        const int widths[] = {100, 94, 90};
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(list.model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
            EXPECT_EQ(list.header()->sectionSize(c), widths[c]);
        }
        EXPECT_FALSE(list.header()->sectionsClickable());
    }
}

TEST(AboutBox, RowTextSplitsAtEveryTabIntoAtMostThreeCells)
{
    // A cell is complete only at its tab, so "name\tversion" gives one cell, while three bare tabs
    // give three empty ones.
    struct Case {
        std::string row;
        std::vector<std::string> cells;
    } cases[] = {
        {"libdrv.so\t3.1.17\t03.52\t", {"libdrv.so", "3.1.17", "03.52"}},
        {"lib\tdrv.so\t3.1.17\t03.52\t", {"lib", "drv.so", "3.1.17"}}, // the last one drops
        {"\t\t\t", {"", "", ""}},
        {"name\tversion", {"name"}}, // a text without its tab is not a cell
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAboutBox::SplitRowText(c.row, 3), c.cells) << c.row;
}

TEST(AboutBox, GlobeShowsFrame129After10MsThenEveryFrameFor150MsInTurn)
{
    InMemorySettingsStore store;
    CAboutBox box(nullptr, store);
    auto* picture = box.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(picture);
    EXPECT_EQ(box.PendingFrameInterval(), 10);
    EXPECT_EQ(box.NextFrameId(), 129u);

    std::vector<unsigned> shown;
    std::vector<int> intervals;
    // Twenty steps go past the 18 frames to show the wrap: step 17 shows 146, step 18 shows 129
    // again and step 19 shows 130, which leaves 131 as the next.
    for (int step = 0; step < 20; ++step) {
        box.OnFrameTimer();
        shown.push_back(box.ShownFrameId());
        intervals.push_back(box.PendingFrameInterval());
    }
    std::vector<unsigned> expected;
    for (int step = 0; step < 20; ++step)
        expected.push_back(129u + static_cast<unsigned>(step % 18));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(intervals, std::vector<int>(20, 150));
    EXPECT_EQ(box.NextFrameId(), 131u);
}

TEST(AboutBox, TheEighteenFramesAreDistinctStepsOfOneTurn)
{
    std::vector<QImage> frames;
    // Draws one frame more than a turn has, so that the last can be compared with the first.
    for (int i = 0; i <= kGlobeFrameCount; ++i)
        frames.push_back(DrawGlobeFrame(i));
    EXPECT_EQ(frames[0].size(), QSize(50, 50));
    for (int i = 1; i < kGlobeFrameCount; ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << i;
    EXPECT_EQ(frames[kGlobeFrameCount], frames[0]);       // a full turn
    EXPECT_EQ(frames[0].pixelColor(0, 0).alpha(), 0);     // transparent corners
    EXPECT_EQ(frames[0].pixelColor(25, 25).alpha(), 255); // an opaque globe
}

struct LinkCase {
    const char* target; // nullptr: the default setting
    // What the test's opener returns, as opposed to openerCalled, which is whether the link is
    // expected to call it at all.
    bool opens;
    bool openerCalled;
};

TEST(AboutBox, TheAddressTurnsPurpleOnceOpenedAndBeepsWhenItCannotBe)
{
    const LinkCase cases[] = {
        {nullptr, true, true},
        {nullptr, false, true},
        {"file:///etc/passwd", true, false}, // only web addresses are opened
        {"", true, false},
    };
    for (const LinkCase& c : cases) {
        InMemorySettingsStore store;
        // With nothing written, the store is empty and reading it gives the default address.
        if (c.target)
            settings::Write(store, settings::HomePage, c.target);
        CAboutBox box(nullptr, store);
        CLinkLabel& link = box.Link();
        const QString target = QString::fromStdString(settings::Read(store, settings::HomePage));
        EXPECT_EQ(link.text(), target);
        EXPECT_EQ(link.m_strTarget, target);
        EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(link.font().underline());
        EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));

        int opened = 0, beeps = 0;
        QUrl openedUrl;
        link.SetOpener([&](const QUrl& url) {
            ++opened;
            openedUrl = url;
            return c.opens;
        });
        link.SetBeeper([&] { ++beeps; });
        QTest::mouseClick(&link, Qt::LeftButton);
        // The link counts as visited only if the opener was called and succeeded. In the second
        // case it is called but returns false, so the link stays blue and beeps once.
        const bool visited = c.opens && c.openerCalled;
        EXPECT_EQ(opened, c.openerCalled ? 1 : 0) << target.toStdString();
        EXPECT_EQ(beeps, visited ? 0 : 1) << target.toStdString();
        EXPECT_EQ(link.m_bVisited, visited);
        EXPECT_EQ(link.palette().color(QPalette::WindowText),
                  visited ? QColor(128, 0, 128) : QColor(0, 0, 255));
        if (c.openerCalled) {
            EXPECT_EQ(openedUrl.toString(), target);
        }
    }
}

} // namespace
