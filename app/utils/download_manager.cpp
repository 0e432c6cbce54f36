#include "utils/download_manager.h"

#include "core/container/app_plugins.h"
#include "core/container/get_it.h"
#include "core/network/http_client.h"
#include "core/session/session_renewal_service.h"
#include "core/session/session_store.h"
#include "standard_folders_plugin.h"
#include "utils/download_activity.h"
#include "utils/safe_files.h"
#include "utils/static_html.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QPointer>
#include <QUrlQuery>

#include <chrono>
#include <cmath>

namespace {
using namespace std::chrono_literals;

HttpClient *downloadClient()
{
    static QPointer<HttpClient> client;
    if (!client) {
        HttpClientOptions options;
        options.connectTimeout = 20s;
        options.receiveTimeout = 120s;
        options.sendTimeout = 60s;
        // The largest statement at a slow line; the size limit is the settings' one.
        options.totalTimeout = 15min;
        options.headers.insert("Accept", "*/*");
        // Lives with the application, so it never outlasts the event loop it uses.
        client = new HttpClient(options, QCoreApplication::instance());
    }
    return client;
}

void logFailure(const QString &error)
{
    qDebug().noquote() << QStringLiteral("\u274C Download failed: ") + error;
}

QString valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    const QString text = value.toString();
    // A null text would go out as "key" without "="; an empty text stays a value.
    return text.isNull() ? QStringLiteral("") : text;
}

bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

QString stampedName(const QString &prefix, const QString &extension)
{
    return prefix + u'_' + QString::number(QDateTime::currentMSecsSinceEpoch()) + u'.' + extension;
}

// The kind of file a name's extension asks for.
FileKind fileKindOf(const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return FileKind::spreadsheet;
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return FileKind::pdf;
    return FileKind::any;
}

struct Session
{
    QString baseUrl;
    QString accessToken;
};

// Renews the session through the service every request shares, so a
// renewal already under way is joined rather than repeated.
QCoro::Task<bool> renewSession()
{
    if (!getIt.isRegistered<SessionRenewalService>())
        co_return false;
    const std::shared_ptr<SessionRenewalService> renewal = getIt.get<SessionRenewalService>();
    co_return co_await renewal->renew();
}

Session readSession()
{
    if (!getIt.isRegistered<SessionStore>())
        return {};
    const std::shared_ptr<SessionStore> store = getIt.get<SessionStore>();
    return {store->baseUrl.value_or(QString()), store->accessToken.value_or(QString())};
}
} // namespace

QVariantMap DownloadManager::cleanQuery(const QVariantMap &query)
{
    QVariantMap out;
    for (auto it = query.cbegin(); it != query.cend(); ++it) {
        const QVariant &value = it.value();
        if (isAbsent(value))
            continue;
        if (isList(value)) {
            QStringList texts;
            for (const QVariant &item : value.toList()) {
                if (!isAbsent(item))
                    texts << valueText(item);
            }
            const QString joined = texts.join(u',');
            if (!joined.isEmpty())
                out.insert(it.key(), joined);
            continue;
        }
        out.insert(it.key(), valueText(value));
    }
    return out;
}

QUrl DownloadManager::resolve(const QString &baseUrl, const QString &path, const QVariantMap &query)
{
    QUrl url(path);
    if (url.scheme().isEmpty()) {
        QString base = baseUrl;
        if (base.endsWith(u'/'))
            base.chop(1);
        url = QUrl(base + (path.startsWith(u'/') ? path : u'/' + path));
    }
    if (!query.isEmpty()) {
        // The added keys replace those of the path; their values are encoded
        // as every GET's are (HttpClient), "+" included.
        QUrlQuery kept(url);
        HttpRequest request;
        for (auto it = query.cbegin(); it != query.cend(); ++it) {
            kept.removeAllQueryItems(it.key());
            request.query.insert(it.key(), valueText(it.value()));
        }
        url.setQuery(kept);
        request.path = url.toString(QUrl::FullyEncoded);
        url = HttpClient::resolveUrl(request);
    }
    return url;
}

