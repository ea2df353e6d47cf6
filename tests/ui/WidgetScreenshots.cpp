// Shows the Options sheet (both pages), the About box and a full-row list
// and saves a picture of each into the folder given as the first argument.
// Run under a real X server (scripts/screenshot-widgets.sh uses Xvfb). With
// a data source name as the second argument the About box shows that
// connection's driver information.
#include "CAboutBox.h"
#include "CDBException.h"
#include "CDatabase.h"
#include "CListViewEx.h"
#include "COptionsSheet.h"
#include "InMemorySettingsStore.h"
#include "Settings.h"
#include "TextRowsModel.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

// Succeeds only if the window was exposed and the picture was written. When the exposure wait
// times out, the short circuit skips the grab, so a blank picture is not stored as a good one;
// both failures print the same FAILED line.
bool Save(QWidget& widget, const QString& path)
{
    widget.show();
    const bool exposed = QTest::qWaitForWindowExposed(&widget);
    // Exposed does not mean fully painted: the extra 200 ms let the event loop deliver pending
    // layout and paint events before the grab.
    QTest::qWait(200);
    const bool saved = exposed && widget.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

bool ShootList(const QDir& out)
{
    QStandardItemModel model(0, 6);
    model.setHorizontalHeaderLabels(
        {"Column Name", "Column Type", "SQL Data Type", "C++ Data Type", "Length", "Is Nullable"});
    // Right-aligns the header of the Length column alone; the cells come from AppendTextRows,
    // which sets no alignment on them.
    model.setHeaderData(4, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter),
                        Qt::TextAlignmentRole);
    AppendTextRows(
        model, {
                   {"RETURN_VALUE", "Return_Value", "SQL_INTEGER", "long", "10", "No"},
                   {"@customer_identifier", "Param_Input", "SQL_VARCHAR", "CString", "50", "Yes"},
                   {"order_date", "Result_Col", "SQL_TIMESTAMP", "TIMESTAMP_STRUCT", "23", "Yes"},
                   {"total", "Result_Col", "SQL_DECIMAL", "CString", "19", ""},
               });
    CListViewEx list;
    list.setModel(&model);
    list.resize(760, 160);
    for (int c = 0; c < 6; ++c)
        list.header()->resizeSection(c, 110);
    // The Rows flag widens the selection from cell (2, 0) to the whole order_date row, so the
    // picture shows a full-row selection.
    list.selectionModel()->setCurrentIndex(model.index(2, 0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    list.setFocus();
    return Save(list, out.filePath("list.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QDir does not create the folder. If it does not exist, each save fails and the exit code is
    // 1.
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    InMemorySettingsStore store;
    settings::Write(store, settings::RfxTimeStamp, "TIMESTAMP_STRUCT");
    settings::WriteInt(store, settings::ShowSP, 1);
    bool ok = true;
    {
        COptionsSheet sheet(store, "ADAPTIVE SERVER ANYWHERE");
        // Save stands to the left of && so that it runs even when an earlier picture failed; the
        // other way round, one failure would skip the pictures after it.
        ok = Save(sheet, out.filePath("options-rfx-date.png")) && ok;
        sheet.Tabs().setCurrentIndex(1);
        ok = Save(sheet, out.filePath("options-miscellaneous.png")) && ok;
    }
    {
        // Declared before the About box, which is given its address, so that the box is destroyed
        // first at the end of the block.
        CDatabase db;
        if (argc > 2) {
            try {
                db.OpenEx(std::string("DSN=") + argv[2]);
            } catch (const CDBException& e) {
                // A failed connection is only reported. It leaves ok alone, and the About box is
                // still pictured, with the database as OpenEx left it.
                std::printf("not connected: %s\n", e.m_strError.c_str());
            }
        }
        CAboutBox about(&db, store);
        for (int step = 0; step < 4; ++step)
            about.OnFrameTimer();
        ok = Save(about, out.filePath("about.png")) && ok;
    }
    ok = ShootList(out) && ok;
    return ok ? 0 : 1;
}
