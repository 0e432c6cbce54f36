#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;

// An operation form: the sections scroll, the action bar stays fixed below.
class OpsFormShell : public QWidget
{
    Q_OBJECT
public:
    OpsFormShell(const QList<QWidget *> &children, QWidget *bottomBar, QWidget *parent = nullptr);

    QScrollArea *scrollArea() const { return m_scroll; }
    QWidget *bottomBar() const { return m_bottom; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *m_scroll;
    QWidget *m_bottom;
};
