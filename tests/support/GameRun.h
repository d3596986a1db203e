#pragma once
// Runs the game executable of this build as a separate process and reads what it left: the exit
// status, the dump (as text and as JSON) and its console output.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/TempFolder.h"

namespace testsupport {

struct GameRun {
    int status = -1;
    std::string dumpText;  // empty when no dump was written
    nlohmann::json dump;   // discarded (is_discarded()) when the dump is not JSON
    std::string output;    // stdout and stderr
};

// Runs `penstroke --data DIR/data --script DIR/<name>.json --dump DIR/<name>-dump.json FLAGS`, the
// scenario written to the file first; an empty scenario gives no --script. `launcher` goes before the
// program (a command that runs it as another user, say).
GameRun RunGame(const TempFolder& dir, const std::string& scenario, const std::string& flags,
                const std::string& name = "scenario", const std::string& launcher = "");

// Starts the game executable of this build with these arguments, its console output written to
// `output` and the environment given as "NAME=VALUE" entries added to (or replacing in) the test's own;
// the process id. The game runs beside the test: end it with WaitForExit.
int StartGame(const std::vector<std::string>& arguments, const std::filesystem::path& output,
              const std::vector<std::string>& environment = {});
// The exit status once the process has ended; nullopt, the process killed, when it has not ended within
// the limit (a bound against a hang, not a measure of speed) or ended by a signal.
std::optional<int> WaitForExit(int pid, std::chrono::seconds limit);

// True when a line of the dump's log of that level ("info", "warning", "error") contains the text.
bool DumpLogHas(const nlohmann::json& dump, const std::string& level, const std::string& text);

}  // namespace testsupport
