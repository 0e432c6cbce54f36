#pragma once

#include "presentation/pages/cash_cheque/checkbook_status/checkbook_status_controller.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class LookupSelect;
class QToolButton;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// The cheque books of one bank account, each opening onto its leaves. It
// shows its controller's state and hands it every action.
class CheckbookStatusPage : public QWidget
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit CheckbookStatusPage(CheckbookStatusController *controller, QWidget *parent = nullptr);

    CheckbookStatusController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RegisterFrame *frame() const { return m_frame; }
    // Absent without the right to open the bank cheque books.
    QToolButton *bankChecksButton() const { return m_bankChecks; }
    LookupSelect *accountSelect() const { return m_account; }
    // The books and leaves; a failed search shows its message and a retry here.
    RecordListArea *listArea() const { return m_list; }

    // What a tap on a list row does: a book opens or closes, a leaf opens its
    // action sheet.
    QCoro::Task<void> tapRow(int row);

private:
    void build();
    void render();

    QPointer<CheckbookStatusController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    RegisterFrame *m_frame = nullptr;
    QToolButton *m_bankChecks = nullptr;
    LookupSelect *m_account = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_list = nullptr;
    std::optional<qint64> m_shownExpanded;
};
