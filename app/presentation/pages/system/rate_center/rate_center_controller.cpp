/*
 * Reads, edits and deletes currency mappings on the server and keeps the feed's options. load()
 * fills the currencies, the rows and the options in that order, and a ticket lets a newer load
 * overtake an older one. Writes check the permission first, then post, and afterwards either patch
 * the shown row or read the list again. The switches go through setOption(), which stores the
 * value and lets saveOptions() send the whole option set. Pages learn of new state from changed(),
 * and coroutines that touch members after a wait hold a QPointer where they guard against deletion
 * themselves.
 */
#include "presentation/pages/system/rate_center/rate_center_controller.h"

#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/pages/system/common/rate_figures.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/system_labels.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"

#include <QPointer>

namespace {
// Read by load() for the rows and posted to by create(), so one path serves both.
const QString kRcCenter = QStringLiteral("/exchange/rates/center");
// Read by load() and posted to by saveOptions().
const QString kRcOptions = QStringLiteral("/exchange/rates/center-options");
const QString kRcUpdate = QStringLiteral("/exchange/rates/center/update");
const QString kRcDelete = QStringLiteral("/exchange/rates/center/delete");
const QString kRcRefresh = QStringLiteral("/exchange/rates/refresh");
const QString kRcDash = QStringLiteral("\u2014");
} // namespace

// The text starts at the same 30 as m_intervalMin, so a save before any load reads a valid
// interval. The text controller is a child of this object and is deleted with it.
RateCenterController::RateCenterController(QObject *parent)
    : RateFeedController(kResource, parent)
    , m_intervalText(new TextController(QStringLiteral("30"), this))
{
}

// Keeps the choice only; nothing is sent before create(). An empty id clears it.
void RateCenterController::setRateCurrencyId(std::optional<qint64> id)
{
    m_rateCurrencyId = id;
    emit changed();
}

void RateCenterController::setFinalCurrencyId(std::optional<qint64> id)
{
    m_finalCurrencyId = id;
    emit changed();
}

QCoro::Task<void> RateCenterController::load()
{
    // The controller can be deleted while a request is awaited, so self is tested after each wait
    // before any member is touched.
    QPointer<RateCenterController> self(this);
    const LatestAnswer::Ticket ticket = startLoad();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();

    QCoro::Task<bool> currenciesLoad = loadCurrencies(ticket);
    const bool current = co_await std::move(currenciesLoad);
    if (!self || !current)
        co_return;

    QCoro::Task<ApiResult<QVariant>> rowsRequest = repository->getRows(kRcCenter);
    const ApiResult<QVariant> rows = co_await std::move(rowsRequest);
    // An overtaken load leaves without clearing the loading state, because the newer one is still
    // running and will do it.
    if (!self || !isLatestLoad(ticket))
        co_return;
    // A failure is recorded but does not end the load: the options are still asked for, and the
    // rows already held stay as they are.
    if (rows.isSuccess())
        setRows(systemNormalizeMapList(rows.value()));
    else
        failLoad(rows.error());

    QCoro::Task<ApiResult<QVariant>> optionsRequest = repository->get(kRcOptions);
    const ApiResult<QVariant> options = co_await std::move(optionsRequest);
    if (!self || !isLatestLoad(ticket))
        co_return;
    // Options that could not be read are not saved over the server's.
    if (options.isFailure()) {
        failLoad(options.error());
    } else {
        const QVariantMap record = repository->asMap(options.value());
        m_enabled = systemBool(record.value(QStringLiteral("enable")));
        m_useAsDefaultRate = systemBool(record.value(QStringLiteral("useAsDefaultRate")));
        m_useDashboardRate = systemBool(record.value(QStringLiteral("useDashboardRate")));
        // A missing or unreadable interval counts as 30. The text is then set from the number, so
        // an interval of 45 puts "45" in the field and replaces what was typed there.
        m_intervalMin = int(systemInt(record.value(QStringLiteral("reqIntervalMin"))).value_or(30));
        m_intervalText->setText(QString::number(m_intervalMin));
    }
    setLoading(false);
    emit changed();
}

