#include <src/sample_player.h>

#include <vorn/common/basic_client.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

SamplePlayer agent;

// Only records the signal (and says so): the client loop sees it, the agent says goodbye to
// the server and main ends with status 1.
void sig_exit_handle(int sig)
{
    static const char message[] = "Killed. Exiting...\n";
    const ssize_t written = ::write(STDERR_FILENO, message, sizeof(message) - 1);
    (void)written;
    vorn::BasicClient::recordExitSignal(sig);
}

}  // namespace

int main(int argc, char** argv)
{
    struct sigaction sig_action;
    std::memset(&sig_action, 0, sizeof(sig_action));
    sig_action.sa_handler = &sig_exit_handle;
    sig_action.sa_flags = 0;
    sigemptyset(&sig_action.sa_mask);
    if (sigaction(SIGINT, &sig_action, nullptr) != 0
        || sigaction(SIGTERM, &sig_action, nullptr) != 0
        || sigaction(SIGHUP, &sig_action, nullptr) != 0) {
        std::cerr << "main_player" << ": " << __LINE__
                  << ": could not set signal handler: " << std::strerror(errno) << std::endl;
        std::exit(1);
    }

    vorn::BasicClient client;

    if (!agent.init(&client, argc, argv)) {
        return 1;
    }

    const std::string stars(65, '*');
    std::cout << stars << '\n'
              << " This program is the player of the team vorn.\n"
              << " It plays in the 2D simulated soccer league.\n"
              << " Stop it with Ctrl-C.\n"
              << stars << std::endl;

    client.run(&agent);

    if (vorn::BasicClient::exitSignal() != 0 || agent.stoppedByFailure()) {
        return 1;
    }
    return 0;
}
