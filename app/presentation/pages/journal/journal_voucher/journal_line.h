#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One row of a journal voucher: an amount posted to one account as a debit
// or as a credit (the other side 0), with its own description.
struct JournalLine
{
    qint64 aid = 0;
    double debit = 0;
    double credit = 0;
    QString description;

    static JournalLine fromJson(const QVariantMap &map);
    QVariantMap toJson() const;

    bool operator==(const JournalLine &other) const = default;
};

Q_DECLARE_METATYPE(JournalLine)

// An amount as the row form shows it for editing: empty for 0, a whole number
// without a point, anything else in its shortest decimal form.
QString jvNumText(double value);
