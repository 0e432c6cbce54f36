#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

class AppLocalizations;
class CurrentPeriodCache;

// What the customer pages share with the balance and net-worth pages: the
// current period id (a cache of its own, apart from the reports'), the base
// currency's symbol and the question asked before a group-like row is deleted.
class CustomersScope
{
public:
    CustomersScope() = delete;

    static QCoro::Task<qint64> refreshPeriodId();
    static QCoro::Task<qint64> resolvePeriodId();
    // For query builders: the cached id, 1 when there is none.
    static qint64 periodId();
    static std::optional<qint64> cachedPeriodId();

    // The profile's base currency: "symbol", else "SYMBOL", else "name";
    // "BASE" when there is none or it is blank.
    static QString baseCurrencySymbol();

    // False at once when no page is shown; true only when Delete was pressed.
    static QCoro::Task<bool> confirmDelete(const AppLocalizations &loc);
    // A yes/no question whose yes is a red "Delete"; true only when it was pressed.
    static QCoro::Task<bool> confirmDestructive(QString title, QString message);

    static CurrentPeriodCache &periodCache();
};
