#pragma once

#include "presentation/widgets/list/server_list_model.h"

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
    // The cheques found; the sheet's list shows it.
    ServerListModel *model() const { return m_list; }
    // Loading until the first answer is in.
    bool loading() const { return m_list->loading() || m_list->state() == ServerListModel::State::idle; }
    const QList<QVariantMap> &rows() const { return m_list->rows(); }
    QString error() const { return m_list->error(); }

    QCoro::Task<void> search();

signals:
    void changed();

private:
    // The id of the first cheque book of the chosen bank account, if any.
    QCoro::Task<std::optional<qint64>> chosenChequeBookId() const;
    QCoro::Task<ListAnswer> _find() const;

    Kind m_kind;
    std::optional<qint64> m_bankAid;
    TextController *m_number;
    ServerListModel *m_list;
};
