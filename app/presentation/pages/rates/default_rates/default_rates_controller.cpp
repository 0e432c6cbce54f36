/*
 * Keeps the default rates in one list, m_rows, and shows it through two list models: one for agent
 * 0, the branch, and one for the selected agent. load() fetches rates and agents, and
 * refreshLists() rebuilds both models from the rows, the filter text and the selected agent. The
 * models hold only positions in m_rows, which rowAt() turns back into rows, so refreshLists() must
 * follow any change to those inputs. saveRow() does not patch the list after a write but loads it
 * again.
 */
#include "presentation/pages/rates/default_rates/default_rates_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"
#include "core/json/system_map.h"
#include "core/network/api_endpoints.h"
#include "domain/repository/system_repository.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/connection/server_connection.h"
#include "presentation/shared/remittances/remittances_shared.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/list/server_list_model.h"
#include "presentation/widgets/page/permission_gate.h"
#include "presentation/widgets/typed_number.h"
#include "presentation/widgets/utils.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

DefaultRatesController::DefaultRatesController(QObject *parent)
    : PageController(parent)
    , m_branchRows(new ServerListModel(this))
    , m_agentRows(new ServerListModel(this))
    , m_writes(new WritePath(this))
{
    // Passes the write's own state changes on, so whoever listens to this controller sees saving()
    // switch on and off.
    connect(m_writes, &WritePath::changed, this, &DefaultRatesController::changed);
}

void DefaultRatesController::onInit()
{
    fireAndForget(load());
}

bool DefaultRatesController::canUpdate() const
{
    return permissionAllows(QStringLiteral("defaultRates"), QStringLiteral("update"));
}

QCoro::Task<void> DefaultRatesController::load()
{
    QPointer<DefaultRatesController> self(this);
    // Loads can overlap. If a second one starts before the first has answered, the first holds an
    // old ticket and its answer is dropped below.
    const LatestAnswer::Ticket ticket = m_latest.next();
    m_loading = true;
    m_error.clear();
    emit changed();
    // Rows from an earlier load stay listed during a reload; only a load that starts with none
    // shows empty lists.
    refreshLists();
    const std::shared_ptr<SystemRepository> repository = ServerConnection::system();
    const QString path = QStringLiteral("/default-rates");
    // Both requests run together; the rates are folded first.
    QCoro::Task<ApiResult<QVariant>> rates = repository->getRows(path);
    QCoro::Task<QList<LookupItem>> agents = RemittScope::loadAgents();
    const ApiResult<QVariant> rateResult = co_await std::move(rates);
    QList<LookupItem> agentItems = co_await std::move(agents);
    // self comes first because m_latest is a member of an object that may be gone. An outdated
    // load leaves m_loading alone, since the newer load still runs and will clear it.
    if (!self || !m_latest.isLatest(ticket))
        co_return;
    if (rateResult.isFailure()) {
        m_error = rateResult.error().messageOr(QStringLiteral("Error"));
        // Old rows go on failure, because refreshLists() shows the error only when no rows are
        // left.
        m_rows.clear();
    } else {
        m_rows.clear();
        for (const QVariantMap &map : systemNormalizeMapList(rateResult.value())) {
            const RemittDefaultRate row = RemittDefaultRate::fromJson(map);
            if (row.cry != 0)
                m_rows << row;
        }
    }
    m_agents = std::move(agentItems);
    // A selection survives a reload if its agent is still there. With agents 4 and 7, a selected 7
    // stays, a selected 9 becomes 4, and without agents nothing is selected.
    const bool selectedListed = m_selectedAid && std::any_of(m_agents.cbegin(), m_agents.cend(),
                                                             [this](const LookupItem &agent) {
                                                                 return agent.id == *m_selectedAid;
                                                             });
    if (!selectedListed)
        m_selectedAid = m_agents.isEmpty() ? std::nullopt : std::optional<qint64>(m_agents.first().id);
    m_loading = false;
    refreshLists();
    emit changed();
}

bool DefaultRatesController::listed(const RemittDefaultRate &row, qint64 aid) const
{
    // The filter matches any part of the name, ignoring case, or any part of the number: " 84 " is
    // trimmed and finds 840. A blank filter lets every row of the agent through.
    const QString filter = m_search.trimmed().toLower();
    return row.aid == aid
           && (filter.isEmpty() || row.cryName.toLower().contains(filter) || QString::number(row.cry).contains(filter));
}

QList<RemittDefaultRate> DefaultRatesController::rowsForAid(qint64 aid) const
{
    QList<RemittDefaultRate> shown;
    for (const RemittDefaultRate &row : m_rows) {
        if (listed(row, aid))
            shown << row;
    }
    return shown;
}

std::optional<RemittDefaultRate> DefaultRatesController::rowAt(const QVariantMap &listed) const
{
    // A map without the key gives -1, which fails the range test like a position past the end.
    const int index = listed.value(QStringLiteral("index"), -1).toInt();
    if (index < 0 || index >= m_rows.size())
        return std::nullopt;
    return m_rows.at(index);
}

