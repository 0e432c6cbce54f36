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

    // With no paths, shares the text alone. offerOpen false: the files are
    // shown and their paths copied, but never handed to the desktop to open.
    virtual QCoro::Task<ShareStatus> shareFiles(const QStringList &paths,
                                                const QString &text = {},
                                                const QString &subject = {},
                                                bool offerOpen = true) = 0;
};
