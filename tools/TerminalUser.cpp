#include "TerminalUser.h"

#include "Terminal.h"
#include "TextUtil.h"

TerminalUser::TerminalUser(ReplaceAnswer answer, std::FILE* in, std::FILE* err)
    : m_answer(answer), m_in(in), m_err(err)
{
}

bool TerminalUser::AskYesNo(const std::string& text)
{
    if (m_answer != ReplaceAnswer::Ask)
        return m_answer == ReplaceAnswer::Yes;
    if (!platform::IsInteractive(m_in)) {
        std::fprintf(m_err, "%s No\n", text.c_str());
        return false;
    }
    std::fprintf(m_err, "%s [y/N] ", text.c_str());
    std::fflush(m_err);
    std::string line;
    for (int c = std::fgetc(m_in); c != EOF && c != '\n'; c = std::fgetc(m_in))
        line += static_cast<char>(c);
    const std::string answer = text::ToUpperAscii(text::Trim(line));
    return answer == "Y" || answer == "YES";
}

void TerminalUser::ShowMessage(const std::string& text, MessageIcon)
{
    std::fprintf(m_err, "%s\n", text.c_str());
    std::fflush(m_err);
}