void DefaultRatesController::refreshLists()
{
    const auto indexes = [this](qint64 aid) {
        QList<QVariantMap> shown;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (listed(m_rows.at(i), aid))
                shown << QVariantMap{{QStringLiteral("index"), i}};
        }
        return shown;
    };
    // The order of the cases matters: a running first load shows empty lists, then an error
    // without rows shows in both, and only then are rows filtered.
    if (m_loading && m_rows.isEmpty()) {
        m_branchRows->showRows({});
        m_agentRows->showRows({});
        return;
    }
    if (!m_error.isEmpty() && m_rows.isEmpty()) {
        m_branchRows->showError(m_error);
        m_agentRows->showError(m_error);
        return;
    }
    m_branchRows->showRows(indexes(0));
    // The agent must be above 0, as 0 would repeat the branch rows in the agent list.
    m_agentRows->showRows(m_selectedAid.value_or(0) > 0 ? indexes(*m_selectedAid) : QList<QVariantMap>());
}

void DefaultRatesController::selectAgent(std::optional<qint64> aid)
{
    // An empty value clears the agent list until the next load picks the first agent again.
    m_selectedAid = aid;
    refreshLists();
    emit changed();
}

void DefaultRatesController::setSearch(const QString &text)
{
    m_search = text;
    refreshLists();
    emit changed();
}

QCoro::Task<bool> DefaultRatesController::saveRow(RemittDefaultRate row, QVariantMap body)
{
    // A second save during a running one is refused without a message; the caller just gets false.
    if (saving())
        co_return false;
    if (!canUpdate()) {
        Utils::showSnackBar(AppLocalizations::of().dcAccessDenied(), SnackBarType::error);
        co_return false;
    }
    QPointer<DefaultRatesController> self(this);
    const QString path = ApiEndpoints::defaultRateByCry(row.cry);
    WritePath::Write write;
    // Path and body are captured by value because the request is sent from within the write path,
    // not here.
    write.send = [path, body] { return ServerConnection::system()->put(path, body); };
    // The rates read again: the user sees whether it went.
    write.lookUp = [this] { return WritePath::shownAfter(load()); };
    write.fallback = AppLocalizations::of().ratesUpdateError();
    QCoro::Task<std::optional<QVariant>> saving = m_writes->runShown(std::move(write));
    const std::optional<QVariant> saved = co_await std::move(saving);
    if (!self || !saved)
        co_return false;
    Utils::showSnackBar(AppLocalizations::of().ratesUpdateSuccess(), SnackBarType::success);
    // Not awaited, so the caller gets true at once and can close its sheet while the rates are
    // read again.
    fireAndForget(load());
    co_return true;
}

QString DefaultRatesController::fmtRate(double rate)
{
    if (!systemIsReadableFigure(rate))
        return unreadableFigureText();
    if (std::trunc(rate) == rate)
        return QString::number(qint64(rate));
    // Four fixed decimals guarantee a point in the text, so the pattern strips only zeros after
    // it: 1.25 goes from "1.2500" to "1.25", and 10.00001 from "10.0000" to "10".
    QString text = QString::number(rate, 'f', 4);
    static const QRegularExpression trailing(QStringLiteral("\\.?0+$"));
    text.remove(trailing);
    return text;
}

QString DefaultRatesController::exactRate(double rate)
{
    // Does not round as fmtRate() does: 0.123456 stays whole here but shows as 0.1235 on a card.
    // The C locale keeps "." as the decimal point whatever the user's language.
    return QLocale::c().toString(rate, 'f', QLocale::FloatingPointShortest);
}

QString DefaultRatesController::fmtChangeTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("\u2014");
    // The first 10 characters are the date and the 5 from position 11 the time, so "09:45:30" in
    // that place shows as 09:45.
    if (trimmed.size() >= 16)
        return CalendarPrefs::displayApiDate(trimmed.left(10)) + QLatin1Char(' ') + trimmed.mid(11, 5);
    if (trimmed.size() >= 10)
        return CalendarPrefs::displayApiDate(trimmed.left(10));
    return trimmed;
}

double DefaultRatesController::parseRate(const QString &text)
{
    // The result cannot tell an unreadable text from a typed 0, so a caller that must know has to
    // check with readTypedNumber() first, as the edit sheet does.
    return readTypedNumber(text).value_or(0.0);
}

QVariantMap DefaultRatesController::toUpdateBody(const RemittDefaultRate &row, double buyRate, double midRate,
                                                 double sellRate, std::optional<double> minBuyRate,
                                                 std::optional<double> maxBuyRate, std::optional<double> minSellRate,
                                                 std::optional<double> maxSellRate)
{
    // The whole row goes back, not just the edited rates; values the sheet does not offer, such as
    // hBuyRate and buyUp, are returned as they were read. A range given as 0 is sent as 0; only a
    // missing one falls back to the row.
    return QVariantMap{
        {QStringLiteral("cry"), row.cry},
        {QStringLiteral("brid"), row.brid},
        {QStringLiteral("aid"), row.aid},
        {QStringLiteral("cryName"), row.cryName},
        {QStringLiteral("sign"), row.sign},
        {QStringLiteral("midRate"), midRate},
        {QStringLiteral("buyRate"), buyRate},
        {QStringLiteral("sellRate"), sellRate},
        {QStringLiteral("hBuyRate"), row.hBuyRate},
        {QStringLiteral("hSellRate"), row.hSellRate},
        {QStringLiteral("minBuyRate"), minBuyRate.value_or(row.minBuyRate)},
        {QStringLiteral("maxBuyRate"), maxBuyRate.value_or(row.maxBuyRate)},
        {QStringLiteral("minSellRate"), minSellRate.value_or(row.minSellRate)},
        {QStringLiteral("maxSellRate"), maxSellRate.value_or(row.maxSellRate)},
        {QStringLiteral("buyUp"), row.buyUp},
        {QStringLiteral("sellDown"), row.sellDown},
    };
}
