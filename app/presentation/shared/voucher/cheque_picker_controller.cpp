/*
 * Finds the cheques that the picker sheet lists, with one search path per kind. A call to search()
 * loads the list model, which runs _find(), and the model's state changes come back out as
 * changed(). For pay cheques a first request may look up a cheque book to narrow the second; for
 * receive cheques the typed number is the filter. Rows, error and loading state live in the model,
 * so the controller keeps no copy of them.
 */
#include "presentation/shared/voucher/cheque_picker_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/fields/text_controller.h"

ChequePickerController::ChequePickerController(Kind kind, std::optional<qint64> bankAid, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_bankAid(bankAid)
    , m_number(new TextController(this))
    , m_list(new ServerListModel([this] { return _find(); }, QStringLiteral("Error"), this))
{
    connect(m_list, &ServerListModel::stateChanged, this, &ChequePickerController::changed);
}

// Without a bank account it answers none and sends no request, so the pay search then runs without
// a book filter. An empty book list has the same result.
QCoro::Task<std::optional<qint64>> ChequePickerController::chosenChequeBookId() const
{
    if (!m_bankAid)
        co_return std::nullopt;
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/cheque-books/search");
    const QVariantMap body{{QStringLiteral("bankAid"), *m_bankAid}};
    ApiResult<QVariant> result = co_await repository->postRows(path, body);
    // A failed look-up widens the search to every pending cheque of the branch.
    if (result.isFailure())
        co_return std::nullopt;
    const QList<QVariantMap> books = systemNormalizeMapList(std::move(result.value()));
    if (books.isEmpty())
        co_return std::nullopt;
    co_return systemInt(books.first().value(QStringLiteral("id")));
}

// The branch id goes into both kinds of search. A pay search can take two requests in sequence,
// book first and cheques second, and the body stays in the coroutine's frame across both waits.
QCoro::Task<ListAnswer> ChequePickerController::_find() const
{
    // Everything of the controller is read before the first wait.
    QString path;
    QVariantMap body{{QStringLiteral("brid"), ServerConnection::brid()}};
    if (m_kind == Kind::pay) {
        path = QStringLiteral("/pay-cheques/search");
        body.insert(QStringLiteral("passStatus"), 0);
        const std::optional<qint64> bookId = co_await chosenChequeBookId();
        if (bookId)
            body.insert(QStringLiteral("chequeBookId"), *bookId);
    } else {
        path = QStringLiteral("/receive-cheques/search");
        body.insert(QStringLiteral("pass"), true);
        // Blanks around the number are cut: " 1024 " is sent as "1024", while an empty or
        // all-blank field adds no number key at all, which leaves the search unfiltered.
        const QString number = m_number->text().trimmed();
        if (!number.isEmpty())
            body.insert(QStringLiteral("number"), number);
    }
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    ApiResult<QVariant> result = co_await repository->postRows(path, body);
    co_return ServerListModel::answerOf(std::move(result),
                                        [](QVariant reply) { return systemNormalizeMapList(std::move(reply)); });
}

// Hands back the model's own task, so awaiting it waits for the whole load.
QCoro::Task<void> ChequePickerController::search()
{
    return m_list->load();
}
