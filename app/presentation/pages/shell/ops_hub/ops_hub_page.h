#pragma once

#include "presentation/pages/shell/home/home_menu_catalog.h"

#include <QList>
#include <QString>
#include <QWidget>

struct OpsHubAction
{
    LocalizedText title;
    QString route;
    QString icon;
    QString permissionKey;
};

// A small page listing related voucher forms; each tile opens one.
class OpsHubPage : public QWidget
{
    Q_OBJECT
public:
    OpsHubPage(LocalizedText title, QList<OpsHubAction> actions, QWidget *parent = nullptr);

    // The three hubs of the route table.
    static OpsHubPage *cashCheque();
    static OpsHubPage *bankOperations();
    static OpsHubPage *receivePaymentOrders();

    // Their actions, in order.
    static QList<OpsHubAction> cashChequeActions();
    static QList<OpsHubAction> bankOperationsActions();
    static QList<OpsHubAction> receivePaymentOrdersActions();
};
