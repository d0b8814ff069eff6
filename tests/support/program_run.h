#ifndef VORN_TESTS_SUPPORT_PROGRAM_RUN_H
#define VORN_TESTS_SUPPORT_PROGRAM_RUN_H

#include "support/temp_file.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vorn_test {

/// How a program run ended and what it wrote.
struct ProgramRun {
    int status = -1;  //!< exit status; 128 + signal when killed; -1 when it did not start
    std::string out;  //!< its standard output
    std::string err;  //!< its standard error
};

/// Runs program with args (standard input closed), killing it after timeout.
inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              std::chrono::seconds timeout = std::chrono::seconds(30))
{
    TempFile out;
    TempFile err;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(),
                                      environ);
    posix_spawn_file_actions_destroy(&actions);

    ProgramRun run;
    if (spawned != 0) {
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &wstatus, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    run.out = out.contents();
    run.err = err.contents();
    return run;
}

}  // namespace vorn_test

#endif
