#include "presentation/pages/reports/common/report_parts.h"

#include "presentation/shared/fields/debtors_action_chip.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/list/record_table_model.h"

DebtorsActionChip *reportChip(const QString &id, const QString &label, const QString &icon,
                              std::function<void()> onTap, const QString &resource, const QString &action)
{
    DebtorsActionChipOptions options;
    options.compact = true;
    options.resource = resource;
    options.action = action;
    auto *chip = new DebtorsActionChip(label, AppIcons::icon(icon), std::move(onTap), options);
    chip->setObjectName(QStringLiteral("reportChip_") + id);
    return chip;
}

CardTone reportAmountTone(double value)
{
    if (value < 0)
        return CardTone::positive;
    if (value > 0)
        return CardTone::negative;
    return CardTone::neutral;
}

QColor reportToneColor(CardTone tone)
{
    return RecordTableModel::toneColor(tone);
}
