#include "Printing.h"

#include <QPageSetupDialog>
#include <QPrinter>

QPrinter& ApplicationPrinter()
{
    // Made on first use, after the application object exists.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void OnFilePrintSetup(QWidget* parent)
{
    QPageSetupDialog dialog(&ApplicationPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.exec();
}
