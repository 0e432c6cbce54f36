#pragma once

#include "core/navigation/page_controller.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <utility>

// The page controllers alive now, keyed by type and tag. A controller
// registered while a route opens belongs to that route and is released
// (onClose, then deleted) when the route leaves the navigation stack.
// Controllers registered outside any route live until removed.
class ControllerRegistry
{
public:
    using Owner = quint64;
    static constexpr Owner kPermanent = 0;

    static ControllerRegistry &instance();

    // Records a factory; the controller is made (and its onInit runs) at its
    // first lookup. A controller or factory already registered is kept.
    template<typename T>
    void lazyPut(std::function<T *()> make, const QString &tag = {})
    {
        static_assert(std::is_base_of_v<PageController, T>);
        addFactory(key<T>(tag), [m = std::move(make)]() { return adopt(m()); });
    }

    // Registers the controller at once and runs its onInit. One already
    // registered under the same type and tag is released first.
    template<typename T>
    T *put(std::shared_ptr<T> controller, const QString &tag = {})
    {
        static_assert(std::is_base_of_v<PageController, T>);
        T *raw = controller.get();
        addInstance(key<T>(tag), std::move(controller));
        return raw;
    }

    // Takes ownership of a controller made with new.
    template<typename T>
    T *put(T *controller, const QString &tag = {})
    {
        return put(std::static_pointer_cast<T>(adopt(controller)), tag);
    }

    // Each call starts clean: a registered controller is released, then a new
    // one is made and registered at once.
    template<typename T>
    T *replace(std::function<T *()> make, const QString &tag = {})
    {
        remove<T>(tag);
        return put<T>(make(), tag);
    }

    // The registered controller, made now when only its factory is known;
    // nullptr when none is registered.
    template<typename T>
    T *find(const QString &tag = {})
    {
        return static_cast<T *>(resolve(key<T>(tag)));
    }

    // The registered controller, or one made with new T and registered now:
    // a page opened without its route's binding still has its controller.
    template<typename T>
    T *findOrPut(const QString &tag = {})
    {
        if (T *found = find<T>(tag))
            return found;
        return put<T>(new T(), tag);
    }

    template<typename T>
    bool isRegistered(const QString &tag = {}) const
    {
        return m_entries.count(key<T>(tag)) > 0;
    }

    // Releases a registered controller; false when none was registered.
    template<typename T>
    bool remove(const QString &tag = {})
    {
        return removeKey(key<T>(tag));
    }

    // Releases every controller that the given route registered.
    void releaseOwnedBy(Owner owner);
    void releaseAll();
    int count() const { return int(m_entries.size()); }
    // How many registered controllers are made (not only recorded as factories).
    int liveCount() const;

    // Registrations made while a scope lives belong to its owner.
    class OwnerScope
    {
    public:
        explicit OwnerScope(Owner owner);
        ~OwnerScope();
        OwnerScope(const OwnerScope &) = delete;
        OwnerScope &operator=(const OwnerScope &) = delete;

    private:
        Owner m_previous;
    };

private:
    using Key = std::pair<std::type_index, QString>;
    using Factory = std::function<std::shared_ptr<PageController>()>;
    struct Entry
    {
        std::shared_ptr<PageController> instance;
        Factory factory;
        Owner owner = kPermanent;
    };

    template<typename T>
    static Key key(const QString &tag)
    {
        return {std::type_index(typeid(T)), tag};
    }

    // Controllers may be released from within their own slots: delete them later.
    static std::shared_ptr<PageController> adopt(PageController *controller);

    void addFactory(const Key &key, Factory factory);
    void addInstance(const Key &key, std::shared_ptr<PageController> controller);
    PageController *resolve(const Key &key);
    bool removeKey(const Key &key);
    static void close(Entry &entry);

    std::map<Key, Entry> m_entries;
    Owner m_owner = kPermanent;
};
