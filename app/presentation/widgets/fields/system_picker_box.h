#pragma once

#include <QWidget>

class QLabel;

// The read-only box of a field that is filled through a picker: the value
// (or "—" in the empty style) and an icon; a click, Space or Enter asks for
// the picker when the box is enabled.
class SystemPickerBox : public QWidget
{
    Q_OBJECT
public:
    SystemPickerBox(const QString &text, const QString &icon, bool enabled, QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_value; }
    // The value shown; an empty text shows "—".
    void setText(const QString &text);
    void setActive(bool enabled);

signals:
    void activated();

protected:
    bool event(QEvent *event) override;

private:
    bool m_enabled;
    QLabel *m_value;
};
