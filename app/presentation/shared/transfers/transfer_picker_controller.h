#pragma once

#include "presentation/widgets/list/record_cards_model.h"
#include "presentation/widgets/list/server_list_model.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>

#include <optional>

class TextController;

// The searchable pickers of the transfer forms: unknown bank deposits and
// the transaction numbers of account transfer orders. Lives as long as its
// sheet; a newer search drops the answer of an older one.
class TransferPickerController : public QObject
{
    Q_OBJECT
public:
    enum class Kind { unknownDeposit, transactionNumber };

    // Unknown deposits.
    explicit TransferPickerController(QObject *parent = nullptr);
    // Transaction numbers, between the two accounts when given; the query
    // fills the search field before the first search.
    TransferPickerController(std::optional<qint64> creditAid, std::optional<qint64> debitAid,
                             const QString &initialQuery, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The bank voucher (deposits) or the number searched for.
    TextController *query() const { return m_query; }
    // The least amount of a deposit; null for transaction numbers.
    TextController *amountFrom() const { return m_amountFrom; }
    ServerListModel *model() const { return m_list; }

    QVariantMap requestBody() const;
    QCoro::Task<void> search();

    static RecordCard depositRow(const QVariantMap &row);
    static RecordCard numberRow(const QVariantMap &row);
    RecordCardsModel::RowFormatter rowFormatter() const;

signals:
    void changed();

private:
    TransferPickerController(Kind kind, QObject *parent);
    QCoro::Task<ListAnswer> find(QString path, QVariantMap body) const;

    Kind m_kind;
    std::optional<qint64> m_creditAid;
    std::optional<qint64> m_debitAid;
    TextController *m_query;
    TextController *m_amountFrom = nullptr;
    ServerListModel *m_list;
};
