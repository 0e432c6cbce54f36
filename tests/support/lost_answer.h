#pragma once

// Makes the next answer of one route go missing the way a network loses it,
// for the tests of the doubt step. The loss is one-shot and comes before the
// route's standing answer (and before any prefix route), so the request
// after it is answered as usual.

#include "fake_server.h"

#include <QJsonObject>

enum class Loss { neverAnswered, dropped, badGateway, gatewayTimeout, serverError, conflict };

// Never answered: the reply is held until the returned hold is released or
// goes; the client's own time-out ends the request first. Every other loss
// returns an empty hold.
[[nodiscard]] inline FakeHold loseNext(FakeServer &server, const QByteArray &method, const QString &path, Loss loss)
{
    switch (loss) {
    case Loss::neverAnswered:
        server.enqueue(method, path, FakeReply::json(QJsonObject{}));
        return server.hold(method, path);
    case Loss::dropped:
        server.enqueue(method, path, FakeReply::dropConnection());
        break;
    case Loss::badGateway:
        server.enqueue(method, path, FakeReply::raw("<html>Bad Gateway</html>", 502, "text/html"));
        break;
    case Loss::gatewayTimeout:
        server.enqueue(method, path, FakeReply::raw("<html>Gateway Timeout</html>", 504, "text/html"));
        break;
    case Loss::serverError:
        server.enqueue(method, path, FakeReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Broken")}}, 500));
        break;
    case Loss::conflict:
        server.enqueue(method, path, FakeReply::json(QJsonObject{{QStringLiteral("message"), QStringLiteral("Taken")}}, 409));
        break;
    }
    return {};
}
