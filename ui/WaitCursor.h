#pragma once
// Cursors shown for the lifetime of an object; they nest. WaitCursor is the
// wait cursor of long operations; a message box asked for meanwhile shows
// the normal arrow (CursorScope(Qt::ArrowCursor)).

#include "NonCopyable.h"

#include <QApplication>
#include <QCursor>

class CursorScope : private NonCopyable {
public:
    explicit CursorScope(Qt::CursorShape shape) { QApplication::setOverrideCursor(QCursor(shape)); }
    ~CursorScope() { QApplication::restoreOverrideCursor(); }
};

class WaitCursor : public CursorScope {
public:
    WaitCursor() : CursorScope(Qt::WaitCursor) {}
};
