#pragma once
// The person at the terminal, for quorvane-gen: messages go to standard
// error as their plain texts; the replace question is answered by --yes or
// --no, else asked on the terminal when standard input is one, else No.

#include "GenOptions.h"
#include "UserInteraction.h"

#include <cstdio>

class TerminalUser : public IUserInteraction {
public:
    TerminalUser(ReplaceAnswer answer, std::FILE* in, std::FILE* err);

    bool AskYesNo(const std::string& text) override;
    void ShowMessage(const std::string& text, MessageIcon icon) override;

private:
    ReplaceAnswer m_answer;
    std::FILE* m_in;
    std::FILE* m_err;
};
