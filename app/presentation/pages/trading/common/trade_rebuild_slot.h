#pragma once

#include <QWidget>

#include <functional>

// A place in a form whose widget is made again only when what it shows
// changed. The old widget may be the one whose signal led here: it is
// hidden and deleted later.
class TradeRebuildSlot : public QWidget
{
    Q_OBJECT
public:
    explicit TradeRebuildSlot(QWidget *parent = nullptr);

    void show(const QString &key, const std::function<QWidget *()> &make);
    QWidget *current() const { return m_current; }

private:
    QString m_key;
    bool m_built = false;
    QWidget *m_current = nullptr;
};
