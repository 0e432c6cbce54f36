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
    // A text of figures that is no number to reckon with (a code, an
    // account, cheque or voucher number, a period's name such as a year): its
    // digits shown as a number field's are, and its controller given Latin ones.
    bool languageDigits = false;
    // The keyboard action (Enter on a one-line field).
    std::function<void()> onSubmitted;
    std::function<void(const QString &)> onChanged;

    // A code's field: read left to right, its digits as a number field's.
    static SystemTextFieldOptions code()
    {
        SystemTextFieldOptions options;
        options.textDirection = Qt::LeftToRight;
        options.languageDigits = true;
        return options;
    }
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

    // A number field's text (a code, a count, a telephone number): its
    // controller reads Latin digits, the line shows the language's, one
    // character for one so the cursor keeps its place. Typed Latin, Persian
    // or Arabic-Indic digits are all taken.
    static QString plainFigures(const QString &shown);
    static QString shownFigures(const QString &plain);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fromEditor(const QString &text);
    // An amount, a number or a telephone number: shown in the language's digits.
    bool showsFigures() const;
    // The number as the line shows it: an amount grouped while the line is disabled.
    void showNumber();
    // The most characters the editor holds (maxLength, else a line's worth).
    int heldLength() const;
    // What a box of several lines shows of a text.
    QString boxText(const QString &text) const;

    QPointer<TextController> m_controller;
    Options m_options;
    KeyboardType m_keyboard;
    QLabel *m_label;
    QLineEdit *m_line = nullptr;
    QPlainTextEdit *m_multi = nullptr;
};
