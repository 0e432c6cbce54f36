#pragma once

#include "core/network/http_client.h"

#include <QNetworkReply>
#include <QString>

// The words a user reads for a failed exchange, in the current language: the
// kind of failure (no connection, server not found, untrusted certificate,
// which time-out, cancelled, an error status, an unreadable reply). The network
// stack's own text is for the log only. networkError is the stack's code when
// the exchange ended without a reply.
QString httpFailureText(const HttpFailure &failure,
                        QNetworkReply::NetworkError networkError = QNetworkReply::NoError);
