/*
 * Runs the cheque query behind a picker and reports through changed(), once when loading starts
 * and once when rows or an error are in. search() chooses endpoint and filters by m_kind; for pay
 * cheques it first resolves a cheque book through _chequeBookId(). Every run takes a ticket from
 * m_search, so when runs overlap only the latest one stores its answer.
 */
#include "presentation/shared/banks_voucher_chrome/cheque_picker_controller.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/text_controller.h"

#include <QPointer>

ChequePickerController::ChequePickerController(Kind kind, std::optional<qint64> bankAid, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_bankAid(bankAid)
    , m_number(new TextController(this))
{
}

QCoro::Task<std::optional<qint64>> ChequePickerController::_chequeBookId()
{
    // Without a bank account no request goes out, and search() then leaves chequeBookId out of its
    // body.
    if (!m_bankAid)
        co_return std::nullopt;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QString path = QStringLiteral("/cheque-books/search");
    const QVariantMap body{{QStringLiteral("bankAid"), *m_bankAid}};
    ApiResult<QVariant> result = co_await repository->post(path, body);
    // A failed look-up widens the search to every pending cheque of the branch.
    if (result.isFailure())
        co_return std::nullopt;
    const QList<QVariantMap> books = systemNormalizeMapList(std::move(result.value()));
    if (books.isEmpty())
        co_return std::nullopt;
    // Only the first book returned counts, even when the account has several.
    co_return systemInt(books.first().value(QStringLiteral("id")));
}

QCoro::Task<void> ChequePickerController::search()
{
    QPointer<ChequePickerController> self(this);
    const LatestAnswer::Ticket ticket = m_search.next();
    m_loading = true;
    m_error.clear();
    emit changed();

    QString path;
    QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()}};
    if (m_kind == Kind::pay) {
        path = QStringLiteral("/pay-cheques/search");
        body.insert(QStringLiteral("passStatus"), 0);
        const std::optional<qint64> bookId = co_await _chequeBookId();
        // The look-up suspends, so the controller may be gone or a newer search begun. self is
        // tested first because m_search is a member. A dropped run leaves m_loading set for the
        // newer run to clear.
        if (!self || !m_search.isLatest(ticket))
            co_return;
        if (bookId)
            body.insert(QStringLiteral("chequeBookId"), *bookId);
    } else {
        path = QStringLiteral("/receive-cheques/search");
        body.insert(QStringLiteral("pass"), true);
        const QString number = m_number->text().trimmed();
        if (!number.isEmpty())
            body.insert(QStringLiteral("number"), number);
    }
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    ApiResult<QVariant> result = co_await repository->post(path, body);
    if (!self || !m_search.isLatest(ticket))
        co_return;
    if (result.isFailure()) {
        m_error = result.error().messageOr(QStringLiteral("Error"));
        // Rows of an earlier search go too, so they don't stand beside the new error.
        m_rows.clear();
    } else {
        m_rows = systemNormalizeMapList(std::move(result.value()));
    }
    m_loading = false;
    emit changed();
}
