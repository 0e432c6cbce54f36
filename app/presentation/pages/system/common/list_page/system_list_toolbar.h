#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// The bar above an administration list: its title and the count of its rows
// as a chip, the actions at the far end.
class SystemListToolbar : public QWidget
{
    Q_OBJECT
public:
    // name: the prefix of the object names ("…Toolbar", "…Count").
    SystemListToolbar(const QString &name, const QString &title, const QList<QWidget *> &actions,
                      QWidget *parent = nullptr);

    QLabel *countLabel() const { return m_count; }
    // The count in the language's digits.
    void setCount(qsizetype count);

private:
    QLabel *m_count;
};
