#pragma once

// The kinds of snack bar; warning shows like info.
enum class SnackBarType { info, success, warning, error };
