#pragma once

#include <QWidget>

class ActivityIndicator;
class QLabel;
class QProgressBar;
class SystemErrorBanner;
class WritePath;

// What a page shows of its write path: the running job with its text (and
// the upload's progress when it sends a file), and the banner of a write
// whose outcome is unknown, with "Look it up". Hidden while neither.
class WriteStatus : public QWidget
{
    Q_OBJECT
public:
    explicit WriteStatus(WritePath *writes, QWidget *parent = nullptr);

    QLabel *runningLabel() const { return m_text; }
    QProgressBar *progressBar() const { return m_bar; }
    SystemErrorBanner *doubtBanner() const { return m_banner; }

private:
    void refresh();

    WritePath *m_writes;
    QWidget *m_job;
    ActivityIndicator *m_spinner;
    QLabel *m_text;
    QProgressBar *m_bar;
    SystemErrorBanner *m_banner;
};
