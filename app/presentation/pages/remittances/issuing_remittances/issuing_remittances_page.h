#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class IssuingRemittancesController;

// Sent remittances that wait for a rate batch.
class IssuingRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit IssuingRemittancesPage(IssuingRemittancesController *controller, QWidget *parent = nullptr);

    IssuingRemittancesController *registerController() const;
};
