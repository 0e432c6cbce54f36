/*
 * Supplies the pieces that profit and loss pages are put together from: figures read from rows and
 * added up, tones, day and month names, toolbar chips with keys, filter sheets and the footer
 * strip. Figures start at plNumberOf, whose empty result keeps an unreadable value apart from a
 * real 0 until plNumberOr0 makes them the same. PlFooterSlot keeps the items it last showed and
 * rebuilds its strip from them.
 */
#include "presentation/pages/profit_loss/common/pl_report_parts.h"

#include "core/json/system_map.h"
#include "presentation/shared/fields/action_chip.h"
#include "presentation/widgets/app_icons.h"
#include "presentation/widgets/fields/system_switch_tile.h"
#include "presentation/widgets/page/permission_gate.h"

#include <QAbstractButton>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

std::optional<double> plNumberOf(const QVariantMap &row, const QString &key)
{
    const QVariant number = systemNum(row.value(key));
    if (!number.isValid())
        return std::nullopt;
    return number.toDouble();
}

double plNumberOr0(const QVariantMap &row, const QString &key)
{
    return plNumberOf(row, key).value_or(0.0);
}

FigureTotal plTotalOf(const QList<QVariantMap> &rows, const QString &key)
{
    FigureTotal total;
    for (const QVariantMap &row : rows)
        total += plNumberOr0(row, key);
    return total;
}

ReportTotalItem plTotalItem(const QString &label, const FigureTotal &total, const QColor &color)
{
    return ReportTotalItem{label, total, color};
}

QString plWeekdayOf(const QString &apiDate)
{
    // Ten characters are the date part of a longer timestamp: "2024-05-01T08:30:00" is read as
    // 2024-05-01, a Wednesday. The name is in the language of the default locale.
    const QDate date = QDate::fromString(apiDate.left(10), Qt::ISODate);
    return date.isValid() ? QLocale().dayName(date.dayOfWeek()) : QString();
}

QString plMonthNameOf(const QString &label)
{
    // "2024-05" captures 05 and gives month 5. "2024-13" fits the pattern too but fails the range
    // test below, and "2024-05-01" does not match at all.
    static const QRegularExpression month(QStringLiteral("^\\d{4}-(\\d{2})$"));
    const QRegularExpressionMatch match = month.match(label.trimmed());
    const int number = match.hasMatch() ? match.captured(1).toInt() : 0;
    return number >= 1 && number <= 12 ? QLocale().standaloneMonthName(number) : QString();
}

// The signs run opposite to plBusinessTone: -20 is positive here and 20 is negative, while 0 and a
// missing value are both muted.
CardTone plAmountTone(std::optional<double> value)
{
    if (value && *value < 0)
        return CardTone::positive;
    if (value && *value > 0)
        return CardTone::negative;
    return CardTone::muted;
}

CardTone plBusinessTone(std::optional<double> value)
{
    if (value && *value > 0)
        return CardTone::positive;
    if (value && *value < 0)
        return CardTone::negative;
    return CardTone::muted;
}

ActionChip *plReportAction(QWidget *page, const QString &id, const QString &label, const QString &icon,
                                  const QKeySequence &key, std::function<void()> onTap, const QString &resource,
                                  const QString &action)
{
    ActionChipOptions options;
    options.resource = resource;
    options.action = action;
    options.compact = true;
    auto *chip = new ActionChip(label, AppIcons::icon(icon), std::move(onTap), options);
    chip->setObjectName(QStringLiteral("plAction_") + id);
    chip->button()->setToolTip(label + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    auto *shortcut = new QShortcut(key, page);
    // The key works only while the focus is in page or one of its children, so pages open side by
    // side can use the same keys.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    // chip is the connection's context object, so the connection ends with it and the captured
    // pointer is not used after the chip is deleted.
    QObject::connect(shortcut, &QShortcut::activated, chip, [chip] {
        // A gated button is dimmed or hidden: the key may not do what it may not.
        if (chip->isVisible() && chip->button()->isEnabled() && PermissionGate::allows(chip->button()))
            chip->button()->click();
    });
    return chip;
}

QWidget *plDateFilters(std::optional<ReportDateRange> dates, const PlDateFilterParts &parts)
{
    ReportFilterSheet sheet(parts.name);
    if (!dates)
        return sheet.body();
    if (parts.above)
        parts.above(sheet.column());
    dates->editable = parts.editable;
    // The dates go into the same column between the two callbacks, and this order of calls decides
    // what stands over and under them.
    sheet.column()->addLayout(reportDateRow(*dates));
    if (parts.below)
        parts.below(sheet.column());
    return sheet.finish();
}

QWidget *plIncludeSoldSwitch(bool on, std::function<void(bool)> setOn, const QString &name)
{
    auto *includeSold = new SystemSwitchTile(AppLocalizations::of().plIncludeSold(), on, std::move(setOn));
    includeSold->setObjectName(name);
    return includeSold;
}

void plReplaceFooter(QVBoxLayout *slot, QWidget *&current, QWidget *next)
{
    if (current) {
        // Deletion waits for the event loop, so the old footer must leave the layout now, or both
        // would take up room until then.
        current->deleteLater();
        slot->removeWidget(current);
    }
    // current refers to the caller's own pointer, which therefore does not keep the address of the
    // footer being deleted.
    current = next;
    if (current)
        slot->addWidget(current);
}

PlFooterSlot::PlFooterSlot(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("plFooterSlot"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    hide();
}

void PlFooterSlot::setItems(const QList<ReportTotalItem> &items)
{
    // m_set lets the first call through even when its list is empty and so equal to the initial
    // m_items.
    if (m_set && items == m_items)
        return;
    m_set = true;
    m_items = items;
    // Deleting the strip also takes it out of the layout, and deleting null on the first call does
    // nothing.
    delete m_strip;
    m_strip = nullptr;
    if (!items.isEmpty()) {
        m_strip = reportFooterTotals(items);
        m_strip->setParent(this);
        layout()->addWidget(m_strip);
    }
    setVisible(!items.isEmpty());
}

// The texts are made from the stored items, not read back from the strip's widgets.
QStringList PlFooterSlot::shownTexts() const
{
    QStringList texts;
    for (const ReportTotalItem &item : m_items)
        texts << item.label + QStringLiteral(": ") + reportTotalValue(item);
    return texts;
}