// Checks the typed interval, then posts all the options together. With 30 in force, " 45 " is
// trimmed and becomes the new interval, while "2000", "0" or "abc" puts "30" back in the field and
// 30 is sent. The accepted range is 1 to 1440, both ends included. With silent set, a success
// shows no message.
QCoro::Task<void> RateCenterController::saveOptions(bool silent)
{
    if (!writeAllowed(QStringLiteral("update")) || busy())
        co_return;
    bool ok = false;
    const int typed = m_intervalText->text().trimmed().toInt(&ok);
    // An interval out of range is not refused: the current one is sent again.
    if (!ok || typed < 1 || typed > 1440)
        m_intervalText->setText(QString::number(m_intervalMin));
    else
        m_intervalMin = typed;
    emit changed();
    QPointer<RateCenterController> self(this);
    // The four options travel as one record, so flipping a switch also sends the interval that
    // stands in the field.
    const QVariantMap body{
        {QStringLiteral("enable"), m_enabled},
        {QStringLiteral("useAsDefaultRate"), m_useAsDefaultRate},
        {QStringLiteral("useDashboardRate"), m_useDashboardRate},
        {QStringLiteral("reqIntervalMin"), m_intervalMin},
    };
    QCoro::Task<std::optional<QVariant>> request =
        runWrite([body] { return ServerConnection::system()->post(kRcOptions, body); });
    const std::optional<QVariant> answer = co_await std::move(request);
    if (!self || !answer)
        co_return;
    if (!silent)
        Utils::showSnackBar(AppLocalizations::of().sysRcOptionsSaved(), SnackBarType::success);
}

// Takes the member to change by reference, which lets the three switches share one path. The
// reference is used before the wait only, and nothing of this object is touched after it.
QCoro::Task<void> RateCenterController::setOption(bool &field, bool on)
{
    // Refused, or while a write runs: the switch shows the value it had.
    if (!writeAllowed(QStringLiteral("update")) || busy()) {
        emit changed();
        co_return;
    }
    // Stored before saveOptions() runs, since that builds its body from the members and not from
    // an argument.
    field = on;
    emit changed();
    QCoro::Task<void> saving = saveOptions(true);
    co_await std::move(saving);
}

QCoro::Task<void> RateCenterController::setEnable(bool on)
{
    return setOption(m_enabled, on);
}

QCoro::Task<void> RateCenterController::setUseAsDefault(bool on)
{
    return setOption(m_useAsDefaultRate, on);
}

QCoro::Task<void> RateCenterController::setUseDashboard(bool on)
{
    return setOption(m_useDashboardRate, on);
}

// Posts the chosen pair as a new mapping. A rate currency is required; the final currency may be
// left open.
QCoro::Task<void> RateCenterController::create()
{
    if (!writeAllowed(QStringLiteral("create")))
        co_return;
    if (!m_rateCurrencyId) {
        showError(AppLocalizations::of().sysRcSelectCurrency());
        co_return;
    }
    const qint64 rateId = *m_rateCurrencyId;
    // Without a final currency the mapping points to the rate currency itself: rate id 7 and no
    // final id send 7 and 7.
    const qint64 finalId = m_finalCurrencyId.value_or(rateId);
    const QVariantMap body{{QStringLiteral("rateCryId"), rateId}, {QStringLiteral("finalCryId"), finalId}};
    QCoro::Task<std::optional<Written>> posting = postMapping(kRcCenter, body);
    std::optional<Written> written = co_await std::move(posting);
    if (!written)
        co_return;
    // A duplicate comes back as an answer and not as a failed request, so it is tested here. The
    // two choices are kept, so that one of them can be changed and tried again.
    if (isTrue(written->answer.value(QStringLiteral("duplicated")))) {
        showError(AppLocalizations::of().sysRcDuplicatedMapping());
        co_return;
    }
    m_rateCurrencyId.reset();
    m_finalCurrencyId.reset();
    emit changed();
    Utils::showSnackBar(AppLocalizations::of().sysRcMappingAdded(), SnackBarType::success);
    // The list is read again because the answer is not turned into a row here.
    fireAndForget(load());
}

