/*
 * Passes reads through to a random-access source and notes the first one that yields data. From
 * then on reset() and any seek() backwards fail, while reading on and seeking forward still work.
 */
#include "core/network/send_once_device.h"

#include <QBuffer>

namespace {
QIODevice *bufferOf(const QByteArray &bytes)
{
    auto *buffer = new QBuffer;
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}
} // namespace

SendOnceDevice::SendOnceDevice(const QByteArray &bytes, QObject *parent)
    : SendOnceDevice(bufferOf(bytes), parent)
{
}

SendOnceDevice::SendOnceDevice(QIODevice *source, QObject *parent)
    : QIODevice(parent)
    , m_source(source)
{
    // As a child, the source is deleted with this device; the QBuffer from bufferOf() has no other
    // owner.
    m_source->setParent(this);
    // Unbuffered: a read here is a read of the source, nothing is read ahead.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SendOnceDevice::size() const
{
    return m_source->size();
}

bool SendOnceDevice::seek(qint64 pos)
{
    // After 10 bytes are read, seek(10) passes and seek(9) fails.
    if (m_started && pos < this->pos())
        return false;
    return m_source->seek(pos) && QIODevice::seek(pos);
}

bool SendOnceDevice::reset()
{
    if (m_started || size() == 0)
        return false;
    return seek(0);
}

qint64 SendOnceDevice::readData(char *data, qint64 maxSize)
{
    if (m_source->pos() != pos() && !m_source->seek(pos()))
        return -1;
    const qint64 read = m_source->read(data, maxSize);
    // A read that ends in 0 or -1 handed nothing out, so rewinding stays possible.
    if (read > 0)
        m_started = true;
    return read;
}

qint64 SendOnceDevice::writeData(const char *data, qint64 maxSize)
{
    Q_UNUSED(data);
    Q_UNUSED(maxSize);
    return -1;
}
