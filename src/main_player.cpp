#include <src/sample_player.h>

#include <vorn/common/basic_client.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

SamplePlayer agent;

}  // namespace

int main(int argc, char** argv)
{
    // The handlers only record the signal; the client loop then says goodbye to the server,
    // prints "Killed. Exiting..." and gives status 1.
    const int error = vorn::BasicClient::installExitSignalHandlers();
    if (error != 0) {
        std::cerr << "main_player" << ": " << __LINE__
                  << ": could not set signal handler: " << std::strerror(error) << std::endl;
        std::exit(1);
    }

    vorn::BasicClient client;

    if (!agent.init(&client, argc, argv)) {
        // A start-up step that an exit signal cut short says nothing more than this.
        if (vorn::BasicClient::exitSignal() != 0) {
            std::cerr << "Killed. Exiting..." << std::endl;
        }
        return 1;
    }

    const std::string stars(65, '*');
    std::cout << stars << '\n'
              << " This program is the player of the team vorn.\n"
              << " It plays in the 2D simulated soccer league.\n"
              << " Stop it with Ctrl-C.\n"
              << stars << std::endl;

    const int status = client.run(&agent);
    if (status != 0 || agent.stoppedByFailure() || agent.startFailed()) {
        return 1;
    }
    // A player that never got its reply to init has not played: a failed start, unlike a
    // game whose server went away later.
    if (client.clientMode() == vorn::BasicClient::ONLINE && !agent.initReplyReceived()) {
        std::cerr << "***ERROR*** no server answered at " << agent.config().host() << ':'
                  << agent.config().port() << std::endl;
        return 1;
    }
    return 0;
}
