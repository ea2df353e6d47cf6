#pragma once
// The About box: the product line, the supported servers, a turning globe,
// the home-page address and the ODBC driver information of the connection.

#include "CLinkLabel.h"
#include "CListViewEx.h"

#include <QDialog>
#include <QPixmap>
#include <QStandardItemModel>
#include <QTimer>
#include <QVector>

#include <string>
#include <vector>

class CDatabase;
class ISettingsStore;
class QLabel;
class QPushButton;

class CAboutBox : public QDialog {
    Q_OBJECT
public:
    // database: nullptr or a closed connection when disconnected.
    CAboutBox(const CDatabase* database, const ISettingsStore& settings, QWidget* parent = nullptr);
    // driverInfoRow: DriverInfoRowText of the connection, read when it was
    // made; empty when disconnected.
    CAboutBox(const std::string& driverInfoRow, const ISettingsStore& settings,
              QWidget* parent = nullptr);

    static constexpr unsigned kFirstFrameId = 129;
    static constexpr unsigned kLastFrameId = 146;
    static constexpr int kFirstFrameDelay = 10;
    static constexpr int kFrameInterval = 150;
    static const char* const kNoConnectionText;

    // The driver name, driver version and ODBC version, each followed by a
    // tab; empty when there is no open connection.
    static std::string DriverInfoRowText(const CDatabase* database);
    // The cells of one list row from a row text: every text that is followed
    // by a tab, at most columns of them.
    static std::vector<std::string> SplitRowText(const std::string& rowText, size_t columns);

    // One animation step: shows frame m_nFrameId and schedules the next.
    void OnFrameTimer();

    // For inspection: the next frame, the pending timer's interval (0 when
    // none), the frame shown, the list and the address label.
    unsigned NextFrameId() const { return m_nFrameId; }
    int PendingFrameInterval() const;
    unsigned ShownFrameId() const { return m_nShownFrameId; }
    CListCtrlEx& InfoList() { return *m_listInfo; }
    CLinkLabel& Link() { return *m_staticLink; }

private:
    void BuildLayout(const QString& homePage);
    void FillDriverInfo(const std::string& row);

    QStandardItemModel m_infoModel;
    CListCtrlEx* m_listInfo = nullptr;
    CLinkLabel* m_staticLink = nullptr;
    QLabel* m_picture = nullptr;
    QPushButton* m_buttonOk = nullptr;
    QTimer m_frameTimer;
    unsigned m_nFrameId = kFirstFrameId;
    unsigned m_nShownFrameId = kFirstFrameId;
    QVector<QPixmap> m_frames;
    QPixmap m_bmpFrame;
};
