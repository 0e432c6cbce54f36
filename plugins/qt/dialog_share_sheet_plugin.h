#pragma once

#include "../share_sheet_plugin.h"

// Linux has no system share sheet: a small dialog that offers to open the
// file, show it in its folder, or copy its path.
class DialogShareSheetPlugin : public ShareSheetPlugin
{
public:
    QCoro::Task<ShareStatus> shareFiles(const QStringList &paths, const QString &text,
                                        const QString &subject, bool offerOpen) override;
};
