#include "core/navigation/router.h"

#include "core/json/json_reply_decoder.h"
#include "core/navigation/route_args.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGestureRecognizer>
#include <QInputDevice>
#include <QLayout>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace {
// A control that takes typing, shown and usable, that Tab can reach.
bool isEditableField(const QWidget *w, const QWidget *page)
{
    if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(page))
        return false;
    if (auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (auto *rich = qobject_cast<const QTextEdit *>(w))
        return !rich->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

// Every scroll area's viewport takes Qt's pan gesture (two fingers on a touch
// screen), and Qt makes a gesture object for it at its first event. A closed
// page's are only queued for deletion, until an event reaches a view of the
// next page. Without a touch device nothing starts a pan (wheels and touch
// pads scroll by wheel events), so its recognizer goes and no page makes one.
void dropPanGestureWithoutTouch(QWidget *host)
{
    const QList<const QInputDevice *> devices = QInputDevice::devices();
    const bool touch = std::any_of(devices.cbegin(), devices.cend(), [](const QInputDevice *device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen
            || device->type() == QInputDevice::DeviceType::TouchPad;
    });
    if (touch)
        return;
    // A grab makes Qt's gesture manager, which holds the recognizers.
    host->grabGesture(Qt::PanGesture);
    host->ungrabGesture(Qt::PanGesture);
    QGestureRecognizer::unregisterRecognizer(Qt::PanGesture);
}
} // namespace

Router &Router::instance()
{
    // Lives as long as the process; its widgets belong to the root view.
    static Router *router = new Router;
    return *router;
}

Router::Router(QObject *parent)
    : QObject(parent)
    , m_releaseHeap(new QTimer(this))
{
    // Past the page's deferred deletion, and out of the way of what the
    // closing press leads to.
    m_releaseHeap->setSingleShot(true);
    m_releaseHeap->setInterval(50);
    connect(m_releaseHeap, &QTimer::timeout, this, [] {
        // The style's pixmaps of a closed page are keyed by its widgets'
        // palettes and never drawn again; kept, they would only fill the
        // cache to its limit. What the open pages still show is drawn anew.
        QPixmapCache::clear();
        jsonReleaseFreedHeap();
    });
}

void Router::setRoutes(QList<RouteEntry> routes)
{
    clear();
    m_routes = std::move(routes);
}

