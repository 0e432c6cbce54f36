#pragma once

#include <QToolButton>

#include <functional>
#include <optional>

class QAction;
class QMenu;

// The account menu beside an account select of the trade forms: the
// statement, the account's editor when its ledger place is known, and a new
// account (onCreated runs once that page has closed).
class TradeAccountTools : public QToolButton
{
    Q_OBJECT
public:
    TradeAccountTools(std::optional<qint64> aid, std::optional<QString> accountName, std::function<void()> onCreated,
                      QWidget *parent = nullptr);

    // The account the menu acts on; the button itself stays.
    void setAccount(std::optional<qint64> aid, std::optional<QString> accountName);

    QMenu *actionsMenu() const { return m_menu; }
    QAction *statementAction() const { return m_statement; }
    // None without an account or for an account of unknown place.
    QAction *editAction() const { return m_edit; }
    QAction *createAction() const { return m_create; }

private:
    std::function<void()> m_onCreated;
    QMenu *m_menu;
    QAction *m_statement;
    QAction *m_edit = nullptr;
    QAction *m_create;
};
