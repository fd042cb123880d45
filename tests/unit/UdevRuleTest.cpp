// The udev rule that gives the desktop user access to the pager must name
// the identifiers the link opens.
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "link/PagerIds.h"

namespace {
std::string ReadRule()
{
    std::ifstream in(std::string(SOURCE_DIR) + "/packaging/60-rufboje-pager.rules");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Hex4(unsigned short v)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04x", v);
    return buf;
}
} // namespace

TEST(UdevRule, NamesThePagerIdsOnHidraw)
{
    const std::string rule = ReadRule();
    ASSERT_FALSE(rule.empty()) << "packaging/60-rufboje-pager.rules is missing";

    // Every rule line (comments aside) must match the pager's hidraw device.
    std::istringstream lines(rule);
    std::string line;
    int ruleLines = 0;
    const std::regex vendor(R"re(ATTRS\{idVendor\}=="([^"]*)")re");
    const std::regex product(R"re(ATTRS\{idProduct\}=="([^"]*)")re");
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        ++ruleLines;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, vendor)) << line;
        EXPECT_EQ(m[1].str(), Hex4(kPagerVendorId)) << "lower-case hex of kPagerVendorId";
        ASSERT_TRUE(std::regex_search(line, m, product)) << line;
        EXPECT_EQ(m[1].str(), Hex4(kPagerProductId)) << "lower-case hex of kPagerProductId";
        EXPECT_NE(line.find(R"(SUBSYSTEM=="hidraw")"), std::string::npos) << line;
        EXPECT_NE(line.find(R"(TAG+="uaccess")"), std::string::npos) << line;
    }
    EXPECT_GE(ruleLines, 1);
}
