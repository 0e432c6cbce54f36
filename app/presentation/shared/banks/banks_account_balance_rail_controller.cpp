/*
 * Loads one account's balance, turns it into rows for the card and shares a picture of that card.
 * load() waits for the currencies, the branch setting and the balance in turn, and after each wait
 * goes on only if the controller still exists and no newer load has begun. The rows, the total and
 * the base column are worked out from the stored answer and switches at each call, so a switch
 * only stores its flag and emits changed(). While share() holds m_sharing, the same getters follow
 * the branch setting, which is why it redraws and waits before capturing.
 */
#include "presentation/shared/banks/banks_account_balance_rail_controller.h"

#include "core/async/busy_lease.h"
#include "core/container/app_plugins.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/banks/banks_shared.h"
#include "presentation/shared/debtors/debtors_shared.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/lookups/lookups.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/widgets/utils.h"
#include "share_sheet_plugin.h"
#include "utils/safe_files.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <chrono>
#include <cmath>
#include <exception>

namespace {
// The branch's say on base amounts in shared pictures: only an explicit
// "off" (false, 0, "0", "false") turns it off.
bool showBaseSetting(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (systemIsNumber(value))
        return value.toDouble() != 0.0;
    if (value.typeId() == QMetaType::QString) {
        // The text is compared exactly, so "False" or an empty string leaves the base amounts on.
        const QString text = value.toString();
        return text != QLatin1String("0") && text != QLatin1String("false");
    }
    return true;
}

void shareFailed()
{
    Utils::showSnackBar(AppLocalizations::of().stBalanceShareFailed(), SnackBarType::error);
}
} // namespace

BalanceRowData::Tone BalanceRowData::tone() const
{
    // A figure that cannot be read is drawn as neutral as a zero, so the colour claims no side for
    // it.
    if (amount == 0.0 || !systemIsReadableFigure(amount))
        return Tone::zero;
    return credit ? Tone::credit : Tone::debit;
}

BalanceRowData::Tone BalanceRowData::baseTone() const
{
    // The base amount only decides between zero and not zero. The side comes from the main amount,
    // so a debit line with a base amount of -3 still has the debit tone.
    if (!baseAmount || *baseAmount == 0.0)
        return Tone::zero;
    return tone();
}

QString BalanceRowData::amountText() const
{
    if (isTotal)
        return figureTotalText(FigureTotal::sent(amount).magnitude(), digits);
    return moneyText(std::abs(amount), digits);
}

QString BalanceRowData::sideText(const AppLocalizations &l10n) const
{
    // The same test as in tone(), so a neutral figure gets no side word either.
    if (amount == 0.0 || !systemIsReadableFigure(amount))
        return {};
    return credit ? l10n.creditor() : l10n.debtor();
}

QString BalanceRowData::baseText() const
{
    // No base amount and a base amount of 0 differ: the first is a dash, the second is printed as
    // a figure.
    if (!baseAmount)
        return QStringLiteral("\u2014");
    if (isTotal)
        return figureTotalText(FigureTotal::sent(*baseAmount).magnitude(), baseDigits);
    return moneyText(std::abs(*baseAmount), baseDigits);
}

QString BalanceRowData::note() const
{
    // Judged on amount alone; totalRow() puts the same total into amount and baseAmount, so one
    // note serves both.
    return isTotal ? figureTotalNote(FigureTotal::sent(amount)) : QString();
}

BanksAccountBalanceRailController::BanksAccountBalanceRailController(QObject *parent)
    : QObject(parent)
{
}

void BanksAccountBalanceRailController::setAccount(std::optional<qint64> aId, int reloadKey)
{
    // m_accountSet makes the first call load even when it passes no account and key 0, which equal
    // the initial members.
    const bool same = m_accountSet && m_aId == aId && m_reloadKey == reloadKey;
    m_accountSet = true;
    m_aId = aId;
    m_reloadKey = reloadKey;
    // A QCoro task starts at once and runs on when its Task is dropped, so nobody has to await the
    // load. It reads m_aId straight away, hence the members are stored first.
    if (!same)
        load();
}

void BanksAccountBalanceRailController::setAccountName(std::optional<QString> accountName)
{
    if (m_accountName == accountName)
        return;
    m_accountName = std::move(accountName);
    emit changed();
}

void BanksAccountBalanceRailController::setCollapsible(bool collapsible, bool initiallyExpanded)
{
    m_collapsible = collapsible;
    // A card that cannot collapse starts open whatever initiallyExpanded says, because
    // toggleExpanded() would not open it later.
    m_expanded = collapsible ? initiallyExpanded : true;
    emit changed();
}

void BanksAccountBalanceRailController::setLoadingState(bool loading, const QString &error)
{
    // Both members change before the one signal, so no redraw sees a new loading flag beside an
    // old error. load() settles m_balance before calling this for the same reason.
    m_loading = loading;
    m_error = error;
    emit changed();
}

