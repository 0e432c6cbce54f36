#pragma once

#include "presentation/pages/accounts/linked_accounts/linked_accounts_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class ServerListModel;
class SystemTextField;

// The linked-account groups: a search over the cards, the count of those
// listed, and the editor sheet for a new or a tapped group.
class LinkedAccountsPage : public QWidget
{
    Q_OBJECT
public:
    explicit LinkedAccountsPage(LinkedAccountsController *controller, QWidget *parent = nullptr);

    LinkedAccountsController *controller() const { return m_controller; }
    SystemTextField *searchField() const { return m_search; }
    RecordListArea *listArea() const { return m_area; }
    QToolButton *addButton() const { return m_add; }
    QLabel *countChip() const { return m_count; }

    // How one group reads: its name, member count and id, its first four members.
    static RecordCard cardFor(const QVariantMap &group);

private:
    void render();
    // The editor of a tapped group, or of a new one; one at a time.
    QCoro::Task<void> openEditor(std::optional<QVariantMap> group = std::nullopt);

    QPointer<LinkedAccountsController> m_controller;
    SystemTextField *m_search;
    ServerListModel *m_shown;
    RecordCardsModel *m_cards;
    RecordListArea *m_area;
    QToolButton *m_add;
    QLabel *m_count;
    QPointer<QWidget> m_editor;
};
