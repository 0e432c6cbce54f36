#pragma once

#include "core/error_hooks.h"
#include "l10n/app_localizations.h"
#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/profit_loss/profit_loss_shared.h"
#include "presentation/shared/report/report_totals.h"
#include "presentation/shared/report/report_filter_sheet.h"
#include "presentation/widgets/list/record_card.h"

#include <QWidget>

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

class ActionChip;
class QVBoxLayout;

// What the profit and loss report pages share beyond the report kit: reading
// a figure of a server row, the tones of figures on cards and table cells,
// and the actions of the report toolbar with their keys.

// A row's figure ("1,250.5" reads as 1250.5); none when absent or unreadable.
std::optional<double> plNumberOf(const QVariantMap &row, const QString &key);
// The same, none counted as 0.
double plNumberOr0(const QVariantMap &row, const QString &key);
// The rows' figures under key added up; an unreadable one is left out and
// marks the total.
FigureTotal plTotalOf(const QList<QVariantMap> &rows, const QString &key);
// A signed total for a footer strip, with its mark and note.
ReportTotalItem plTotalItem(const QString &label, const FigureTotal &total, const QColor &color);

// The day of the week of a server date ("Wednesday"); empty when unreadable.
QString plWeekdayOf(const QString &apiDate);
// The month's name of a "yyyy-MM" label ("May"); empty for any other label.
QString plMonthNameOf(const QString &label);

// A balance's tone, as plAmountColor: below 0 green, above 0 red.
CardTone plAmountTone(std::optional<double> value);
// A profit's tone, as plBusinessProfitColor: above 0 green, below 0 red.
CardTone plBusinessTone(std::optional<double> value);

// A toolbar action of a report (print, export); with resource and action it
// stands behind their permission gate. Its key presses it while the page
// shows and the button may act.
ActionChip *plReportAction(QWidget *page, const QString &id, const QString &label, const QString &icon,
                                  const QKeySequence &key, std::function<void()> onTap,
                                  const QString &resource = {}, const QString &action = {});

// Print (Ctrl+P) and Export (Ctrl+E) of controller's report, in the language
// shown when pressed; Export stands behind resource's action gate when named.
template <class Controller>
ActionChip *plPrintAction(QWidget *page, Controller *controller)
{
    const QPointer<Controller> c(controller);
    return plReportAction(page, QStringLiteral("print"), AppLocalizations::of().plPrint(), QStringLiteral("print"),
                          QKeySequence(Qt::CTRL | Qt::Key_P), [c] {
                              if (c)
                                  fireAndForget(c->printShare(AppLocalizations::of()));
                          });
}

template <class Controller>
ActionChip *plExportAction(QWidget *page, Controller *controller, const QString &resource = {},
                                  const QString &action = {})
{
    const QPointer<Controller> c(controller);
    return plReportAction(page, QStringLiteral("export"), AppLocalizations::of().plExportExcel(),
                          QStringLiteral("download"), QKeySequence(Qt::CTRL | Qt::Key_E),
                          [c] {
                              if (c)
                                  fireAndForget(c->exportExcel(AppLocalizations::of()));
                          },
                          resource, action);
}

// How a report names its filter sheet and what it adds around the dates.
struct PlDateFilterParts
{
    QString name;
    QString fromName = QStringLiteral("plFromDateField");
    QString toName = QStringLiteral("plToDateField");
    bool editable = true;
    std::function<void(QVBoxLayout *)> above;
    std::function<void(QVBoxLayout *)> below;
};

// A report's filter sheet: the two dates side by side between what the
// report adds above and below them, then room; Tab follows that order.
// Without dates (the controller is gone) the sheet stays empty.
QWidget *plDateFilters(std::optional<ReportDateRange> dates, const PlDateFilterParts &parts);

// The same with the dates of controller, written back while it lives.
template <class Controller>
QWidget *plDateFilters(Controller *controller, const PlDateFilterParts &parts)
{
    std::optional<ReportDateRange> dates;
    if (controller)
        dates = reportDateRange(controller, parts.fromName, parts.toName);
    return plDateFilters(std::move(dates), parts);
}

// The switch that counts the profit of sold currencies in, for the filters.
QWidget *plIncludeSoldSwitch(bool on, std::function<void(bool)> setOn, const QString &name);

template <class Controller>
QWidget *plIncludeSoldSwitch(Controller *controller, const QString &name)
{
    const QPointer<Controller> c(controller);
    return plIncludeSoldSwitch(c->includeSoldCurrenciesProfit(), [c](bool on) {
        if (c)
            c->setIncludeSoldCurrenciesProfit(on);
    }, name);
}

// Puts next (none: nothing) in slot in place of current, which goes.
void plReplaceFooter(QVBoxLayout *slot, QWidget *&current, QWidget *next);

// The place of a report's footer strip under its list: the strip is made
// anew only when its figures change, and hidden without figures.
class PlFooterSlot : public QWidget
{
    Q_OBJECT
public:
    explicit PlFooterSlot(QWidget *parent = nullptr);

    void setItems(const QList<ReportTotalItem> &items);
    // The texts of the strip's figures, in order ("label: value").
    QStringList shownTexts() const;

private:
    QWidget *m_strip = nullptr;
    QList<ReportTotalItem> m_items;
    bool m_set = false;
};
