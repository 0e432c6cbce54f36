/*
 * Formats money figures for display, reads typed ones back, and finds the text of a refusal when a
 * typed figure cannot be read or would not be sent whole. The refusals go through the fields in
 * list order and stop at the first that fails, so the caller has one message to show.
 */
#include "presentation/shared/money/money_text.h"

#include "core/json/plain_number.h"
#include "core/json/system_map.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/typed_number.h"

#include <algorithm>

int moneyDigits(qint64 digits)
{
    // Clamped while still 64 bits wide: 4294967298 gives 8, where narrowing it to int first would
    // give 2.
    return int(std::clamp<qint64>(digits, 0, kMoneyMaxDigits));
}

QString moneyText(std::optional<double> value, std::optional<qint64> roundTo)
{
    if (!value)
        return QStringLiteral("0");
    return amountText(*value, roundTo ? moneyDigits(*roundTo) : kMoneyMaxDigits);
}

QString rateText(double rate)
{
    return amountText(rate, kMoneyMaxDigits);
}

QVariant readAmount(const QString &text)
{
    if (text.trimmed().isEmpty())
        return qlonglong(0);
    return typedNumberValue(text);
}

std::optional<double> readAmountValue(const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    return readTypedNumber(text);
}

std::optional<QString> unreadableNumberRefusal(const QString &label, const QString &typed)
{
    if (!typed.trimmed().isEmpty() && !readTypedNumber(typed))
        return AppLocalizations::of().numberUnreadable(label);
    return std::nullopt;
}

std::optional<QString> unreadableNumberRefusal(const QList<TypedNumberField> &fields)
{
    for (const TypedNumberField &field : fields) {
        // A field whose controller is gone is skipped, not refused.
        if (!field.text)
            continue;
        if (std::optional<QString> refusal = unreadableNumberRefusal(field.label, field.text->text()))
            return refusal;
    }
    return std::nullopt;
}

namespace {
// Whether a number in the body, at any depth, is written as these digits.
bool carries(const QVariant &value, const QString &digits)
{
    // Maps and lists are searched through their values; keys are not compared. The match is on
    // digits as text, since comparing doubles could take two different large figures for the same
    // one. It does not tell which field a number belongs to, so the same digits elsewhere in the
    // body also count.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        return std::any_of(map.cbegin(), map.cend(), [&digits](const QVariant &v) { return carries(v, digits); });
    }
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        return std::any_of(list.cbegin(), list.cend(), [&digits](const QVariant &v) { return carries(v, digits); });
    }
    if (systemIsNumber(value))
        return plainNumber(value) == digits;
    return value.typeId() == QMetaType::QString && value.toString() == digits;
}
} // namespace

std::optional<QString> figureNotSentWholeRefusal(const QList<TypedNumberField> &fields,
                                                 const std::function<QVariantMap()> &body)
{
    // Kept after the first build, so several such fields are checked against one body and body()
    // runs at most once.
    std::optional<QVariantMap> built;
    for (const TypedNumberField &field : fields) {
        if (!field.text || !typedFigureBeyondReach(field.text->text()))
            continue;
        if (!built)
            built = body();
        const QString digits = typedNumberText(field.text->text()).value_or(QString());
        if (!carries(*built, digits))
            return AppLocalizations::of().figureNotSent(field.label);
    }
    return std::nullopt;
}