QString DownloadManager::exportExtension(int format)
{
    return format == 1 ? QStringLiteral("pdf") : QStringLiteral("xlsx");
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadBanksListExport(QString path, QString prefix,
                                                                            int format, QVariantMap payload)
{
    const QVariantMap query{{QStringLiteral("format"), format}};
    const QString name = stampedName(prefix, exportExtension(format));
    const QByteArray method = "POST";
    const std::optional<QVariant> body = QVariant(payload);
    co_return co_await fetchAndSave(method, path, query, body, name);
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadTransactionsExport(QVariantMap payload, int format,
                                                                               bool includeSecret)
{
    QVariantMap query{{QStringLiteral("format"), format}};
    if (includeSecret)
        query.insert(QStringLiteral("secret"), QStringLiteral("1"));
    const QString prefix = includeSecret ? QStringLiteral("account_statement_secret")
                                         : QStringLiteral("account_statement");
    const QString name = stampedName(prefix, exportExtension(format));
    const QString path = QStringLiteral("/exports/transactions");
    const QByteArray method = "POST";
    const std::optional<QVariant> body = QVariant(payload);
    co_return co_await fetchAndSave(method, path, query, body, name);
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadGetBlob(QString path, QString fileName,
                                                                    QString extension, QVariantMap query)
{
    const QVariantMap cleaned = cleanQuery(query);
    const QString name = stampedName(fileName, extension);
    const QByteArray method = "GET";
    const std::optional<QVariant> noBody;
    // The server's HTML is never saved as sent: a browser would run its scripts.
    const bool page = extension.compare(QLatin1String("html"), Qt::CaseInsensitive) == 0
        || extension.compare(QLatin1String("htm"), Qt::CaseInsensitive) == 0;
    co_return co_await fetchAndSave(method, path, cleaned, noBody, name, page ? SaveAs::printPage : SaveAs::named);
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadPrintPage(QString path, QString fileName,
                                                                      QVariantMap query)
{
    const QVariantMap cleaned = cleanQuery(query);
    const QString name = stampedName(fileName, QStringLiteral("html"));
    const QByteArray method = "GET";
    const std::optional<QVariant> noBody;
    co_return co_await fetchAndSave(method, path, cleaned, noBody, name, SaveAs::printPage);
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadGetFile(QString path, QString fileName)
{
    const QString stem = fileName + u'_' + QString::number(QDateTime::currentMSecsSinceEpoch());
    const QByteArray method = "GET";
    const std::optional<QVariant> noBody;
    const QVariantMap noQuery;
    co_return co_await fetchAndSave(method, path, noQuery, noBody, stem, SaveAs::extensionFromBytes);
}

QString DownloadManager::extensionOfBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("%PDF"))
        return QStringLiteral("pdf");
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    return QStringLiteral("jpg");
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadBankCashBalancesExcel(int branchId)
{
    const QVariantMap query{{QStringLiteral("branchId"), branchId},
                            {QStringLiteral("periodId"), QStringLiteral("1")},
                            {QStringLiteral("ledgerId"), QStringLiteral("21")},
                            {QStringLiteral("subsidiaryIds"), QStringLiteral("1,2,3,4")},
                            {QStringLiteral("groupBy"), QStringLiteral("subsidiary")},
                            {QStringLiteral("format"), QStringLiteral("0")}};
    const QVariantMap cleaned = cleanQuery(query);
    const QString name = QStringLiteral("bank_cash_balances_%1.xlsx").arg(QDateTime::currentMSecsSinceEpoch());
    const QString path = QStringLiteral("/exports/ledgers/subsidiaries/detail");
    const QByteArray method = "GET";
    const std::optional<QVariant> noBody;
    co_return co_await fetchAndSave(method, path, cleaned, noBody, name);
}

QCoro::Task<std::optional<QString>> DownloadManager::downloadDebtorCreditorReport(DebtorsAndCreditorsRequest request,
                                                                                 int branchId, bool summary)
{
    QVariantMap query{{QStringLiteral("branchId"), branchId}, {QStringLiteral("periodId"), 1}};
    const QVariantMap filter = request.toJson();
    for (auto it = filter.cbegin(); it != filter.cend(); ++it)
        query.insert(it.key(), it.value());
    query.insert(QStringLiteral("format"), 0);
    const QVariantMap cleaned = cleanQuery(query);
    const QString name = QStringLiteral("debtors_creditors_%1.xlsx").arg(QDateTime::currentMSecsSinceEpoch());
    const QString path = summary ? QStringLiteral("/exports/debtors-creditors/summary")
                                 : QStringLiteral("/exports/debtors-creditors");
    const QByteArray method = "GET";
    const std::optional<QVariant> noBody;
    co_return co_await fetchAndSave(method, path, cleaned, noBody, name);
}

QCoro::Task<std::optional<QString>> DownloadManager::fetchAndSave(QByteArray method, QString path,
                                                                  QVariantMap query,
                                                                  std::optional<QVariant> body,
                                                                  QString fileName, SaveAs saveAs)
{
    const Session session = readSession();
    const QUrl url = resolve(session.baseUrl, path, query);
    const QString scheme = url.scheme().toLower();
    // Only the web's own schemes; anything else (file:, ftp:, a path without
    // a server) is refused before a request is made.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        logFailure(QStringLiteral("Unsupported address: ") + url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo));
        co_return std::nullopt;
    }

    HttpRequest request;
    request.method = method;
    request.path = url.toString(QUrl::FullyEncoded);
    // Only the file asked for is saved: a page (a portal's sign-in), JSON,
    // text, nothing or another kind of file in its place is a failure; a
    // print page is a page.
    request.answer = saveAs == SaveAs::printPage ? AnswerKind::bytes : AnswerKind::file;
    request.file = saveAs == SaveAs::extensionFromBytes ? FileKind::scan : fileKindOf(fileName);
    request.followRedirects = false;
    if (body) {
        request.data = *body;
        request.setHeader("Content-Type", "application/json");
    }
    // The token goes to the stored server only, never to another origin a
    // caller or a record may name.
    const bool withToken = !session.accessToken.isEmpty() && HttpClient::isSameOrigin(url, QUrl(session.baseUrl));
    if (withToken)
        request.setHeader("Authorization", "Bearer " + session.accessToken.toUtf8());

    DownloadActivity *activity = DownloadActivity::instance();
    const quint64 activityId = activity->begin(SafeFiles::baseName(fileName));
    const bool logPercent = method == "GET";
    request.onDownloadProgress = [activityId, logPercent](qint64 received, qint64 total) {
        DownloadActivity::instance()->progress(activityId, received, total);
        if (logPercent && total > 0) {
            const auto percent = std::lround(double(received) * 100.0 / double(total));
            qDebug().noquote() << QStringLiteral("\U0001F4E5 Downloading: %1%").arg(percent);
        }
    };

    HttpClient *client = downloadClient();
    HttpOutcome outcome;
    bool renewed = false;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        HttpRequest attemptRequest = request;
        outcome = co_await client->sendRaw(std::move(attemptRequest));
        if (outcome.ok())
            break;
        const std::optional<HttpResponse> &answer = outcome.failure->response;
        // An expired session is renewed once, as for every other request, and
        // the same try is made again with the new token.
        if (withToken && !renewed && answer && answer->status == 401) {
            renewed = true;
            if (!co_await renewSession())
                break;
            request.setHeader("Authorization", "Bearer " + readSession().accessToken.toUtf8());
            --attempt;
            continue;
        }
        // An answer cut off is not asked again by itself.
        if (outcome.failure->cut)
            break;
        // A redirect is an answer: it is not followed and not asked again.
        if (answer && answer->status >= 300 && answer->status < 400)
            break;
        // A body sent is not sent again unless the failure shows it never
        // arrived: a POST that was answered, or may have been, ends here.
        if (method != "GET" && (answer || outcome.failure->requestSent))
            break;
        // A reply the client refused (over the size limit, a page for a
        // file) would only be refused again.
        if (outcome.failure->kind == HttpFailure::Kind::BadResponse
            && (!answer || (answer->status >= 200 && answer->status < 300)))
            break;
        if (attempt == kMaxAttempts)
            break;
        const std::chrono::milliseconds wait = std::chrono::seconds(1 << (attempt - 1));
        co_await QCoro::sleepFor(wait);
    }
    activity->end(activityId);

    if (!outcome.ok()) {
        const std::optional<HttpResponse> &answer = outcome.failure->response;
        const bool refused = answer && answer->status >= 200 && answer->status < 300;
        logFailure(refused  ? outcome.failure->detail
                   : answer ? QStringLiteral("Unexpected status: %1").arg(answer->status)
                            : outcome.failure->description);
        co_return std::nullopt;
    }
    const int status = outcome.response->status;
    if (status < 200 || status > 299) {
        logFailure(QStringLiteral("Unexpected status: %1").arg(status));
        co_return std::nullopt;
    }

    // A stored file is named after what it holds, whatever the caller expected.
    if (saveAs == SaveAs::extensionFromBytes)
        fileName += u'.' + extensionOfBytes(outcome.response->body);
    QString saved;
    if (saveAs == SaveAs::printPage) {
        saved = StaticHtml::writePrintPage(fileName, outcome.response->body);
    } else {
        auto *folders = AppPlugins::get<StandardFoldersPlugin>();
        const QString downloads = folders ? folders->downloadsPath() : QString();
        // Without a Downloads folder the file waits in the private share folder,
        // never loose in the shared temporary one.
        saved = downloads.isEmpty() ? SafeFiles::writeForSharing(fileName, outcome.response->body)
                                    : SafeFiles::writeNew(downloads, fileName, outcome.response->body);
    }
    if (saved.isEmpty()) {
        logFailure(QStringLiteral("Could not write ") + SafeFiles::baseName(fileName));
        co_return std::nullopt;
    }
    qDebug().noquote() << QStringLiteral("\u2705 File downloaded: ") + saved;
    co_return saved;
}
