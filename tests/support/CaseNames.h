#pragma once
// Names a parameterised test after its case's own `name` text, keeping its
// letters and digits (the only characters a test name may hold), so that a
// failure names the case in words rather than by its index.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace fenlor::test {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

}  // namespace fenlor::test
