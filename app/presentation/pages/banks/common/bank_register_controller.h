#pragma once

#include "presentation/shared/register/register_controller.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>

// A bank register: the date range from the first of the month to today, a
// start that loads the pickers and then searches (a failed start shows its
// text and searches nothing until asked), and the voucher forms it opens,
// after which it searches again.
class BankRegisterController : public RegisterController
{
    Q_OBJECT
public:
    explicit BankRegisterController(QObject *parent = nullptr);

    void onInit() override;
    QCoro::Task<void> bootstrap();

    const QList<LookupItem> &currencies() const { return m_currencies; }
    void setCurrency(std::optional<qint64> currency) { change(m_currency, currency); }
    std::optional<qint64> currency() const { return m_currency; }

    // The filter bar's line.
    virtual QString filterSummary() const = 0;
    // The dates of the filter bar: "<from> → <to>" in the user's calendar.
    QString dateRangeSummary() const;

    // Opens a form over the register; a search runs when it closes.
    void openForm(const QString &route, const QVariantMap &arguments = {});

protected:
    // The page's name in the start's failure line.
    virtual QString logName() const = 0;
    // Whether the start shows the loading body until its pickers are in.
    virtual bool showsStartLoading() const { return true; }
    // The pickers, in order; an exception fails the start.
    virtual QCoro::Task<void> loadLookups() = 0;

    QList<LookupItem> m_currencies;
    std::optional<qint64> m_currency;
};
