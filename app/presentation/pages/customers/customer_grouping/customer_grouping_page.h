#pragma once

#include "presentation/pages/customers/customer_grouping/customer_group_editor_sheet.h"
#include "presentation/widgets/list/record_card.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class CustomerGroupingController;
class QToolButton;
class QVBoxLayout;
class RecordCardsModel;
class RecordListArea;
class ServerListModel;
class SystemPageScaffold;
class SystemTextField;

// The customer groups: search by name or code, one card per group with its
// state and percentage, the count; a tap edits a group in the form sheet,
// the add action makes a new one.
class CustomerGroupingPage : public QWidget
{
    Q_OBJECT
public:
    // Without a controller the page registers one of its own.
    explicit CustomerGroupingPage(CustomerGroupingController *controller, QWidget *parent = nullptr);

    CustomerGroupingController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    SystemTextField *searchField() const { return m_search; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    QToolButton *addButton() const { return m_add; }
    QWidget *countChip() const { return m_count; }
    // The form sheet while it is open.
    CustomerGroupEditorSheet *editor() const { return m_editor; }

    static RecordCard cardFor(const QVariantMap &group);
    // Fills the form from the group (none: a new one) and opens it; completes
    // when it closes.
    QCoro::Task<void> openEditor(std::optional<QVariantMap> group = std::nullopt);

private:
    void render();

    QPointer<CustomerGroupingController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    SystemTextField *m_search = nullptr;
    ServerListModel *m_shown = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    QToolButton *m_add = nullptr;
    QWidget *m_countSlot = nullptr;
    QVBoxLayout *m_countColumn = nullptr;
    QWidget *m_count = nullptr;
    QPointer<CustomerGroupEditorSheet> m_editor;
};
