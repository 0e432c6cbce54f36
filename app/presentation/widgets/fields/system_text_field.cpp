#include "presentation/widgets/fields/system_text_field.h"

#include "core/calendar/calendar_prefs.h"
#include "presentation/widgets/amount_text.h"
#include "presentation/widgets/fields/amount_validator.h"
#include "presentation/widgets/fields/system_field_style.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/server_text.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// The language's single-character mark, when it writes an Arabic-script one
// ("٫", "٬"); none where it writes "." and "," (or a mark of its own).
std::optional<QChar> arabicScriptMark(const QString &mark)
{
    if (mark.size() == 1 && (mark.front() == QChar(0x066B) || mark.front() == QChar(0x066C)))
        return mark.front();
    return std::nullopt;
}

// What an amount box hands its controller: the typed text with every digit in
// Latin, the Arabic decimal separator as "." and the Arabic thousands marks as
// "," (unless the language writes a decimal comma, where they stay). One
// character for one, so the reader reads both alike and a controller never
// sees a mix of digit systems.
QString amountPlainText(const QString &shown)
{
    const bool commaIsPoint = QLocale().decimalPoint() == QStringLiteral(",");
    QString plain = CalendarPrefs::latinDigits(shown);
    for (QChar &c : plain) {
        if (c == QChar(0x066B))
            c = QLatin1Char('.');
        else if (!commaIsPoint && (c == QChar(0x066C) || c == QChar(0x060C)))
            c = QLatin1Char(',');
    }
    return plain;
}

// What an amount box shows for its controller's text: the digits in the
// language's digits, "." and "," as its marks where it writes Arabic-script
// ones. One character for one, so the cursor keeps its place.
QString amountShownText(const QString &plain)
{
    const QLocale locale;
    const std::optional<QChar> point = arabicScriptMark(locale.decimalPoint());
    const std::optional<QChar> group = arabicScriptMark(locale.groupSeparator());
    QString shown = CalendarPrefs::localeDigits(CalendarPrefs::latinDigits(plain));
    for (QChar &c : shown) {
        if (point && c == QLatin1Char('.'))
            c = *point;
        else if (group && c == QLatin1Char(','))
            c = *group;
    }
    return shown;
}

// What an editor shows of its controller's text: a run of combining marks
// beyond any real text's is capped, as it stalls the page that lays it out.
// Untouched, the controller keeps and saves the whole text.
QString editorText(const QString &text)
{
    return withMarkRunsCapped(text);
}

// A line that takes an amount.
bool isAmount(const QLineEdit *line)
{
    return line && qobject_cast<const AmountValidator *>(line->validator());
}
} // namespace

QString SystemTextField::plainFigures(const QString &shown)
{
    return CalendarPrefs::latinDigits(shown);
}

