/*
 * Starts a bank register: onInit sets the month range first, so that it is in place before the
 * search at the end of bootstrap, and bootstrap runs detached, showing its progress through the
 * loading flag and the error text.
 */
#include "presentation/pages/banks/common/bank_register_controller.h"

#include "core/calendar/calendar_prefs.h"
#include "core/error_hooks.h"

#include <QDebug>
#include <QPointer>

#include <exception>

BankRegisterController::BankRegisterController(QObject *parent)
    : RegisterController(parent)
{
}

void BankRegisterController::onInit()
{
    RegisterController::onInit();
    applyDatePreset(DatePreset::month);
    fireAndForget(bootstrap());
}

QCoro::Task<void> BankRegisterController::bootstrap()
{
    QPointer<BankRegisterController> self(this);
    setLoading(showsStartLoading());
    setError(QString());
    try {
        co_await loadLookups();
    } catch (const std::exception &error) {
        // The controller can be destroyed while the lookups load, so after the wait self is
        // checked before logName or the error is touched.
        if (!self)
            co_return;
        const QString text = QString::fromUtf8(error.what());
        qDebug().noquote() << logName() + QStringLiteral(" bootstrap failed: ") + text + QLatin1Char('\n');
        setError(text);
    }
    if (!self)
        co_return;
    setLoading(false);
    if (error().isEmpty())
        co_await search();
}

QString BankRegisterController::dateRangeSummary() const
{
    return CalendarPrefs::displayApiDateRange(m_fromDate, m_toDate);
}

void BankRegisterController::openForm(const QString &route, const QVariantMap &arguments)
{
    fireAndForget(openVoucher(route, arguments));
}
