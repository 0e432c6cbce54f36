#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class AppLocalizations;
class IdentityPickerController;
class QPushButton;
class RecordListArea;
class SystemTextField;

// The payer/receiver picker: search, pick a row, or create a new identity.
class IdentityPickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    explicit IdentityPickerSheet(const AppLocalizations &loc, QWidget *parent = nullptr);

    IdentityPickerController *controller() const { return m_controller; }
    // The identity chosen or created; none while open or when dismissed.
    const std::optional<QVariantMap> &picked() const { return m_picked; }
    RecordListArea *listArea() const { return m_list; }
    QPushButton *searchButton() const { return m_searchButton; }
    QPushButton *newButton() const { return m_newButton; }

    void choose(const QVariantMap &identity);
    SystemTextField *searchField() const { return m_searchField; }

private:
    QCoro::Task<void> createNew();

    const AppLocalizations &m_loc;
    IdentityPickerController *m_controller;
    std::optional<QVariantMap> m_picked;
    QPushButton *m_newButton;
    QPushButton *m_searchButton;
    SystemTextField *m_searchField;
    RecordListArea *m_list;
};
