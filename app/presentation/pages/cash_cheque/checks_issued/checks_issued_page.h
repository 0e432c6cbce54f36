#pragma once

#include "presentation/pages/cash_cheque/checks_issued/checks_issued_controller.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class FilterToolbar;
class QLabel;
class QToolButton;
class RecordListArea;
class RegisterFrame;
class SystemPageScaffold;

// The issued cheques register: the register frame with the filter bar, totals
// per currency and the cheques (a failed search shows its message and a retry
// in the list), with the new-cheque and export actions in the header. It shows its
// controller's state and hands it every action.
class ChecksIssuedPage : public QWidget
{
    Q_OBJECT
public:
    // The controller the route's binding registered.
    explicit ChecksIssuedPage(ChecksIssuedController *controller, QWidget *parent = nullptr);

    ChecksIssuedController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    RegisterFrame *frame() const { return m_frame; }
    FilterToolbar *filterToolbar() const;
    // Absent without the right to write cheques.
    QToolButton *addButton() const { return m_add; }
    QToolButton *exportButton() const { return m_export; }
    QWidget *balancesBox() const { return m_balancesBox; }
    QList<QLabel *> balanceChips() const;
    RecordListArea *listArea() const { return m_list; }

    // The action sheet of a row, then its choice.
    QCoro::Task<void> openActions(int row);

private:
    void build();
    void render();
    void renderBalances();
    QWidget *buildFilterFields();
    QCoro::Task<void> showHistory(QVariantMap row);

    QPointer<ChecksIssuedController> m_controller;
    SystemPageScaffold *m_scaffold = nullptr;
    RegisterFrame *m_frame = nullptr;
    QToolButton *m_add = nullptr;
    QToolButton *m_export = nullptr;
    QWidget *m_balancesBox = nullptr;
    RecordListArea *m_list = nullptr;
    QList<QVariantMap> m_shownBalances;
};
