/*
 * Picks one localized text in three steps: the failure's own kind first, then whether a response
 * came, and last Qt's network error code. A kind that says enough returns at once; the others
 * leave the first switch and are narrowed down below.
 */
#include "core/network/http_failure_text.h"

#include "l10n/app_localizations.h"

QString httpFailureText(const HttpFailure &failure, QNetworkReply::NetworkError networkError)
{
    using Kind = HttpFailure::Kind;
    const AppLocalizations &l10n = AppLocalizations::of();
    switch (failure.kind) {
    case Kind::ConnectTimeout:
        return l10n.netConnectTimeout();
    case Kind::SendTimeout:
        return l10n.netSendTimeout();
    case Kind::ReceiveTimeout:
        return l10n.netReceiveTimeout();
    case Kind::BadCertificate:
        return l10n.netUntrustedCertificate();
    case Kind::Cancelled:
        return l10n.netCancelled();
    case Kind::BadResponse:
        if (failure.response)
            return l10n.netServerStatus(failure.response->status);
        // Without a response there is no status to show, so networkError decides the text.
        break;
    case Kind::ConnectionError:
    case Kind::Unknown:
        break;
    }
    // A reply that came but could not be read.
    if (failure.response)
        return l10n.netMalformedReply();
    switch (networkError) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProtocolUnknownError: // no usable address: no scheme, or none stored
        return l10n.netServerNotFound();
    case QNetworkReply::TimeoutError:
        return l10n.netConnectTimeout();
    case QNetworkReply::OperationCanceledError:
        return l10n.netCancelled();
    case QNetworkReply::SslHandshakeFailedError:
        return l10n.netUntrustedCertificate();
    // NoError, the default argument, lands here too: an unexplained failure with no response reads
    // as no connection.
    default:
        return l10n.netNoConnection();
    }
}
