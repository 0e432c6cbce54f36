#pragma once

#include "presentation/widgets/button_type.h"

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class ActivityIndicator;

// The action button of forms. While busy it shows an activity indicator and
// ignores presses, so one press sends one request.
class CustomButton : public QWidget
{
    Q_OBJECT
public:
    CustomButton(ButtonType type, const QString &label, std::function<void()> onPressed,
                 std::optional<int> width = std::nullopt, bool busy = false,
                 std::optional<QColor> labelColor = std::nullopt, QWidget *parent = nullptr);

    // Follows an observable busy flag: read() is asked again at every signal.
    template<typename Sender, typename Signal>
    void bindBusy(Sender *sender, Signal signal, std::function<bool()> read)
    {
        QObject::connect(sender, signal, this, [this, read] { setBusy(read()); });
        setBusy(read());
    }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QPushButton *button() const { return m_button; }
    ActivityIndicator *indicator() const { return m_indicator; }

private:
    QPushButton *m_button;
    ActivityIndicator *m_indicator;
    QString m_label;
    std::function<void()> m_onPressed;
    bool m_busy = false;
};
