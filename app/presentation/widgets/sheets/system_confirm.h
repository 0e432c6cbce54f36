#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

class QPushButton;

// The yes/no question before a destructive or far-reaching action.
class ConfirmDialog : public QDialog
{
    Q_OBJECT
public:
    ConfirmDialog(const QString &title, const QString &message, QWidget *parent = nullptr);

    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

private:
    QPushButton *m_cancel;
    QPushButton *m_confirm;
};

// Yes only when the user pressed Confirm; Escape, Cancel or closing answer no.
QCoro::Task<bool> systemConfirm(const QString &title, const QString &message);
// The same question with a dialog the caller dressed (other button texts);
// opens it over the kit's context window and deletes it after the answer.
QCoro::Task<bool> systemConfirm(ConfirmDialog *dialog);