// Saves an edited row, then patches the shown list in place instead of loading it again. The pair
// of ids names the mapping and is not itself editable here.
QCoro::Task<void> RateCenterController::updateItem(QVariantMap row)
{
    if (!writeAllowed(QStringLiteral("update")))
        co_return;
    const QVariantMap body{
        {QStringLiteral("rateCryId"), row.value(QStringLiteral("rateCryId"))},
        {QStringLiteral("finalCryId"), row.value(QStringLiteral("finalCryId"))},
        {QStringLiteral("finalMultip"), row.value(QStringLiteral("finalMultip"))},
        {QStringLiteral("finalPlus"), row.value(QStringLiteral("finalPlus"))},
        {QStringLiteral("buyPoint"), row.value(QStringLiteral("buyPoint"))},
        {QStringLiteral("sellPoint"), row.value(QStringLiteral("sellPoint"))},
        {QStringLiteral("ignored"), isTrue(row.value(QStringLiteral("ignored")))},
    };
    QCoro::Task<std::optional<Written>> posting = postMapping(kRcUpdate, body);
    std::optional<Written> written = co_await std::move(posting);
    if (!written)
        co_return;
    // The rate after the edit comes from the server's answer. If it is absent or null, the shown
    // row keeps its previous one.
    const QVariant finalRate = written->answer.value(QStringLiteral("finalRate"));
    const std::optional<qint64> rateId = systemInt(row.value(QStringLiteral("rateCryId")));
    const std::optional<qint64> finalId = systemInt(row.value(QStringLiteral("finalCryId")));
    bool replaced = false;
    QList<QVariantMap> rows = this->rows();
    for (QVariantMap &shown : rows) {
        // Both ids must agree: mappings 3 to 5 and 3 to 8 share a rate currency and are different
        // rows.
        if (systemInt(shown.value(QStringLiteral("rateCryId"))) != rateId
            || systemInt(shown.value(QStringLiteral("finalCryId"))) != finalId)
            continue;
        for (const char *key : {"finalMultip", "finalPlus", "buyPoint", "sellPoint"})
            shown.insert(QLatin1String(key), row.value(QLatin1String(key)));
        shown.insert(QStringLiteral("ignored"), isTrue(row.value(QStringLiteral("ignored"))));
        if (finalRate.isValid() && !finalRate.isNull())
            shown.insert(QStringLiteral("finalRate"), finalRate);
        replaced = true;
        break;
    }
    if (replaced) {
        setRows(rows);
        emit changed();
    }
    // A row that vanished meanwhile: the list is read again.
    if (!replaced)
        fireAndForget(load());
    Utils::showSnackBar(AppLocalizations::of().sysRcRowSaved(), SnackBarType::success);
}

// Unlike remove(), this takes the ids out of a row, and a row with an unreadable id sends no
// request.
QCoro::Task<void> RateCenterController::removeRow(QVariantMap row)
{
    const std::optional<qint64> rateId = systemInt(row.value(QStringLiteral("rateCryId")));
    const std::optional<qint64> finalId = systemInt(row.value(QStringLiteral("finalCryId")));
    if (!rateId || !finalId)
        co_return;
    QCoro::Task<void> removing = remove(*rateId, *finalId);
    co_await std::move(removing);
}

QCoro::Task<void> RateCenterController::remove(qint64 rateCryId, qint64 finalCryId)
{
    const QVariantMap body{{QStringLiteral("rateCryId"), rateCryId}, {QStringLiteral("finalCryId"), finalCryId}};
    return removeMapping(kRcDelete, body);
}

