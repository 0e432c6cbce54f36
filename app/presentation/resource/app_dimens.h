#pragma once

#include "presentation/widgets/device_type.h"

#include <QSizeF>

#include <array>
#include <optional>

class QWidget;

// The table of sizes views read for gaps, paddings, radii, text and icons.
// One global table (current()) holds base values until the first frame, then
// the values scaled to the window width by initAppDimen().
class AppDimens
{
public:
    double space2 = 2, space4 = 4, space6 = 6, space8 = 8, space12 = 12, space16 = 16,
           space20 = 20, space24 = 24, space32 = 32, space36 = 36, space44 = 44, space60 = 60;
    double text8 = 8, text10 = 10, text12 = 12, text14 = 14, text16 = 16, text18 = 18,
           text20 = 20, text24 = 24, text28 = 28, text32 = 32, text36 = 36, text44 = 44,
           text70 = 70;
    double icon3 = 3, icon18 = 18, icon20 = 20, icon24 = 24, icon30 = 30, icon50 = 50,
           icon60 = 60;
    double block40 = 40, block40b = 40, block50 = 50, block42 = 42, block50b = 50,
           block60 = 60;
    double line3 = 3, line1 = 1, line4 = 4;
    double box200 = 200, box400 = 400, box220 = 220, box80 = 80;

    static constexpr int kFieldCount = 45;
    // Every field, in declaration order.
    static const std::array<double AppDimens::*, kFieldCount> &fields();

    // The window class found by the last calculateSize; none before the first call.
    static std::optional<DeviceType> currentDeviceType;

    // The global table views read when they build.
    static const AppDimens &current();

    // Scales a fresh table to the logical size of the application window and
    // publishes it. Without a window, the first top-level window is measured.
    static void initAppDimen(const QWidget *window = nullptr);
    static void initAppDimen(const QSizeF &logicalSize);

    // size scaled to the width measured by the last initAppDimen.
    static double calculateSize(double size);
    static double calculateSize(double size, double width);

    static void setTabletSize();

    // Back to the base table with no device type (tests).
    static void resetForTest();

private:
    static double s_windowWidth;
};
