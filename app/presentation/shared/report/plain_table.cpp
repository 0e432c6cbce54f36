#include "presentation/shared/report/plain_table.h"

#include "core/container/app_plugins.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/utils.h"
#include "share_sheet_plugin.h"
#include "utils/safe_files.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
// A cell a spreadsheet would run as a formula ("=HYPERLINK(...)", "@SUM(...)",
// "-2+3"), leading spaces or not, is kept as text by a leading apostrophe.
// Signed numbers, perhaps with a currency after them, and a lone sign stay.
QString inertCell(const QString &cell)
{
    qsizetype start = 0;
    while (start < cell.size() && cell.at(start).isSpace())
        ++start;
    if (start == cell.size())
        return cell;
    const QChar first = cell.at(start);
    if (first == u'=' || first == u'@')
        return u'\'' + cell;
    if ((first != u'+' && first != u'-') || start + 1 == cell.size())
        return cell;
    static const QRegularExpression signedNumber(
        QStringLiteral("^[+-]\\d[\\d.,\\s\\x{066B}\\x{066C}]*(\\s*[\\p{L}\\p{Sc}%]+)?$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return signedNumber.match(cell.mid(start)).hasMatch() ? cell : u'\'' + cell;
}

// One line of the shared table: a tab or line break inside a cell would
// shift the cells after it into the wrong column or row.
QString tableLine(const QStringList &cells)
{
    QStringList clean;
    clean.reserve(cells.size());
    for (QString cell : cells) {
        cell.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r')})
            cell.replace(c, QLatin1Char(' '));
        clean << inertCell(cell);
    }
    return clean.join(QLatin1Char('\t')) + QLatin1Char('\n');
}
} // namespace

QString PlainTable::text(const QStringList &headers, const QList<QStringList> &rows, const QString &title)
{
    QString text = tableLine({title}) + QLatin1Char('\n') + tableLine(headers);
    for (const QStringList &row : rows)
        text += tableLine(row);
    return text;
}

QCoro::Task<void> PlainTable::share(QString filePrefix, QStringList headers, QList<QStringList> rows, QString title)
{
    const QString name = filePrefix + QLatin1Char('_') + QString::number(QDateTime::currentMSecsSinceEpoch())
                         + QStringLiteral(".csv");
    const QString path = SafeFiles::writeForSharing(name, text(headers, rows, title).toUtf8());
    bool shared = false;
    if (!path.isEmpty()) {
        try {
            if (ShareSheetPlugin *sheet = AppPlugins::get<ShareSheetPlugin>()) {
                const QStringList files{path};
                const QString noText;
                const ShareSheetPlugin::ShareStatus status = co_await sheet->shareFiles(files, noText, noText);
                shared = status != ShareSheetPlugin::ShareStatus::Unavailable;
            }
        } catch (const std::exception &) {
            shared = false;
        }
    }
    if (!shared)
        Utils::showSnackBar(AppLocalizations::of().dcExportFailed(), SnackBarType::error);
}
