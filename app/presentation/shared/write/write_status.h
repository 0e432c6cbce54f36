#pragma once

#include <QWidget>

class ActivityIndicator;
class QLabel;
class QProgressBar;
class QPushButton;
class SystemErrorBanner;
class WritePath;

// What a page shows of its write path: the running job with its text (the
// upload's progress when it sends a file) and Stop, the banner of a write
// whose outcome is unknown, with "Look it up", and how the last job ended
// while its page was away. Hidden while none.
class WriteStatus : public QWidget
{
    Q_OBJECT
public:
    explicit WriteStatus(WritePath *writes, QWidget *parent = nullptr);

    QLabel *runningLabel() const { return m_text; }
    QProgressBar *progressBar() const { return m_bar; }
    QPushButton *stopButton() const { return m_stop; }
    SystemErrorBanner *doubtBanner() const { return m_banner; }
    QLabel *endedLabel() const { return m_ended; }

private:
    void refresh();

    WritePath *m_writes;
    QWidget *m_job;
    ActivityIndicator *m_spinner;
    QLabel *m_text;
    QProgressBar *m_bar;
    QPushButton *m_stop;
    SystemErrorBanner *m_banner;
    QLabel *m_ended;
};
