#pragma once

#include <QByteArray>
#include <QIODevice>

// The body of a request that must reach the server at most once (a create).
//
// When a connection closes before the answer, Qt's HTTP stack sends the
// request again on a new one, after rewinding its body with reset(). This
// body refuses to rewind once any of it was read, so the stack fails the
// reply (ContentReSendError) instead of sending a write twice. Before the
// first byte is read the server cannot have the whole request, and a rewind
// is allowed. An empty body never rewinds: nothing marks when it went.
//
// Random access, so that the network stack reads it as it sends instead of
// copying it into a rewindable buffer first.
class SendOnceDevice : public QIODevice
{
    Q_OBJECT
public:
    explicit SendOnceDevice(const QByteArray &bytes, QObject *parent = nullptr);
    // Reads through source, a random-access device open for reading; takes it over.
    explicit SendOnceDevice(QIODevice *source, QObject *parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool reset() override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    QIODevice *m_source;
    bool m_started = false;
};
