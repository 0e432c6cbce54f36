#pragma once

// Counts the QObjects alive in the process, through Qt's object hooks (the
// ones debugging tools use): a page that leaves objects behind shows as a
// count that does not come back. Header-only; install once, early.

#include <QObject>

#include <QList>

#include <atomic>
#include <mutex>
#include <unordered_set>

QT_BEGIN_NAMESPACE
// Qt's hook table (QtCore/private/qhooks_p.h); slots 3 and 4 are called for
// every QObject made and destroyed.
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

class LiveObjects
{
public:
    // Starts counting from zero; the objects made before are not counted,
    // so compare counts, not absolutes.
    static void install()
    {
        Hooks &hooks = state();
        if (hooks.installed)
            return;
        hooks.installed = true;
        hooks.previousAdd = reinterpret_cast<Callback>(qtHookData[kAddQObject]);
        hooks.previousRemove = reinterpret_cast<Callback>(qtHookData[kRemoveQObject]);
        qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&added);
        qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&removed);
    }

    static long count() { return state().live.load(std::memory_order_relaxed); }

    // From now on, also keeps which objects are made (and not yet
    // destroyed), for naming what a count that does not come back holds.
    static void startTracking()
    {
        const std::lock_guard lock(state().mutex);
        state().made.clear();
        state().tracking = true;
    }
    // The objects made since startTracking() that still live; tracking stops.
    static QList<QObject *> survivors()
    {
        const std::lock_guard lock(state().mutex);
        state().tracking = false;
        QList<QObject *> alive(state().made.cbegin(), state().made.cend());
        state().made.clear();
        return alive;
    }

private:
    using Callback = void (*)(QObject *);
    static constexpr int kAddQObject = 3;
    static constexpr int kRemoveQObject = 4;

    struct Hooks
    {
        bool installed = false;
        Callback previousAdd = nullptr;
        Callback previousRemove = nullptr;
        std::atomic<long> live{0};
        std::mutex mutex;
        bool tracking = false;
        std::unordered_set<QObject *> made;
    };
    static Hooks &state()
    {
        static Hooks hooks;
        return hooks;
    }
    static void added(QObject *object)
    {
        state().live.fetch_add(1, std::memory_order_relaxed);
        {
            const std::lock_guard lock(state().mutex);
            if (state().tracking)
                state().made.insert(object);
        }
        if (state().previousAdd)
            state().previousAdd(object);
    }
    static void removed(QObject *object)
    {
        state().live.fetch_sub(1, std::memory_order_relaxed);
        {
            const std::lock_guard lock(state().mutex);
            if (state().tracking)
                state().made.erase(object);
        }
        if (state().previousRemove)
            state().previousRemove(object);
    }
};
