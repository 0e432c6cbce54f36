/*
 * Generates placeholder classes for the layers of a feature: a data source, a repository over it
 * and a use case over that. The first two macros each emit an interface with only a virtual
 * destructor and a class named with the suffix Impl, so Foo comes with FooImpl; a use case is a
 * single class. The constructors take shared pointers by reference and store none, so an object
 * built this way does not keep its collaborators alive. The data source constructor deduces its
 * pointer types at the call and accepts any number of them, even none.
 */
#pragma once

#include <memory>

// Forward declarations are enough to name shared pointers to these types; code that creates or
// calls the objects needs their full definitions.
class ApiService;
class SessionStore;

// Declares an empty data source interface and its implementation, built from
// the given collaborators (looked up, then dropped).
#define NORVALT_EMPTY_DATA_SOURCE(Name, ...)                                    \
    class Name                                                                 \
    {                                                                          \
    public:                                                                    \
        virtual ~Name() = default;                                             \
    };                                                                         \
    class Name##Impl : public Name                                             \
    {                                                                          \
    public:                                                                    \
        template<typename... Deps>                                             \
        explicit Name##Impl(const std::shared_ptr<Deps> &...) {}               \
    };

// An empty repository interface and its implementation over a data source.
#define NORVALT_EMPTY_REPOSITORY(Name, Source)                                  \
    class Name                                                                 \
    {                                                                          \
    public:                                                                    \
        virtual ~Name() = default;                                             \
    };                                                                         \
    class Name##Impl : public Name                                             \
    {                                                                          \
    public:                                                                    \
        explicit Name##Impl(const std::shared_ptr<Source> &) {}                \
    };

// An empty use case over its area's repository.
#define NORVALT_EMPTY_USECASE(Name, Repository)                                 \
    class Name                                                                 \
    {                                                                          \
    public:                                                                    \
        explicit Name(const std::shared_ptr<Repository> &) {}                  \
    };
