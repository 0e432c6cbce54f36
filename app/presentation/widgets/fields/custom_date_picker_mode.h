#pragma once

// Selection mode of the date dialog; one day is chosen.
enum class CustomDatePickerMode { single };
