// The 32 x 32 window icon, kept as runs of colour keys per row and turned
// into XPM data when the window is built.
#include <string>
#include <vector>

#include "window/Builder.h"

namespace {
struct Run {
    int count;
    char key; // ' ' transparent, '0' black, '1' grey, '2' green, '3' silver
};

struct RowRuns {
    int first, last; // rows from 1
    Run runs[11];    // ends with a run of count 0
};

const RowRuns kAppIconRuns[] = {
    {1, 4, {{13, ' '}, {7, '0'}, {12, ' '}}},
    {5, 5, {{4, ' '}, {24, '0'}, {4, ' '}}},
    {6, 6, {{4, ' '}, {1, '0'}, {22, '1'}, {1, '0'}, {4, ' '}}},
    {7, 9, {{3, ' '}, {1, '0'}, {24, '1'}, {1, '0'}, {3, ' '}}},
    {10, 14, {{3, ' '}, {1, '0'}, {3, '1'}, {18, '2'}, {3, '1'}, {1, '0'}, {3, ' '}}},
    {15, 17, {{3, ' '}, {1, '0'}, {24, '1'}, {1, '0'}, {3, ' '}}},
    {18, 19,
     {{3, ' '}, {1, '0'}, {2, '1'}, {10, '3'}, {2, '1'}, {9, '3'}, {1, '1'}, {1, '0'}, {3, ' '}}},
    {20, 20, {{4, ' '}, {1, '0'}, {22, '1'}, {1, '0'}, {4, ' '}}},
    {21, 21, {{4, ' '}, {24, '0'}, {4, ' '}}},
    {22, 32, {{13, ' '}, {7, '0'}, {12, ' '}}},
};
} // namespace

wxIcon MakeAppIcon()
{
    std::vector<std::string> lines = {
        "32 32 5 1", "  c None", "0 c #000000", "1 c #808080", "2 c #008000", "3 c #C0C0C0",
    };
    for (const RowRuns& rows : kAppIconRuns) {
        std::string line;
        for (const Run& run : rows.runs)
            line.append(static_cast<size_t>(run.count), run.key);
        for (int r = rows.first; r <= rows.last; ++r)
            lines.push_back(line);
    }
    std::vector<const char*> xpm;
    for (const std::string& line : lines)
        xpm.push_back(line.c_str());
    return wxIcon(xpm.data());
}
