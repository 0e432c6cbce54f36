/*
 * Declares a card whose header shows or hides its content, with the open state held in one flag
 * that setExpanded changes.
 */
#pragma once

#include <QFrame>
#include <QList>

class QLabel;
class QToolButton;

// A collapsible group of secondary fields.
class SystemAccordion : public QFrame
{
    Q_OBJECT
public:
    SystemAccordion(const QString &title, const QString &subtitle, const QList<QWidget *> &children,
                    bool initiallyExpanded = false, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // None hides the subtitle line.
    void setSubtitle(const QString &subtitle);
    QLabel *subtitleLabel() const { return m_subtitle; }
    QWidget *header() const { return m_header; }
    QWidget *content() const { return m_content; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Kept as a flag of its own, because the content's isVisible() is also false while a parent is
    // hidden.
    bool m_expanded = false;
    QWidget *m_header;
    QLabel *m_chevron;
    QLabel *m_subtitle;
    QWidget *m_content;
};
