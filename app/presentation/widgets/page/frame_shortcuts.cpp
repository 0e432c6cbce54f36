#include "presentation/widgets/page/frame_shortcuts.h"

#include "presentation/widgets/page/permission_gate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QWidget>

namespace {
const char *kProperty = "frameAction";

QKeySequence leftToRightKey(FrameShortcuts::Action action)
{
    using A = FrameShortcuts::Action;
    switch (action) {
    case A::newVoucher: return QKeySequence(Qt::CTRL | Qt::Key_N);
    case A::search: return QKeySequence(Qt::CTRL | Qt::Key_F);
    case A::previous: return QKeySequence(Qt::ALT | Qt::Key_Left);
    case A::next: return QKeySequence(Qt::ALT | Qt::Key_Right);
    case A::edit: return QKeySequence(Qt::CTRL | Qt::Key_E);
    case A::save: return QKeySequence(Qt::CTRL | Qt::Key_S);
    case A::print: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case A::remove: return QKeySequence(Qt::Key_Delete);
    case A::attachments: break;
    }
    return {};
}

// Previous and next follow the arrows, which point the other way right to left.
FrameShortcuts::Action forDirection(FrameShortcuts::Action action, Qt::LayoutDirection direction)
{
    using A = FrameShortcuts::Action;
    if (direction != Qt::RightToLeft)
        return action;
    if (action == A::previous)
        return A::next;
    if (action == A::next)
        return A::previous;
    return action;
}

// The form's keys reach it from a text field too: a field that would take
// the key for its own editing (Ctrl+E to the line's end) lets it through to
// the form while the form has a button for it. Delete stays the field's.
class KeysOverFields : public QObject
{
public:
    explicit KeysOverFields(QWidget *form)
        : QObject(form)
        , m_form(form)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget != QApplication::focusWidget() || !m_form->isAncestorOf(widget))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        using A = FrameShortcuts::Action;
        for (A action : {A::newVoucher, A::search, A::previous, A::next, A::edit, A::save, A::print}) {
            if (FrameShortcuts::keyOf(action) != pressed)
                continue;
            const A meant = forDirection(action, m_form->layoutDirection());
            if (!FrameShortcuts::buttonOf(m_form, meant))
                return false;
            // Taken here: the window's shortcut does not fire as well, and the
            // press that follows goes to the form rather than the field.
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            FrameShortcuts::trigger(m_form, meant);
            return true;
        }
        return false;
    }

private:
    QWidget *m_form;
};

constexpr int kHintPixels = 10;
constexpr int kHintHeight = 12;

QFont hintFont(const QWidget *button)
{
    QFont f = button->font();
    f.setPixelSize(kHintPixels);
    f.setWeight(QFont::DemiBold);
    return f;
}

// The key in small type along the lower edge of a push button, in the
// button's own text colour (so it reads wherever the label reads).
class ShortcutHint : public QWidget
{
public:
    explicit ShortcutHint(QAbstractButton *button)
        : QWidget(button)
        , m_button(button)
    {
        setObjectName(QStringLiteral("frameShortcutHint"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (watched == m_button && (t == QEvent::Resize || t == QEvent::Show || t == QEvent::LayoutDirectionChange))
            place();
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        const QString key = FrameShortcuts::shownKey(m_button);
        if (key.isEmpty())
            return;
        QPainter painter(this);
        painter.setFont(hintFont(m_button));
        painter.setPen(m_button->palette().color(m_button->foregroundRole()));
        painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignTop, key);
    }

private:
    void place()
    {
        setGeometry(0, m_button->height() - kHintHeight - 1, m_button->width(), kHintHeight);
        raise();
        update();
    }

    QAbstractButton *m_button;
};

// An icon button's text is its key, which follows the reading direction.
class KeyText : public QObject
{
public:
    explicit KeyText(QToolButton *button)
        : QObject(button)
        , m_button(button)
    {
        setObjectName(QStringLiteral("frameKeyText"));
        button->installEventFilter(this);
        show();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange)
            show();
        return false;
    }

private:
    void show()
    {
        const QString key = FrameShortcuts::shownKey(m_button);
        m_button->setText(key);
        const int width = QFontMetrics(m_button->font()).horizontalAdvance(key) + 8;
        if (m_button->width() < width)
            m_button->setFixedWidth(width);
    }

