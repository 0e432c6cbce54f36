#pragma once

#include <QLabel>
#include <QString>

#include <optional>

// A currency's flag picture: the tenant origin (the stored server address
// without its "/api/v1") with "/flags/<id>.png"; none without a flag id or an
// address.
QString systemFlagUrl(std::optional<qint64> flagId);

// A round flag of the given size, fetched without credentials and kept for
// the run; a flag outline while it loads, when it fails and without address.
class SystemFlagImage : public QLabel
{
    Q_OBJECT
public:
    explicit SystemFlagImage(int size = 28, QWidget *parent = nullptr);

    void setUrl(const QString &url);
    // A local picture (a picked file) shown as it is, fitted to the size.
    void setLocalFile(const QString &path);
    QString url() const { return m_url; }
    bool showsPicture() const { return m_picture; }

private:
    void showOutline(double share);
    void showPixmap(const QPixmap &pixmap, bool round);

    int m_size;
    QString m_url;
    bool m_picture = false;
};
