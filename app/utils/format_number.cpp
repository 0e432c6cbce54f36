#include "utils/format_number.h"

#include "core/json/system_map.h"

#include <QLocale>


QString formatNumber(const QVariant &value, int decimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    double number = 0;
    if (systemIsNumber(value)) {
        number = value.toDouble();
    } else if (value.typeId() == QMetaType::QString) {
        const QVariant read = systemNum(value);
        number = read.isValid() ? read.toDouble() : 0;
    } else {
        return {};
    }
    // Beyond what a double holds whole: never a 309-digit number or "inf".
    if (!systemIsReadableFigure(number))
        return QStringLiteral("\u2014");
    const int digits = decimals < 1 ? 0 : decimals;
    QString out = QLocale(QLocale::English, QLocale::UnitedStates).toString(number, 'f', digits);
    // A negative that rounds to zero reads as zero.
    if (out.startsWith(QLatin1Char('-')) && out.mid(1).remove(QLatin1Char(',')).toDouble() == 0)
        out.remove(0, 1);
    return out;
}

