#pragma once

#include <QWidget>

class DealAlertPageController;

class DealAlertPage : public QWidget
{
    Q_OBJECT
public:
    explicit DealAlertPage(QWidget *parent = nullptr);

    DealAlertPageController *controller() const { return m_controller; }

private:
    DealAlertPageController *m_controller = nullptr;
};
