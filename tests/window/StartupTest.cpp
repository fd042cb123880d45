/*
 * Builds the main frame with an empty version string and checks its title.
 */
#include "Harness.h"

TEST_F(WindowTest, WindowOpensAndCloses)
{
    MakeFrame("", false);
    EXPECT_EQ(frame->GetTitle(), wxT("Rufboj Funkwacht V2.2 RB-K7 und RB-L7"));
}
