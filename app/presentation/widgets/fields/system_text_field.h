#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TextController;

enum class SystemTextFieldKeyboard { text, multiline, number, phone, email };

struct SystemTextFieldOptions
{
    bool obscureText = false;
    std::optional<SystemTextFieldKeyboard> keyboardType;
    bool enabled = true;
    int maxLines = 1;
    std::optional<int> maxLength;
    std::optional<Qt::LayoutDirection> textDirection;
    bool required = false;
    // The keyboard action (Enter on a one-line field).
    std::function<void()> onSubmitted;
    std::function<void(const QString &)> onChanged;
};

// The labelled outlined text field, bound two-way to a TextController.
// Tab leaves a multi-line box too; Ctrl+Enter or Ctrl+Tab types a new line there.
class SystemTextField : public QWidget
{
    Q_OBJECT
public:
    using Options = SystemTextFieldOptions;
    using KeyboardType = SystemTextFieldKeyboard;

    SystemTextField(const QString &label, TextController *controller, Options options = {},
                    QWidget *parent = nullptr);
    SystemTextField(const QString &label, TextController *controller, QWidget *parent)
        : SystemTextField(label, controller, Options{}, parent) {}

    QLabel *label() const { return m_label; }
    // The editor: a QLineEdit for one line, a QPlainTextEdit for more.
    QWidget *editor() const;
    QLineEdit *lineEdit() const { return m_line; }
    QPlainTextEdit *textEdit() const { return m_multi; }
    KeyboardType keyboardType() const { return m_keyboard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fromEditor(const QString &text);
    // The number as the line shows it: grouped while the line is disabled.
    void showNumber();

    QPointer<TextController> m_controller;
    Options m_options;
    KeyboardType m_keyboard;
    QLabel *m_label;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
};
