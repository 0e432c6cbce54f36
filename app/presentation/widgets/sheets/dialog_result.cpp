#include "presentation/widgets/sheets/dialog_result.h"

#include "core/async/async_bell.h"

#include <QCoro/QCoroSignal>
#include <QDialog>

QCoro::Task<int> dialogResult(QDialog *dialog)
{
    // The bell lives in this frame, so the queued resume always has a receiver.
    AsyncBell answered;
    int result = QDialog::Rejected;
    QObject::connect(dialog, &QDialog::finished, &answered, [&result, &answered](int code) {
        result = code;
        answered.ring();
    });
    QObject::connect(dialog, &QObject::destroyed, &answered, &AsyncBell::ring);
    co_await qCoro(&answered, &AsyncBell::rung);
    co_return result;
}
