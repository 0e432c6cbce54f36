#include "presentation/widgets/page/permission_gate.h"

#include "core/container/get_it.h"
#include "core/permissions/permission_service.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>

namespace {
PermissionGate::LevelLookup &lookup()
{
    static PermissionGate::LevelLookup l;
    return l;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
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
    setAttribute(Qt::WA_TransparentForMouseEvents, dimmed);
    // Keyboard activation must not get through either.
    const QList<QWidget *> all = m_child->findChildren<QWidget *>() << m_child;
    for (QWidget *w : all) {
        if (dimmed)
            w->installEventFilter(this);
        else
            w->removeEventFilter(this);
    }
}

bool PermissionGate::eventFilter(QObject *watched, QEvent *event)
{
    if (m_level == 1 && isInput(event->type()))
        return true;
    return QWidget::eventFilter(watched, event);
}
