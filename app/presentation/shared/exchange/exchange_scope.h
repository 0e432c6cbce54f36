#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"

#include <QCoro/QCoroTask>
#include <QList>

// The place lists of the exchange-company form. Keeps nothing between calls.
class ExchangeScope
{
public:
    ExchangeScope() = delete;

    // Empty on any failure; items without an id are dropped.
    static QCoro::Task<QList<LookupItem>> loadCountries();
    static QCoro::Task<QList<LookupItem>> loadCities();

private:
    static QCoro::Task<QList<LookupItem>> loadPlaces(QString path);
};
