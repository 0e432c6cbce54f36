#pragma once

#include <QByteArray>
#include <QString>

// Where the client writes files: names that came from a server or a page are
// cut down to one plain base name, an existing file is never replaced (the new
// one becomes "name (1).ext", ...), and files made for the share sheet go to a
// private per-user folder under the temporary location rather than straight
// into a shared /tmp.
class SafeFiles
{
public:
    SafeFiles() = delete;

    // One plain base name: path separators, reserved and control characters
    // become "_"; direction controls and trailing dots and spaces go; a
    // device name (CON, NUL, COM1...) gets a "_" in front; the name is cut to
    // 200 UTF-8 bytes, keeping a short extension. An empty name, "." or ".."
    // becomes "download_<epoch ms>".
    static QString baseName(const QString &name);

    // A path in folder for name that no existing file holds: "name (1).ext", ...
    static QString uniquePath(const QString &folder, const QString &name);

    // Writes bytes as a new file named after baseName(name) in folder, which is
    // created when missing. Gives the path, or an empty text on any failure
    // (nothing half-written is left behind). With privateFile the file is
    // readable and writable by its owner only.
    static QString writeNew(const QString &folder, const QString &name, const QByteArray &bytes,
                            bool privateFile = false);

    // The private folder for files handed to the share sheet: created with
    // owner-only rights under the platform's temporary location. Empty when
    // there is no temporary location or the folder cannot be made private
    // (a link, or another owner's folder, in its place).
    static QString shareFolder();

    // writeNew into shareFolder(), owner-only.
    static QString writeForSharing(const QString &name, const QByteArray &bytes);
};
