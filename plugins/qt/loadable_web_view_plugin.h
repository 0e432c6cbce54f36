#pragma once

#include "../web_view_plugin.h"

#include <memory>

// The web view plug-in the host registers. Qt WebEngine lives in the web
// panel's module, loaded when the panel first opens; the module hands its
// implementation over then. Before that no profile or view exists, so there
// is nothing to clear and nothing to create.
class LoadableWebViewPlugin : public WebViewPlugin
{
public:
    void setImplementation(std::shared_ptr<WebViewPlugin> implementation);
    bool hasImplementation() const { return bool(m_implementation); }

    QWebEngineProfile *profile(const QString &storageName) override;
    QWebEngineView *createView(QWebEngineProfile *profile, QWidget *parent) override;
    void clearBrowsingData() override;

private:
    std::shared_ptr<WebViewPlugin> m_implementation;
};
