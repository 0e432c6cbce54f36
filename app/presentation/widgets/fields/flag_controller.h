#pragma once

#include <QObject>

// One on/off state of a form (a lock, a switch), owned by a controller and
// followed by the widgets that show it.
class FlagController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
public:
    using QObject::QObject;
    explicit FlagController(bool value, QObject *parent = nullptr)
        : QObject(parent), m_value(value) {}

    bool value() const { return m_value; }
    void setValue(bool value)
    {
        if (value == m_value)
            return;
        m_value = value;
        emit valueChanged(m_value);
    }
    void toggle() { setValue(!m_value); }

signals:
    void valueChanged(bool value);

private:
    bool m_value = false;
};
