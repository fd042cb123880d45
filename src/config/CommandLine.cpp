/*
 * Only args[1] is checked; a name-only list gives false.
 */
#include "config/CommandLine.h"

bool IsBootloaderArgument(const std::vector<std::string>& args)
{
    return args.size() > 1 && args[1] == "-b";
}
