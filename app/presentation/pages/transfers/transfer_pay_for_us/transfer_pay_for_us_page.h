#pragma once

#include "presentation/shared/voucher/voucher_page_frame.h"

#include <QPointer>
#include <QWidget>

class SystemPageScaffold;
class TransferPayForUsController;
class TransferPayForUsFormBody;

// The pay-for-us order page (TransfersRoutes::transferPayForUs): its title
// over the loading body while the controller starts, then the form.
class TransferPayForUsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TransferPayForUsPage(TransferPayForUsController *controller, QWidget *parent = nullptr);

    TransferPayForUsController *controller() const { return m_controller; }
    SystemPageScaffold *scaffold() const { return m_frame.scaffold(); }
    bool showsLoading() const;
    // None while loading.
    TransferPayForUsFormBody *body() const { return m_body; }

private:
    void render();

    QPointer<TransferPayForUsController> m_controller;
    VoucherPageFrame m_frame;
    TransferPayForUsFormBody *m_body = nullptr;
};
