#include "presentation/widgets/page/permission_gate.h"

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"

#include <QChildEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
PermissionGate::LevelLookup &lookup()
{
    static PermissionGate::LevelLookup l;
    return l;
}

// What would make the child act. Tab still moves the focus on and Escape
// still closes the sheet, so a dimmed button is no trap for the keyboard.
bool isInput(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        return key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// Enter in a dialog presses its default button directly, past any filter: a
// gated push button never becomes one. What it was is kept for a gate that
// opens again.
const char *kAutoDefault = "permissionGateAutoDefault";

void keepFromDefault(QPushButton *button, bool on)
{
    if (!button)
        return;
    if (on) {
        if (!button->property(kAutoDefault).isValid())
            button->setProperty(kAutoDefault, button->autoDefault());
        button->setAutoDefault(false);
        button->setDefault(false);
    } else if (const QVariant was = button->property(kAutoDefault); was.isValid()) {
        button->setAutoDefault(was.toBool());
        button->setProperty(kAutoDefault, QVariant());
    }
}
} // namespace

void PermissionGate::setLevelLookup(LevelLookup l)
{
    lookup() = std::move(l);
}

int PermissionGate::levelOf(const QString &resource, const QString &action)
{
    if (lookup())
        return lookup()(resource, action);
    // Until a profile is loaded the service answers 0 for everything.
    if (!getIt.isRegistered<PermissionService>())
        return 0;
    auto service = getIt.get<PermissionService>();
    return service ? service->getPermission(resource, action) : 0;
}

bool PermissionGate::allows(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *gate = qobject_cast<const PermissionGate *>(w); gate && gate->blocks())
            return false;
        // A sheet opened from inside a gate is no part of it.
        if (w->isWindow())
            break;
    }
    return true;
}

bool permissionAllows(const QString &resource, const QString &action)
{
    return PermissionGate::levelOf(resource, action) == 0;
}

PermissionGate::PermissionGate(const QString &resource, const QString &action, QWidget *child,
                               QWidget *parent)
    : QWidget(parent)
    , m_resource(resource)
    , m_action(action)
    , m_child(child)
{
    setObjectName(QStringLiteral("permissionGate"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (m_child) {
        m_child->setParent(this);
        box->addWidget(m_child);
    }
    refresh();
}

void PermissionGate::refresh()
{
    m_level = levelOf(m_resource, m_action);
    // Hidden widgets take no room in their layout. A gate not yet placed in
    // its parent is not shown: it would open as a window of its own and take
    // the activation (and the focus) from the form; its layout shows it.
    if (m_level == 2)
        hide();
    else if (!isWindow())
        show();
    else
        setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    if (!m_child)
        return;
    const bool dimmed = m_level == 1;
    if (dimmed) {
        auto *effect = new QGraphicsOpacityEffect(m_child);
        effect->setOpacity(0.45);
        m_child->setGraphicsEffect(effect);
    } else {
        m_child->setGraphicsEffect(nullptr);
    }
    setAttribute(Qt::WA_TransparentForMouseEvents, blocks());
    // Keyboard activation must not get through either, nor reach controls
    // the child adds later (a button row that rebuilds).
    const QList<QWidget *> all = m_child->findChildren<QWidget *>() << m_child;
    for (QWidget *w : all)
        guard(w, blocks());
}

void PermissionGate::guard(QWidget *widget, bool on)
{
    if (on)
        widget->installEventFilter(this);
    else
        widget->removeEventFilter(this);
    keepFromDefault(qobject_cast<QPushButton *>(widget), on);
}

bool PermissionGate::eventFilter(QObject *watched, QEvent *event)
{
    if (!blocks())
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::ChildAdded) {
        // Still in its constructor: the filter now, the rest at its polish.
        if (QObject *added = static_cast<QChildEvent *>(event)->child(); added && added->isWidgetType())
            added->installEventFilter(this);
    } else if (event->type() == QEvent::Polish) {
        keepFromDefault(qobject_cast<QPushButton *>(watched), true);
    } else if (isInput(event)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
