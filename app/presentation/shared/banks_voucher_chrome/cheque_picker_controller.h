#pragma once

#include "core/async/latest_answer.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <optional>

class TextController;

// The pending cheques a bank voucher can take: the firm's own issued cheques
// (pay) or received cheques (deposit). Lives as long as its sheet.
class ChequePickerController : public QObject
{
    Q_OBJECT
public:
    enum class Kind { pay, receive };

    // bankAid: the bank account chosen in the pay form (pay cheques only).
    ChequePickerController(Kind kind, std::optional<qint64> bankAid = std::nullopt, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    // The number filter of the receive-cheque picker.
    TextController *number() const { return m_number; }
    bool loading() const { return m_loading; }
    const QList<QVariantMap> &rows() const { return m_rows; }
    QString error() const { return m_error; }

    QCoro::Task<void> search();

signals:
    void changed();

private:
    // The id of the first cheque book of the chosen bank account, if any.
    QCoro::Task<std::optional<qint64>> _chequeBookId();

    Kind m_kind;
    std::optional<qint64> m_bankAid;
    TextController *m_number;
    bool m_loading = true;
    QList<QVariantMap> m_rows;
    QString m_error;
    LatestAnswer m_search;
};
