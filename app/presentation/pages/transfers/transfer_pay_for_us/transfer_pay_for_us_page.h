#pragma once

#include <QPointer>
#include <QWidget>

class QStackedWidget;
class SystemPageScaffold;
class TransferPayForUsController;
class TransferPayForUsFormBody;

// The pay-for-us order page (TransfersRoutes::transferPayForUs): its title
// over the loading body while the controller starts, then the form.
class TransferPayForUsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TransferPayForUsPage(TransferPayForUsController *controller, QWidget *parent = nullptr);

    TransferPayForUsController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoading() const;
    // None while loading.
    TransferPayForUsFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<TransferPayForUsController> m_controller;
    SystemPageScaffold *m_scaffold;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    TransferPayForUsFormBody *m_body = nullptr;
};
