#pragma once

#include <QToolButton>

#include <functional>
#include <optional>

class QAction;
class QMenu;

// The account menu beside an account field: statement, balance, default
// rates, a new customer, and the account's editor when its kind is known.
class CcAccountTools : public QToolButton
{
    Q_OBJECT
public:
    CcAccountTools(std::optional<qint64> aid, std::optional<QString> accountName, QWidget *parent = nullptr);

    // The account the menu acts on; the button itself stays.
    void setAccount(std::optional<qint64> aid, std::optional<QString> accountName);

    QAction *statementAction() const { return m_statement; }
    QAction *balanceAction() const { return m_balance; }
    QAction *ratesAction() const { return m_rates; }
    QAction *createAction() const { return m_create; }
    // None when no account is chosen or its kind is not known.
    QAction *editAction() const { return m_edit; }

signals:
    // The new-customer page closed: the form reloads its accounts.
    void customerPageClosed();

private:
    std::optional<qint64> m_aid;
    std::optional<QString> m_name;
    QMenu *m_menu;
    QAction *m_statement;
    QAction *m_balance;
    QAction *m_rates;
    QAction *m_create;
    QAction *m_edit = nullptr;
};
