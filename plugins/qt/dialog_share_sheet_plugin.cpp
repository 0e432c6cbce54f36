/*
 * Builds a small dialog for sharing files or a text and waits, as a coroutine, until it is
 * finished. The button handlers act on the list and set a shared flag, and that flag decides the
 * status returned. Each list item shows a file name but carries the full path in its user data,
 * which is what the handlers read.
 */
#include "dialog_share_sheet_plugin.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoroSignal>

namespace {
// The full path of the selected item, or an empty text when nothing is selected.
QString currentPath(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}
} // namespace

QCoro::Task<ShareSheetPlugin::ShareStatus>
DialogShareSheetPlugin::shareFiles(const QStringList &paths, const QString &text,
                                   const QString &subject, bool offerOpen)
{
    if (paths.isEmpty() && text.isEmpty())
        co_return ShareStatus::Unavailable;

    // The guarded pointer turns null if the dialog is destroyed along with its parent during the
    // wait, which is why it is tested again afterwards.
    QPointer<QDialog> dialog = new QDialog(QApplication::activeWindow());
    dialog->setObjectName(QStringLiteral("shareSheet"));
    dialog->setWindowTitle(subject.isEmpty() ? QObject::tr("Share") : subject);
    auto *layout = new QVBoxLayout(dialog);
    if (!text.isEmpty()) {
        auto *label = new QLabel(text, dialog);
        // Without this the label would guess the format and could render markup found in the text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *list = new QListWidget(dialog);
    for (const QString &p : paths) {
        auto *item = new QListWidgetItem(QFileInfo(p).fileName(), list);
        item->setData(Qt::UserRole, p);
        item->setToolTip(p);
    }
    // Preselects the first file, so Open and Show in folder have a path before the user clicks
    // one.
    list->setCurrentRow(0);
    layout->addWidget(list);

    auto *buttons = new QDialogButtonBox(dialog);
    // A file the desktop must not open gets no Open at all: a hidden button
    // comes back whenever the box lays itself out again.
    QPushButton *open = !paths.isEmpty() && offerOpen
                            ? buttons->addButton(QObject::tr("Open"), QDialogButtonBox::ActionRole)
                            : nullptr;
    auto *reveal = buttons->addButton(QObject::tr("Show in folder"), QDialogButtonBox::ActionRole);
    auto *copy = buttons->addButton(paths.isEmpty() ? QObject::tr("Copy") : QObject::tr("Copy path"),
                                    QDialogButtonBox::ActionRole);
    // A text share offers only the copy.
    reveal->setVisible(!paths.isEmpty());
    list->setVisible(!paths.isEmpty());
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);

    // Lives in the coroutine's frame, so the handlers can set it by reference while the call is
    // suspended.
    bool used = false;
    if (open) {
        QObject::connect(open, &QPushButton::clicked, dialog, [&, list] {
            used = true;
            QDesktopServices::openUrl(QUrl::fromLocalFile(currentPath(list)));
            dialog->accept();
        });
    }
    // Opens the folder, not the file: for /data/out/list.pdf the desktop is asked to show
    // /data/out.
    QObject::connect(reveal, &QPushButton::clicked, dialog, [&, list] {
        used = true;
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(currentPath(list)).absolutePath()));
        dialog->accept();
    });
    // Copies every path, one per line, whatever is selected: two files give two lines. With no
    // files the shared text is copied instead.
    QObject::connect(copy, &QPushButton::clicked, dialog, [&, list] {
        used = true;
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->data(Qt::UserRole).toString();
        QApplication::clipboard()->setText(all.isEmpty() ? text : all.join(QLatin1Char('\n')));
        dialog->accept();
    });
    // The Close button has the reject role, so it ends the dialog here and leaves the flag unset.
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    dialog->open();
    // Deleted only once the answer is in: a dialog deleted on close would
    // take the queued "finished" with it and this call would never return.
    if (dialog)
        co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    // Success means that a button was used, not that the desktop managed to open anything.
    co_return used ? ShareStatus::Success : ShareStatus::Dismissed;
}
