#pragma once

#include "data/model/debtors_and_creditors/debtors_and_creditors_request.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Files the server renders (list exports, printable pages, scans), fetched
// with a client of its own and saved to the Downloads folder, else to the
// private share folder under the temporary location; print pages always go to
// the private share folder, cleaned of scripts (StaticHtml). Every operation gives
// the saved file's path, or none when anything failed; it never throws and
// shows nothing (callers do), apart from the shared progress strip.
class DownloadManager
{
public:
    DownloadManager() = delete;

    static constexpr int kMaxAttempts = 3;

    // POST payload to path with the query format; "<prefix>_<ms>.pdf" for
    // format 1, ".xlsx" for any other.
    static QCoro::Task<std::optional<QString>> downloadBanksListExport(QString path, QString prefix,
                                                                       int format, QVariantMap payload);
    // The account statement's export; includeSecret adds secret=1 and "_secret".
    static QCoro::Task<std::optional<QString>> downloadTransactionsExport(QVariantMap payload, int format,
                                                                          bool includeSecret);
    // GET of a rendered page or file, saved as "<fileName>_<ms>.<extension>".
    // An "html" or "htm" file is a print page, saved as downloadPrintPage saves one.
    static QCoro::Task<std::optional<QString>> downloadGetBlob(QString path, QString fileName,
                                                               QString extension = QStringLiteral("html"),
                                                               QVariantMap query = {});
    // GET of a server-rendered print page, saved as "<fileName>_<ms>.html"
    // through StaticHtml::writePrintPage: cleaned of scripts, under a policy
    // that forbids them, in the private share folder, never over another file.
    static QCoro::Task<std::optional<QString>> downloadPrintPage(QString path, QString fileName,
                                                                 QVariantMap query = {});
    // GET of a stored scan or image, saved as "<fileName>_<ms>.<extension>" with
    // the extension its bytes show (extensionOfBytes).
    static QCoro::Task<std::optional<QString>> downloadGetFile(QString path, QString fileName);
    static QCoro::Task<std::optional<QString>> downloadBankCashBalancesExcel(int branchId);
    static QCoro::Task<std::optional<QString>> downloadDebtorCreditorReport(DebtorsAndCreditorsRequest request,
                                                                           int branchId, bool summary);

    // Absent values and lists without a present element are dropped; lists
    // become their elements' texts joined by ","; the rest their text.
    static QVariantMap cleanQuery(const QVariantMap &query);
    // path against the server address baseUrl (unchanged when it has a
    // scheme), with query merged over the path's own (added keys win).
    static QUrl resolve(const QString &baseUrl, const QString &path, const QVariantMap &query = {});
    static QString exportExtension(int format);
    // "pdf", "png" or "webp" when the bytes start as such a file does, else "jpg".
    static QString extensionOfBytes(const QByteArray &bytes);

private:
    enum class SaveAs {
        named,              // as fileName, in Downloads
        extensionFromBytes, // fileName plus the extension the bytes show, in Downloads
        printPage,          // as fileName, through StaticHtml::writePrintPage
    };

    static QCoro::Task<std::optional<QString>> fetchAndSave(QByteArray method, QString path,
                                                             QVariantMap query,
                                                             std::optional<QVariant> body,
                                                             QString fileName, SaveAs saveAs = SaveAs::named);
};