    QToolButton *m_button;
};

// Shows the button's key where the keyboard user looks: under its label.
void showKey(QAbstractButton *button)
{
    if (FrameShortcuts::shownKey(button).isEmpty())
        return;
    if (auto *tool = qobject_cast<QToolButton *>(button)) {
        // An icon button: the key is its text, under a smaller icon.
        // By name: the helper classes have no meta-object of their own, so a
        // typed search would take any child of their base class.
        if (tool->findChild<QObject *>(QStringLiteral("frameKeyText"), Qt::FindDirectChildrenOnly))
            return;
        tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tool->setIconSize(QSize(16, 16));
        tool->setFont(hintFont(tool));
        new KeyText(tool);
        return;
    }
    if (button->findChild<QWidget *>(QStringLiteral("frameShortcutHint"), Qt::FindDirectChildrenOnly))
        return;
    // The label moves up to make room (a rule of the theme).
    button->setProperty("kitShortcut", true);
    if (QStyle *style = button->style()) {
        style->unpolish(button);
        style->polish(button);
    }
    new ShortcutHint(button);
}
} // namespace

QString FrameShortcuts::shownKey(const QAbstractButton *button)
{
    const QVariant tagged = button ? button->property(kProperty) : QVariant();
    if (!tagged.isValid())
        return {};
    const QKeySequence key = keyOf(forDirection(Action(tagged.toInt()), button->layoutDirection()));
    // Arrows as arrows: the hint stays as narrow as the button.
    return key.toString(QKeySequence::NativeText)
        .replace(QStringLiteral("Left"), QStringLiteral("\u2190"))
        .replace(QStringLiteral("Right"), QStringLiteral("\u2192"));
}

QKeySequence FrameShortcuts::keyOf(Action action)
{
    return leftToRightKey(action);
}

void FrameShortcuts::tag(QAbstractButton *button, Action action, const QString &toolTip)
{
    if (!button)
        return;
    button->setProperty(kProperty, int(action));
    const QString text = toolTip.isEmpty() ? button->toolTip() : toolTip;
    const QKeySequence key = keyOf(forDirection(action, button->layoutDirection()));
    const QString keyText = key.toString(QKeySequence::NativeText);
    if (keyText.isEmpty() || text.contains(keyText))
        button->setToolTip(text);
    else
        button->setToolTip(text.isEmpty() ? keyText : QStringLiteral("%1 (%2)").arg(text, keyText));
    showKey(button);
}

QAbstractButton *FrameShortcuts::buttonOf(QWidget *form, Action action)
{
    if (!form)
        return nullptr;
    const QList<QAbstractButton *> buttons = form->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        const QVariant tagged = button->property(kProperty);
        // click() goes past the gate's filter: the gate is asked here.
        if (tagged.isValid() && tagged.toInt() == int(action) && button->isVisibleTo(form) && button->isEnabled()
            && PermissionGate::allows(button))
            return button;
    }
    return nullptr;
}

bool FrameShortcuts::trigger(QWidget *form, Action action)
{
    QAbstractButton *button = buttonOf(form, action);
    if (!button)
        return false;
    button->click();
    return true;
}

void FrameShortcuts::install(QWidget *form)
{
    // Once per form: a second set of the same keys in one window makes each
    // key ambiguous, and then none of them fires.
    static const char *const kInstalled = "frameShortcutsInstalled";
    if (!form || form->property(kInstalled).toBool())
        return;
    form->setProperty(kInstalled, true);
    new KeysOverFields(form);
    for (Action action : {Action::newVoucher, Action::search, Action::previous, Action::next, Action::edit,
                          Action::save, Action::print, Action::remove}) {
        auto *shortcut = new QShortcut(keyOf(action), form);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, form, [form, action] {
            trigger(form, forDirection(action, form->layoutDirection()));
        });
    }
}
