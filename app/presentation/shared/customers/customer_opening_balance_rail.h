#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ActivityIndicator;
class CustomButton;
class CustomerOpeningBalanceRailController;
class LookupSelect;
class ModelRowsColumn;
class QLabel;
class QPushButton;

// The opening balances of one account inside its editor: the rows, and a
// currency with a debit and a credit to add one. While the host's record is
// not saved it shows only the host's hint. It keeps its own state; a host
// shows a fresh rail for each account (see CustomerOpeningBalanceRailSlot).
class CustomerOpeningBalanceRail : public QWidget
{
    Q_OBJECT
public:
    // hint: shown while unsaved; "Save the customer first to enter opening balances" when none.
    CustomerOpeningBalanceRail(qint64 aId, bool saved, std::optional<QString> hint = std::nullopt,
                               QWidget *parent = nullptr);

    CustomerOpeningBalanceRailController *controller() const { return m_controller; }
    void setSaved(bool saved);

    QLabel *hintLabel() const { return m_hint; }
    ModelRowsColumn *rowsColumn() const { return m_rows; }
    // The row's button (a press selects it); null past the end.
    QPushButton *rowButton(int row) const;
    QLabel *noRowsLabel() const { return m_noRows; }
    LookupSelect *currencySelect() const { return m_currency; }
    QWidget *debitField() const { return m_debit; }
    QWidget *creditField() const { return m_credit; }
    CustomButton *addButton() const { return m_add; }
    CustomButton *deleteButton() const { return m_delete; }

private:
    void render();

    CustomerOpeningBalanceRailController *m_controller;
    std::optional<QString> m_hintText;
    QLabel *m_hint;
    QWidget *m_editor;
    ActivityIndicator *m_rowsSpinner;
    ModelRowsColumn *m_rows;
    QLabel *m_noRows;
    LookupSelect *m_currency;
    QWidget *m_debit;
    QWidget *m_credit;
    ActivityIndicator *m_actionsSpinner;
    CustomButton *m_add;
    CustomButton *m_delete;
};

// Where a host places its rail: the rail for an account is keyed by the
// host's prefix and the account id ("ob-57"), and a new key puts a fresh
// rail in place of the old one.
class CustomerOpeningBalanceRailSlot : public QWidget
{
    Q_OBJECT
public:
    CustomerOpeningBalanceRailSlot(QString prefix, std::optional<QString> hint = std::nullopt,
                                   QWidget *parent = nullptr);

    // A rail for aId (fresh when the key changed), told whether it is saved.
    void showAccount(qint64 aId, bool saved);
    QString key() const { return m_key; }
    CustomerOpeningBalanceRail *rail() const { return m_rail; }

private:
    QString m_prefix;
    std::optional<QString> m_hint;
    QString m_key;
    QPointer<CustomerOpeningBalanceRail> m_rail;
};
