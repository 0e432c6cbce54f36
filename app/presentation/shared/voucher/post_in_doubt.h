#pragma once

// The doubt step serves every write, not only the voucher forms'.
#include "presentation/shared/write/post_in_doubt.h"
