#pragma once

#include <QFrame>
#include <QList>

#include <functional>

class QLabel;

// The record card of list pages: a white bordered card with the bold title
// (and an optional trailing view beside it), the subtitle in slate under it
// when not empty, the lines, and an optional footer after a gap. A tap runs
// onTap when one is given.
class RecordCard : public QFrame
{
    Q_OBJECT
public:
    struct Parts
    {
        QString title;
        QString subtitle;
        QList<QWidget *> lines;
        QWidget *trailing = nullptr;
        std::function<void()> onTap;
        QWidget *footer = nullptr;
    };

    explicit RecordCard(Parts parts, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // None when the card has no subtitle.
    QLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_onTap;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
};
