#include "presentation/pages/system/common/page_frame/system_state_stack.h"

#include "presentation/widgets/page/system_loading_body.h"

SystemStateStack::SystemStateStack(QWidget *content, QWidget *parent)
    : QStackedWidget(parent)
    , m_loading(new SystemLoadingBody)
    , m_content(content)
{
    addWidget(m_loading);
    addWidget(m_content);
}

void SystemStateStack::showLoading(bool on)
{
    setCurrentWidget(on ? m_loading : m_content);
}

bool SystemStateStack::showsLoading() const
{
    return currentWidget() == m_loading;
}

bool SystemStateStack::showsContent() const
{
    return currentWidget() == m_content;
}
