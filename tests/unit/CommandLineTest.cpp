#include <gtest/gtest.h>

#include "config/CommandLine.h"

TEST(CommandLine, OnlyAnExactFirstArgumentMinusBSetsBootloaderMode)
{
    struct Case {
        std::vector<std::string> args;
        bool want;
    } cases[] = {
        {{}, false},                          // not even a program name
        {{"funkwacht"}, false},               // no argument
        {{"funkwacht", ""}, false},           // empty argument
        {{"funkwacht", "-B"}, false},         // case-sensitive
        {{"funkwacht", "-bx"}, false},        // whole text
        {{"funkwacht", " -b"}, false},
        {{"funkwacht", "x", "-b"}, false},    // second argument is not looked at
        {{"funkwacht", "-b"}, true},
        {{"funkwacht", "-b", "--help", "x"}, true}, // more after it
        {{"funkwacht", "--help"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += "[" + a + "]";
        EXPECT_EQ(IsBootloaderArgument(c.args), c.want) << shown;
    }
}
