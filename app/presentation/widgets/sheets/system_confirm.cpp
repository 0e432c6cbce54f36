/*
 * Asks a yes/no question in a modal dialog and gives the answer as an awaitable bool. The text
 * overload builds a plain ConfirmDialog and hands it to the other one, which finds it a parent,
 * opens it and waits in dialogResult(). Only an accepted dialog counts as yes. The dialog is
 * deleted after the answer, so the caller must create it with new and not use it afterwards.
 */
#include "presentation/widgets/sheets/system_confirm.h"

#include "l10n/app_localizations.h"
#include "presentation/widgets/keyboard_conventions.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/plain_label.h"
#include "presentation/widgets/sheets/dialog_result.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent)
{
    KeyboardConventions::ensureInstalled();
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    setModal(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 12);
    auto *titleLabel = new PlainLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("confirmTitle"));
    titleLabel->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
    titleLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    auto *messageLabel = new PlainLabel(message, this);
    messageLabel->setObjectName(QStringLiteral("confirmMessage"));
    messageLabel->setWordWrap(true);
    column->addWidget(messageLabel);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(AppLocalizations::of().cancel(), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_confirm = new QPushButton(AppLocalizations::of().confirm(), this);
    m_confirm->setObjectName(QStringLiteral("confirmButton"));
    for (QPushButton *b : {m_cancel, m_confirm}) {
        b->setProperty("kitButton", QStringLiteral("text"));
        // Neither button is made the default one, so QDialog itself finds none to press on Enter.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> systemConfirm(const QString &title, const QString &message)
{
    return systemConfirm(new ConfirmDialog(title, message));
}

QCoro::Task<bool> systemConfirm(ConfirmDialog *asked)
{
    // The window may be destroyed while the question is open and take the dialog with it; this
    // pointer then turns null.
    QPointer<ConfirmDialog> dialog = asked;
    // The flags are passed along because setParent() without them would turn the dialog into a
    // plain child widget inside the window. A dialog that already has a parent keeps it.
    if (!dialog->parentWidget())
        dialog->setParent(kitContextWindow(), dialog->windowFlags());
    // Deleted only after the answer arrived.
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    // If the dialog went with its window, there is nothing left to delete and the result is
    // Rejected, which answers no.
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}
