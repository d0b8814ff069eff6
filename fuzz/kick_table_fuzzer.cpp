// The kick-table file reader: the input read as a whole file, and the input spliced over the
// lines of a sound file (the first two bytes pick the line), so the checks of late tables and
// the accepted path are reached too. The sound file keeps two paths of each built table, which
// is enough for every check and keeps a run short. Whatever it reads, the held grid and tables must keep
// their shape, and a file that was accepted must read back from its own written text.

#include "fuzz_support.h"

#include <vorn/action/kick_table.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

vorn::KickTable& table()
{
    static vorn::KickTable s_table;
    return s_table;
}

std::vector<std::string>& soundLines()
{
    static std::vector<std::string> s_lines;
    return s_lines;
}

void checkShape(const vorn::KickTable& kick_table)
{
    const auto& states = kick_table.stateList();
    if (states.size() != static_cast<std::size_t>(vorn::KickTable::NUM_STATE)) {
        std::abort();
    }
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].index_ != static_cast<int>(i) || !std::isfinite(states[i].pos_.x)
            || !std::isfinite(states[i].pos_.y) || !std::isfinite(states[i].kick_rate_)) {
            std::abort();
        }
    }
    for (const auto& paths : kick_table.tables()) {
        if (paths.size() > static_cast<std::size_t>(vorn::KickTable::MAX_TABLE_SIZE)) {
            std::abort();
        }
        for (const auto& path : paths) {
            if (path.origin_ < 0 || path.origin_ >= vorn::KickTable::NUM_STATE
                || path.dest_ < 0 || path.dest_ >= vorn::KickTable::NUM_STATE
                || !std::isfinite(path.max_speed_) || !std::isfinite(path.power_)) {
                std::abort();
            }
        }
    }
}

void readText(const std::string& text)
{
    std::istringstream is(text);
    const bool ok = table().read(is);
    checkShape(table());
    if (ok) {
        std::ostringstream written;
        table().write(written);
        std::istringstream again(written.str());
        if (!table().read(again)) {
            std::abort();
        }
        checkShape(table());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    // The program's order: tables built for the server parameters, files read over them.
    table().createTables();
    std::ostringstream os;
    table().write(os);
    std::istringstream is(os.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(is, line);) {
        lines.push_back(line);
    }
    // Sizes, state count and states as written; then each table's count and paths cut to two.
    constexpr std::size_t KEEP_PATHS = 2;
    std::size_t next = 2 + vorn::KickTable::NUM_STATE;
    std::vector<std::string>& sound = soundLines();
    sound.assign(lines.begin(), lines.begin() + next);
    for (int t = 0; t < vorn::KickTable::DEST_DIR_DIVS; ++t) {
        const std::size_t count = table().tables()[t].size();
        const std::size_t kept = std::min(count, KEEP_PATHS);
        sound.push_back(std::to_string(kept));
        sound.insert(sound.end(), lines.begin() + next + 1, lines.begin() + next + 1 + kept);
        next += 1 + count;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = vorn::fuzz::asText(data, size);
    readText(input);

    if (size >= 2) {
        const std::vector<std::string>& sound = soundLines();
        const std::size_t first = (static_cast<std::size_t>(data[0]) << 8 | data[1]) % sound.size();
        std::string text;
        for (std::size_t i = 0; i < first; ++i) {
            text += sound[i];
            text += '\n';
        }
        const std::string patch = input.substr(2);
        text += patch;
        std::size_t skip = 0;
        for (const char c : patch) {
            skip += (c == '\n');
        }
        if (!patch.empty() && patch.back() != '\n') {
            text += '\n';
            ++skip;
        }
        for (std::size_t i = first + skip; i < sound.size(); ++i) {
            text += sound[i];
            text += '\n';
        }
        readText(text);
    }
    return 0;
}
