#pragma once
// Questions and messages as the application's message boxes, titled
// "Quorvane", owned by the active modal dialog or else the given window.

#include "UserInteraction.h"

#include <QPointer>
#include <QWidget>

inline constexpr const char* kApplicationTitle = "Quorvane";

class QtUserInteraction : public IUserInteraction {
public:
    explicit QtUserInteraction(QWidget* owner = nullptr) : m_owner(owner) {}
    void SetOwner(QWidget* owner) { m_owner = owner; }

    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

private:
    bool Ask(const std::string& text, bool defaultYes);
    QWidget* Owner() const;
    QPointer<QWidget> m_owner;
};
