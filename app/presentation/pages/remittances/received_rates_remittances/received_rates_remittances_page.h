/*
 * Declares a list page that adds only a typed constructor and typed access to its controller to
 * the shared remittance list body.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class ReceivedRatesRemittancesController;

// The rate batches of received remittances.
class ReceivedRatesRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit ReceivedRatesRemittancesPage(ReceivedRatesRemittancesController *controller, QWidget *parent = nullptr);

    ReceivedRatesRemittancesController *registerController() const;
};
