#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class TtRemittancesController;

// The register of remittances sent to a bank account.
class TtRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit TtRemittancesPage(TtRemittancesController *controller, QWidget *parent = nullptr);

    TtRemittancesController *registerController() const;
};
