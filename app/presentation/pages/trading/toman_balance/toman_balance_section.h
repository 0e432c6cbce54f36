#pragma once

#include "presentation/pages/trading/toman_balance/toman_balance_page_controller.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QLabel;
class QListView;
class QPushButton;
class ServerListModel;
class RecordCardsModel;

// One kind of account lines (customers, banks or cash boxes): a header with
// the count and total, then the lines as a list view sized to show them all
// (the page scrolls, not the list), folded to the first lines until the user
// asks for all of them.
class TomanBalanceSection : public QWidget
{
    Q_OBJECT
public:
    TomanBalanceSection(const QString &title, const QColor &color, QWidget *parent = nullptr);

    // The lines after the search; the count and total are theirs.
    void setLines(const QList<TbBalanceHit> &hits, const QString &emptyText, bool showAll);

    QLabel *titleLabel() const { return m_title; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *emptyLabel() const { return m_empty; }
    QListView *view() const { return m_view; }
    RecordCardsModel *model() const { return m_model; }
    QPushButton *moreButton() const { return m_more; }
    // The lines drawn now.
    int shownCount() const;

signals:
    void lineTapped(const TbBalanceHit &hit);
    void toggleRequested();

private:
    QString m_titleText;
    QLabel *m_title;
    QLabel *m_total;
    QLabel *m_empty;
    ServerListModel *m_rows;
    RecordCardsModel *m_model;
    QListView *m_view;
    QPushButton *m_more;
    QList<TbBalanceHit> m_shown;
};
