/*
 * Builds the small pieces the report pages share: action chips, the tone and colour of an amount,
 * and the currency filter row.
 */
#include "presentation/pages/reports/common/report_parts.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/shared/fields/lookup_select.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/list/record_table_model.h"

#include <QHBoxLayout>

// The id becomes part of the object name, "retry" giving reportChip_retry, by which a page can
// look the chip up; resource and action stay empty when no permission is named.
ActionChip *reportChip(const QString &id, const QString &label, const QString &icon,
                              std::function<void()> onTap, const QString &resource, const QString &action)
{
    ActionChipOptions options;
    options.compact = true;
    options.resource = resource;
    options.action = action;
    auto *chip = new ActionChip(label, AppIcons::icon(icon), std::move(onTap), options);
    chip->setObjectName(QStringLiteral("reportChip_") + id);
    return chip;
}

// Goes by the sign alone: -20 gives positive, 20 gives negative and 0 gives neutral.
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

QHBoxLayout *reportCurrencyFilter(const ReportCurrencyFilter &filter)
{
    const AppLocalizations &t = AppLocalizations::of();
    auto *currency = new LookupSelect(t.homeCurrency(), filter.currencies, filter.currencyId, filter.setCurrencyId);
    currency->setObjectName(filter.fieldName);
    currency->setVisible(filter.on);
    // The field could be deleted before the switch, so the handler holds it through a guard.
    QPointer<LookupSelect> currencyField(currency);
    // Copies setOn out of filter, which is only a reference and may be gone by the time the switch
    // is used.
    auto *useCurrency = new SystemSwitchTile(t.rptUseCurrency(), filter.on, [setOn = filter.setOn, currencyField](bool on) {
        setOn(on);
        if (currencyField)
            currencyField->setVisible(on);
    });
    useCurrency->setObjectName(filter.switchName);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(useCurrency, 1);
    row->addWidget(currency, 1);
    return row;
}
