#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QWidget>

class CustomerListController;
class FilterToolbar;
class FilteredRowsModel;
class QMenu;
class QToolButton;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;
class SystemTextField;

// The customer list: search, the filter switches, one card per customer with
// its base balance and, opened, its balance per currency, the count and the
// totals; the toolbar leads to the subsidiary ledgers, the prints, the manual
// rates, the export and a new customer.
class CustomerListPage : public QWidget
{
    Q_OBJECT
public:
    // Without a controller the page registers one of its own.
    explicit CustomerListPage(CustomerListController *controller, QWidget *parent = nullptr);

    CustomerListController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    SystemTextField *searchField() const { return m_search; }
    FilterToolbar *filterToolbar() const { return m_toolbar; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    FilteredRowsModel *model() const { return m_model; }
    QWidget *footer() const { return m_footer; }
    // "subsidiary", "print", "rates", "export", "newCustomer".
    QToolButton *action(const QString &name) const;
    QMenu *printMenu() const { return m_printMenu; }

    RecordCard cardAt(int row) const;
    // The controller's row behind a list row.
    QVariantMap rowAt(int row) const;

private:
    void render();
    void renderFooter();
    void onButton(int row, const QString &id);
    QWidget *buildFilters();
    QList<QWidget *> buildActions();

    QPointer<CustomerListController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemTextField *m_search = nullptr;
    FilterToolbar *m_toolbar = nullptr;
    FilteredRowsModel *m_model = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    QWidget *m_footer = nullptr;
    QVBoxLayout *m_footerColumn = nullptr;
    QMenu *m_printMenu = nullptr;
    QList<QToolButton *> m_actions;
    quint64 m_footerRevision = 0;
    bool m_footerDrawn = false;
};
