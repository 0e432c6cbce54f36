#pragma once

#include <QCoro/QCoroTask>

class QDialog;

// Waits for the dialog's answer (its result code). A dialog that goes without
// one, with the window it sat on, answers QDialog::Rejected, so the waiting
// task ends instead of staying suspended.
QCoro::Task<int> dialogResult(QDialog *dialog);
