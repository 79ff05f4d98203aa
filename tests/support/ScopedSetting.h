#pragma once
// A platform setting for the length of a test, empty again afterwards.
#include <string>

#include "platform/s3eConfig.h"

namespace civtest {

class ScopedSetting {
public:
    ScopedSetting(const char* group, const char* name, const std::string& value) : m_group(group), m_name(name)
    {
        s3eConfigSet(group, name, value.c_str(), true);
    }
    ~ScopedSetting() { s3eConfigSet(m_group.c_str(), m_name.c_str(), "", true); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    std::string m_group;
    std::string m_name;
};

}  // namespace civtest
