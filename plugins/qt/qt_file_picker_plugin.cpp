/*
 * Shows a file dialog over the active window and collects the paths the user accepts.
 */
#include "qt_file_picker_plugin.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

#include <QCoroSignal>

QCoro::Task<QStringList> QtFilePickerPlugin::pickFiles(const QString &title,
                                                       const QStringList &allowedExtensions,
                                                       bool allowMultiple)
{
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Both modes accept only files that exist; they differ in whether several can be chosen.
    dialog->setFileMode(allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // All extensions share one filter: "xlsx" and "csv" become "*.xlsx *.csv". With none given, no
    // filter is set.
    if (!allowedExtensions.isEmpty()) {
        QStringList patterns;
        for (const QString &ext : allowedExtensions)
            patterns << QStringLiteral("*.") + ext;
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    }
    // Filled only by filesSelected, so a cancelled dialog leaves it empty.
    QStringList chosen;
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                     [&chosen](const QStringList &files) { chosen = files; });
    dialog->open();
    if (dialog)
        co_await qCoro(dialog.data(), &QDialog::finished);
    co_return chosen;
}
