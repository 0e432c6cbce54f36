#pragma once

#include "presentation/pages/journal/document_review/document_review_controller.h"
#include "presentation/widgets/list/record_card.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class PageActionBar;
class ActionChip;
class FilterToolbar;
class DocumentReviewModel;
class QAbstractButton;
class QLabel;
class RecordCardsModel;
class RecordListArea;
class RegisterFrame;
class SystemDateField;
class SystemPageScaffold;

// The review of posted documents: the action toolbar (open, mark reviewed or
// not, print, the two exports) with the line count, the range and the
// reviewed choice, the filter toolbar with its sheet, the per-currency totals,
// and the documents with their lines.
class DocumentReviewPage : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentReviewPage(DocumentReviewController *controller, QWidget *parent = nullptr);

    DocumentReviewController *controller() const { return m_controller; }
    RegisterFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    DocumentReviewModel *entries() const { return m_entries; }
    RecordCardsModel *cards() const { return m_cards; }
    FilterToolbar *toolbar() const { return m_toolbar; }
    PageActionBar *actionBar() const { return m_bar; }
    QLabel *countLabel() const { return m_count; }
    QWidget *totalsRail() const { return m_totals; }
    // The reviewed choice of value 2, 1 or 0.
    QAbstractButton *reviewedChip(int value) const;
    // The chips by name: "open", "markReviewed", "markNotReviewed", "print", "excel", "pdf".
    ActionChip *chip(const QString &name) const;
    // The mark chip the page offers now (the other one is hidden).
    ActionChip *markChip() const;

    RecordCard cardAt(int row) const;

private:
    void render();
    void renderTotals();
    void onTapped(int row);
    QWidget *buildQuickFilters();
    QWidget *buildFilters();

    QPointer<DocumentReviewController> m_controller;
    DocumentReviewModel *m_entries = nullptr;
    RecordCardsModel *m_cards = nullptr;
    RecordListArea *m_area = nullptr;
    RegisterFrame *m_frame = nullptr;
    FilterToolbar *m_toolbar = nullptr;
    PageActionBar *m_bar = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_totals = nullptr;
    SystemDateField *m_from = nullptr;
    SystemDateField *m_to = nullptr;
    QList<QAbstractButton *> m_reviewedChips;
    QList<ActionChip *> m_chips;
    SystemPageScaffold *m_scaffold = nullptr;
    std::optional<qint64> m_shownGenSanad;
    std::optional<qint64> m_shownLineId;
    quint64 m_shownTotals = 0;
    bool m_totalsShownOnce = false;
};
