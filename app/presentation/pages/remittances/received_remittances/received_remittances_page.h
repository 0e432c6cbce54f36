/*
 * Declares the page of the received remittances register, adding only construction and typed
 * controller access to the shared list body.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class ReceivedRemittancesController;

// The register of received remittances.
class ReceivedRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit ReceivedRemittancesPage(ReceivedRemittancesController *controller, QWidget *parent = nullptr);

    ReceivedRemittancesController *registerController() const;
};
