#include "utils/safe_files.h"

#include "core/container/app_plugins.h"
#include "standard_folders_plugin.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
// Bounds the search for a free name when other writers keep taking them.
constexpr int kNameAttempts = 64;

QString shareFolderName()
{
#ifdef Q_OS_UNIX
    return QStringLiteral("norvalt-%1").arg(::getuid());
#else
    return QStringLiteral("norvalt");
#endif
}

// Longest name written, in UTF-8 bytes; file systems allow 255 and the
// " (n)" of a free name must still fit.
constexpr qsizetype kMaxNameBytes = 200;

bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F
        || c == 0x061C;
}

// CON, NUL, COM1 and the like name devices on Windows, whatever the extension.
bool isReservedDeviceName(const QString &name)
{
    static const QStringList plain{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                   QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    if (plain.contains(stem))
        return true;
    if (stem.size() != 4 || !(stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))))
        return false;
    const QChar last = stem.at(3);
    return (last >= u'0' && last <= u'9') || last == QChar(0xB9) || last == QChar(0xB2) || last == QChar(0xB3);
}

// Cuts the stem, keeping a short extension, so the name fits kMaxNameBytes.
QString cutToLength(const QString &name)
{
    if (name.toUtf8().size() <= kMaxNameBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString suffix = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = suffix.isEmpty() ? name : name.left(dot);
    const qsizetype room = kMaxNameBytes - suffix.toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() > room) {
        stem.chop(1);
        // Never leave half of a surrogate pair behind.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + suffix;
}

bool ownedByUs(const QFileInfo &info)
{
#ifdef Q_OS_UNIX
    return info.ownerId() == ::getuid();
#else
    Q_UNUSED(info);
    return true;
#endif
}
} // namespace

QString SafeFiles::baseName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        // Direction controls can make an ".exe" read as another kind of file.
        if (isBidiControl(c.unicode()))
            continue;
        // Control characters too: the name must stay one plain base name.
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            out += u'_';
        else
            out += c;
    }
    out = out.trimmed();
    // Windows drops trailing dots and spaces: "a.exe. " would become "a.exe".
    while (out.endsWith(u'.') || out.endsWith(u' '))
        out.chop(1);
    if (out.isEmpty())
        return QStringLiteral("download_%1").arg(QDateTime::currentMSecsSinceEpoch());
    if (isReservedDeviceName(out))
        out.prepend(u'_');
    return cutToLength(out);
}

QString SafeFiles::uniquePath(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(name);
    if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
        return candidate;
    // "report.tar.gz" keeps its full suffix: "report (1).tar.gz".
    const int dot = name.indexOf(u'.', 1);
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString suffix = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            return candidate;
    }
}

QString SafeFiles::writeNew(const QString &folder, const QString &name, const QByteArray &bytes,
                            bool privateFile)
{
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return {};
    const QString safe = baseName(name);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = uniquePath(folder, safe);
        QFile file(path);
        // NewOnly: a file that appeared since the name was chosen is never replaced.
        const bool opened = privateFile
            ? file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerFile)
            : file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!opened) {
            if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
                continue;
            return {};
        }
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            file.remove();
            return {};
        }
        file.close();
        return path;
    }
    return {};
}

QString SafeFiles::shareFolder()
{
    auto *folders = AppPlugins::get<StandardFoldersPlugin>();
    const QString temporary = folders ? folders->temporaryPath() : QString();
    if (temporary.isEmpty() || !QDir().mkpath(temporary))
        return {};
    const QString path = QDir(temporary).filePath(shareFolderName());
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink() && !QDir().mkdir(path, kOwnerFolder)) {
        // Someone may have made it meanwhile; the checks below decide.
        info.refresh();
        if (!info.exists())
            return {};
    }
    info.refresh();
    // Never follow a link planted in the shared temporary folder, never use
    // a folder that belongs to someone else.
    if (info.isSymLink() || !info.isDir() || !ownedByUs(info))
        return {};
    if ((info.permissions() & kOthers) && !QFile::setPermissions(path, kOwnerFolder))
        return {};
    return path;
}

QString SafeFiles::writeForSharing(const QString &name, const QByteArray &bytes)
{
    const QString folder = shareFolder();
    return folder.isEmpty() ? QString() : writeNew(folder, name, bytes, true);
}
