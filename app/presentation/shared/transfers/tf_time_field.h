#pragma once

#include <QCoro/QCoroTask>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// The time of a voucher: a read-only field that asks for a new hour and
// minute and reports it as "HH:mm:00".
class TfTimeField : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QString &time)>;

    TfTimeField(const QString &label, const QString &value, OnChanged onChanged, bool enabled = true,
                QWidget *parent = nullptr);

    // The time shown (the callback is not called).
    void setValue(const QString &time);

    QLabel *valueLabel() const { return m_value; }
    QWidget *box() const { return m_box; }
    // Where the picker starts: the value's hour and minute, else now.
    QTime initialTime() const;
    static QTime initialTimeOf(const QString &value, const QTime &now);
    QCoro::Task<void> pick();

private:
    QString m_time;
    OnChanged m_onChanged;
    bool m_enabled;
    bool m_picking = false;
    QWidget *m_box;
    QLabel *m_value;
};

// The time picker dialog: none when cancelled.
QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, const QTime &initial);
