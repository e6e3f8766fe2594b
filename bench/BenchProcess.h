// Figures that need a fresh process: the program runs itself again with a child argument and
// reads the lines the child prints ("name value"), timing from the spawn to each line.
// Header only: every .cpp in this folder is a program.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

struct ChildLine {
    double value = 0.0;
    double secondsSinceSpawn = 0.0;  // when the parent read the line
};

struct ChildRun {
    bool ok = false;
    std::map<std::string, ChildLine> lines;
};

// Runs this program with the arguments, the extra environment entries added, and collects its
// output lines. The child's standard error goes to ours.
inline ChildRun runChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {}) {
    ChildRun run;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);

    std::vector<std::string> args{"/proc/self/exe"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env(environment);
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0) return run;
    self.resize(static_cast<std::size_t>(length));

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    std::FILE* in = ::fdopen(pipeEnds[0], "r");
    char buffer[512];
    while (in != nullptr && std::fgets(buffer, sizeof buffer, in) != nullptr) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char name[128];
        double value = 0.0;
        if (std::sscanf(buffer, "%127s %lf", name, &value) == 2) run.lines[name] = ChildLine{value, seconds};
    }
    if (in != nullptr) std::fclose(in);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// A child's line, flushed at once so that the parent's clock reads it when it is written.
inline void childLine(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

}  // namespace bench
