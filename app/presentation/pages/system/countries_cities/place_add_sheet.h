#pragma once

#include "presentation/widgets/sheets/titled_sheet.h"

#include <QPointer>

class CountriesCitiesController;
class QPushButton;
class SystemTextField;

// Adds a record to the current tab's table: its Persian and English name, on
// the controller's fields, so what was typed stays until an add succeeds.
class PlaceAddSheet : public TitledSheet
{
    Q_OBJECT
public:
    PlaceAddSheet(CountriesCitiesController *controller, QWidget *parent = nullptr);

    SystemTextField *persianField() const { return m_persian; }
    SystemTextField *englishField() const { return m_english; }
    QPushButton *addButton() const { return m_add; }

private:
    // The button: not while an add runs; closes after a successful add.
    void press();
    // Enter in the English field: closes whenever the Persian name is empty after it.
    void submit();

    QPointer<CountriesCitiesController> m_controller;
    SystemTextField *m_persian = nullptr;
    SystemTextField *m_english = nullptr;
    QPushButton *m_add = nullptr;
};
