#pragma once

// A voucher frame over the real HTTP stack and the fake server, with the
// form's side (number field, load, new, attachment changes) counted.

#include "presentation/shared/voucher/voucher_frame_bar.h"
#include "presentation/widgets/overlays/snack_bar_host.h"
#include "presentation/widgets/fields/text_controller.h"
#include "presentation/widgets/utils.h"
#include "sheet_test_helpers.h"
#include "test_app.h"

#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

struct VoucherBarHarness
{
    std::unique_ptr<TestApp> app;
    QWidget root;
    TextController number;
    int loads = 0;
    int news = 0;
    int changes = 0;
    std::unique_ptr<QSignalSpy> snackSpy;
    QPointer<VoucherFrameBar> bar;

    void start()
    {
        app = std::make_unique<TestApp>();
        new QVBoxLayout(&root);
        // Narrower than a register's table: the lists show their cards.
        root.resize(880, 800);
        root.show();
        Utils::installSnackBarHost(&root);
    }

    void reset()
    {
        app->server.reset();
        app->signIn();
        Utils::resetForTest();
        number.clear();
        loads = news = changes = 0;
        snackSpy = std::make_unique<QSignalSpy>(SnackBarHost::instance(), &SnackBarHost::shown);
    }

    void tearDown()
    {
        sheet_test::closeAll();
        delete bar;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A frame of the given parameters (type 6 when none), with the form's side counted.
    VoucherFrameBar *makeBar(VoucherFrameBarParams params = {})
    {
        params.numberController = &number;
        params.onLoad = [this] { ++loads; };
        params.onNew = [this] { ++news; };
        params.onAttachmentsChanged = [this] { ++changes; };
        if (params.regType == 0)
            params.regType = 6;
        bar = new VoucherFrameBar(params, &root);
        root.layout()->addWidget(bar);
        bar->show();
        return bar;
    }

    QStringList snacks() const
    {
        QStringList out;
        for (const QList<QVariant> &call : *snackSpy)
            out << call.first().toString();
        return out;
    }
};
