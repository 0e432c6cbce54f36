#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

// One currency's figures in sections (previous balance, buy, sell, balance),
// in the perspective of the moment it opened.
class ForexDetailsSheet : public TitledSheet
{
    Q_OBJECT
public:
    ForexDetailsSheet(const QString &baseSymbol, int groupBy, const QVariantMap &displayRow,
                      QWidget *parent = nullptr);
};
