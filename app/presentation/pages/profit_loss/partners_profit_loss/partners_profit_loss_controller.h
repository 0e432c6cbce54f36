#pragma once

#include "presentation/shared/report/report_controller.h"
#include "presentation/pages/profit_loss/partners_profit_loss/partners_profit_loss_model.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class AppLocalizations;

// The profit division documents of the branch: each divides a profit among
// the partners by percentage. Cards expand to the partners' shares; a
// document's view brings the journal lines of its voucher and prints.
class PartnersProfitLossController : public ReportController
{
    Q_OBJECT
public:
    // A table handed to the print.
    struct PrintTable
    {
        QStringList columns;
        QList<QStringList> rows;
        QString title;
    };

    explicit PartnersProfitLossController(QObject *parent = nullptr);

    void onInit() override;

    const QList<QVariantMap> &rows() const { return m_rows; }
    const QSet<qint64> &expanded() const { return m_expanded; }
    PartnersProfitLossModel *entries() const { return m_entries; }

    QString reportTitle() const override;
    void toggleExpand(qint64 key);
    bool isExpanded(qint64 key) const { return m_expanded.contains(key); }

    // Loads the journal lines of the document's voucher, then asks the page
    // to show the document (documentReady), unless this controller is gone.
    QCoro::Task<void> viewDoc(QVariantMap row);
    // The lines of voucher id; none when the request fails.
    QCoro::Task<QList<QVariantMap>> loadJournalLines(qint64 id);
    QCoro::Task<void> shareDoc(QVariantMap row, QList<QVariantMap> lines);

    // The card's key: "id", else the row's position.
    static qint64 keyOf(const QVariantMap &row, int position);
    static bool isLocked(const QVariantMap &row);
    static QList<QVariantMap> sharesOf(const QVariantMap &row);
    // "ownerCount", else the number of shares.
    static qint64 ownerCount(const QVariantMap &row);
    static qint64 sanadOf(const QVariantMap &row);
    static qint64 regTypeOf(const QVariantMap &row);
    // "date" shown, "time", the document number above 0, the lock; joined.
    static QString subtitleOf(const QVariantMap &row, const AppLocalizations &loc);
    // "25%"; "0%" without a percent.
    static QString percentText(const QVariantMap &share);
    // "aid", else "accountName", else "id".
    static QString lineAccount(const QVariantMap &line);
    static PrintTable docTable(const QVariantMap &row, const QList<QVariantMap> &lines, const AppLocalizations &loc);

signals:
    void documentReady(const QVariantMap &row, const QList<QVariantMap> &lines);

protected:
    bool refreshesPeriod() const override { return false; }
    QCoro::Task<ApiResult<QVariant>> fetch() override;
    void showAnswer(const QVariant &body) override;
    void showFailure() override;

private:
    QCoro::Task<void> writePrint(QVariantMap row, QList<QVariantMap> lines);
    void rebuildEntries();

    PartnersProfitLossModel *m_entries;
    QList<QVariantMap> m_rows;
    QSet<qint64> m_expanded;
};
