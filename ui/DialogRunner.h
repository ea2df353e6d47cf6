#pragma once
// Runs a modal dialog. The window uses the plain modal loop; tests answer
// the dialog instead (fill its boxes, press its buttons) and return the
// result, so no nested event loop is needed to drive it.

#include <QDialog>

class IDialogRunner {
public:
    virtual ~IDialogRunner() = default;
    // QDialog::Accepted or QDialog::Rejected.
    virtual int Exec(QDialog& dialog) = 0;
};

class ModalDialogRunner : public IDialogRunner {
public:
    int Exec(QDialog& dialog) override { return dialog.exec(); }
};
