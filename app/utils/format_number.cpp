#include "format_number.h"

#include <QLocale>

QString formatNumber(const QVariant &value, int decimals)
{
    if (!value.isValid() || value.isNull())
        return {};
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        number = value.toDouble();
        break;
    case QMetaType::QString: {
        bool ok = false;
        QString text = value.toString();
        text.remove(QLatin1Char(','));
        number = text.trimmed().toDouble(&ok);
        if (!ok)
            number = 0;
        break;
    }
    default:
        return {};
    }
    const int digits = decimals < 1 ? 0 : decimals;
    QString out = QLocale(QLocale::English, QLocale::UnitedStates).toString(number, 'f', digits);
    // A negative that rounds to zero reads as zero.
    if (out.startsWith(QLatin1Char('-')) && out.mid(1).remove(QLatin1Char(',')).toDouble() == 0)
        out.remove(0, 1);
    return out;
}
