#pragma once

#include "presentation/pages/banks/common/bank_voucher_page.h"

#include <QHash>

class BankTransferRequestFormController;
class QGridLayout;
class QToolButton;

// The bank transfer request form: its status block once saved, and the Done
// action in the title bar. It shows its controller's state and hands it every
// action.
class BankTransferRequestFormPage : public BankVoucherPage
{
    Q_OBJECT
public:
    explicit BankTransferRequestFormPage(BankTransferRequestFormController *controller, QWidget *parent = nullptr);

    BankTransferRequestFormController *controller() const { return m_controller; }
    SystemSearchSelect *accountSelect() const;
    SystemTextField *beneficiaryBankField() const { return m_payBank; }
    SystemTextField *accountNumberField() const { return m_payBankAcc; }
    QToolButton *customerBankButton() const { return m_customerBank; }
    // The Done button of the title bar under its gate for a new request
    // ("create") or a saved one ("update").
    QPushButton *doneButton(bool editing) const { return editing ? m_doneUpdate : m_doneCreate; }
    QWidget *statusBlock() const { return m_status; }
    // A metric of the status block by its label: the label as shown, its
    // figure (shown and hidden with it) and the figure's text.
    QLabel *metricCaption(const QString &label) const { return m_captions.value(label); }
    QLabel *metricFigure(const QString &label) const { return m_values.value(label); }
    QString metricValue(const QString &label) const;
    QPushButton *viewTransactionsButton() const { return m_viewTransactions; }
    QPushButton *newAllocationButton() const { return m_newAllocation; }

private:
    void renderOwn() override;
    void addMetric(QGridLayout *grid, const QString &label);
    void showMetric(const QString &label, bool shown);
    QWidget *doneGate(QPushButton *&button, const QString &action);

    QPointer<BankTransferRequestFormController> m_controller;
    LookupSelect *m_account;
    SystemTextField *m_payBank;
    SystemTextField *m_payBankAcc;
    QToolButton *m_customerBank;
    QPushButton *m_doneCreate = nullptr;
    QPushButton *m_doneUpdate = nullptr;
    QWidget *m_doneCreateHolder;
    QWidget *m_doneUpdateHolder;
    QWidget *m_status;
    QHash<QString, QLabel *> m_captions;
    QHash<QString, QLabel *> m_values;
    QPushButton *m_viewTransactions;
    QPushButton *m_newAllocation;
};
