#pragma once

#include "../package_info_plugin.h"

// Package information as the host was built.
class HostPackageInfoPlugin : public PackageInfoPlugin
{
public:
    explicit HostPackageInfoPlugin(PackageInfo info) : m_info(std::move(info)) {}
    PackageInfo packageInfo() const override { return m_info; }

private:
    PackageInfo m_info;
};
