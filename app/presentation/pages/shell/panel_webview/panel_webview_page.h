#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class PanelWebViewController;
#include <QWebEngineView>

// Holds the web view; built once, so the document survives the covers above it.
class _PanelWebViewHost : public QWidget
{
    Q_OBJECT
public:
    explicit _PanelWebViewHost(PanelWebViewController *controller, QWidget *parent = nullptr);
    QWebEngineView *view() const { return m_view; }

private:
    QPointer<QWebEngineView> m_view;
};

// Shown when the panel cannot be opened; its one button leads back to sign-in.
class _ErrorPane : public QWidget
{
    Q_OBJECT
public:
    explicit _ErrorPane(std::function<void()> action, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The route ShellRoutes::panelWebview: the server's web panel filling the window.
class PanelWebViewPage : public QWidget
{
    Q_OBJECT
public:
    explicit PanelWebViewPage(PanelWebViewController *controller, QWidget *parent = nullptr);
    _PanelWebViewHost *host() const { return m_host; }

private:
    void rebuildCover();

    QPointer<PanelWebViewController> m_controller;
    _PanelWebViewHost *m_host = nullptr;
    QWidget *m_loadingCover = nullptr;
    _ErrorPane *m_errorPane = nullptr;
};
