/*
 * Declares a list page that takes its controller at construction and hands it back with its
 * concrete type.
 */
#pragma once

#include "presentation/pages/remittances/common/remitt_list_body.h"

class IssuedRemittancesController;

// The rate batches of sent remittances.
class IssuedRemittancesPage : public RemittListBody
{
    Q_OBJECT
public:
    explicit IssuedRemittancesPage(IssuedRemittancesController *controller, QWidget *parent = nullptr);

    IssuedRemittancesController *registerController() const;
};
