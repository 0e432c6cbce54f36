#pragma once

// A long table test split into parts that run side by side (the instrumented
// build runs the register walk so): NORVALT_TEST_SHARD="k/n" keeps the rows
// whose index modulo n is k. Unset or unreadable, every row runs.

#include <QByteArray>
#include <QtGlobal>

inline bool inTestShard(int index)
{
    const QByteArray shard = qgetenv("NORVALT_TEST_SHARD");
    const qsizetype slash = shard.indexOf('/');
    if (slash < 0)
        return true;
    bool partRead = false;
    bool countRead = false;
    const int part = shard.left(slash).toInt(&partRead);
    const int count = shard.mid(slash + 1).toInt(&countRead);
    if (!partRead || !countRead || count <= 0)
        return true;
    return index % count == part;
}
