#pragma once

#include <QFrame>
#include <QList>

#include <functional>

class QLabel;

// The record card of settlement lines and register rows: a bold title with
// an optional trailing view, a muted subtitle, then label-value lines.
class RmCard : public QFrame
{
    Q_OBJECT
public:
    RmCard(const QString &title, const QString &subtitle, const QList<QWidget *> &lines,
           QWidget *trailing = nullptr, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    // New texts for a card that stays (a line changed in place).
    void setTitle(const QString &title);
    void setSubtitle(const QString &subtitle);
    // Null when the subtitle is empty.
    QLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *trailing() const { return m_trailing; }
    // A view under the lines, after a gap (the customer and report cards).
    void setFooter(QWidget *footer);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_subtitle = nullptr;
    QWidget *m_trailing;
    std::function<void()> m_onTap;
};
