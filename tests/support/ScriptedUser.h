#pragma once
// The person at the keyboard as the tests play them: each question is
// answered from a script of answers, in order, and once the script runs out
// with answerYes; every question and message is recorded. An answer still
// unused when the user goes away fails the test: the question it was meant
// for was never asked.

#include "NonCopyable.h"
#include "UserInteraction.h"

#include <string>
#include <vector>

struct ShownMessage {
    std::string text;
    MessageIcon icon;
};

class ScriptedUser : public IUserInteraction, private NonCopyable {
public:
    // Yes to every question.
    ScriptedUser() = default;
    // The answers in order, then No.
    explicit ScriptedUser(std::vector<bool> answers)
        : answerYes(false), m_answers(std::move(answers))
    {
    }
    ~ScriptedUser() override;

    bool AskYesNo(const std::string& text) override;
    bool AskYesNoDefaultNo(const std::string& text) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;
    // The text of each message, in order.
    std::vector<std::string> Texts() const;

    bool answerYes = true; // once the scripted answers are used up
    std::vector<std::string> questions;
    std::vector<bool> questionDefaultsNo; // of each question, in order
    std::vector<ShownMessage> messages;

private:
    bool Answer(const std::string& text, bool defaultNo);

    std::vector<bool> m_answers;
};
