/*
 * Asks for a percentage in a confirm dialog and returns it as text, leaving parsing and range
 * checks to the caller. The static ask runs the whole exchange: it opens the dialog, suspends
 * until there is a result, reads the text and schedules the deletion. No value means dismissed,
 * which differs from an accepted empty string.
 */
#include "presentation/pages/cash_cheque/checks_received/depreciation_dialog.h"

#include "l10n/app_localizations.h"
#include "presentation/shared/fields/amount_field.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/kit_context.h"
#include "presentation/widgets/sheets/dialog_result.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DepreciationDialog::DepreciationDialog(QWidget *parent)
    : ConfirmDialog(AppLocalizations::of().ccDepreciate(), QString(), parent)
    , m_text(new TextController(this))
{
    setObjectName(QStringLiteral("depreciationDialog"));
    const AppLocalizations &loc = AppLocalizations::of();
    // The base was given an empty message, so its label is hidden and the amount field goes in at
    // index 1 of the column.
    if (auto *message = findChild<QLabel *>(QStringLiteral("confirmMessage")))
        message->hide();
    m_field = new AmountField(loc.ccPercentage(), m_text, {}, true, this);
    m_field->setObjectName(QStringLiteral("depreciationPercent"));
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(1, m_field);
    confirmButton()->setText(loc.homeSave());
    setMinimumWidth(320);
    // Enter in the field accepts the dialog directly, with no check of what was typed.
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this, &QDialog::accept);
}

QString DepreciationDialog::text() const
{
    return m_text->text();
}

void DepreciationDialog::showEvent(QShowEvent *event)
{
    // The base handles the event first, so that the focus set afterwards is the one that stays.
    ConfirmDialog::showEvent(event);
    m_field->lineEdit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<std::optional<QString>> DepreciationDialog::ask(QWidget *parent)
{
    // The dialog belongs to its parent and may be destroyed with it during the wait, hence the
    // QPointer and the check after co_await.
    QPointer<DepreciationDialog> dialog = new DepreciationDialog(parent ? parent : kitContextWindow());
    dialog->open();
    const int result = co_await dialogResult(dialog.data());
    if (!dialog)
        co_return std::nullopt;
    // The text is copied before the deletion is scheduled, and the dialog is deleted whether
    // accepted or dismissed.
    const QString typed = dialog->text();
    dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return typed;
}
