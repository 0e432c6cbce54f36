/*
 * Lists the root page's tabs and maps each to its bar index and its text name.
 */
#pragma once

#include <QString>

#include <array>

// The tabs of the root page, in bar order.
enum class BottomNavigationType { profile, home, more };

// The order here must match tabIndex(): profile is 0, home 1 and more 2.
inline constexpr std::array<BottomNavigationType, 3> kBottomNavigationTypes{
    BottomNavigationType::profile, BottomNavigationType::home, BottomNavigationType::more};

// The index the bottom bar passes for the tab.
constexpr int tabIndex(BottomNavigationType type)
{
    switch (type) {
    case BottomNavigationType::profile:
        return 0;
    case BottomNavigationType::home:
        return 1;
    case BottomNavigationType::more:
        return 2;
    }
    // Reached only by a value outside the enumerators, which falls back to the index of home.
    return 1;
}

inline QString toString(BottomNavigationType type)
{
    switch (type) {
    case BottomNavigationType::profile:
        return QStringLiteral("BottomNavigationType.profile");
    case BottomNavigationType::home:
        return QStringLiteral("BottomNavigationType.home");
    case BottomNavigationType::more:
        return QStringLiteral("BottomNavigationType.more");
    }
    return {};
}
