/*
 * Loads the current branch, its currencies and the global catalogue, then filters, sorts and
 * groups them and sends changes back to the server. The write methods share one path: a permission
 * check, a stop while busy, the request through runWrite(), and after success a message and a
 * fresh load(). The branch list reaches its view through m_itemsModel, which must be refilled
 * whenever the rows or their filters change, while the catalogue is computed anew at each call.
 * Work resumes after an await only if a QPointer shows that the controller still exists.
 */
#include "presentation/pages/system/operational_currencies/operational_currencies_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/navigation/router.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/system_currency_types.h"
#include "presentation/pages/system/common/system_write_gate.h"
#include "presentation/route_names/system_route_names.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/sheets/system_confirm.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString kCurrencies = QStringLiteral("/currencies");
const QString kCatalogue = QStringLiteral("/allcurrencies");

// Both filters must match, ignoring case and outer blanks, and a blank filter lets every row
// through. For example, the symbol filter " us " becomes "us" and matches "USD".
bool passes(const QString &symbol, const QString &name, const QString &symbolFilter, const QString &nameFilter)
{
    const QString bySymbol = symbolFilter.trimmed().toLower();
    const QString byName = nameFilter.trimmed().toLower();
    return (bySymbol.isEmpty() || symbol.toLower().contains(bySymbol))
           && (byName.isEmpty() || name.toLower().contains(byName));
}
} // namespace

// The model is a child of the controller and is deleted with it.
OperationalCurrenciesController::OperationalCurrenciesController(QObject *parent)
    : SystemFeatureController(parent)
    , m_itemsModel(new ServerListModel(this))
{
}

QCoro::Task<void> OperationalCurrenciesController::load()
{
    // The controller can be destroyed while a request is pending, so self is tested after each
    // await before any member is touched.
    QPointer<OperationalCurrenciesController> self(this);
    setLoading(true);
    clearError();
    // The shared pointer keeps the repository alive across all three requests.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();

    QCoro::Task<ApiResult<QVariant>> branchRequest = repository->get(QStringLiteral("/branches/current"));
    const ApiResult<QVariant> branch = co_await std::move(branchRequest);
    if (!self)
        co_return;
    // A failure keeps the branch id it had, without a message.
    if (branch.isSuccess()) {
        // An answer without a readable id also leaves the earlier branch id in place, which is 1
        // until a load supplies another.
        if (const std::optional<qint64> id = systemInt(repository->asMap(branch.value()).value(QStringLiteral("id"))))
            m_currentBranchId = *id;
    }

    QCoro::Task<ApiResult<QVariant>> itemsRequest = repository->getRows(kCurrencies);
    const ApiResult<QVariant> items = co_await std::move(itemsRequest);
    if (!self)
        co_return;
    // A failure here is reported but does not end the load: the old rows stay and the catalogue is
    // still requested.
    if (items.isSuccess())
        m_operationalItems = systemNormalizeMapList(items.value());
    else
        failLoad(items.error());

    QCoro::Task<ApiResult<QVariant>> catalogueRequest = repository->getRows(kCatalogue);
    const ApiResult<QVariant> catalogue = co_await std::move(catalogueRequest);
    if (!self)
        co_return;
    // The catalogue fills a picker: a failure keeps what it had.
    if (catalogue.isSuccess())
        m_catalogItems = systemNormalizeMapList(catalogue.value());

    // Each completed load closes all type groups, including the loads that follow a write.
    m_expandedTypes.clear();
    // The model is refilled before changed() goes out, so listeners find it in step with the new
    // rows.
    refreshItems();
    setLoading(false);
    emit changed();
}

// Needed after any change to m_operationalItems or the two item filters, since the model does not
// follow them by itself.
void OperationalCurrenciesController::refreshItems()
{
    m_itemsModel->showRows(filteredItems());
}

// The signal is enough here: filteredCatalog() reads the filter when called, and no model holds
// its rows.
void OperationalCurrenciesController::setCatalogSymbolFilter(const QString &text)
{
    m_catalogSymbolFilter = text;
    emit changed();
}

