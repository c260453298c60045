#pragma once
// The level designers' commands of vialora-tools, run on the real engine (headless backend):
//
//   vialora-tools convert FILE [--out DIR]     a level sheet to DIR/NAME/lv{no}.json
//   vialora-tools check-levels [--assets DIR]  every shipped level, colours that miss whole bottles
//
// The log lines go to stdout, errors to stderr. Exit 0 when the run finished (a level found in
// error is a finding), 1 when it stopped on an error, 2 for a bad command line.
#include <filesystem>
#include <string>
#include <vector>

namespace Vialora::Tools {

// Exit status of the command; -1 when `command` is not one of these.
int RunAuthoringCommand(const std::string& command, const std::vector<std::string>& args,
                        const std::filesystem::path& assetsDir);

const std::vector<std::string>& AuthoringCommandUsage();

}  // namespace Vialora::Tools