const RouteEntry *Router::findRoute(const QString &name) const
{
    for (const RouteEntry &route : m_routes) {
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

void Router::attach(QWidget *rootView)
{
    QStackedWidget *pages = stack();
    if (!rootView || pages->parentWidget() == rootView)
        return;
    QLayout *layout = rootView->layout();
    if (!layout) {
        layout = new QVBoxLayout(rootView);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    pages->setParent(rootView);
    layout->addWidget(pages);
    pages->show();
}

QStackedWidget *Router::stack()
{
    if (!m_stack) {
        m_stack = new QStackedWidget;
        m_stack->setObjectName(QStringLiteral("routerStack"));
        dropPanGestureWithoutTouch(m_stack);
        // A stack destroyed with its root view leaves no route behind.
        connect(m_stack, &QObject::destroyed, this, [this] {
            while (!m_items.empty()) {
                const ControllerRegistry::Owner id = m_items.back().id;
                m_items.pop_back();
                ControllerRegistry::instance().releaseOwnedBy(id);
            }
        });
    }
    return m_stack;
}

bool Router::toNamed(const QString &name, const QVariant &arguments, ResultHandler onResult)
{
    const RouteEntry *route = findRoute(name);
    if (!route) {
        qWarning("Router: no route named \"%s\"", qPrintable(name));
        return false;
    }
    return open(*route, arguments, std::move(onResult));
}

bool Router::offNamed(const QString &name, const QVariant &arguments)
{
    const RouteEntry *route = findRoute(name);
    if (!route) {
        qWarning("Router: no route named \"%s\"", qPrintable(name));
        return false;
    }
    // The old route goes first, so a lazy binding of the new one cannot pick
    // up a controller that is about to be released.
    if (!m_items.empty())
        removeTop({});
    return open(*route, arguments, {});
}

bool Router::offAllNamed(const QString &name, const QVariant &arguments)
{
    const RouteEntry *route = findRoute(name);
    if (!route) {
        qWarning("Router: no route named \"%s\"", qPrintable(name));
        return false;
    }
    clear();
    return open(*route, arguments, {});
}

bool Router::back(const QVariant &result)
{
    if (m_items.size() < 2)
        return false;
    removeTop(result);
    QWidget *page = m_items.back().page;
    m_stack->setCurrentWidget(page);
    focusPage(page, page ? page->focusWidget() : nullptr);
    emit routeChanged(currentRoute());
    return true;
}

bool Router::open(const RouteEntry &route, const QVariant &arguments, ResultHandler onResult)
{
    QStackedWidget *pages = stack();
    m_items.push_back(Item{m_nextId++, &route, arguments, nullptr, std::move(onResult)});
    Item &item = m_items.back();
    if (route.binding) {
        const ControllerRegistry::OwnerScope scope(item.id);
        route.binding->dependencies();
    }
    QWidget *page = build(item);
    item.page = page;
    // Taken before the stack moves the focus to whatever comes first on the page.
    QWidget *preferred = page->focusWidget();
    pages->addWidget(page);
    pages->setCurrentWidget(page);
    focusPage(page, preferred);
    emit routeChanged(route.name);
    return true;
}

void Router::focusPage(QWidget *page, QWidget *preferred)
{
    if (!page)
        return;
    QWidget *target = preferred;
    if (!target || !page->isAncestorOf(target) || !target->isVisibleTo(page) || !target->isEnabled()) {
        target = nullptr;
        // The tab chain runs in reading order; the page's own widgets follow it there.
        for (QWidget *w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
            if (page->isAncestorOf(w) && isEditableField(w, page)) {
                target = w;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

QWidget *Router::build(const Item &item)
{
    // Lazy controllers made while the page is built belong to its route too.
    const ControllerRegistry::OwnerScope scope(item.id);
    const Item *previous = m_building;
    m_building = &item;
    QWidget *page = item.route->page ? item.route->page() : nullptr;
    m_building = previous;
    if (!page)
        page = new QWidget;
    page->setObjectName(item.route->name);
    return page;
}

void Router::removeTop(const QVariant &result)
{
    Item item = std::move(m_items.back());
    m_items.pop_back();
    if (item.page) {
        if (m_stack)
            m_stack->removeWidget(item.page);
        item.page->hide();
        // The page may be running the slot that asked for this.
        item.page->deleteLater();
        m_releaseHeap->start();
    }
    ControllerRegistry::instance().releaseOwnedBy(item.id);
    if (item.onResult)
        item.onResult(result);
}

void Router::clear()
{
    const bool hadRoutes = !m_items.empty();
    while (!m_items.empty())
        removeTop({});
    if (hadRoutes)
        emit routeChanged(QString());
}

QString Router::currentRoute() const
{
    return m_items.empty() ? QString() : m_items.back().route->name;
}

QStringList Router::history() const
{
    QStringList names;
    for (const Item &item : m_items)
        names << item.route->name;
    return names;
}

QWidget *Router::currentPage() const
{
    return m_items.empty() ? nullptr : m_items.back().page.data();
}

QVariant Router::rawArguments() const
{
    if (m_building)
        return m_building->arguments;
    return m_items.empty() ? QVariant() : m_items.back().arguments;
}

QVariantMap Router::arguments() const
{
    return RouteArgs::toMap(rawArguments());
}

void Router::rebuildPages()
{
    m_rebuildQueued = false;
    if (!m_stack)
        return;
    QWidget *preferred = nullptr;
    for (Item &item : m_items) {
        QWidget *fresh = build(item);
        preferred = fresh->focusWidget();
        QWidget *old = item.page;
        const int index = old ? m_stack->indexOf(old) : -1;
        if (index >= 0)
            m_stack->insertWidget(index, fresh);
        else
            m_stack->addWidget(fresh);
        if (old) {
            m_stack->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
        item.page = fresh;
    }
    if (!m_items.empty()) {
        m_stack->setCurrentWidget(m_items.back().page);
        focusPage(m_items.back().page, preferred);
    }
    emit pagesRebuilt();
}

void Router::rebuildPagesLater()
{
    // Pages opened from now on are built in the new language anyway.
    if (m_rebuildQueued || m_items.empty())
        return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, &Router::rebuildPages);
}
