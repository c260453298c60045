// vialora-sim: the real game on the headless backend, driven by a line script on stdin.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "app/sim/sim_driver.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;
int endOfInput = -1;  // /dev/null, opened before any handler can run

// Ends the script the way the end of its input would, so the driver's destructor removes the
// temporary data folder; the signal is raised again once that is done.
extern "C" void OnStopSignal(int signal) {
    stopSignal = signal;
    Vialora::Sim::RequestStop();
    // A read of the script that is waiting, or about to wait, now meets the end of its input.
    if (endOfInput >= 0) ::dup2(endOfInput, STDIN_FILENO);
}

void CatchStopSignals() {
    endOfInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read in progress returns at once
    for (int signal : {SIGTERM, SIGINT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = Vialora::Sim::ParseOptions(args, &error);
    if (!options) {
        std::cerr
            << "vialora-sim: " << error << "\n"
            << "usage: vialora-sim [--assets DIR] [--data DIR] [--dev] [--screen WxH] [--device NAME] [--seed N]\n"
            << "                   [--now YYYY-MM-DDTHH:MM:SS] [--ads fill|nofill|showfail] [--scene LevelEditor]\n"
            << "                   [--push available|unavailable]\n";
        return 2;
    }
    CatchStopSignals();
    int status = 0;
    {
        Vialora::Sim::SimDriver driver(*options);
        status = driver.Run(std::cin, std::cout, std::cerr);
    }
    if (stopSignal) {
        std::signal(stopSignal, SIG_DFL);
        std::raise(stopSignal);
    }
    return status;
}