void OperationalCurrenciesController::setCatalogNameFilter(const QString &text)
{
    m_catalogNameFilter = text;
    emit changed();
}

void OperationalCurrenciesController::setItemSymbolFilter(const QString &text)
{
    // Unlike the catalogue filters, this one must also refill the model, and does so before the
    // signal.
    m_itemSymbolFilter = text;
    refreshItems();
    emit changed();
}

void OperationalCurrenciesController::setItemNameFilter(const QString &text)
{
    m_itemNameFilter = text;
    refreshItems();
    emit changed();
}

// An empty id clears the selection. The id is stored without checking that the catalogue has it.
void OperationalCurrenciesController::selectCatalog(std::optional<qint64> id)
{
    m_selectedCatalogId = id;
    emit changed();
}

void OperationalCurrenciesController::selectOperational(std::optional<qint64> id)
{
    m_selectedOperationalId = id;
    emit changed();
}

void OperationalCurrenciesController::toggleType(int type)
{
    // QSet::remove() returns true only if the type was there, so an open group closes and a closed
    // one opens.
    if (!m_expandedTypes.remove(type))
        m_expandedTypes.insert(type);
    emit changed();
}

QCoro::Task<void> OperationalCurrenciesController::addFromCatalog()
{
    if (!systemWriteAllowed(kResource, QStringLiteral("create"), kMenuKey))
        co_return;
    if (!m_selectedCatalogId) {
        showError(AppLocalizations::of().sysOcSelectCatalogFirst());
        co_return;
    }
    // A request made while another is running is dropped without a message.
    if (busy())
        co_return;
    QPointer<OperationalCurrenciesController> self(this);
    const QVariantMap body{{QStringLiteral("brid"), m_currentBranchId},
                           {QStringLiteral("allCurrencyId"), *m_selectedCatalogId}};
    // The lambda copies the body, so the request does not depend on this local variable.
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([=, this] { return ServerConnection::system()->post(kCurrencies, body); });
    // Without an answer the method stops here and keeps the selection, so the same currency can be
    // tried again.
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysOcCurrencyAdded(), SnackBarType::success);
    m_selectedCatalogId.reset();
    emit changed();
    // The reload is started but not awaited, so this task finishes before the lists are fresh.
    fireAndForget(load());
}

void OperationalCurrenciesController::editSelectedCatalog()
{
    if (!m_selectedCatalogId) {
        showError(AppLocalizations::of().sysOcSelectCatalogFirst());
        return;
    }
    for (const QVariantMap &row : m_catalogItems) {
        // The selection is known to be set here, so a row without a readable id cannot match. If
        // no row matches, nothing opens.
        if (systemInt(row.value(QStringLiteral("id"))) == m_selectedCatalogId) {
            openCreateCurrency(row);
            return;
        }
    }
}

void OperationalCurrenciesController::openCreateCurrency(const std::optional<QVariantMap> &catalogRow)
{
    // The row decides which right is needed: changing an existing currency asks for "update",
    // adding one for "create".
    const QString action = catalogRow ? QStringLiteral("update") : QStringLiteral("create");
    if (!systemWriteAllowed(kResource, action, kMenuKey))
        return;
    const QPointer<OperationalCurrenciesController> self(this);
    const QVariant arguments =
        catalogRow ? QVariant(QVariantMap{{QStringLiteral("currency"), *catalogRow}}) : QVariant();
    // The callback can run long after this call, so it holds a QPointer rather than a bare this.
    // It ignores the result and reloads whatever the editor returned.
    Router::instance().toNamed(SystemRoutes::createCurrency, arguments, [self](const QVariant &) {
        if (self)
            fireAndForget(self->load());
    });
}

