/*
 * Runs the game executable as a child process in one of two ways and turns what it leaves into
 * values a test can check. RunGame goes through the shell, blocks until the game ends and reads
 * back its files. StartGame forks and returns at once, and its process id goes to WaitForExit,
 * which reaps the child. DumpLogHas searches a parsed dump.
 */
#include "support/GameRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/engine/Resources.h"

namespace testsupport {

GameRun RunGame(const TempFolder& dir, const std::string& scenario, const std::string& flags, const std::string& name,
                const std::string& launcher) {
    const auto dump = dir / (name + "-dump.json");
    const auto output = dir / (name + "-out.txt");
    // A dump left by an earlier run of the same name would otherwise be read as this run's if the
    // game ended before writing one.
    std::filesystem::remove(dump);
    // The launcher is joined on as it stands, so a non-empty one must end with a space.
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
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.dumpText = engine::ReadTextFile(dump).value_or("");
    // With exceptions off, empty or broken text gives a discarded value instead of a throw.
    run.dump = nlohmann::json::parse(run.dumpText, nullptr, false);
    run.output = engine::ReadTextFile(output).value_or("");
    return run;
}

int StartGame(const std::vector<std::string>& arguments, const std::filesystem::path& output,
              const std::vector<std::string>& environment) {
    const std::string program = std::string(PENSTROKE_BINARY_DIR) + "/penstroke";
    std::vector<std::string> variables = environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry(*variable);
        const std::string_view name = entry.substr(0, entry.find('='));
        // The "=" keeps whole names apart: a given "HOME=/x" replaces the inherited HOME but not
        // HOMEDIR.
        const bool replaced = std::ranges::any_of(
            environment, [name](const std::string& given) { return given.starts_with(std::string(name) + "="); });
        if (!replaced) variables.emplace_back(entry);
    }
    // Everything the child needs is made before the fork: after it only calls safe in a child run.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // These pointers borrow from the strings in variables, so that list must be complete before
    // they are taken.
    std::vector<char*> envp;
    for (const std::string& variable : variables) envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve fails; _exit skips the exit handlers and stream buffers copied
        // from the test process.
        _exit(127);
    }
    return child;
}

std::optional<int> WaitForExit(int pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int raw = 0;
    while (waitpid(pid, &raw, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // Reaps the killed child, so no zombie stays behind.
            waitpid(pid, &raw, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(raw)) return std::nullopt;
    return WEXITSTATUS(raw);
}

bool DumpLogHas(const nlohmann::json& dump, const std::string& level, const std::string& text) {
    // A discarded dump is no object, so it answers false here.
    if (!dump.is_object() || !dump.contains("log")) return false;
    for (const auto& line : dump["log"]) {
        if (line["level"] == level && line["text"].get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace testsupport
