#pragma once

#include "presentation/pages/banks/bank_checks_list/bank_checks_list_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

class ChequeBookDraft;
class PermissionGate;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class SystemPageScaffold;

// The firm's cheque books, one card each, with the sheets that create and
// edit them. It shows its controller's state and hands it every action.
class BankChecksListPage : public QWidget
{
    Q_OBJECT
public:
    explicit BankChecksListPage(BankChecksListController *controller, QWidget *parent = nullptr);

    BankChecksListController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    QToolButton *addButton() const { return m_add; }
    PermissionGate *addGate() const { return m_addGate; }
    RecordListArea *listArea() const { return m_list; }

    // Card button ids.
    static inline const QString editButton = QStringLiteral("edit");
    static inline const QString finishButton = QStringLiteral("finish");
    static inline const QString deleteButton = QStringLiteral("delete");

private:
    void render();
    void openCreate();
    void openEdit(int row);
    QCoro::Task<void> runSheet(ChequeBookDraft *draft);

    QPointer<BankChecksListController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    QToolButton *m_add = nullptr;
    PermissionGate *m_addGate = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    qsizetype m_lookupCount = -1;
};
