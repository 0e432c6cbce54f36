#pragma once

#include "data/model/debtors_and_creditors/debtors_models.h"
#include "presentation/widgets/sheets/titled_sheet.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <optional>

class ActivityIndicator;
class LocalBankSelectionSheetState;
class LookupSelect;
class QPushButton;
class RecordListArea;
class SystemTextField;

// The catalogue of bank institutions: pick one (the sheet closes with its
// id), add one, or rename one with the edit button of its row.
class LocalBankSelectionSheet : public TitledSheet
{
    Q_OBJECT
public:
    LocalBankSelectionSheet(const QList<LookupItem> &countries, std::optional<qint64> selectedBank,
                            QWidget *parent = nullptr);

    // Opens the sheet and waits: the picked bank's id, none when cancelled.
    static QCoro::Task<std::optional<qint64>> pick(QList<LookupItem> countries,
                                                   std::optional<qint64> selectedBank, QWidget *parent = nullptr);

    LocalBankSelectionSheetState *state() const { return m_state; }
    std::optional<qint64> picked() const { return m_picked; }
    LookupSelect *countrySelect() const { return m_country; }
    SystemTextField *nameField() const { return m_name; }
    SystemTextField *enNameField() const { return m_enName; }
    SystemTextField *descriptionField() const { return m_description; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    RecordListArea *listArea() const { return m_list; }

private:
    void render();
    void choose(int row);

    LocalBankSelectionSheetState *m_state;
    std::optional<qint64> m_picked;
    LookupSelect *m_country;
    SystemTextField *m_name;
    SystemTextField *m_enName;
    SystemTextField *m_description;
    QPushButton *m_save;
    ActivityIndicator *m_saving;
    RecordListArea *m_list;
    QPushButton *m_cancel;
};
