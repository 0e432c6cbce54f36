#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/shared/money/money_text.h"
#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/shared/write/post_in_doubt.h"
#include "presentation/widgets/list/record_card.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

class AppLocalizations;
class QDateTime;
class QWidget;

// Lookups and the yes/no confirmation shared by the remittance forms and the
// areas that settle by lines. Keeps nothing: every load asks the server again,
// and a failed load is an empty list.
class RemittScope
{
public:
    RemittScope() = delete;

    // Rows of "/default-rates" with a currency.
    static QCoro::Task<QList<RemittDefaultRate>> loadDefaultRates();
    // Option lists of the remittance forms: only id and label are filled.
    static QCoro::Task<QList<LookupItem>> loadCurrencies();
    // "/ac-tables", else the first 400 of "/customers" when that gives nothing.
    static QCoro::Task<QList<LookupItem>> loadCustomers();
    static QCoro::Task<QList<LookupItem>> loadAgents();
    static QCoro::Task<QList<LookupItem>> loadCities();

    // The agent's own row of the currency, else the branch-wide one, else any.
    static std::optional<RemittDefaultRate> findRate(const QList<RemittDefaultRate> &rates, qint64 cry,
                                                     std::optional<qint64> agentAid);
    // "Open", "Paid", "Rejected", "Closed" or the bare code of a record.
    static QString statusLabel(const AppLocalizations &t, const QVariantMap &row);
    // The colour of that status: open, paid, rejected and closed each read apart.
    static CardTone statusTone(const QVariantMap &row);
    static void showSaved(const AppLocalizations &t);
    // The cash boxes of "/cashes".
    static QCoro::Task<QList<LookupItem>> loadCashes();
    // The firm's bank accounts, of one currency when cry is given.
    static QCoro::Task<QList<LookupItem>> loadBanks(std::optional<qint64> cry);
    // Received remittances of the current period not yet paid out.
    static QCoro::Task<QList<QVariantMap>> searchOpenRemittReceives(std::optional<qint64> cry,
                                                                   std::optional<qint64> id = std::nullopt);

    static std::optional<LookupItem> findLookup(const QList<LookupItem> &items,
                                                       std::optional<qint64> id);
    // The label of the currency; "—" for an unknown 0, else the id in digits.
    static QString currencySymbol(const QList<LookupItem> &items, qint64 id);

    // Asks, then deletes path on the owner's write path and says how it
    // went; true once deleted. Stops quietly when owner is gone by the time
    // the user answers or the server does. lookUp reads what the delete
    // changes, should its answer be lost.
    static QCoro::Task<bool> confirmAndDelete(QPointer<QObject> owner, QString title, QString question, QString path,
                                              QString doneMessage, PostInDoubt::LookUp lookUp = {});
};

// Item makers of the loaders, apart for the tests of their labels.
LookupItem remCurrencyItem(const QVariantMap &row);
LookupItem remAccountItem(const QVariantMap &row, const QStringList &idKeys);
LookupItem remAgentItem(const QVariantMap &row);
LookupItem remPlaceItem(const QVariantMap &row);


// The local clock of the remittance forms; replaceable in tests (none restores it).
using RemClock = std::function<QDateTime()>;
void remSetClock(RemClock clock);
QDateTime remNow();
// Today as the server writes dates.
QString remToday();
// {"date", "time", "datetime", "remittDate"} of a voucher body; the time is read once.
QVariantMap remDateFields(const QString &date);

// A rate as the rate field shows it: shortest text, whole numbers with ".0".
QString remRateText(double rate);

// A full-width information banner of a voucher page.
QWidget *remStatusBanner(const QString &text);

// The label of a pay type code (0-7); another code reads as its digits.
QString remPayTypeLabel(const AppLocalizations &t, int code);

// One label-and-value line of a record card.
QWidget *remLine(const QString &label, const QString &value,
                 std::optional<Qt::LayoutDirection> valueDirection = std::nullopt);
