/*
 * Gives the user's folders as QStandardPaths reports them, asked anew on each call.
 */
#pragma once

#include "../standard_folders_plugin.h"

#include <QStandardPaths>

class QtStandardFoldersPlugin : public StandardFoldersPlugin
{
public:
    /* Names the folder without creating it; the text is empty when Qt can't determine one. */
    QString downloadsPath() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    }
    QString documentsPath() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    }
    QString temporaryPath() const override
    {
        return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    }
};
