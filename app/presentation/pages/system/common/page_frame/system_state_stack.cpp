/*
 * Switches a page between loading, error and content bodies. The error body exists only with the
 * constructor that takes a retry, so m_error may be null and is checked before use.
 */
#include "presentation/pages/system/common/page_frame/system_state_stack.h"

#include "presentation/widgets/page/system_error_body.h"
#include "presentation/widgets/page/system_loading_body.h"

#include <QLabel>

SystemStateStack::SystemStateStack(QWidget *content, QWidget *parent)
    : QStackedWidget(parent)
    , m_loading(new SystemLoadingBody)
    , m_content(content)
{
    // QStackedWidget makes the first widget added the current one, so a new stack starts on the
    // loading body in both constructors.
    addWidget(m_loading);
    addWidget(m_content);
}

SystemStateStack::SystemStateStack(QWidget *content, std::function<void()> retry, QWidget *parent)
    : QStackedWidget(parent)
    , m_loading(new SystemLoadingBody)
    , m_error(new SystemErrorBody(QString(), std::move(retry)))
    , m_content(content)
{
    addWidget(m_loading);
    addWidget(m_error);
    addWidget(m_content);
}

void SystemStateStack::showState(bool loading, bool failed, const QString &error)
{
    // The message is replaced on each call, whatever body is shown, so a call without an error
    // clears the old text.
    if (m_error)
        m_error->messageLabel()->setText(error);
    // Loading wins over failed, so a retry in progress hides the earlier error. A failure on a
    // stack without an error body falls through to the content.
    if (loading)
        setCurrentWidget(m_loading);
    else if (failed && m_error)
        setCurrentWidget(m_error);
    else
        setCurrentWidget(m_content);
}

bool SystemStateStack::showsLoading() const
{
    return currentWidget() == m_loading;
}

bool SystemStateStack::showsError() const
{
    return m_error && currentWidget() == m_error;
}

bool SystemStateStack::showsContent() const
{
    return currentWidget() == m_content;
}
