/*
 * Stores entries by type and resolves them according to their lifetime, recording the order of
 * registration and of building in two name lists.
 */
#include "core/container/get_it.h"

GetIt &GetIt::instance()
{
    static GetIt container;
    return container;
}

void GetIt::add(std::type_index type, Entry entry)
{
    const bool preResolved = entry.lifetime == Lifetime::PreResolved;
    // The name is copied now because the entry is moved into the map below.
    const QString name = entry.name;
    // Registering a type again under the same name moves that name to the end of the order.
    if (m_entries.count(type))
        m_order.removeAll(name);
    m_entries.insert_or_assign(type, std::move(entry));
    m_order << name;
    if (preResolved)
        m_built << name;
}

std::any GetIt::resolve(std::type_index type)
{
    auto it = m_entries.find(type);
    if (it == m_entries.end())
        throw std::logic_error(std::string("getIt: not registered: ") + type.name());
    Entry &e = it->second;
    switch (e.lifetime) {
    case Lifetime::PreResolved:
        return e.instance;
    case Lifetime::Factory:
        return e.build();
    case Lifetime::LazySingleton:
        if (!e.instance.has_value()) {
            // Building may look up (and so build) other entries first.
            std::any built = e.build();
            // The entry is looked up again because a registration made during the build can rehash
            // the map and invalidate the iterator.
            auto again = m_entries.find(type);
            again->second.instance = std::move(built);
            m_built << again->second.name;
            return again->second.instance;
        }
        return e.instance;
    }
    return {};
}

void GetIt::reset()
{
    m_entries.clear();
    m_order.clear();
    m_built.clear();
}
