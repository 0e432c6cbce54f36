#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QVariantMap>

#include <optional>

class AppLocalizations;
class QPushButton;
class RemittPickerController;
class RecordListArea;
class SystemSwitchTile;

// The sheet of one remittance picker: its search fields by kind and the
// result list. A tapped row closes it with that row.
class RemittPickerSheet : public TitledSheet
{
    Q_OBJECT
public:
    RemittPickerSheet(const AppLocalizations &t, RemittPickerController *controller, const QString &title,
                      double heightFactor, QWidget *parent = nullptr);

    RemittPickerController *controller() const { return m_controller; }
    RecordListArea *listArea() const { return m_list; }
    // The identity search button, or the history's Show button.
    QPushButton *searchButton() const { return m_searchButton; }
    SystemSwitchTile *searchAllTile() const { return m_searchAll; }
    const std::optional<QVariantMap> &chosen() const { return m_chosen; }

private:

    RemittPickerController *m_controller;
    RecordListArea *m_list;
    QPushButton *m_searchButton = nullptr;
    SystemSwitchTile *m_searchAll = nullptr;
    std::optional<QVariantMap> m_chosen;
};
