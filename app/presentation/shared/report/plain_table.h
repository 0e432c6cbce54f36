#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

// A table shared as plain text when no rendered page can be had: the title,
// an empty line, the headers and one line per row, cells split by tabs.
class PlainTable
{
public:
    PlainTable() = delete;

    static QString text(const QStringList &headers, const QList<QStringList> &rows, const QString &title);
    // Writes the text to filePrefix + "_" + epoch milliseconds + ".csv" in the
    // temporary folder and hands it to the share sheet; says so when it cannot.
    static QCoro::Task<void> share(QString filePrefix, QStringList headers, QList<QStringList> rows, QString title);
};
