#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/write/write_path.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <optional>

#include "presentation/widgets/fields/text_controller.h"

// The opening balances of one account: its rows from the server, the currency
// list, and the entry of one new balance (a currency, a debit and a credit).
// Nothing is asked or sent while the account is not saved.
class CustomerOpeningBalanceRailController : public QObject
{
    Q_OBJECT
public:
    CustomerOpeningBalanceRailController(qint64 aId, bool saved, QObject *parent = nullptr);

    qint64 aId() const { return m_aId; }
    bool saved() const { return m_saved; }
    // The host's record was saved (or is no more): the rows load again.
    void setSaved(bool saved);

    ServerListModel *rows() const { return m_rows; }
    const QList<LookupItem> &currencies() const { return m_currencies; }
    // A load, an add or a delete runs.
    bool busy() const { return m_writes->busy() || m_rows->loading(); }
    // The adds and deletes: one at a time, with the doubt step.
    WritePath *writes() const { return m_writes; }
    std::optional<QString> selectedKey() const { return m_selectedKey; }
    std::optional<qint64> chosenCurrencyId() const { return m_chosenCurrencyId; }
    TextController *debtorAmount() const { return m_debtorAmount; }
    TextController *creditorAmount() const { return m_creditorAmount; }

    // The currencies, then the rows.
    QCoro::Task<void> start();
    QCoro::Task<void> loadRows();
    QCoro::Task<void> add();
    QCoro::Task<void> removeSelected();
    void select(const QString &key);
    void setChosenCurrency(std::optional<qint64> currencyId);

    // "id:<id>" for a row with an id, else "cry:<currency>".
    static QString rowKey(const QVariantMap &row);
    // A typed amount with its group separators removed; 0 when unreadable.
    static std::optional<double> readAmount(const QString &text);
    // The row's currency label (its id when unknown), and its amount with its side.
    QString rowTitle(const QVariantMap &row) const;
    QString rowAmount(const QVariantMap &row) const;
    static bool rowIsCreditor(const QVariantMap &row);

signals:
    void changed();

private:
    QCoro::Task<ListAnswer> fetch() const;
    // One add or delete on the write path: true when the server took it
    // (a failure shown).
    QCoro::Task<bool> send(WritePath::Send request);

    qint64 m_aId;
    bool m_saved;
    ServerListModel *m_rows;
    QList<LookupItem> m_currencies;
    WritePath *m_writes;
    std::optional<QString> m_selectedKey;
    std::optional<qint64> m_chosenCurrencyId;
    QPointer<TextController> m_debtorAmount;
    QPointer<TextController> m_creditorAmount;
};
