#pragma once

#include "core/navigation/controller_registry.h"
#include "core/navigation/route_entry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <deque>
#include <functional>

class QStackedWidget;
class QTimer;
class QWidget;

// Named routes and the navigation stack of the main window. Opening a route
// runs its binding with the route's arguments, then builds its page on top of
// the stack; a route that leaves the stack takes its page and the controllers
// its opening registered with it.
class Router : public QObject
{
    Q_OBJECT
public:
    using ResultHandler = std::function<void(const QVariant &result)>;

    static Router &instance();

    void setRoutes(QList<RouteEntry> routes);
    const QList<RouteEntry> &routes() const { return m_routes; }
    const RouteEntry *findRoute(const QString &name) const;

    // Puts the page stack into the root view's layout.
    void attach(QWidget *rootView);
    QStackedWidget *stack();

    // Pushes a route; onResult gets what back() hands over (an invalid value
    // when the route is removed otherwise). False for an unknown name.
    bool toNamed(const QString &name, const QVariant &arguments = {}, ResultHandler onResult = {});
    // Replaces the top route.
    bool offNamed(const QString &name, const QVariant &arguments = {});
    // Removes every route, then opens this one.
    bool offAllNamed(const QString &name, const QVariant &arguments = {});
    // Pops the top route; the first route stays. False when nothing was popped.
    bool back(const QVariant &result = {});

    QString currentRoute() const;
    QStringList history() const;
    QWidget *currentPage() const;
    // The arguments of the route being opened or shown, as a map.
    QVariantMap arguments() const;
    QVariant rawArguments() const;

    // Builds every open page again (after a language switch); controllers stay.
    void rebuildPages();
    // The same, once, after the current event has been handled.
    void rebuildPagesLater();

    // Removes every route and releases its controllers.
    void clear();

    // Puts the keyboard into a page that has just come up: preferred (the widget
    // the page focused while it was built, or last had), else its first
    // editable field.
    static void focusPage(QWidget *page, QWidget *preferred);

signals:
    void routeChanged(const QString &name);
    void pagesRebuilt();

private:
    struct Item
    {
        ControllerRegistry::Owner id = 0;
        const RouteEntry *route = nullptr;
        QVariant arguments;
        QPointer<QWidget> page;
        ResultHandler onResult;
    };

    explicit Router(QObject *parent = nullptr);
    bool open(const RouteEntry &route, const QVariant &arguments, ResultHandler onResult);
    void removeTop(const QVariant &result);
    QWidget *build(const Item &item);

    QList<RouteEntry> m_routes;
    // A deque keeps items in place while a binding opens further routes.
    std::deque<Item> m_items;
    QPointer<QStackedWidget> m_stack;
    ControllerRegistry::Owner m_nextId = 1;
    // The route whose page is being built, so that arguments() serve it.
    const Item *m_building = nullptr;
    bool m_rebuildQueued = false;
    // Gives back the heap a closed page freed, once its deletion has run;
    // pages closed together are given back once.
    QTimer *m_releaseHeap = nullptr;
};
