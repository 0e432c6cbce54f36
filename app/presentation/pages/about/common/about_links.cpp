#include "presentation/pages/about/common/about_links.h"

#include "core/container/app_plugins.h"
#include "l10n/app_localizations.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "url_launcher_plugin.h"

#include <QWidget>

namespace {
// How long the toolkit's standard snack bar stays.
constexpr int kSnackDurationMs = 4000;

void launchUrl(const QUrl &url)
{
    if (UrlLauncherPlugin *launcher = AppPlugins::get<UrlLauncherPlugin>())
        launcher->launch(url);
}

// Only unreserved characters stay as they are: every delimiter a mail
// program could read as structure (&, =, ?, #, %, +) is encoded too.
QByteArray encodeValue(const QString &value)
{
    return QUrl::toPercentEncoding(value);
}
} // namespace

namespace AboutLinks {

bool _isFa()
{
    return AppLocalizations::of().localeName() == QLatin1String("fa");
}

QUrl mailUri(const QString &to, const std::optional<QString> &subject, const std::optional<QString> &body)
{
    // The address keeps "@" and the characters RFC 6068 allows in an addr-spec.
    QByteArray uri = QByteArrayLiteral("mailto:") + QUrl::toPercentEncoding(to, QByteArrayLiteral("@!$'()*+,;:"));
    QList<QByteArray> fields;
    if (subject)
        fields << QByteArrayLiteral("subject=") + encodeValue(*subject);
    if (body)
        fields << QByteArrayLiteral("body=") + encodeValue(*body);
    if (!fields.isEmpty())
        uri += '?' + fields.join('&');
    return QUrl::fromEncoded(uri, QUrl::StrictMode);
}

void _launch(const QString &url)
{
    launchUrl(QUrl(url));
}

void _mail(const QString &to, const std::optional<QString> &subject, const std::optional<QString> &body)
{
    launchUrl(mailUri(to, subject, body));
}

void _snack(QWidget *context, const QString &text)
{
    if (!context || !context->isVisible())
        return;
    if (SnackBarHost *host = SnackBarHost::instance())
        host->enqueue(text, kSnackDurationMs);
}

} // namespace AboutLinks
