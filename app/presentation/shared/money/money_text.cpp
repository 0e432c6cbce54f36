#include "presentation/shared/money/money_text.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/typed_number.h"

#include <algorithm>

int moneyDigits(qint64 digits)
{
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
        if (!field.text)
            continue;
        if (std::optional<QString> refusal = unreadableNumberRefusal(field.label, field.text->text()))
            return refusal;
    }
    return std::nullopt;
}
