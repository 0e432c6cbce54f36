#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/register/register_controller.h"

#include <QHash>
#include <QPair>

class AppLocalizations;

// The double trades of a date range, for one account and one registering user
// when chosen, with the net profit per profit currency; one row may be
// selected and opened.
class ListOfDoubleTradesController : public RegisterController
{
    Q_OBJECT
public:
    explicit ListOfDoubleTradesController(QObject *parent = nullptr);

    void onInit() override;

    std::optional<qint64> selectedId() const { return m_selectedId; }
    void setSelectedId(std::optional<qint64> id);
    // Currency label (symbol) to flag id.
    const QHash<QString, qint64> &flagIds() const { return m_flagIds; }

    // Profit currency code ("—" when none) to the sum of net profits, in the
    // order the codes first appear.
    // A trade's profit that cannot be read is left out and marks its currency's sum.
    QList<QPair<QString, FigureTotal>> profitByCurrency() const;
    static qint64 idOf(const QVariantMap &row);

    QString filterSummary() const;
    // "today", "yesterday", "week", "month" or "last30". No search.
    void applyPreset(const QString &name);

    // "fromDate", "toDate", then "aid" and "userId" when set.
    QVariantMap searchBody() const override;

    void openSelected();
    void openTrade(qint64 id);

    // The bootstrap's run, for tests: completes when loading has dropped.
    QCoro::Task<void> bootstrap();

protected:
    QString searchPath() const override { return QStringLiteral("/sale-buys/search/dual-transactions"); }
    QString exportPath() const override { return QStringLiteral("/exports/dual-trades"); }
    QString exportPrefix() const override { return QStringLiteral("dual_trades"); }
    void onAnswered(bool failed) override;

private:
    std::optional<qint64> m_selectedId;
    QHash<QString, qint64> m_flagIds;
};
