#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QLabel;

// A date of a form: shows the server date in the user's calendar and asks
// for a new one through the preferred picker.
class SystemDateField : public QWidget
{
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QString &apiDate)>;

    SystemDateField(const QString &label, const QString &value, OnChanged onChanged, bool enabled = true,
                    QWidget *parent = nullptr);

    // The date shown, in the server's form (the callback is not called).
    void setValue(const QString &apiDate);
    QString value() const { return m_apiValue; }
    void setEditable(bool enabled);
    void setOnChanged(OnChanged onChanged) { m_onChanged = std::move(onChanged); }

    QLabel *valueLabel() const { return m_value; }
    QWidget *box() const { return m_box; }
    // The date the picker opens at: the value, else today.
    QDate initialDate() const;
    QCoro::Task<void> pick();

protected:
    void changeEvent(QEvent *event) override;

private:
    void alignValue();

    QString m_apiValue;
    OnChanged m_onChanged;
    bool m_enabled;
    bool m_picking = false;
    class SystemPickerBox *m_picker;
    QWidget *m_box;
    QLabel *m_value;
};
