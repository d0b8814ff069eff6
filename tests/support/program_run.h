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

/// A program started with args (standard input closed, working directory cwd when it is not
/// empty) that runs while the test goes on; finish() waits for its end. Killed when the
/// object goes before that.
class StartedProgram {
public:
    StartedProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& cwd = std::string())
    {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, M_out.path().c_str(), O_WRONLY | O_TRUNC,
                                         0);
        posix_spawn_file_actions_addopen(&actions, 2, M_err.path().c_str(), O_WRONLY | O_TRUNC,
                                         0);
        if (!cwd.empty()) {
            posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        }
        if (::posix_spawn(&M_pid, program.c_str(), &actions, nullptr, argv.data(), environ)
            != 0) {
            M_pid = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~StartedProgram()
    {
        if (M_pid > 0) {
            ::kill(M_pid, SIGKILL);
            ::waitpid(M_pid, nullptr, 0);
        }
    }

    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    /// Waits for the end, killing the program after timeout; what it wrote and how it ended.
    ProgramRun finish(std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        ProgramRun run;
        if (M_pid <= 0) {
            return run;
        }
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        int wstatus = 0;
        while (::waitpid(M_pid, &wstatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(M_pid, SIGKILL);
                ::waitpid(M_pid, &wstatus, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        M_pid = 0;
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
        run.out = M_out.contents();
        run.err = M_err.contents();
        return run;
    }

private:
    TempFile M_out;
    TempFile M_err;
    pid_t M_pid = 0;
};

/// Runs program with args (standard input closed) to its end, killing it after timeout.
inline ProgramRun run_program(const std::string& program, const std::vector<std::string>& args,
                              std::chrono::seconds timeout = std::chrono::seconds(30))
{
    return StartedProgram(program, args).finish(timeout);
}

}  // namespace vorn_test

#endif
