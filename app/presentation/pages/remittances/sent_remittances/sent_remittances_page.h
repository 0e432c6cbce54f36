/*
 * Declares the page widget, which takes its list from RemittListBody and adds typed access to its
 * controller.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class SentRemittancesController;

// The register of sent remittances.
class SentRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit SentRemittancesPage(SentRemittancesController *controller, QWidget *parent = nullptr);

    SentRemittancesController *registerController() const;
};
