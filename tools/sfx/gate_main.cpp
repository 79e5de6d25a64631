/*
 * Runs the sound gate on the arguments that follow the program name.
 */
#include <iostream>
#include <string>
#include <vector>

#include "sfx/sfx_gate.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return gr::sfx::run_gate(args, std::cout, std::cerr);
}
