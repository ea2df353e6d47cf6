#pragma once
// A one-line label that asks for exactly its text's width but can be given
// less: it then paints its text cut by the lists' fitting rule (ending in
// "..."), so a narrow status bar shortens it instead of overlapping its
// neighbours.

#include <QLabel>

class FittedLabel : public QLabel {
    Q_OBJECT
public:
    explicit FittedLabel(QWidget* parent = nullptr);

    // The text's width as the label's font measures it, at most.
    QSize sizeHint() const override;
    // Nothing: the text is cut instead.
    QSize minimumSizeHint() const override;
    // The text as it is painted at the current width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
