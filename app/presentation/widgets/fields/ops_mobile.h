#pragma once

#include <QMargins>

// The inset of an operation form's scrolling list.
struct OpsMobile
{
    static QMargins scrollPadding();
};