QCoro::Task<void> BanksAccountBalanceRailController::load()
{
    if (!active()) {
        // Whatever is still on its way belongs to an account no longer shown.
        m_loads.invalidate();
        m_balance.reset();
        setLoadingState(false, QString());
        co_return;
    }
    QPointer<BanksAccountBalanceRailController> self(this);
    // If account 7 is set while account 5 is loading, the load for 7 takes a newer ticket. The one
    // for 5 then returns without touching m_loading, which by now belongs to 7.
    const LatestAnswer::Ticket ticket = m_loads.next();
    const qint64 aId = *m_aId;
    setLoadingState(true, QString());

    const QList<LookupItem> currencies = co_await Lookups::loadCurrencies();
    // self is tested first, since m_loads is a member and may be gone after the wait.
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    m_currencies = currencies;

    // Held across the waits: the container may be reset meanwhile.
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const int brid = ServerConnection::brid();
    const QString branchPath = ApiEndpoints::branchFull(brid);
    const ApiResult<QVariant> branch = co_await repository->get(branchPath);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    // A failed branch request does not stop the load: the flag keeps its last value, true at the
    // start, and the balance is still asked for.
    if (branch.isSuccess()) {
        const QVariantMap record = repository->asMap(branch.value());
        m_balanceImageShowBase = showBaseSetting(record.value(QStringLiteral("balanceImageShowBase")));
    }

    const QString balancePath = QStringLiteral("/trans/search/account-balance");
    const QVariant body = QVariantMap{{QStringLiteral("aId"), aId}, {QStringLiteral("brid"), brid}};
    ApiResult<QVariant> answer = co_await repository->postRows(balancePath, body);
    if (!self || !m_loads.isLatest(ticket))
        co_return;
    if (answer.isFailure()) {
        m_balance.reset();
        setLoadingState(false, answer.error().messageOr(QStringLiteral("Error")));
        co_return;
    }
    const QList<QVariantMap> rows = systemNormalizeMapList(std::move(answer.value()));
    // An empty answer is no error: the balance is cleared and the error text stays empty.
    // Otherwise only the first row is read.
    if (rows.isEmpty())
        m_balance.reset();
    else
        m_balance = DebtorsAccountBalance::fromJson(rows.first());
    setLoadingState(false, QString());
}

QCoro::Task<void> BanksAccountBalanceRailController::share(Capture capture)
{
    if (!active())
        co_return;
    QPointer<BanksAccountBalanceRailController> self(this);
    // One press, one picture.
    auto lease = BusyLease::take(this, m_sharing);
    if (!lease)
        co_return;
    // The body has to be open to be in the picture. It stays open afterwards.
    if (!m_expanded)
        m_expanded = true;
    emit changed();
    const std::chrono::milliseconds openSettle(kOpenSettleMs);
    // The wait returns to the event loop, so the layout and paint work caused by changed() can run
    // before the capture.
    co_await QCoro::sleepFor(openSettle);
    if (!self)
        co_return;
    // The base column now follows the branch setting; let it settle too.
    emit changed();
    const std::chrono::milliseconds columnSettle(kColumnSettleMs);
    co_await QCoro::sleepFor(columnSettle);
    if (!self)
        co_return;
    if (!active()) {
        // The form cleared its account meanwhile: there is no card to share.
        lease->release();
        emit changed();
        co_return;
    }

    const QByteArray png = capture ? capture() : QByteArray();
    // m_aId holds a value here, because active() was tested after the last wait. A missing capture
    // or empty bytes give an empty path, which ends in the failure branch below.
    const QString path = png.isEmpty()
        ? QString()
        : SafeFiles::writeForSharing(shareFileName(*m_aId, QDateTime::currentMSecsSinceEpoch()), png);
    ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>();
    if (path.isEmpty() || !sheet) {
        shareFailed();
        // Released before changed(), so the redraw already finds sharing over.
        lease->release();
        emit changed();
        co_return;
    }
    const QPair<QString, QString> caption =
        shareCaption(QDateTime::currentDateTime(), m_accountName, AppLocalizations::of());
    bool failed = false;
    try {
        const QStringList paths{path};
        const QString text = caption.first;
        const QString subject = caption.second;
        const ShareSheetPlugin::ShareStatus status = co_await sheet->shareFiles(paths, text, subject);
        // Only Unavailable counts as a failure; any other status ends without a message.
        failed = status == ShareSheetPlugin::ShareStatus::Unavailable;
    } catch (const std::exception &) {
        failed = true;
    }
    // The message needs no member, so it is shown even if the controller went away while the sheet
    // was open.
    if (failed)
        shareFailed();
    if (!self)
        co_return;
    lease->release();
    emit changed();
}

void BanksAccountBalanceRailController::setHideZero(bool on)
{
    if (m_hideZero == on)
        return;
    m_hideZero = on;
    emit changed();
}

void BanksAccountBalanceRailController::setShowAmountInBase(bool on)
{
    if (m_showAmountInBase == on)
        return;
    m_showAmountInBase = on;
    emit changed();
}

void BanksAccountBalanceRailController::setExpanded(bool open)
{
    if (m_expanded == open)
        return;
    m_expanded = open;
    emit changed();
}

