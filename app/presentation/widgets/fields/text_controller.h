#pragma once

#include <QObject>
#include <QString>

// The text of one field, owned by a controller and bound two-way by the field
// widget, so controllers are testable without widgets.
class TextController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
public:
    using QObject::QObject;
    explicit TextController(const QString &text, QObject *parent = nullptr)
        : QObject(parent), m_text(text) {}

    QString text() const { return m_text; }
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        emit textChanged(m_text);
    }
    void clear() { setText({}); }

signals:
    void textChanged(const QString &text);

private:
    QString m_text;
};
