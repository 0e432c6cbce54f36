#pragma once

#include <QObject>

// Base of every page controller: owns its page's state. The controller
// registry calls onInit() when it makes the controller and onClose() when it
// releases it.
class PageController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void onInit() {}
    virtual void onClose() {}

signals:
    // An observable field changed; pages re-render from the controller.
    void changed();
};
