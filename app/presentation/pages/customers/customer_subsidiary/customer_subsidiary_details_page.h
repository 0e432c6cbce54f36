#pragma once

#include "presentation/widgets/list/record_card.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

class CustomerSubsidiaryDetailsController;
class QToolButton;
class RecordCardsModel;
class RecordListArea;

// The accounts of one subsidiary, over the subsidiary ledgers. It has no
// route of its own: it holds its controller, made for the subsidiary, and
// closing it (Escape) releases both and returns to the ledgers unchanged.
class CustomerSubsidiaryDetailsPage : public TitledSheet
{
    Q_OBJECT
public:
    // An empty name titles it "Open subsidiary".
    CustomerSubsidiaryDetailsPage(qint64 subsidiaryId, const QString &name, QWidget *parent = nullptr);

    CustomerSubsidiaryDetailsController *controller() const { return m_controller; }
    RecordListArea *listArea() const { return m_area; }
    RecordCardsModel *cards() const { return m_cards; }
    QToolButton *refreshButton() const { return m_refresh; }

    RecordCard cardFor(const QVariantMap &row) const;

private:
    CustomerSubsidiaryDetailsController *m_controller;
    RecordCardsModel *m_cards;
    RecordListArea *m_area;
    QToolButton *m_refresh;
};
