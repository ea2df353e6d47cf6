#pragma once
// What counts as a database failure, and how it is shown. The database
// functions throw their failures: a CDBException (a failed call, or a
// function the driver lacks) or a failed memory allocation; anything else
// is a fault of the program and passes through. The callers (a command or
// view update of the window, a command of the tool, the worker's job) run
// them through RunShowingFailures, the one place where a failure becomes a
// message: a failed call is shown with its own text and the exclamation
// icon, a function the driver lacks with its notice and no icon, and a
// failed memory allocation as "Out of memory.". The operation then counts
// as failed.

#include "CDBException.h"
#include "UserInteraction.h"

#include <exception>
#include <new>
#include <string>

// Runs step; the database failure it threw, else null.
template <typename Step> std::exception_ptr DatabaseFailureOf(Step&& step)
{
    try {
        step();
    } catch (const CDBException&) {
        return std::current_exception();
    } catch (const std::bad_alloc&) {
        return std::current_exception();
    }
    return nullptr;
}

// The text a database failure is shown with, and whether it is the notice
// of a function the driver lacks.
struct FailureNotice {
    std::string text;
    bool notSupported = false;
};

// The notice of a failure that DatabaseFailureOf returned.
inline FailureNotice NoticeOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const CDBException& e) {
        return {e.m_strError, e.m_bNotSupported};
    } catch (const std::bad_alloc&) {
        return {kOutOfMemoryText, false};
    }
}

inline void ShowNotice(IUserInteraction& user, const FailureNotice& notice)
{
    user.ShowMessage(notice.text,
                     notice.notSupported ? MessageIcon::None : MessageIcon::Exclamation);
}

template <typename Operation> bool RunShowingFailures(IUserInteraction& user, Operation&& op)
{
    bool succeeded = false;
    const std::exception_ptr failure = DatabaseFailureOf([&] { succeeded = op(); });
    if (!failure)
        return succeeded;
    ShowNotice(user, NoticeOf(failure));
    return false;
}
