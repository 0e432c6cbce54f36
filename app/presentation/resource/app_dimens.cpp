/*
 * Keeps one process-wide table of sizes and rescales it to the window width. initAppDimen()
 * records the width, runs a fresh base table through calculateSize() and copies it over the table
 * that current() hands out. Starting from base values each time keeps repeated calls from
 * compounding.
 */
#include "presentation/resource/app_dimens.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

#include <cmath>

std::optional<DeviceType> AppDimens::currentDeviceType;
double AppDimens::s_windowWidth = 0;

namespace {
AppDimens &global()
{
    static AppDimens table;
    return table;
}
} // namespace

const std::array<double AppDimens::*, AppDimens::kFieldCount> &AppDimens::fields()
{
    // A new size must be listed here and counted in kFieldCount. A field left out is never scaled,
    // and too few initialisers would still compile, leaving null member pointers for
    // initAppDimen() to dereference.
    static const std::array<double AppDimens::*, kFieldCount> all{
        &AppDimens::space2,  &AppDimens::space4,  &AppDimens::space6,   &AppDimens::space8,
        &AppDimens::space12, &AppDimens::space16, &AppDimens::space20,  &AppDimens::space24,
        &AppDimens::space32, &AppDimens::space36, &AppDimens::space44,  &AppDimens::space60,
        &AppDimens::text8,   &AppDimens::text10,  &AppDimens::text12,   &AppDimens::text14,
        &AppDimens::text16,  &AppDimens::text18,  &AppDimens::text20,   &AppDimens::text24,
        &AppDimens::text28,  &AppDimens::text32,  &AppDimens::text36,   &AppDimens::text44,
        &AppDimens::text70,  &AppDimens::icon3,   &AppDimens::icon18,   &AppDimens::icon20,
        &AppDimens::icon24,  &AppDimens::icon30,  &AppDimens::icon50,   &AppDimens::icon60,
        &AppDimens::block40, &AppDimens::block40b, &AppDimens::block50, &AppDimens::block42,
        &AppDimens::block50b, &AppDimens::block60, &AppDimens::line3,   &AppDimens::line1,
        &AppDimens::line4,   &AppDimens::box200,  &AppDimens::box400,   &AppDimens::box220,
        &AppDimens::box80,
    };
    return all;
}

const AppDimens &AppDimens::current()
{
    return global();
}

void AppDimens::initAppDimen(const QWidget *window)
{
    if (!window) {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isWindow() && !w->isHidden()) {
                window = w;
                break;
            }
        }
    }
    // With no window found, the default QSizeF has width -1, which selects the smallPhone band.
    initAppDimen(window ? QSizeF(window->size()) : QSizeF());
}

void AppDimens::initAppDimen(const QSizeF &logicalSize)
{
    qInfo().noquote().nospace() << "Device Size ==========> " << logicalSize.width() << " x "
                                << logicalSize.height();
    // Stored before the loop because the one-argument calculateSize() reads it.
    s_windowWidth = logicalSize.width();
    // Built aside and published whole, so no view reads a half-scaled table.
    AppDimens table;
    for (auto field : fields())
        table.*field = calculateSize(table.*field);
    // Assigned in place, so references from current() stay valid and see the new values.
    global() = table;
    setTabletSize();
}

double AppDimens::calculateSize(double size)
{
    // Before the first initAppDimen() the width is 0, so a size of 20 gives 16.
    return calculateSize(size, s_windowWidth);
}

// Picks the band from w and also records it in currentDeviceType, so even a lone call changes that
// shared state. Rounds down except for largePhone: 16 gives 15 at width 380, 16 at 400 and 19 at
// 800.
double AppDimens::calculateSize(double size, double w)
{
    double result;
    if (w < 360) {
        currentDeviceType = DeviceType::smallPhone;
        result = std::floor(size * 320 / 400);
    } else if (w <= 390) {
        currentDeviceType = DeviceType::mediumPhone;
        result = std::floor(size * 380 / 400);
    } else if (w > 391 && w <= 480) {
        currentDeviceType = DeviceType::largePhone;
        result = size;
    } else if ((w >= 481 && w <= 768) || w >= 769) {
        currentDeviceType = DeviceType::tablet;
        result = std::floor(size * 1.2);
    } else {
        // The gaps between the bands: (390, 391], (480, 481), (768, 769).
        currentDeviceType = DeviceType::largeTablet;
        result = std::floor(size * 600 / 400);
    }
    return std::max(0.0, result);
}

void AppDimens::setTabletSize()
{
    // Reads the device type; nothing depends on it yet.
    [[maybe_unused]] const auto type = currentDeviceType;
}

void AppDimens::resetForTest()
{
    global() = AppDimens();
    currentDeviceType.reset();
    s_windowWidth = 0;
}
