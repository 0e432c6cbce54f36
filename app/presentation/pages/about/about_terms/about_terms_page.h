#pragma once

#include "presentation/pages/about/common/about_legal_page.h"

// The terms of service in the client's language.
class AboutTermsPage : public AboutLegalPage
{
    Q_OBJECT
public:
    explicit AboutTermsPage(QWidget *parent = nullptr);
};
