/*
 * Turns the voucher frame's requests into coroutines. A step to a neighbouring voucher posts to
 * the server and reduces the answer to an id or an error. Search, attachments and the cheque
 * pickers each pair a new controller with a sheet, wait for the sheet to close and then report
 * back. A sheet that is touched again after a wait is held in a QPointer, because it can be gone
 * by the time the coroutine resumes.
 */
#include "presentation/shared/voucher/voucher_frame_ops.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "presentation/shared/voucher/cheque_picker_controller.h"
#include "presentation/shared/voucher/cheque_picker_sheet.h"
#include "presentation/shared/voucher/voucher_attachments_controller.h"
#include "presentation/shared/voucher/voucher_attachments_sheet.h"
#include "presentation/shared/voucher/voucher_search_controller.h"
#include "presentation/shared/voucher/voucher_search_sheet.h"
#include "presentation/shared/voucher/voucher_transactions_sheet.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/kit_context.h"

#include <QPointer>

QCoro::Task<VoucherNavigation> VoucherFrameOps::navigate(qint64 currentId, bool next, int regType)
{
    // The shared pointer lives in the coroutine's frame, so the repository outlasts the wait for
    // the answer.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = next ? QStringLiteral("/vouchers/navigate/next") : QStringLiteral("/vouchers/navigate/previous");
    const int brid = ServerConnection::brid();
    // The branch goes out under two keys with the same value. A negative currentId is sent as 0,
    // so -1 and 0 ask the same question.
    const QVariantMap body{
        {QStringLiteral("period"), 1},
        {QStringLiteral("brid"), brid},
        {QStringLiteral("branchId"), brid},
        {QStringLiteral("currentId"), qMax<qint64>(0, currentId)},
        {QStringLiteral("currentRegType"), regType},
    };
    const ApiResult<QVariant> result = co_await repository->post(path, body);
    VoucherNavigation out;
    if (result.isFailure()) {
        const ErrorResponse &error = result.error();
        if (error.error)
            out.error = error.error->message;
        co_return out;
    }
    // Ids start at 1: an answer of 0 is treated like one without any id and becomes "invalid".
    const std::optional<qint64> id = extractVoucherId(result.value());
    if (!id || *id < 1)
        out.error = QStringLiteral("invalid");
    else
        out.id = id;
    co_return out;
}

std::optional<qint64> VoucherFrameOps::extractVoucherId(const QVariant &answer)
{
    // A bare number or string is taken as the id itself; only other answers are searched as a map.
    if (systemIsNumber(answer) || answer.typeId() == QMetaType::QString)
        return systemInt(answer);
    const QVariantMap map = ServerConnection::system()->asMap(answer);
    if (map.isEmpty())
        return std::nullopt;
    // The order is the priority, and the first key with a non-null value decides. {"id": null,
    // "number": 7} is read from number, but {"id": 0, "number": 7} stops at id, and navigate then
    // reports "invalid".
    for (const char *key : {"id", "number", "journalId", "regSanad", "regId"}) {
        const QVariant value = map.value(QLatin1String(key));
        if (!value.isValid() || value.isNull())
            continue;
        return systemInt(value);
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QVariantMap>> VoucherFrameOps::searchDocument(int regType)
{
    QPointer<VoucherSearchSheet> sheet = new VoucherSearchSheet(new VoucherSearchController(regType),
                                                                kitContextWindow());
    // Started but not awaited, so the sheet opens while the first search is still running.
    // pickCheque does the opposite and waits for its list.
    fireAndForget(sheet->controller()->search());
    co_await TitledSheet::run(sheet.data());
    // A sheet destroyed while it was open counts as nothing chosen.
    co_return sheet ? sheet->chosen() : std::nullopt;
}

QCoro::Task<void> VoucherFrameOps::openAttachments(std::function<void()> onAttachmentsChanged, qint64 regId,
                                                      int regType, std::optional<qint64> sanadId)
{
    // The callback is copied into the controller, not moved, because it is called once more at the
    // end.
    auto *controller = new VoucherAttachmentsController(regId, regType, sanadId, onAttachmentsChanged);
    QPointer<VoucherAttachmentsSheet> sheet = new VoucherAttachmentsSheet(controller, kitContextWindow());
    // The files are loaded before the sheet shows. If the sheet is destroyed during that wait it
    // is not run, but the callback below is still called.
    co_await controller->reload();
    if (sheet)
        co_await TitledSheet::run(sheet.data());
    if (onAttachmentsChanged)
        onAttachmentsChanged();
}

QCoro::Task<std::optional<QVariantMap>> VoucherFrameOps::pickPayCheque(std::optional<qint64> bankAid)
{
    // Not a coroutine itself: the controller is made at once and pickCheque's task is handed
    // straight to the caller.
    return pickCheque(new ChequePickerController(ChequePickerController::Kind::pay, bankAid));
}

QCoro::Task<std::optional<QVariantMap>> VoucherFrameOps::pickReceiveCheque()
{
    return pickCheque(new ChequePickerController(ChequePickerController::Kind::receive));
}

QCoro::Task<std::optional<QVariantMap>> VoucherFrameOps::pickCheque(ChequePickerController *controller)
{
    QPointer<ChequePickerSheet> sheet = new ChequePickerSheet(controller, kitContextWindow());
    // The list is fetched before the sheet opens.
    co_await controller->search();
    if (!sheet)
        co_return std::nullopt;
    co_await TitledSheet::run(sheet.data());
    co_return sheet ? sheet->chosen() : std::nullopt;
}

QCoro::Task<void> VoucherFrameOps::showTransactionsSheet(QList<QVariantMap> rows)
{
    // A plain pointer is enough here, as nothing is read from the sheet after it closes.
    auto *sheet = new VoucherTransactionsSheet(rows, kitContextWindow());
    co_await TitledSheet::run(sheet);
}

QString VoucherFrameOps::amountLine(const QVariantMap &row)
{
    // A missing amount skips moneyText: with the symbol "USD" the line reads "0 USD", and without
    // a symbol just "0", with no trailing blank.
    const QVariant amount = systemNum(row.value(QStringLiteral("amount")));
    const QString money = amount.isValid() ? moneyText(amount.toDouble()) : QStringLiteral("0");
    const QString symbol = systemStr(row.value(QStringLiteral("crySymbol")));
    return symbol.isEmpty() ? money : money + u' ' + symbol;
}