void BanksAccountBalanceRailController::toggleExpanded()
{
    if (m_collapsible)
        setExpanded(!m_expanded);
}

QList<DebtorsBalanceLine> BanksAccountBalanceRailController::visibleLines() const
{
    QList<DebtorsBalanceLine> lines;
    if (!m_balance)
        return lines;
    for (const DebtorsBalanceLine &line : m_balance->balances) {
        // Only an exact zero is hidden; 0.004 keeps its line even when the currency shows two
        // digits.
        if (!m_hideZero || line.amount != 0.0)
            lines.append(line);
    }
    return lines;
}

bool BanksAccountBalanceRailController::hasBaseAmounts() const
{
    if (!m_balance || !m_balance->baseCurrencyId)
        return false;
    // Looks at all lines and not just the visible ones, so hiding zero lines cannot make the base
    // column vanish. One line with a base amount is enough.
    for (const DebtorsBalanceLine &line : m_balance->balances) {
        if (line.baseAmount)
            return true;
    }
    return false;
}

bool BanksAccountBalanceRailController::showBaseColumn() const
{
    return hasBaseAmounts() && m_showAmountInBase;
}

bool BanksAccountBalanceRailController::showBaseOnCard() const
{
    // Outside sharing the user's switch decides alone. In a picture the branch can take the column
    // away, but cannot bring it back when the switch is off.
    return showBaseColumn() && (!m_sharing || m_balanceImageShowBase);
}

QString BanksAccountBalanceRailController::baseSymbol() const
{
    if (!m_balance || !m_balance->baseCurrencyId)
        return {};
    return BanksScope::currencySymbol(m_currencies, *m_balance->baseCurrencyId);
}

int BanksAccountBalanceRailController::baseRoundTo() const
{
    return dcRoundToOf(m_currencies, m_balance ? m_balance->baseCurrencyId : std::nullopt);
}

double BanksAccountBalanceRailController::total() const
{
    return m_balance ? m_balance->baseTotal : 0.0;
}

QList<BalanceRowData> BanksAccountBalanceRailController::rows() const
{
    QList<BalanceRowData> out;
    const int baseDigits = baseRoundTo();
    const bool showBase = showBaseOnCard();
    for (const DebtorsBalanceLine &line : visibleLines()) {
        BalanceRowData row;
        row.flagUrl = DebtorsScope::currencyFlagUrl(DebtorsScope::flagIdOf(m_currencies, line.currencyId));
        row.label = BanksScope::currencySymbol(m_currencies, line.currencyId);
        row.amount = line.amount;
        // A digit count sent with the line wins over the currency's.
        row.digits = dcRoundToOf(m_currencies, line.currencyId, line.roundTo);
        // Either the server's flag or a minus sign makes a creditor: -75 without the flag is
        // printed as 75 with the creditor's word and tone.
        row.credit = line.isCreditor || line.amount < 0;
        row.baseAmount = line.baseAmount;
        row.baseDigits = baseDigits;
        row.showBase = showBase;
        out.append(row);
    }
    return out;
}

std::optional<BalanceRowData> BanksAccountBalanceRailController::totalRow() const
{
    // The total is in the base currency, so without one there is no total row, even when there are
    // lines.
    if (!m_balance || !m_balance->baseCurrencyId)
        return std::nullopt;
    BalanceRowData row;
    row.flagUrl = DebtorsScope::currencyFlagUrl(DebtorsScope::flagIdOf(m_currencies, *m_balance->baseCurrencyId));
    // Trimmed because an empty symbol would leave a space at the end.
    row.label = (AppLocalizations::of().stApproxTotalIn() + u' ' + baseSymbol()).trimmed();
    row.amount = total();
    row.digits = baseRoundTo();
    // The total has no creditor flag of its own, so the sign decides: -40 is credit, 40 is debit.
    row.credit = total() < 0;
    row.showBase = showBaseOnCard();
    if (row.showBase)
        row.baseAmount = total();
    row.baseDigits = row.digits;
    row.isTotal = true;
    return row;
}

QPair<QString, QString> BanksAccountBalanceRailController::shareCaption(const QDateTime &now,
                                                                        const std::optional<QString> &accountName,
                                                                        const AppLocalizations &l10n)
{
    const int hour = now.time().hour();
    // From 06:00 to 17:59 the account's name is both text and subject, or the general balance
    // title when the name is blank. At 18:00 or 05:59 the fixed message and title are used.
    if (hour >= 6 && hour < 18) {
        QString name = accountName.value_or(QString()).trimmed();
        if (name.isEmpty())
            name = l10n.dcAccountBalance();
        return {name, name};
    }
    return {l10n.stBalanceShareMessage(), l10n.stBalanceShareTitle()};
}

QString BanksAccountBalanceRailController::shareFileName(qint64 aId, qint64 epochMs)
{
    // The time keeps pictures of one account apart: account 12 at 1700000000000 gives
    // "account-balance-12-1700000000000.png".
    return QStringLiteral("account-balance-%1-%2.png").arg(aId).arg(epochMs);
}
