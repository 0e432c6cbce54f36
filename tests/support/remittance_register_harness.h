/*
 * Lends the remittance tests the shared start, tidy and finish under one namespace and adds their
 * POST search routes, which go on the fake server once start has brought the app up.
 */
#pragma once

// The register harness with the seven remittance register searches.

#include "register_harness.h"

namespace remitt_test {
using register_test::finish;
using register_test::start;
using register_test::tidy;

// All seven paths answer the same rows, so only the request's path tells which register searched.
inline void serveRegisterSearches(FakeServer &server, const QJsonArray &rows)
{
    register_test::serveSearches(server,
                                 {QStringLiteral("/remitt-sends/search"), QStringLiteral("/remitt-receives/search"),
                                  QStringLiteral("/remitt-send-tts/search"),
                                  QStringLiteral("/remitt-sends/search/new-issuances"),
                                  QStringLiteral("/remitt-rates/search"),
                                  QStringLiteral("/remitt-receives/search/new-issuances"),
                                  QStringLiteral("/remitt-receive-rates/search")},
                                 rows);
}
} // namespace remitt_test
