#pragma once

#include "plugin.h"

#include <QCoro/QCoroTask>
#include <QStringList>

// The system share sheet for files.
class ShareSheetPlugin : public Plugin
{
    NORVALT_PLUGIN(ShareSheetPlugin)
public:
    enum class ShareStatus { Success, Dismissed, Unavailable };

    // With no paths, shares the text alone.
    virtual QCoro::Task<ShareStatus> shareFiles(const QStringList &paths,
                                                const QString &text = {},
                                                const QString &subject = {}) = 0;
};
