// vialora-sim: the real game on the headless backend, driven by a line script on stdin.
#include <iostream>

#include "app/sim/sim_driver.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Vialora::Sim::ParseOptions(args, &error);
    if (!options) {
        std::cerr
            << "vialora-sim: " << error << "\n"
            << "usage: vialora-sim [--assets DIR] [--data DIR] [--dev] [--screen WxH] [--device NAME] [--seed N]\n"
               "                   [--now YYYY-MM-DDTHH:MM:SS] [--push available|unavailable]\n";
        return 2;
    }
    Vialora::Sim::SimDriver driver(*options);
    return driver.Run(std::cin, std::cout, std::cerr);
}
