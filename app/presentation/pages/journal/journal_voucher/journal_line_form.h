#pragma once

#include <QPointer>
#include <QWidget>

class AmountField;
class QGridLayout;
class JournalVoucherController;
class LookupSelect;
class QPushButton;
class SystemTextField;
class TfLockButton;

// The form of one row: the account with its lock and its statement, the
// debit, the credit, the row's description and Add row (Update row while a
// stored row is being edited); on one line from kOneLineWidth. A row stored,
// the focus goes to the next row's account.
class JournalLineForm : public QWidget
{
    Q_OBJECT
public:
    explicit JournalLineForm(JournalVoucherController *controller, QWidget *parent = nullptr);

    void render();

    LookupSelect *accountSelect() const { return m_account; }
    TfLockButton *accountLock() const { return m_lock; }
    QPushButton *statementButton() const { return m_statement; }
    AmountField *debitField() const { return m_debit; }
    AmountField *creditField() const { return m_credit; }
    SystemTextField *descriptionField() const { return m_description; }
    QPushButton *addButton() const { return m_add; }

    static constexpr int kOneLineWidth = 760;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(bool oneLine);
    void store();

    QPointer<JournalVoucherController> m_controller;
    LookupSelect *m_account;
    TfLockButton *m_lock;
    QPushButton *m_statement;
    AmountField *m_debit;
    AmountField *m_credit;
    SystemTextField *m_description;
    QPushButton *m_add;
    QWidget *m_accountGroup;
    QGridLayout *m_grid;
    bool m_oneLine = false;
    bool m_editing = false;
};
