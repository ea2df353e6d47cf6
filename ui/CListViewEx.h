#pragma once
// A report list that selects and paints whole rows: the base of both list
// panes of the main window.

#include <QTreeView>

class CListViewEx : public QTreeView {
    Q_OBJECT
public:
    explicit CListViewEx(QWidget* parent = nullptr);
};
