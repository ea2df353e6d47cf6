/*
 * Plays the user for the tests: both kinds of question go through Answer, which records them and
 * uses up the script, and the destructor fails the test if answers are left.
 */
#include "ScriptedUser.h"

#include <gtest/gtest.h>

ScriptedUser::~ScriptedUser()
{
    if (!m_answers.empty())
        ADD_FAILURE() << m_answers.size() << " scripted answer(s) left unused after "
                      << questions.size() << " question(s)";
}

bool ScriptedUser::AskYesNo(const std::string& text)
{
    return Answer(text, false);
}

bool ScriptedUser::AskYesNoDefaultNo(const std::string& text)
{
    return Answer(text, true);
}

bool ScriptedUser::Answer(const std::string& text, bool defaultNo)
{
    questions.push_back(text);
    questionDefaultsNo.push_back(defaultNo);
    // With the script {true}, the first question gets true and each later one gets answerYes,
    // which the constructor taking a script sets to false.
    if (m_answers.empty())
        return answerYes;
    const bool answer = m_answers.front();
    m_answers.erase(m_answers.begin());
    return answer;
}

void ScriptedUser::ShowMessage(const std::string& text, MessageIcon icon)
{
    messages.push_back({text, icon});
}

std::vector<std::string> ScriptedUser::Texts() const
{
    std::vector<std::string> texts;
    for (const ShownMessage& shown : messages)
        texts.push_back(shown.text);
    return texts;
}
