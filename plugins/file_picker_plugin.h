#pragma once

#include "plugin.h"

#include <QCoro/QCoroTask>
#include <QStringList>

// Native open-file dialog with extension filters.
class FilePickerPlugin : public Plugin
{
    NORVALT_PLUGIN(FilePickerPlugin)
public:
    // Extensions without the dot ("xlsx"); empty means any file. Returns the
    // chosen absolute paths, empty when the user cancelled.
    virtual QCoro::Task<QStringList> pickFiles(const QString &title,
                                               const QStringList &allowedExtensions,
                                               bool allowMultiple) = 0;
};
