#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A multipart form: plain fields and files (from disk or in memory).
struct MultipartForm
{
    struct File
    {
        QString field;
        QString fileName;
        QByteArray contentType = "application/octet-stream";
        QString path;      // read from disk when set
        QByteArray bytes;  // used when path is empty
        // Sent from disk whatever its size (a database dump), instead of
        // being held to the attachments' upload limit.
        bool unlimited = false;
    };

    QVariantMap fields;
    QList<File> files;
    // Part names sent first, in this order, for servers that read the parts
    // in sequence; the others follow (fields, then files).
    QStringList order;
};
