#pragma once
// What the core needs from the person at the keyboard: a Yes/No question
// and a message. The window answers with message boxes titled "Quorvane";
// the headless tool with the terminal; tests with scripts.

#include <functional>
#include <string>

enum class MessageIcon { None, Exclamation, Information, Question };

// A Yes/No question on its own, for work that may need to ask but shows
// nothing itself: true for Yes.
using YesNoQuestion = std::function<bool(const std::string& text)>;

class IUserInteraction {
public:
    virtual ~IUserInteraction() = default;
    // True for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // A question whose Yes starts what cannot be undone: the window makes
    // No its default answer, so Enter does not start it. Elsewhere it is
    // asked as any question.
    virtual bool AskYesNoDefaultNo(const std::string& text) { return AskYesNo(text); }
    // An OK message box.
    virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
};
