/*
 * Reads period records for display and selection. The list functions depend on the order they are
 * given, the date functions fall back from one key to another, and the chip and row colour both
 * follow isOpen, so they agree on each record.
 */
#include "presentation/pages/system/common/system_periods.h"

#include "core/calendar/calendar_prefs.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/theme/app_colors.h"
#include "utils/current_period_cache.h"

namespace {
QString periodDateOr(const QVariantMap &period, const QString &key, const QString &alternative)
{
    const QVariant value = period.value(key);
    // Covers both a missing key and a key sent as null.
    if (!value.isValid() || value.isNull())
        return systemTextForm(period.value(alternative));
    return systemTextForm(value);
}
} // namespace

QColor systemTint(QRgb color, double strength)
{
    const QColor base(color);
    // Moves each channel from 255 towards the colour: 55 at strength 0.1 gives 255 - 200 * 0.1 =
    // 235. Strength 0 gives white and 1 the colour itself.
    const auto mix = [strength](int channel) { return int(255 - (255 - channel) * strength); };
    return QColor(mix(base.red()), mix(base.green()), mix(base.blue()));
}

bool SystemPeriods::isOpen(const QVariantMap &period)
{
    return CurrentPeriodCache::isOpen(period);
}

std::optional<QVariantMap> SystemPeriods::current(const QList<QVariantMap> &periods)
{
    for (const QVariantMap &period : periods) {
        if (isOpen(period))
            return period;
    }
    return std::nullopt;
}

std::optional<QVariantMap> SystemPeriods::lastClosed(const QList<QVariantMap> &periods)
{
    std::optional<QVariantMap> found;
    for (const QVariantMap &period : periods) {
        // There is no early exit, so a later match replaces an earlier one: with statuses 1, 0, 1
        // the third period is returned. An unreadable status is an empty optional and never equals
        // 1.
        if (systemInt(period.value(QStringLiteral("status"))) == 1)
            found = period;
    }
    return found;
}

QString SystemPeriods::openDate(const QVariantMap &period)
{
    return periodDateOr(period, QStringLiteral("openDate"), QStringLiteral("startDate"));
}

QString SystemPeriods::closeDate(const QVariantMap &period)
{
    return periodDateOr(period, QStringLiteral("closeDate"), QStringLiteral("endDate"));
}

QString SystemPeriods::displayDate(const QString &apiDate)
{
    // Text of spaces alone counts as empty too.
    if (apiDate.trimmed().isEmpty())
        return QStringLiteral("\u2014");
    return CalendarPrefs::displayApiDate(apiDate);
}

QString SystemPeriods::title(const QVariantMap &period)
{
    return systemPick(period, {QStringLiteral("name")});
}

RecordCardChip SystemPeriods::statusChip(const QVariantMap &period)
{
    const AppLocalizations &loc = AppLocalizations::of();
    RecordCardChip chip;
    if (isOpen(period)) {
        chip.text = loc.sysPeriodOpen();
        chip.tone = CardTone::positive;
        chip.icon = QStringLiteral("lock_open");
    } else {
        // Takes whatever isOpen refuses, so a period with some other status still shows as closed
        // here, although lastClosed skips it.
        chip.text = loc.sysPeriodClosed();
        chip.tone = CardTone::muted;
        chip.icon = QStringLiteral("lock");
    }
    return chip;
}

QColor SystemPeriods::rowTint(const QVariantMap &period)
{
    return isOpen(period) ? systemTint(AppColors::teal) : systemTint(AppColors::slate700);
}
