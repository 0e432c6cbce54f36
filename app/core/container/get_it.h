#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

// A small type-keyed service locator: pre-resolved instances, lazy singletons
// (built at their first lookup) and factories (a new instance per lookup).
class GetIt
{
public:
    enum class Lifetime { PreResolved, LazySingleton, Factory };

    static GetIt &instance();

    template<typename T>
    void registerSingleton(std::shared_ptr<T> value, const QString &name = {})
    {
        Entry e{Lifetime::PreResolved, nameOr<T>(name), {}, value};
        add(typeid(T), std::move(e));
    }

    template<typename T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> build, const QString &name = {})
    {
        add(typeid(T), Entry{Lifetime::LazySingleton, nameOr<T>(name),
                             [b = std::move(build)]() -> std::any { return b(); }, {}});
    }

    template<typename T>
    void registerFactory(std::function<std::shared_ptr<T>()> build, const QString &name = {})
    {
        add(typeid(T), Entry{Lifetime::Factory, nameOr<T>(name),
                             [b = std::move(build)]() -> std::any { return b(); }, {}});
    }

    template<typename T>
    std::shared_ptr<T> get()
    {
        return std::any_cast<std::shared_ptr<T>>(resolve(typeid(T)));
    }

    template<typename T>
    bool isRegistered() const { return m_entries.count(typeid(T)) > 0; }

    // True once a singleton was built (always true for pre-resolved ones).
    template<typename T>
    bool isBuilt() const
    {
        auto it = m_entries.find(typeid(T));
        return it != m_entries.end() && it->second.instance.has_value();
    }

    std::size_t count() const { return m_entries.size(); }
    // Names in registration order.
    QStringList registrations() const { return m_order; }
    // Names of singletons in the order they were built (pre-resolved ones first).
    QStringList buildLog() const { return m_built; }

    // Drops every registration (tests).
    void reset();

private:
    struct Entry
    {
        Lifetime lifetime;
        QString name;
        std::function<std::any()> build;
        std::any instance;
    };

    template<typename T>
    static QString nameOr(const QString &name)
    {
        return name.isEmpty() ? QString::fromLatin1(typeid(T).name()) : name;
    }

    void add(std::type_index type, Entry entry);
    std::any resolve(std::type_index type);

    std::unordered_map<std::type_index, Entry> m_entries;
    QStringList m_order;
    QStringList m_built;
};

// The container of the App, filled by configureDependencies().
inline GetIt &getIt = GetIt::instance();
