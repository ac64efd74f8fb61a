#pragma once

// The process's resident memory, for tests that look for growth over many cycles.

#include <QByteArray>
#include <QFile>
#include <QList>

#include <malloc.h>
#include <unistd.h>

namespace corvale::test {

// Resident bytes once the allocator has handed back what it keeps free: libVLC's many threads each
// get a malloc arena of their own, and freed blocks cached there would read as growth.
inline qint64 residentBytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}

} // namespace corvale::test
