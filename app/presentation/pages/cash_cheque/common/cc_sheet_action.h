#pragma once

#include <QString>

// One entry of a register row's action sheet: what it runs, its text and icon.
struct CcSheetAction
{
    QString id;
    QString label;
    QString icon;
    bool operator==(const CcSheetAction &) const = default;
};
