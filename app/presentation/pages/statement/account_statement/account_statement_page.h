#pragma once

#include <QPointer>
#include <QWidget>

class AccountStatementController;
class QLabel;

// Stands in for the account statement until it is built: the title and the
// account it was opened for.
class AccountStatementPage : public QWidget
{
    Q_OBJECT
public:
    explicit AccountStatementPage(AccountStatementController *controller, QWidget *parent = nullptr);

    AccountStatementController *controller() const { return m_controller; }
    QLabel *accountLabel() const { return m_account; }

private:
    QPointer<AccountStatementController> m_controller;
    QLabel *m_account;
};
