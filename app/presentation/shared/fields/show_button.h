#pragma once

#include <QWidget>

#include <functional>

class ActivityIndicator;
class QLabel;
class QPushButton;

// The "Show" button that runs a list's search. While loading its icon turns
// into a spinner and presses do nothing.
class ShowButton : public QWidget
{
    Q_OBJECT
public:
    enum class Shape {
        // Full width with a search icon.
        wide,
        // As wide as its text, without an icon; the spinner stands in for the text.
        compact,
    };

    ShowButton(std::function<void()> onPressed, bool loading, Shape shape = Shape::wide,
                      QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    QPushButton *button() const { return m_button; }
    ActivityIndicator *spinner() const { return m_spinner; }

private:
    std::function<void()> m_onPressed;
    Shape m_shape;
    bool m_loading = false;
    QPushButton *m_button;
    QLabel *m_icon = nullptr;
    QLabel *m_text;
    ActivityIndicator *m_spinner;
};
