#pragma once
// Runs one database operation for a command or view update: a database or
// memory failure is shown to the user with its own text and the exclamation
// icon, and the operation counts as failed.

#include "CDBException.h"
#include "UserInteraction.h"

#include <new>

template <typename Operation> bool RunShowingFailures(IUserInteraction& user, Operation&& op)
{
    try {
        return op();
    } catch (const CDBException& e) {
        user.ShowMessage(e.m_strError, MessageIcon::Exclamation);
    } catch (const std::bad_alloc&) {
        user.ShowMessage(kOutOfMemoryText, MessageIcon::Exclamation);
    }
    return false;
}
