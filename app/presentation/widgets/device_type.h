#pragma once

// Window classes, from the narrowest phone to the widest tablet.
enum class DeviceType { smallPhone, mediumPhone, largePhone, tablet, largeTablet };
