#pragma once

#include "presentation/shared/money/figure_total.h"
#include "presentation/shared/register/register_controller.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class AppLocalizations;
class TextController;

// The debit and credit of one currency, signs as the server sent them; a
// figure that cannot be read is left out of them and counted.
struct DocumentReviewTotal
{
    QString symbol; // empty for lines without one
    FigureTotal credit;
    FigureTotal debit;
};

// One posted document: its lines in the server's order, gathered by their
// registration number.
struct DocumentReviewGroup
{
    qint64 genSanad = 0;
    QList<QVariantMap> rows;
    bool reviewed = false;

    // Read from the first line; 0 or empty without one.
    qint64 regSanad() const;
    int regType() const;
    QString description() const;
    QString date() const;
    QString time() const;
    QString regTypeDesc() const;
    QList<DocumentReviewTotal> totalsByCurrency() const;
};

// The review of posted documents: the ledger lines of a date range and its
// filters, gathered into documents with their per-currency totals, one
// selected document (and maybe one of its lines) to mark reviewed or to open
// in its voucher form, and the server's exports and a printed table of it.
class DocumentReviewController : public RegisterController
{
    Q_OBJECT
public:
    explicit DocumentReviewController(QObject *parent = nullptr);

    void onInit() override;
    // The lookups, then the first search; completes when both ended.
    QCoro::Task<void> bootstrap();
    // One search, when the range reads; a refused range sends nothing.
    QCoro::Task<void> load();

    TextController *descCtrl() const { return m_descCtrl; }
    TextController *minCtrl() const { return m_minCtrl; }
    TextController *maxCtrl() const { return m_maxCtrl; }

    QString description() const { return m_description; }
    QString minAmount() const { return m_minAmount; }
    QString maxAmount() const { return m_maxAmount; }
    int reviewedFilter() const { return m_reviewedFilter; }
    std::optional<qint64> currencyId() const { return m_currencyId; }
    std::optional<qint64> regType() const { return m_regType; }
    const QList<LookupItem> &currencies() const { return m_currencies; }

    void setReviewedFilter(int value) { change(m_reviewedFilter, value); }
    void setCurrencyId(std::optional<qint64> id) { change(m_currencyId, id); }
    void setRegType(std::optional<qint64> type) { change(m_regType, type); }

    const QList<DocumentReviewGroup> &groups() const { return m_groups; }
    // Grows each time the documents are gathered again or their flags change.
    quint64 groupsRevision() const { return m_groupsRevision; }
    std::optional<qint64> selectedGenSanad() const { return m_selectedGenSanad; }
    std::optional<qint64> selectedLineId() const { return m_selectedLineId; }

    void clearSelection();
    const DocumentReviewGroup *selectedGroup() const;
    std::optional<QVariantMap> selectedLine() const;
    void selectGroup(qint64 genSanad);
    void selectLine(qint64 genSanad, const QVariantMap &row);

    int lineCount() const;
    QList<DocumentReviewTotal> searchedTotals() const;
    QString filterSummary(const AppLocalizations &t) const;
    static QString regTypeLabel(const AppLocalizations &t, int regType);
    // The types whose voucher opens in a form of its own.
    static bool isOpenable(int regType);
    // The types the filter offers, in its order.
    static QList<int> filterTypes();

    QCoro::Task<void> toggleReviewedSelected(const AppLocalizations &t);
    QCoro::Task<void> openSelected(const AppLocalizations &t);
    void clearFilters();
    QCoro::Task<void> printShare(const AppLocalizations &t);
    // The printed table: one row of twelve cells per line.
    static QStringList printHeaders(const AppLocalizations &t);
    QList<QStringList> printRows(const AppLocalizations &t) const;

    QVariantMap searchBody() const override;
    // A typed amount read as a number ("," removed); none when it does not read.
    static QVariant amountOf(const QString &typed);
    // A server amount: a number as it is, else its text without "," read; 0 otherwise.
    static double lineAmount(const QVariant &value);

    static QString permissionResource() { return QStringLiteral("documentReview"); }
    static QString permissionAction() { return QStringLiteral("Reviewed"); }

protected:
    QString searchPath() const override { return QStringLiteral("/vouchers/search/review"); }
    QString exportPath() const override { return QStringLiteral("/exports/vouchers-review"); }
    QString exportPrefix() const override { return QStringLiteral("document_review"); }
    void onAnswered(bool failed) override;

private:
    void regroup(const QList<QVariantMap> &rows);
    void groupsChanged();

    TextController *m_descCtrl;
    TextController *m_minCtrl;
    TextController *m_maxCtrl;
    QString m_description;
    QString m_minAmount;
    QString m_maxAmount;
    int m_reviewedFilter = 2;
    std::optional<qint64> m_currencyId;
    std::optional<qint64> m_regType;
    QList<LookupItem> m_currencies;
    QList<DocumentReviewGroup> m_groups;
    quint64 m_groupsRevision = 0;
    std::optional<qint64> m_selectedGenSanad;
    std::optional<qint64> m_selectedLineId;
};
