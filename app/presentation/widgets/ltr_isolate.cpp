#include "presentation/widgets/ltr_isolate.h"

namespace {
constexpr QChar kLeftToRightIsolate(0x2066);
constexpr QChar kPopDirectionalIsolate(0x2069);
} // namespace

QString ltrIsolate(const QString &text)
{
    return kLeftToRightIsolate + text + kPopDirectionalIsolate;
}
