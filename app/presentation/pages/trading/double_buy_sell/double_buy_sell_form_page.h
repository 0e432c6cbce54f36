#pragma once

#include <QPointer>
#include <QWidget>

class DoubleBuySellFormBody;
class DoubleBuySellFormController;
class QStackedWidget;
class SystemPageScaffold;

// The double trade page (TradingRoutes::doubleBuySell): its title over the loading
// body while the controller starts, then the form.
class DoubleBuySellFormPage : public QWidget
{
    Q_OBJECT
public:
    explicit DoubleBuySellFormPage(DoubleBuySellFormController *controller, QWidget *parent = nullptr);

    DoubleBuySellFormController *controller() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoading() const;
    // None while loading.
    DoubleBuySellFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<DoubleBuySellFormController> m_controller;
    SystemPageScaffold *m_scaffold;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    DoubleBuySellFormBody *m_body = nullptr;
};
