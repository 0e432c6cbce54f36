/*
 * Declares the file picker that is built on Qt's own file dialog.
 */
#pragma once

#include "../file_picker_plugin.h"

class QtFilePickerPlugin : public FilePickerPlugin
{
public:
    QCoro::Task<QStringList> pickFiles(const QString &title, const QStringList &allowedExtensions,
                                       bool allowMultiple) override;
};
