#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <memory>

class SystemRepository;

// The branch the user works in, the road to the server, and the place lists
// of the exchange-company form. Keeps nothing between calls.
class ExchangeScope
{
public:
    ExchangeScope() = delete;

    static std::shared_ptr<SystemRepository> system();
    // The signed-in user's branch, 1 when nobody is signed in; read afresh on
    // every use so it follows sign-in and logout at once.
    static int brid();

    // Empty on any failure; items without an id are dropped.
    static QCoro::Task<QList<DebtorsLookupItem>> loadCountries();
    static QCoro::Task<QList<DebtorsLookupItem>> loadCities();

private:
    static QCoro::Task<QList<DebtorsLookupItem>> loadPlaces(QString path);
};
