#include "presentation/shared/remittances/remittances_shared.h"

#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/bank_account_row.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/exchange/exchange_scope.h"
#include "presentation/shared/system_lookup_loader.h"
#include "presentation/theme/app_colors.h"
#include "presentation/widgets/system_confirm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>

namespace {
// The value under key, or under fallback when key is absent or null.
QVariant presentOr(const QVariantMap &row, const QString &key, const QString &fallback)
{
    const QVariant value = row.value(key);
    return value.isValid() && !value.isNull() ? value : row.value(fallback);
}

// The rows of a GET or POST answer; empty on failure.
QCoro::Task<QList<QVariantMap>> fetchRows(bool post, QString path, QVariantMap payload)
{
    // Held across the wait: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = ExchangeScope::system();
    QCoro::Task<ApiResult<QVariant>> request = post ? repository->post(path, payload) : repository->get(path, payload);
    ApiResult<QVariant> result = co_await std::move(request);
    if (result.isFailure())
        co_return QList<QVariantMap>();
    co_return repository->asMapList(std::move(result.value()));
}
} // namespace

QCoro::Task<QList<RemittDefaultRate>> RemittScope::loadDefaultRates()
{
    auto rowsTask = fetchRows(false, QStringLiteral("/default-rates"), QVariantMap());
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    QList<RemittDefaultRate> rates;
    for (const QVariantMap &row : rows) {
        const RemittDefaultRate rate = RemittDefaultRate::fromJson(row);
        if (rate.cry != 0)
            rates.append(rate);
    }
    co_return rates;
}

QCoro::Task<QList<DebtorsLookupItem>> RemittScope::loadCashes()
{
    auto rowsTask = fetchRows(false, QStringLiteral("/cashes"), QVariantMap());
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    QList<DebtorsLookupItem> items;
    for (const QVariantMap &row : rows) {
        DebtorsLookupItem item;
        item.id = systemInt(presentOr(row, QStringLiteral("aid"), QStringLiteral("id"))).value_or(0);
        if (item.id == 0)
            continue;
        item.label = systemStr(presentOr(row, QStringLiteral("name"), QStringLiteral("detailName")));
        if (item.label.isEmpty())
            item.label = QString::number(item.id);
        items.append(item);
    }
    co_return items;
}

QCoro::Task<QList<DebtorsLookupItem>> RemittScope::loadBanks(std::optional<qint64> cry)
{
    QVariantMap query;
    if (cry)
        query.insert(QStringLiteral("cryId"), *cry);
    auto rowsTask = fetchRows(false, QStringLiteral("/banks"), query);
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    QList<DebtorsLookupItem> items;
    for (const QVariantMap &row : rows) {
        const BankAccountRow bank = BankAccountRow::fromMap(row);
        DebtorsLookupItem item;
        item.id = bank.aid != 0 ? bank.aid : bank.bankId;
        if (item.id == 0)
            continue;
        QStringList parts;
        for (const QString &part : {bank.name, bank.accountNumber}) {
            if (!part.isEmpty())
                parts << part;
        }
        item.label = parts.isEmpty() ? QString::number(item.id) : parts.join(QStringLiteral(" · "));
        items.append(item);
    }
    co_return items;
}

QCoro::Task<QList<QVariantMap>> RemittScope::searchOpenRemittReceives(std::optional<qint64> cry,
                                                                      std::optional<qint64> id)
{
    QVariantMap body{{QStringLiteral("brid"), ExchangeScope::brid()},
                     {QStringLiteral("currentPeriod"), true},
                     {QStringLiteral("payStatus"), 0}};
    if (cry)
        body.insert(QStringLiteral("cry"), *cry);
    if (id && *id > 0)
        body.insert(QStringLiteral("id"), *id);
    auto rowsTask = fetchRows(true, QStringLiteral("/remitt-receives/search"), body);
    const QList<QVariantMap> rows = co_await std::move(rowsTask);
    co_return rows;
}

std::optional<DebtorsLookupItem> RemittScope::findLookup(const QList<DebtorsLookupItem> &items,
                                                         std::optional<qint64> id)
{
    return BanksScope::findLookup(items, id);
}

QString RemittScope::currencySymbol(const QList<DebtorsLookupItem> &items, qint64 id)
{
    return lookupCurrencySymbol(items, id, true);
}

QCoro::Task<bool> RemittScope::confirmAction(QString title, QString message)
{
    auto dialog = systemConfirm(title, message);
    const bool confirmed = co_await std::move(dialog);
    co_return confirmed;
}

QString remPayTypeLabel(const AppLocalizations &t, int code)
{
    switch (code) {
    case 0: return t.remPayTypeNotPaid();
    case 1: return t.remPayTypeCash();
    case 2: return t.remPayTypeBank();
    case 3: return t.remPayTypeCheque();
    case 4: return t.remPayTypeTransfer();
    case 5: return t.remPayTypePayRequest();
    case 6: return t.remPayTypeRemittance();
    case 7: return t.remPayTypeMixed();
    default: return QString::number(code);
    }
}

QWidget *remLine(const QString &label, const QString &value, std::optional<Qt::LayoutDirection> valueDirection)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("remLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(8);
    auto *labelView = new QLabel(label, row);
    labelView->setObjectName(QStringLiteral("remLineLabel"));
    labelView->setWordWrap(true);
    labelView->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(AppColors::css(AppColors::mutedGrey)));
    auto *valueView = new QLabel(value, row);
    valueView->setObjectName(QStringLiteral("remLineValue"));
    valueView->setWordWrap(true);
    valueView->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;")
                                 .arg(AppColors::css(AppColors::darkText)));
    if (valueDirection)
        valueView->setLayoutDirection(*valueDirection);
    layout->addWidget(labelView, 2, Qt::AlignTop);
    layout->addWidget(valueView, 3, Qt::AlignTop);
    return row;
}
