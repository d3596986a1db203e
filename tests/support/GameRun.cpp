/*
 * Builds one shell command line for the game, runs it to its end and gathers exit status, dump and
 * console text into one result. A second function searches the log inside such a dump.
 */
#include "support/GameRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>

#include "platform/engine/Resources.h"

namespace testsupport {

GameRun RunGame(const TempFolder& dir, const std::string& scenario, const std::string& flags, const std::string& name,
                const std::string& launcher) {
    const auto dump = dir / (name + "-dump.json");
    const auto output = dir / (name + "-out.txt");
    // A dump left by an earlier run of the same name would otherwise be read as this run's result
    // when the game writes none.
    std::filesystem::remove(dump);
    std::string command = launcher + std::string(PENSTROKE_BINARY_DIR) + "/penstroke --data " + (dir / "data").string() +
                          " --dump " + dump.string() + " " + flags;
    if (!scenario.empty()) {
        const auto script = dir / (name + ".json");
        std::ofstream(script) << scenario;
        command += " --script " + script.string();
    }
    command += " > " + output.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    GameRun run;
    // The raw value is a wait status, so an exit code of 3 has to be unpacked to 3; an ending by
    // signal gives -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.dumpText = engine::ReadTextFile(dump).value_or("");
    run.dump = nlohmann::json::parse(run.dumpText, nullptr, false);
    run.output = engine::ReadTextFile(output).value_or("");
    return run;
}

bool DumpLogHas(const nlohmann::json& dump, const std::string& level, const std::string& text) {
    if (!dump.is_object() || !dump.contains("log")) return false;
    for (const auto& line : dump["log"]) {
        if (line["level"] == level && line["text"].get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
