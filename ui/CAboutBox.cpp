/*
 * Builds a fixed-size dialog that pairs a timer-driven picture with a one-row list of ODBC driver
 * facts. The facts travel as one tab-separated text: read from the connection, cut into cells,
 * then put in the model behind the list, so the dialog can also be opened from a text read
 * earlier. The frames are drawn before the layout is built, and the layout exists before the list
 * is filled.
 */
#include "CAboutBox.h"

#include "CDatabase.h"
#include "GlobeFrames.h"
#include "Settings.h"
#include "WaitCursor.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <sqlext.h>

const char* const CAboutBox::kNoConnectionText = "<CDatabase::m_hdbc == NULL>";

namespace {

const char* const kProductLine = "Quorvane -- December 1999";
const char* const kServersLine = "Supports Microsoft SQL Server, Sybase SQL Server, "
                                 "Sybase SQL Anywhere, and Adaptive Server Anywhere";

QLabel* PlainLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// DriverInfoRowText is static, so it can run here before any member of the dialog exists; the
// connection itself is not kept.
CAboutBox::CAboutBox(const CDatabase* database, const ISettingsStore& settings, QWidget* parent)
    : CAboutBox(DriverInfoRowText(database), settings, parent)
{
}

CAboutBox::CAboutBox(const std::string& driverInfoRow, const ISettingsStore& settings,
                     QWidget* parent)
    : QDialog(parent), m_infoModel(0, 3)
{
    WaitCursor wait;
    setWindowTitle(QStringLiteral("About Quorvane"));
    // OnFrameTimer indexes up to 146 - 129 = 17, so kGlobeFrameCount must be at least 18.
    // BuildLayout needs the first frame too, so this loop comes before it.
    for (int i = 0; i < kGlobeFrameCount; ++i)
        m_frames.append(QPixmap::fromImage(DrawGlobeFrame(i)));
    BuildLayout(QString::fromStdString(settings::Read(settings, settings::HomePage)));
    m_listInfo->SetWholeRowSelect(true);

    // The picture shows the first frame from the start; the first step after
    // 10 ms shows it again, then every frame stays 150 ms.
    m_nFrameId = kFirstFrameId;
    // The timer would repeat by itself, but OnFrameTimer stops it and starts it again with its own
    // interval, so the 10 ms apply to the first step alone.
    m_frameTimer.setSingleShot(false);
    connect(&m_frameTimer, &QTimer::timeout, this, &CAboutBox::OnFrameTimer);
    m_frameTimer.start(kFirstFrameDelay);

    FillDriverInfo(driverInfoRow);
    m_buttonOk->setFocus();
}

void CAboutBox::BuildLayout(const QString& homePage)
{
    m_picture = new QLabel(this);
    // Leaves a margin of 2 pixels on each side of the centred frame.
    m_picture->setFixedSize(kGlobeFrameSize + 4, kGlobeFrameSize + 4);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setPixmap(m_frames.front());

    auto* servers = PlainLabel(kServersLine, this);
    servers->setWordWrap(true);
    m_staticLink = new CLinkLabel(homePage, this);
    m_staticLink->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_listInfo = new CListCtrlEx(this);
    m_infoModel.setHorizontalHeaderLabels({QStringLiteral("Driver Name"),
                                           QStringLiteral("Driver Version"),
                                           QStringLiteral("ODBC Version")});
    m_listInfo->setModel(&m_infoModel);
    m_listInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listInfo->header()->setSectionsClickable(false);
    const int widths[] = {100, 94, 90};
    for (int c = 0; c < 3; ++c)
        m_listInfo->header()->resizeSection(c, widths[c]);
    // Room for the header, two text lines and 14 pixels more: a header of 24 and a font height of
    // 16 give 24 + 32 + 14 = 70.
    m_listInfo->setFixedHeight(m_listInfo->header()->sizeHint().height() +
                               2 * m_listInfo->fontMetrics().height() + 14);
    m_listInfo->setMinimumWidth(300);

    m_buttonOk = new QPushButton(QStringLiteral("OK"), this);
    m_buttonOk->setDefault(true);
    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(14);
    grid->addWidget(m_picture, 0, 0, 3, 1, Qt::AlignTop | Qt::AlignHCenter);
    grid->addWidget(PlainLabel(kProductLine, this), 0, 1);
    grid->addWidget(servers, 1, 1);
    grid->addWidget(m_staticLink, 2, 1, Qt::AlignLeft);
    grid->addWidget(separator, 3, 1);
    grid->addWidget(m_listInfo, 4, 1);
    grid->addWidget(m_buttonOk, 0, 2, 2, 1, Qt::AlignTop);
    grid->setRowMinimumHeight(3, 12);
    // The dialog follows the size hint of its layout and can't be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);
}

std::string CAboutBox::DriverInfoRowText(const CDatabase* database)
{
    if (!database || !database->IsOpen())
        return std::string();
    std::string row;
    const SQLUSMALLINT infos[] = {SQL_DRIVER_NAME, SQL_DRIVER_VER, SQL_ODBC_VER};
    // The last value gets a tab too, because SplitRowText drops text without one. An empty value
    // still adds its tab, so later values stay in their columns.
    for (SQLUSMALLINT info : infos)
        row += database->GetInfoText(info) + "\t";
    return row;
}

std::vector<std::string> CAboutBox::SplitRowText(const std::string& rowText, size_t columns)
{
    std::vector<std::string> cells;
    size_t start = 0;
    // Stops at the column limit or when no tab is left. With 3 columns, "a\tb\tc" gives a and b,
    // as no tab follows c, while "a\t\tc\t" gives a, an empty cell and c.
    for (size_t tab; cells.size() < columns && (tab = rowText.find('\t', start)) != rowText.npos;
         start = tab + 1)
        cells.push_back(rowText.substr(start, tab - start));
    return cells;
}

void CAboutBox::FillDriverInfo(const std::string& row)
{
    QList<QStandardItem*> items;
    // An empty row text stands for no connection; the message then fills the first column alone.
    if (row.empty()) {
        items.append(new QStandardItem(QString::fromLatin1(kNoConnectionText)));
    } else {
        for (const std::string& cell : SplitRowText(row, 3))
            items.append(new QStandardItem(QString::fromStdString(cell)));
    }
    // A row text without a tab yields no cells, and then no row is added. The model takes
    // ownership of the items.
    if (!items.isEmpty())
        m_infoModel.insertRow(0, items);
}

int CAboutBox::PendingFrameInterval() const
{
    // interval() keeps its last value after a stop, so the active state is asked first.
    return m_frameTimer.isActive() ? m_frameTimer.interval() : 0;
}

void CAboutBox::OnFrameTimer()
{
    // Stopped first, so that the early return below ends the animation.
    m_frameTimer.stop();
    // Ids start at 129 but the vector at 0: id 131 is index 2.
    m_bmpFrame = m_frames.at(static_cast<int>(m_nFrameId - kFirstFrameId));
    if (!m_picture)
        return;
    m_picture->setPixmap(m_bmpFrame);
    m_nShownFrameId = m_nFrameId;
    m_frameTimer.start(kFrameInterval);
    // Advances after the shown id is noted, so NextFrameId is one step ahead of ShownFrameId.
    // After 146 comes 129; a turn of 18 frames takes 18 * 150 = 2700 ms.
    m_nFrameId = m_nFrameId == kLastFrameId ? kFirstFrameId : m_nFrameId + 1;
}
