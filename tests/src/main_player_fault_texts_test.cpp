// The lines that start-up and I/O faults print, word for word, as people and scripts search
// for them: through the player program for start-up faults, through the class for the socket
// and parser faults; each with the exit status or the result it has.

#include <vorn/common/basic_client.h>
#include <vorn/net/udp_socket.h>
#include <vorn/param/conf_file_parser.h>
#include <vorn/param/param_map.h>

#include "support/formation_copy.h"
#include "support/program_run.h"
#include "support/temp_file.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using vorn_test::FormationCopy;
using vorn_test::ProgramRun;
using vorn_test::TempDir;

// PLAYER and FORMATIONS come from the build macros VORN_PLAYER_PATH and VORN_FORMATION_DIR, so the
// test runs whatever program and formation folder the build points at.
const std::string PLAYER = VORN_PLAYER_PATH;
const std::string FORMATIONS = VORN_FORMATION_DIR;
// TEAM goes both into the -t option and into version.conf, and the expected texts of two rows
// begin with it, so a change here stays consistent on both sides.
const std::string TEAM = "vornT";
// A label longer than 63 characters fails inside the resolver, without a network query.
const std::string BAD_HOST = std::string(70, 'a') + ".invalid";
// A datagram to the limited broadcast address never leaves a socket without SO_BROADCAST.
const char* const BROADCAST = "255.255.255.255";

// What the resolver says for BAD_HOST, as the socket asks it.
std::string resolver_text()
{
    // The expected text comes from the live resolver and is not fixed, because the error code and
    // the gai_strerror wording differ between systems; the hints only ask for IPv4 datagram
    // addresses, as the comment above says the socket does.
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* res = nullptr;
    const int err = ::getaddrinfo(BAD_HOST.c_str(), nullptr, &hints, &res);
    // On failure getaddrinfo leaves res null, so the list is freed only when a lookup has
    // answered.
    if (res) {
        ::freeaddrinfo(res);
    }
    // The code and its text are joined with no separator, e.g. an error code n gives the digits of
    // n followed at once by the message, which the row then expects right after "BasicSocket.
    // error ".
    return std::to_string(err) + ::gai_strerror(err);
}

// The system's text for a datagram sent to BROADCAST from a plain socket.
std::string broadcast_send_error()
{
    // The socket gets no SO_BROADCAST option, so the send to INADDR_BROADCAST is refused and the
    // system's own wording becomes the expected text.
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(6000);
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    // errno is saved straight after sendto and before close, because close could overwrite it.
    const ssize_t n = ::sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    const int err = errno;
    ::close(fd);
    // If the datagram does go out, "sent" is returned in place of an error text.
    return n < 0 ? std::strerror(err) : "sent";
}

// A class call: its result as the status, and what it wrote to both streams.
ProgramRun capture(const std::function<int()>& call)
{
    // Both streams are captured around the one call; these are gtest's internal helpers, and each
    // GetCaptured call ends its capture, so capture calls must not nest.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ProgramRun run;
    // The call's int result becomes the status, so rows that drive a class are compared the same
    // way as exit statuses.
    run.status = call();
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    return run;
}

// The file is parsed into a group holding only an int port option (default 6000), so a line such
// as "port: abc" is refused with a parse error.
ProgramRun conf_parse(const std::string& path)
{
    return capture([&] {
        int port = 6000;
        vorn::ParamMap group("Player options");
        group.add()("port", "p", &port, "");
        // The parse result maps true to 1 and false to 0; the rows expect 0 when the file cannot
        // be opened and 1 when reading stops early, even though the early stop prints an error.
        return vorn::ConfFileParser(path, ":=", "").parse(group) ? 1 : 0;
    });
}