// The row is taken by value so that it lives in the coroutine across the await. False covers every
// early exit: no permission, no id, an empty name, a busy controller or a failed write.
QCoro::Task<bool> OperationalCurrenciesController::updateItem(QVariantMap row)
{
    if (!systemWriteAllowed(kResource, QStringLiteral("update"), kMenuKey))
        co_return false;
    const std::optional<qint64> id = systemInt(row.value(QStringLiteral("id")));
    if (!id)
        co_return false;
    if (systemStr(row.value(QStringLiteral("name"))).isEmpty()) {
        showError(AppLocalizations::of().sysOcNameRequired());
        co_return false;
    }
    if (busy())
        co_return false;
    QPointer<OperationalCurrenciesController> self(this);
    // Only a real boolean true counts. The number 1 or the text "true" is sent as false.
    const QVariant ignore = row.value(QStringLiteral("roundToIgnore"));
    // Only these six fields are sent in the body; the id goes into the address, and other keys of
    // the row are left out.
    const QVariantMap body{
        {QStringLiteral("name"), row.value(QStringLiteral("name"))},
        {QStringLiteral("sign"), row.value(QStringLiteral("sign"))},
        {QStringLiteral("roundTo"), row.value(QStringLiteral("roundTo"))},
        {QStringLiteral("rank"), row.value(QStringLiteral("rank"))},
        {QStringLiteral("rateRoundTo"), row.value(QStringLiteral("rateRoundTo"))},
        {QStringLiteral("roundToIgnore"), ignore.typeId() == QMetaType::Bool && ignore.toBool()},
    };
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([=, this] { return ServerConnection::system()->put(ApiEndpoints::currencyById(*id), body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return false;
    Utils::showSnackBar(AppLocalizations::of().sysOcCurrencyUpdated(), SnackBarType::success);
    fireAndForget(load());
    co_return true;
}

QCoro::Task<void> OperationalCurrenciesController::removeSelected()
{
    if (!m_selectedOperationalId) {
        showError(AppLocalizations::of().sysOcSelectOperationalFirst());
        co_return;
    }
    // The id is passed by value, so a selection changed during the confirmation does not alter
    // which currency is removed.
    QCoro::Task<void> removing = remove(*m_selectedOperationalId);
    co_await std::move(removing);
}

QCoro::Task<void> OperationalCurrenciesController::remove(qint64 id)
{
    if (!systemWriteAllowed(kResource, QStringLiteral("delete"), kMenuKey))
        co_return;
    // Checked before asking, so no confirmation appears while another operation is running.
    if (busy())
        co_return;
    QPointer<OperationalCurrenciesController> self(this);
    const AppLocalizations &loc = AppLocalizations::of();
    QCoro::Task<bool> asked = systemConfirm(loc.confirm(), loc.sysConfirmDelete());
    const bool confirmed = co_await std::move(asked);
    // The controller may be gone by the time the question is answered, so self is tested before
    // the answer is used.
    if (!self || !confirmed)
        co_return;
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([=, this] { return ServerConnection::system()->delete_(ApiEndpoints::currencyById(id)); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    Utils::showSnackBar(AppLocalizations::of().sysOcCurrencyDeleted(), SnackBarType::success);
    m_selectedOperationalId.reset();
    emit changed();
    fireAndForget(load());
}

// Keeps the order in which the catalogue was loaded.
QList<QVariantMap> OperationalCurrenciesController::filteredCatalog() const
{
    QList<QVariantMap> rows;
    for (const QVariantMap &row : m_catalogItems) {
        if (passes(systemStr(row.value(QStringLiteral("symbol"))), catalogDisplayName(row), m_catalogSymbolFilter,
                   m_catalogNameFilter))
            rows << row;
    }
    return rows;
}

QMap<int, QList<QVariantMap>> OperationalCurrenciesController::catalogByType() const
{
    QMap<int, QList<QVariantMap>> groups;
    // The known types are inserted first so that they appear even with no rows. Below, operator[]
    // adds a group for any other type, and QMap keeps the groups in ascending order of type.
    for (const QVariant &type : systemCurrencyTypeItems())
        groups.insert(type.toInt(), {});
    for (const QVariantMap &row : filteredCatalog())
        groups[systemCurrencyType(row.value(QStringLiteral("cryType")))] << row;
    return groups;
}

QList<QVariantMap> OperationalCurrenciesController::filteredItems() const
{
    QList<QVariantMap> sorted = m_operationalItems;
    // Sorts a copy, leaving the loaded order untouched. A missing rank counts as 0 and equal ranks
    // keep their loaded order: ranks 2, none, 1 come out as none, 1, 2.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariantMap &a, const QVariantMap &b) {
        return systemInt(a.value(QStringLiteral("rank"))).value_or(0)
               < systemInt(b.value(QStringLiteral("rank"))).value_or(0);
    });
    QList<QVariantMap> rows;
    for (const QVariantMap &row : sorted) {
        if (passes(systemStr(row.value(QStringLiteral("symbol"))), operationalDisplayName(row), m_itemSymbolFilter,
                   m_itemNameFilter))
            rows << row;
    }
    return rows;
}

std::optional<QVariantMap> OperationalCurrenciesController::operationalRow(qint64 id) const
{
    // Searches all loaded rows, not just the filtered ones, and returns a copy.
    for (const QVariantMap &row : m_operationalItems) {
        if (systemInt(row.value(QStringLiteral("id"))) == id)
            return row;
    }
    return std::nullopt;
}

QString OperationalCurrenciesController::catalogDisplayName(const QVariantMap &row)
{
    // The first key with text wins. The name filter searches this result alone, so a row with a
    // displayName is not found by its currencyFa or currency text.
    for (const char *key : {"displayName", "currencyFa", "currency"}) {
        const QString text = systemStr(row.value(QLatin1String(key)));
        if (!text.isEmpty())
            return text;
    }
    return {};
}

QString OperationalCurrenciesController::operationalDisplayName(const QVariantMap &row)
{
    // Falls back to "name" when there is no display name; filteredItems() filters by this same
    // text.
    const QString shown = systemStr(row.value(QStringLiteral("displayName")));
    return shown.isEmpty() ? systemStr(row.value(QStringLiteral("name"))) : shown;
}

QString OperationalCurrenciesController::signLabel(const QVariant &sign)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // Only 1 means divide; any other value, or none, is labelled multiply.
    return systemInt(sign) == 1 ? loc.sysOcDivide() : loc.sysOcMultiply();
}

std::optional<qint64> OperationalCurrenciesController::flagIdOf(const QVariantMap &row)
{
    const QVariant flag = row.value(QStringLiteral("flagId"));
    // The id is used only when the flag is absent or null. A flag that is present but unreadable
    // does not fall back to it.
    if (flag.isValid() && !flag.isNull())
        return systemInt(flag);
    return systemInt(row.value(QStringLiteral("id")));
}

// Works on its own copy of the row, so the caller's row and the loaded list stay as they were
// until a save and reload.
QVariantMap OperationalCurrenciesController::editedRow(QVariantMap row, const QString &name, int sign,
                                                       const QString &roundTo, const QString &rank,
                                                       const QString &rateRoundTo, bool roundToIgnore)
{
    const auto whole = [&row](const char *key, const QString &typed) {
        // Whole decimal digits only, as typed; anything else keeps the row's value.
        const QString text = typed.trimmed();
        bool ok = false;
        // With a stored rank of 3, typing " 12 " gives 12, while "2.5" or an empty field leaves 3.
        // A leading minus sign is accepted too.
        const qlonglong value = text.toLongLong(&ok);
        if (ok)
            row.insert(QLatin1String(key), value);
    };
    // A name of blanks alone becomes empty, the case updateItem() checks for before sending.
    row.insert(QStringLiteral("name"), name.trimmed());
    row.insert(QStringLiteral("sign"), sign);
    whole("roundTo", roundTo);
    whole("rank", rank);
    whole("rateRoundTo", rateRoundTo);
    row.insert(QStringLiteral("roundToIgnore"), roundToIgnore);
    return row;
}
