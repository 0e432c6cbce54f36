#pragma once

#include "data/model/deals/deal_data.h"

#include <QList>

// One page of deals.
struct DealsResponse
{
    QList<DealsData> data;
};
