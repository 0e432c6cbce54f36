#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class ReceivingRemittancesController;

// Received remittances that wait for a rate batch.
class ReceivingRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit ReceivingRemittancesPage(ReceivingRemittancesController *controller, QWidget *parent = nullptr);

    ReceivingRemittancesController *registerController() const;
};
