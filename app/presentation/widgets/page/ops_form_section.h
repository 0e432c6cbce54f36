#pragma once

#include <QList>
#include <QWidget>

class QFrame;

// One titled white card of fields, with a gap below it.
class OpsFormSection : public QWidget
{
    Q_OBJECT
public:
    OpsFormSection(const QString &title, const QList<QWidget *> &children, QWidget *parent = nullptr);

    QFrame *card() const { return m_card; }

private:
    QFrame *m_card;
};