TEST(FaultTexts, EachFaultPrintsItsOwnTextWordForWord)
{
    // Each FormationCopy gets its own folder, so removing the formation file from one leaves
    // FORMATIONS and the other copy untouched.
    FormationCopy missing_formation;
    const std::string normal = missing_formation.path("normal-formation.conf");
    // The assertion makes sure the file was there, so the later open fails for lack of it and not
    // for some other reason.
    ASSERT_EQ(std::remove(normal.c_str()), 0);

    FormationCopy folder_formation;
    const std::string folder = folder_formation.path("normal-formation.conf");
    ASSERT_EQ(std::remove(folder.c_str()), 0);
    // A folder now stands under the file's name, so the path exists but cannot be opened as a
    // file, which is a separate case from the missing file.
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);

    TempDir scratch;
    const std::string version_conf = scratch.file("version.conf");
    // Version 16 lies outside [8, 15), so it is refused from the file just as 15 is from
    // --version.
    std::ofstream(version_conf) << "team_name: " << TEAM << "\nversion: 16\n";
    const std::string port_conf = scratch.file("port.conf");
    std::ofstream(port_conf) << "port: abc\n";
    const std::string zero_link = scratch.file("zero.conf");
    // /dev/zero never ends, so reading through this link hits the parser's size cap before any end
    // of file.
    ASSERT_EQ(::symlink("/dev/zero", zero_link.c_str()), 0);
    // The folder "none" is never created, so opening this path fails.
    const std::string no_file = scratch.path() + "/none/player.conf";

    // One run serves both rows of the missing formation.
    const ProgramRun missing_run
        = vorn_test::run_program(PLAYER, {"--config_dir", missing_formation.dir()});

    // These options give a readable formation folder and a team name, so the rows get past the
    // strategy read and fail on the option under test.
    const std::vector<std::string> conf = {"--config_dir", FORMATIONS, "-t", TEAM};
    // args is taken by value and the common options are put in front, so the option under test
    // comes last.
    auto with_conf = [&](std::vector<std::string> args) {
        args.insert(args.begin(), conf.begin(), conf.end());
        return args;
    };

    struct Row {
        const char* fault;
        std::function<ProgramRun()> drive;
        int status;  // the exit status, or for a class: 1 for true, 0 for false, or the result
        bool on_stdout;
        std::string text;
    };
    const Row rows[] = {
        {"strategy cannot be read",
         [&] { return missing_run; },
         1, false, "***ERROR*** Failed to read team strategy.\n"},
        {"formation file missing",
         [&] { return missing_run; },
         1, false, " ***ERROR*** failed to open file [" + normal + "]"},
        {"formation file is a folder",
         [&] { return vorn_test::run_program(PLAYER, {"--config_dir", folder_formation.dir()}); },
         1, false, " ***ERROR*** failed to open file [" + folder + "]"},
        {"--version outside [8, 15)",
         [&] { return vorn_test::run_program(PLAYER, with_conf({"--version", "15"})); }, 1, false,
         "Unsupported client version: 15\n"},
        {"version outside [8, 15) in the player config file",
         [&] {
             return vorn_test::run_program(PLAYER, with_conf({"--player-config", version_conf}));
         },
         1, false, "Unsupported client version: 16\n"},
        {"a command-line value that is not a number",
         [&] { return vorn_test::run_program(PLAYER, with_conf({"--port", "abc"})); }, 1, false,
         "bad lexical cast: source type value could not be interpreted as target  [abc]\n"
         "***ERROR*** CmdLineParser. Invalid value. name=[port] value=[abc]"},
        {"a command-line option without its value",
         [&] { return vorn_test::run_program(PLAYER, with_conf({"--port"})); }, 1, false,
         "***ERROR*** CmdLineParser. No value for [--port]"},
        {"a value the player config file gives that its option refuses",
         [&] { return vorn_test::run_program(PLAYER, with_conf({"--player-config", port_conf})); },
         1, false, "***ERROR*** ConfFileParser. Parse error at line 1 name=[port] value=[abc]"},
        {"the address fails",
         [&] { return vorn_test::run_program(PLAYER, with_conf({"--host", BAD_HOST})); }, 1, false,
         TEAM + ": ***ERROR*** Failed to connect to [" + BAD_HOST + "]\n"},
        {"the init command is not sent",
         [&] { return vorn_test::run_program(PLAYER, with_conf({"--host", BROADCAST})); }, 1, true,
         TEAM + ": Failed to init ...\nExit ...\n"},
        {"the client's socket cannot be made",
         [&] {
             // connectTo on BAD_HOST fails at name resolution; capture turns the false result into
             // status 0.
             return capture([] {
                 vorn::BasicClient client;
                 return client.connectTo(BAD_HOST.c_str(), 6000, 10) ? 1 : 0;
             });
         },
         0, false, "BasicClinet::connectTo() Failed to create connection.\n"},
        {"the host does not resolve",
         [&] {
             // fd() of -1 shows that no socket was kept after setAddr failed.
             return capture([] { return vorn::UDPSocket(BAD_HOST.c_str(), 6000).fd(); });
         },
         -1, false,
         "***ERROR*** BasicSocket::setAddr() failed to find host [" + BAD_HOST
             + "]\nBasicSocket. error " + resolver_text() + "\n"},
        {"sendto fails",
         [&] {
             return capture([] {
                 vorn::UDPSocket sock(BROADCAST, 6000);
                 // The 8 is the byte length of "(init x)"; the row expects -1 from send.
                 return sock.send("(init x)", 8);
             });
         },
         -1, false, "sendto: " + broadcast_send_error()},
        {"the config file cannot be opened", [&] { return conf_parse(no_file); }, 0, false,
         "***ERROR*** ConfFileParser. Failed to open config file [" + no_file + "]"},
        {"reading the config file stops at the size cap", [&] { return conf_parse(zero_link); },
         1, false,
         "***ERROR*** ConfFileParser. Parser did not reach the end of file. [" + zero_link + "]"},
        {"reading the config file fails", [&] { return conf_parse("/proc/self/mem"); }, 1, false,
         "***ERROR*** ConfFileParser. Parser did not reach the end of file. [/proc/self/mem]"},
    };
    // Each row's drive runs only when that row is reached, so programs run in table order, while
    // missing_run was made once beforehand.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fault);
        const ProgramRun run = row.drive();
        EXPECT_EQ(run.status, row.status);
        const std::string& stream = row.on_stdout ? run.out : run.err;
        // The text is searched for as a substring of the chosen stream, so other lines around it
        // do not matter.
        EXPECT_NE(stream.find(row.text), std::string::npos)
            << "standard output:\n" << run.out << "standard error:\n" << run.err;
    }
}

}  // namespace
