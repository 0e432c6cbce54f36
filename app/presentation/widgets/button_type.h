#pragma once

// Button styles: filled light blue, outlined blue, outlined red.
enum class ButtonType { greenFill, greenOutline, redOutline };
