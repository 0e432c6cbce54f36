#pragma once

// Makes writes fail before they leave: while switched on, the posts to a
// path are sent to a port where nothing listens, so not a byte of them
// reaches a server. Header-only: the support library does not link the App.

#include "core/network/http_client.h"

#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class RefuseRequests : public HttpInterceptor
{
public:
    struct Switch
    {
        bool on = false;
        // The end of the refused posts' path ("/vouchers", "/things").
        QString collection;
    };

    RefuseRequests(std::shared_ptr<Switch> state, quint16 closedPort)
        : m_state(std::move(state))
        , m_port(closedPort)
    {
    }

    void onRequest(HttpRequest &request) override
    {
        if (!m_state->on || request.method != "POST" || !request.path.endsWith(m_state->collection))
            return;
        QUrl base(request.baseUrl);
        base.setPort(m_port);
        request.baseUrl = base.toString();
    }

    // A port nothing listens on.
    static quint16 closedPort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost))
            return 0;
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

private:
    std::shared_ptr<Switch> m_state;
    quint16 m_port;
};
