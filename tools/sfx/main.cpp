/*
 * Renders one recipe to WAV files, with diagnostics on standard error.
 */
#include <iostream>
#include <string>
#include <vector>

#include "sfx/sfx_cli.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return gr::sfx::run_cli(args, std::cerr);
}
