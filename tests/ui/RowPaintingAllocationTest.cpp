// Painting a row must not allocate: every allocation through operator new
// in this program is counted while rows are painted. The only allocations
// left are Qt's text engine's, one small one per string it measures or
// draws, so a row of texts that fit may cost two per cell and no more.
#include "CListViewEx.h"
#include "TextRowsModel.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
} // namespace

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

struct PaintingList : CListViewEx {
    void Paint(QPainter& painter, int row) const
    {
        QStyleOptionViewItem option;
        option.rect = visualRect(model()->index(row, 0));
        option.rect.setWidth(700);
        drawRow(&painter, option, model()->index(row, 0));
    }
};

long AllocationsPerPaint(const PaintingList& list, QPainter& painter, int row)
{
    for (int i = 0; i < 3; ++i)
        list.Paint(painter, row); // fill Qt's own caches first
    g_allocations = 0;
    g_counting = true;
    constexpr int kRounds = 50;
    for (int i = 0; i < kRounds; ++i)
        list.Paint(painter, row);
    g_counting = false;
    return g_allocations / kRounds;
}

TEST(RowPainting, AllocatesNothingOfItsOwn)
{
    QStandardItemModel model(0, 4);
    AppendTextRows(model,
                   {
                       {"", "", "", ""},
                       {"short", "text", "fits", "well"},
                       {"a cell text much too long for its column",
                        "another one that is far too long", "x", "and one more that must be cut"},
                   });
    PaintingList list;
    list.setModel(&model);
    list.resize(700, 200);
    list.show();
    list.selectionModel()->setCurrentIndex(model.index(1, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    QImage image(700, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(list.font());

    EXPECT_EQ(AllocationsPerPaint(list, painter, 0), 0);
    const long fitting = AllocationsPerPaint(list, painter, 1);
    EXPECT_LE(fitting, 2 * 4);
    const long cut = AllocationsPerPaint(list, painter, 2);
    std::printf("allocations per row inside Qt's text engine: %ld with fitting texts, %ld with "
                "shortened texts\n",
                fitting, cut);
}

} // namespace
