#pragma once

#include "presentation/shared/remittances/remittance_default_rate.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class CustomButton;
class AmountField;
class DefaultRatesController;
class TextController;

// The edit of one default rate row: its mid, buy and sell rates and, for the
// branch's own rows, the buy and sell ranges. Closes when the save was taken.
class DefaultRateEditSheet : public TitledSheet
{
    Q_OBJECT
public:
    DefaultRateEditSheet(DefaultRatesController *controller, RemittDefaultRate row, bool transactionsTab,
                         QWidget *parent = nullptr);

    // Mid, buy, sell, then (branch rows only) min and max buy, min and max sell.
    QList<AmountField *> fields() const { return m_fields; }
    CustomButton *saveButton() const { return m_save; }
    QCoro::Task<void> save();

private:
    QPointer<DefaultRatesController> m_controller;
    RemittDefaultRate m_row;
    bool m_transactionsTab;
    QList<TextController *> m_texts;
    // Each field's name for its message, its section's in front in the ranges.
    QStringList m_labels;
    QList<AmountField *> m_fields;
    CustomButton *m_save;
};
