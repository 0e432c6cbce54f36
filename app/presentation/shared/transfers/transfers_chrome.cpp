#include "presentation/shared/transfers/transfers_chrome.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/widgets/sheets/system_confirm.h"

QCoro::Task<bool> TransfersChrome::confirmIfDuplicateTxn(const AppLocalizations &t, QString txnNumber,
                                                         std::optional<qint64> docId, int regType)
{
    const QString number = txnNumber.trimmed();
    if (number.isEmpty())
        co_return true;
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    const QVariantMap body{{QStringLiteral("transactionNumber"), number}};
    const QString path = QStringLiteral("/account-transfer-orders/search/numbers");
    auto request = repository->postRows(path, body);
    ApiResult<QVariant> result = co_await std::move(request);
    // A failed check must not block the save.
    if (result.isFailure())
        co_return true;
    bool otherHit = false;
    for (const QVariantMap &hit : repository->asMapList(std::move(result.value()))) {
        const bool itself = docId && systemInt(hit.value(QStringLiteral("docId"))) == docId
                            && systemInt(hit.value(QStringLiteral("regType"))) == std::optional<qint64>(regType);
        if (!itself) {
            otherHit = true;
            break;
        }
    }
    if (!otherHit)
        co_return true;
    auto dialog = confirmDuplicateDialog(t);
    const bool confirmed = co_await std::move(dialog);
    co_return confirmed;
}

QCoro::Task<bool> TransfersChrome::confirmDuplicateDialog(const AppLocalizations &t)
{
    const QString title = t.tfDuplicateTxn();
    const QString message = t.tfDuplicateTxnMessage();
    auto dialog = systemConfirm(title, message);
    const bool confirmed = co_await std::move(dialog);
    co_return confirmed;
}
