#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class SystemPageScaffold;
class TransferToAccountController;
class TransferToAccountFormBody;

// The transfer-to-account page (TransfersRoutes::transferToAccount): its title
// over the loading body while the controller starts, then the form.
class TransferToAccountPage : public QWidget
{
    Q_OBJECT
public:
    explicit TransferToAccountPage(TransferToAccountController *controller, QWidget *parent = nullptr);

    TransferToAccountController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoading() const;
    // None while loading.
    TransferToAccountFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<TransferToAccountController> m_controller;
    VoucherPageFrame m_frame;
    TransferToAccountFormBody *m_body = nullptr;
};
