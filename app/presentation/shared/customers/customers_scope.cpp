/*
 * Gives pages a common period id, the symbol of the base currency and the questions asked before a
 * delete. The period functions all forward to one static cache, so an id refreshed for one page is
 * there for the next. The symbol is read from the signed-in profile at each call. Both questions
 * end in the same confirm dialog.
 */
#include "presentation/shared/customers/customers_scope.h"

#include "core/container/get_it.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/permissions/permission_service.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "utils/current_period_cache.h"

#include <QPushButton>

// Made on first use and kept until the program ends. It is returned by reference so that callers
// share this one instance.
CurrentPeriodCache &CustomersScope::periodCache()
{
    static CurrentPeriodCache cache;
    return cache;
}

QCoro::Task<qint64> CustomersScope::refreshPeriodId()
{
    return periodCache().refresh();
}

QCoro::Task<qint64> CustomersScope::resolvePeriodId()
{
    return periodCache().resolve();
}

qint64 CustomersScope::periodId()
{
    return periodCache().idOrDefault();
}

std::optional<qint64> CustomersScope::cachedPeriodId()
{
    return periodCache().cached();
}

// A null "symbol" with the name "X" gives "X", but an empty "symbol" with the same name gives
// "BASE", because a present value ends the search.
QString CustomersScope::baseCurrencySymbol()
{
    const QString fallback = QStringLiteral("BASE");
    if (!getIt.isRegistered<PermissionService>())
        return fallback;
    const auto permissions = getIt.get<PermissionService>();
    if (!permissions || !permissions->profile || !permissions->profile->baseCurrency)
        return fallback;
    const QVariantMap &currency = *permissions->profile->baseCurrency;
    // The first key present with a non-null value decides, even when blank.
    for (const char *key : {"symbol", "SYMBOL", "name"}) {
        const QVariant value = currency.value(QString::fromLatin1(key));
        // An absent key gives an invalid variant and a JSON null gives a Nullptr one. Both let the
        // next key try.
        if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
            continue;
        const QString text = systemStr(value);
        return text.isEmpty() ? fallback : text;
    }
    return fallback;
}

QCoro::Task<bool> CustomersScope::confirmDelete(const AppLocalizations &loc)
{
    if (!Router::instance().currentPage())
        co_return false;
    QCoro::Task<bool> asked = confirmDestructive(loc.cgDeleteGroup(), loc.cgDeleteConfirm());
    co_return co_await std::move(asked);
}

// The texts are taken by value, so the coroutine owns them for as long as it runs.
QCoro::Task<bool> CustomersScope::confirmDestructive(QString title, QString message)
{
    auto *dialog = new ConfirmDialog(title, message);
    dialog->confirmButton()->setText(AppLocalizations::of().sysDelete());
    // Drawn as the destructive choice.
    dialog->confirmButton()->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::red)));
    co_return co_await systemConfirm(dialog);
}
