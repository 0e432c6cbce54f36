#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QWidget>

class CustomerSubsidiaryController;
class CustomerSubsidiaryDetailsPage;
class FilterToolbar;
class FilteredRowsModel;
class QLabel;
class QToolButton;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;

// The subsidiary ledgers of persons and companies: a card per subsidiary
// with its count of accounts and, opened, its balance per currency and the
// way into its accounts; the totals per currency; the export.
class CustomerSubsidiaryPage : public QWidget
{
    Q_OBJECT
public:
    // Without a controller the page registers one of its own.
    explicit CustomerSubsidiaryPage(CustomerSubsidiaryController *controller, QWidget *parent = nullptr);

    CustomerSubsidiaryController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    FilterToolbar *filterToolbar() const { return m_toolbar; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    QWidget *footer() const { return m_footer; }
    QToolButton *exportButton() const { return m_export; }
    // The accounts page opened last, while it is open.
    CustomerSubsidiaryDetailsPage *detailsPage() const { return m_details; }

    RecordCard cardAt(int row) const;
    QVariantMap rowAt(int row) const;

private:
    void render();
    void renderFooter();
    void openAccounts(qint64 subsidiaryId, const QString &name);
    QWidget *buildFilters();

    QPointer<CustomerSubsidiaryController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    FilterToolbar *m_toolbar = nullptr;
    QLabel *m_heading = nullptr;
    FilteredRowsModel *m_model = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    QWidget *m_footer = nullptr;
    QVBoxLayout *m_footerColumn = nullptr;
    QToolButton *m_export = nullptr;
    QPointer<CustomerSubsidiaryDetailsPage> m_details;
    quint64 m_footerRevision = 0;
    bool m_footerDrawn = false;
};
