#pragma once
// The database functions throw their failures; the callers (a command or
// view update of the window, a command of the tool, the worker's job) run
// them through RunShowingFailures, the one place where a failure becomes a
// message: a failed call is shown with its own text and the exclamation
// icon, a function the driver lacks with its notice and no icon, and a
// failed memory allocation as "Out of memory.". The operation then counts
// as failed.

#include "CDBException.h"
#include "UserInteraction.h"

#include <new>

template <typename Operation> bool RunShowingFailures(IUserInteraction& user, Operation&& op)
{
    try {
        return op();
    } catch (const CDBException& e) {
        user.ShowMessage(e.m_strError,
                         e.m_bNotSupported ? MessageIcon::None : MessageIcon::Exclamation);
    } catch (const std::bad_alloc&) {
        user.ShowMessage(kOutOfMemoryText, MessageIcon::Exclamation);
    }
    return false;
}
