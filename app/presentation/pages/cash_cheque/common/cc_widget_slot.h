#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A place in a form whose widget is built anew when what it shows changes
// (the kit's selects and date fields take their value only when made).
class CcWidgetSlot : public QWidget
{
    Q_OBJECT
public:
    explicit CcWidgetSlot(QWidget *parent = nullptr);

    // Builds the widget again unless key equals the key it was last built with.
    // True when it was rebuilt.
    bool present(const QString &key, const std::function<QWidget *()> &build);
    QWidget *current() const { return m_current; }

private:
    QWidget *m_current = nullptr;
    QString m_key;
    bool m_built = false;
};
