/*
 * Declares the page that draws the division documents from the controller's entries. The
 * controller and the sheet are held as guarded pointers, since either can be destroyed while the
 * page lives, and the other widgets are plain pointers set in the constructor.
 */
#pragma once

#include "presentation/widgets/list/record_card.h"

#include <QPointer>
#include <QWidget>

class PartnersDocumentSheet;
class PartnersProfitLossController;
class RecordCardsModel;
class RecordListArea;
class ReportFrame;
class SystemPageScaffold;

// The profit division documents as cards that expand to the partners'
// shares; an expanded card opens the document's view.
class PartnersProfitLossPage : public QWidget
{
    Q_OBJECT
public:
    explicit PartnersProfitLossPage(PartnersProfitLossController *controller, QWidget *parent = nullptr);

    PartnersProfitLossController *controller() const { return m_controller; }
    ReportFrame *frame() const { return m_frame; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    SystemPageScaffold *scaffold() const { return m_scaffold; }
    // The open document view, if any.
    PartnersDocumentSheet *documentSheet() const { return m_sheet; }

    // Takes a row of the flattened entry list, not a document index.
    RecordCard cardAt(int row) const;

private:
    void render();
    void tapEntry(int row);
    void pressButton(int row, const QString &id);
    void showDocument(const QVariantMap &row, const QList<QVariantMap> &lines);

    // Turns null when the controller is destroyed, so check it before each use.
    QPointer<PartnersProfitLossController> m_controller;
    ReportFrame *m_frame = nullptr;
    RecordListArea *m_area = nullptr;
    RecordCardsModel *m_cards = nullptr;
    SystemPageScaffold *m_scaffold = nullptr;
    // Turns null by itself when the sheet is deleted.
    QPointer<PartnersDocumentSheet> m_sheet;
};