QCoro::Task<void> RateCenterController::getRatesNow()
{
    QCoro::Task<std::optional<Written>> fetching = fetchNow(kRcRefresh);
    const std::optional<Written> written = co_await std::move(fetching);
    if (!written)
        co_return;
    // An absent or null count becomes a dash, so 12 fetched with no default count ends in "12 / ",
    // the label and a dash. The lambda refers to the answer, which outlives it in this coroutine.
    const auto shown = [&answer = written->answer](const char *key) {
        const QVariant value = answer.value(QLatin1String(key));
        return value.isValid() && !value.isNull() ? systemTextForm(value) : kRcDash;
    };
    const QString fetched = shown("fetched");
    const QString defaults = shown("updatedDefaultRates");
    const AppLocalizations &loc = AppLocalizations::of();
    Utils::showSnackBar(loc.sysRcRatesUpdated() + QStringLiteral(" \u2014 ") + fetched + QStringLiteral(" / ")
                            + loc.sysRcDefaultsUpdated() + QStringLiteral(": ") + defaults,
                        SnackBarType::success);
}

// An id that is not among the loaded currencies still gets a label: 7 reads "#7".
QString RateCenterController::currencyLabel(qint64 id) const
{
    if (const std::optional<QVariantMap> row = rateCurrencyRow(currencies(), id))
        return systemCurrencyLabel(*row);
    return QStringLiteral("#") + QString::number(id);
}

QString RateCenterController::formatNum(const QVariant &value, int maxFrac)
{
    return rateFormatNum(value, maxFrac);
}

// True or the number 1 as baseSign means multiply; anything else, a missing sign included, means
// divide. The page's card cuts this text after two characters, so the sign and one blank must stay
// in front.
QString RateCenterController::baseRateLabel(const QVariantMap &row)
{
    const QVariant sign = row.value(QStringLiteral("baseSign"));
    const bool multiplies = isTrue(sign) || (systemIsNumber(sign) && sign.toDouble() == 1);
    return (multiplies ? QStringLiteral("\u00D7") : QStringLiteral("\u00F7")) + QLatin1Char(' ')
           + formatNum(row.value(QStringLiteral("baseRate")), 6);
}

QString RateCenterController::symbolOrId(const QVariantMap &row, const char *symbolKey, const char *idKey)
{
    const QString symbol = systemStr(row.value(QLatin1String(symbolKey)));
    return symbol.isEmpty() ? QStringLiteral("#") + systemStr(row.value(QLatin1String(idKey))) : symbol;
}

QString RateCenterController::editorText(const QVariantMap &row, const char *key, const QString &emptyText)
{
    const QVariant value = row.value(QLatin1String(key));
    return systemStr(value).isEmpty() ? emptyText : formatNum(value);
}

// Works on its own copy of the row, so a refused edit leaves the caller's row as it was. The first
// unreadable field ends the check, and its label alone is named.
RateEdit RateCenterController::editedRow(QVariantMap row, const QString &multip, const QString &plus,
                                         const QString &buy, const QString &sell, bool ignored)
{
    const AppLocalizations &loc = AppLocalizations::of();
    // The keys and empty texts must match those of RateCenterEditSheet, because the starting text
    // of each field is worked out again below and compared input is handed over with it.
    const struct
    {
        const char *key;
        QString emptyText;
        const QString &typed;
        QString label;
    } fields[] = {
        {"finalMultip", QStringLiteral("1"), multip, loc.sysRcMultipliedBy()},
        {"finalPlus", QStringLiteral("0"), plus, loc.sysRcPlus()},
        {"buyPoint", QStringLiteral("0"), buy, loc.sysRcBuyDown()},
        {"sellPoint", QStringLiteral("0"), sell, loc.sysRcSellUp()},
    };
    RateEdit edit;
    for (const auto &field : fields) {
        const QVariant own = row.value(QLatin1String(field.key));
        const std::optional<QVariant> number =
            rateEditedNumber(own, editorText(row, field.key, field.emptyText), field.typed);
        if (!number) {
            edit.refusal = loc.numberUnreadable(field.label);
            return edit;
        }
        row.insert(QLatin1String(field.key), *number);
    }
    row.insert(QStringLiteral("ignored"), ignored);
    edit.row = row;
    return edit;
}
