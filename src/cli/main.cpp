#include "cli/Commands.h"
#include "platform/Paths.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    const int code = runCli(args, std::cout, std::cerr,
                            CliEnvironment::system(platform::executablePath(argv[0])));
    std::cout.flush();
    return code;
}
