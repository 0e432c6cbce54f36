/*
 * Keeps controllers in one map keyed by type and tag, each entry stamped with the owner in force
 * at registration. A factory waits in its entry until resolve makes the instance, while a ready
 * instance is initialised as soon as it is stored. Releasing takes entries out of the map before
 * close runs onClose and drops the registry's reference.
 */
#include "core/navigation/controller_registry.h"

#include <exception>
#include <vector>

ControllerRegistry &ControllerRegistry::instance()
{
    static ControllerRegistry registry;
    return registry;
}

std::shared_ptr<PageController> ControllerRegistry::adopt(PageController *controller)
{
    // The deleter leaves deletion to the event loop, so a controller released inside its own slot
    // outlives that call.
    return std::shared_ptr<PageController>(controller, [](PageController *c) {
        if (c)
            c->deleteLater();
    });
}

void ControllerRegistry::addFactory(const Key &key, Factory factory)
{
    // The earlier entry also keeps its owner, so registering again from another route does not
    // extend its life.
    if (m_entries.count(key))
        return;
    m_entries.emplace(key, Entry{nullptr, std::move(factory), m_owner});
}

void ControllerRegistry::addInstance(const Key &key, std::shared_ptr<PageController> controller)
{
    removeKey(key);
    PageController *raw = controller.get();
    m_entries.insert_or_assign(key, Entry{std::move(controller), {}, m_owner});
    if (raw)
        raw->onInit();
}

PageController *ControllerRegistry::resolve(const Key &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    if (!it->second.instance && it->second.factory) {
        std::shared_ptr<PageController> made = it->second.factory();
        // The factory may have looked up (and so changed) other entries.
        it = m_entries.find(key);
        if (it == m_entries.end())
            return nullptr;
        it->second.instance = std::move(made);
        // Runs once the instance is stored, so a lookup of the same key from onInit returns it
        // instead of calling the factory again.
        if (it->second.instance)
            it->second.instance->onInit();
    }
    return it->second.instance.get();
}

void ControllerRegistry::close(Entry &entry)
{
    // A controller that fails to close is dropped all the same; the
    // registration that replaces it must go ahead.
    try {
        if (entry.instance)
            entry.instance->onClose();
    } catch (const std::exception &e) {
        qWarning("Controller failed to close: %s", e.what());
    } catch (...) {
        qWarning("Controller failed to close");
    }
    entry.instance.reset();
}

bool ControllerRegistry::removeKey(const Key &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    Entry entry = std::move(it->second);
    m_entries.erase(it);
    close(entry);
    return true;
}

void ControllerRegistry::releaseOwnedBy(Owner owner)
{
    // Moved out first because onClose may register or remove controllers, which could invalidate a
    // loop over the live map.
    std::vector<Entry> released;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.owner == owner) {
            released.push_back(std::move(it->second));
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (Entry &entry : released)
        close(entry);
}

void ControllerRegistry::releaseAll()
{
    std::map<Key, Entry> all;
    all.swap(m_entries);
    for (auto &[key, entry] : all)
        close(entry);
}

int ControllerRegistry::liveCount() const
{
    int n = 0;
    for (const auto &[key, entry] : m_entries)
        n += entry.instance ? 1 : 0;
    return n;
}

// Remembers the owner in force, so scopes nest: with 5 opened inside 3, registrations go to 5,
// then to 3 again.
ControllerRegistry::OwnerScope::OwnerScope(Owner owner)
    : m_previous(ControllerRegistry::instance().m_owner)
{
    ControllerRegistry::instance().m_owner = owner;
}

ControllerRegistry::OwnerScope::~OwnerScope()
{
    ControllerRegistry::instance().m_owner = m_previous;
}
