#pragma once

#include <QPointer>
#include <QWidget>

class OrderFormBody;
class OrderFormController;
class QStackedWidget;
class SystemPageScaffold;

// An order page: its title over the loading body while the controller
// starts, then the order form.
class OrderFormPage : public QWidget
{
    Q_OBJECT
public:
    OrderFormPage(const QString &title, OrderFormController *controller, QWidget *parent = nullptr);

    OrderFormController *controller() const;
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    bool showsLoading() const;
    // None while loading.
    OrderFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<OrderFormController> m_controller;
    SystemPageScaffold *m_scaffold;
    QStackedWidget *m_stack;
    QWidget *m_loading;
    OrderFormBody *m_body = nullptr;
};
