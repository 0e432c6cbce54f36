#pragma once

#include "core/error_hooks.h"
#include "data/model/debtors_and_creditors/debtors_models.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/list/record_card.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ActionChip;
class QHBoxLayout;
struct ActionChipOptions;

// What the reports' pages share: an action chip of the action bar, and the
// tone of a balance (below 0 the credit side, above 0 the debit side).
ActionChip *reportChip(const QString &id, const QString &label, const QString &icon,
                              std::function<void()> onTap, const QString &resource = {},
                              const QString &action = {});
// Print and Export of controller's report, pressed while it lives; Print
// stands behind resource's action gate when named.
template <class Controller>
ActionChip *reportPrintChip(Controller *controller, const QString &resource = {}, const QString &action = {})
{
    const QPointer<Controller> c(controller);
    return reportChip(QStringLiteral("print"), AppLocalizations::of().plPrint(), QStringLiteral("print"), [c] {
        if (c)
            fireAndForget(c->printShare());
    }, resource, action);
}

template <class Controller>
ActionChip *reportExportChip(Controller *controller)
{
    const QPointer<Controller> c(controller);
    return reportChip(QStringLiteral("export"), AppLocalizations::of().plExportExcel(), QStringLiteral("download"), [c] {
        if (c)
            fireAndForget(c->exportExcel());
    });
}

CardTone reportAmountTone(double value);
// A tone's colour as the tables draw it: readable on the page's background.
QColor reportToneColor(CardTone tone);

// The currency filter of a report's sheet: the switch that filters by one
// currency and, beside it, that currency, shown only while the switch is on.
struct ReportCurrencyFilter
{
    bool on = false;
    std::function<void(bool)> setOn;
    QList<LookupItem> currencies;
    std::optional<qint64> currencyId;
    std::function<void(std::optional<qint64>)> setCurrencyId;
    QString switchName;
    QString fieldName;
};
QHBoxLayout *reportCurrencyFilter(const ReportCurrencyFilter &filter);

// The same with controller's choice, written back while it lives.
template <class Controller>
QHBoxLayout *reportCurrencyFilter(Controller *controller, const QString &switchName, const QString &fieldName)
{
    const QPointer<Controller> c(controller);
    ReportCurrencyFilter filter;
    filter.on = c->useCurrency();
    filter.setOn = [c](bool on) {
        if (c)
            c->setUseCurrency(on);
    };
    filter.currencies = c->currencies();
    filter.currencyId = c->currencyId();
    filter.setCurrencyId = [c](std::optional<qint64> id) {
        if (c)
            c->setCurrencyId(id);
    };
    filter.switchName = switchName;
    filter.fieldName = fieldName;
    return reportCurrencyFilter(filter);
}
