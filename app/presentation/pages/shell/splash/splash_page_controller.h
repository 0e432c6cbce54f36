#pragma once

#include "core/navigation/page_controller.h"

#include <QCoro/QCoroTask>

// Decides where a run starts: the sign-in page, or the web panel once a
// stored session has been renewed.
class SplashPageController : public PageController
{
    Q_OBJECT
public:
    static constexpr int kDelayMs = 1200;

    using PageController::PageController;

    void onInit() override;

    // Ends by replacing the whole stack, so the splash never stays underneath.
    QCoro::Task<void> _bootstrap();
};