QString SystemTextField::shownFigures(const QString &plain)
{
    // A code with Latin letters ("REG-2821") is an identifier: it reads as written.
    const QString latin = CalendarPrefs::latinDigits(plain);
    const bool code = std::any_of(latin.cbegin(), latin.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
    return code ? latin : CalendarPrefs::localeDigits(latin);
}

SystemTextField::SystemTextField(const QString &label, TextController *controller, Options options,
                                 QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_options(std::move(options))
    , m_keyboard(m_options.keyboardType.value_or(m_options.maxLines > 1 ? KeyboardType::multiline
                                                                        : KeyboardType::text))
{
    setObjectName(QStringLiteral("systemTextField"));
    auto *column = SystemFieldStyle::fieldColumn(this);
    // Required only marks the label; checks belong to the form.
    m_label = SystemFieldStyle::makeLabel(label, m_options.required, this);
    column->addWidget(m_label);

    const QString initial = m_controller ? m_controller->text() : QString();
    const auto input = SystemFieldStyle::inputText();
    if (m_options.maxLines > 1) {
        m_multi = new QPlainTextEdit(this);
        // A box lays its whole text out as a line edit does: it holds as
        // much, and the controller keeps a server's longer text until edited.
        m_multi->setPlainText(boxText(initial));
        // Tab goes on to the next field, as in every other box.
        m_multi->setTabChangesFocus(true);
        m_multi->installEventFilter(this);
        const int lineHeight = QFontMetrics(input.font).lineSpacing();
        m_multi->setFixedHeight(int(lineHeight * 1.25 * m_options.maxLines) + 28);
        connect(m_multi, &QPlainTextEdit::textChanged, this, [this] {
            QString text = m_multi->toPlainText();
            if (text.size() > heldLength()) {
                // Stops input at the limit; no counter is shown.
                text.truncate(heldLength());
                const QSignalBlocker block(m_multi);
                m_multi->setPlainText(text);
                m_multi->moveCursor(QTextCursor::End);
            }
            fromEditor(text);
        });
    } else {
        m_line = new QLineEdit(this);
        // A line edit lays its whole text out whenever it is drawn: it holds
        // no more than a line shows (a server's text of pages stays whole in
        // the controller until the user edits it).
        m_line->setMaxLength(heldLength());
        m_line->setText(editorText(initial));
        if (m_options.obscureText)
            m_line->setEchoMode(QLineEdit::Password);
        if (m_keyboard == KeyboardType::number)
            m_line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(m_line, &QLineEdit::textEdited, this, &SystemTextField::fromEditor);
        connect(m_line, &QLineEdit::returnPressed, this, [this] {
            if (m_options.onSubmitted)
                m_options.onSubmitted();
        });
    }
    QWidget *edit = editor();
    edit->setFont(input.font);
    edit->setEnabled(m_options.enabled);
    // Named as captioned, the required mark included.
    edit->setAccessibleName(m_label->text());
    m_label->setBuddy(edit);
    // Numbers and codes read left to right inside right-to-left pages.
    if (m_options.textDirection) {
        edit->setLayoutDirection(*m_options.textDirection);
        // They still stand on the page's reading side: a Persian form aligns them right.
        if (m_line && *m_options.textDirection != layoutDirection())
            m_line->setAlignment(Qt::AlignVCenter | Qt::AlignAbsolute
                                 | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    }
    column->addWidget(edit);

    // Figures show in the language's digits; an amount (a line marked
    // kitAmount) that cannot be edited reads as the totals do, grouped. The
    // controller keeps the plain text.
    if (showsFigures()) {
        m_line->installEventFilter(this);
        showNumber();
    }

    if (m_controller) {
        connect(m_controller, &TextController::textChanged, this, [this](const QString &text) {
            if (showsFigures())
                showNumber();
            else if (m_line && m_line->text() != editorText(text).left(m_line->maxLength()))
                m_line->setText(editorText(text));
            if (m_multi && m_multi->toPlainText() != boxText(text)) {
                const QSignalBlocker block(m_multi);
                m_multi->setPlainText(boxText(text));
            }
        });
    }
}

int SystemTextField::heldLength() const
{
    return m_options.maxLength.value_or(int(kLongestLine));
}

QString SystemTextField::boxText(const QString &text) const
{
    return editorText(text).left(heldLength());
}

void SystemTextField::showNumber()
{
    if (!m_controller)
        return;
    const QString plain = m_controller->text();
    const bool amount = isAmount(m_line) || m_line->property("kitAmount").toBool();
    const bool editable = m_line->isEnabled() && !m_line->isReadOnly();
    const bool grouped = amount && !editable && m_line->property("kitAmount").toBool();
    // A number or a telephone number keeps its marks as typed; only its digits turn.
    const QString shown = editorText(grouped  ? amountTextOfTyped(plain)
                                     : amount ? amountShownText(plain)
                                              : shownFigures(plain))
                              .left(m_line->maxLength());
    if (m_line->text() == shown)
        return;
    // A typed key re-shown in the language's digits: one character for one,
    // so typing goes on where it was.
    const bool retyped = !grouped && m_line->text().size() == shown.size();
    const int cursor = m_line->cursorPosition();
    m_line->setText(shown);
    if (retyped)
        m_line->setCursorPosition(cursor);
}

bool SystemTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_line && showsFigures()
        && (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange))
        showNumber();
    if (watched == m_multi && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *press = static_cast<QKeyEvent *>(event);
        const int key = press->key();
        const bool newLine = (press->modifiers() & Qt::ControlModifier)
                             && (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter);
        if (newLine) {
            // Taken before any shortcut of the window sees it.
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            m_multi->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool SystemTextField::showsFigures() const
{
    return m_line && !m_options.obscureText
           && (m_options.languageDigits || m_keyboard == KeyboardType::number || m_keyboard == KeyboardType::phone
               || isAmount(m_line));
}

QWidget *SystemTextField::editor() const
{
    return m_line ? static_cast<QWidget *>(m_line) : static_cast<QWidget *>(m_multi);
}

void SystemTextField::fromEditor(const QString &text)
{
    // A figure's controller holds Latin digits whatever the keyboard typed.
    const bool figures = showsFigures();
    const QString plain = isAmount(m_line) ? amountPlainText(text) : figures ? plainFigures(text) : text;
    if (m_controller)
        m_controller->setText(plain);
    // Shown again even when the controller's text stayed the same.
    if (figures)
        showNumber();
    if (m_options.onChanged)
        m_options.onChanged(plain);
}
