#include <vorn/player/freeform_parser.h>

#include <vorn/common/logger.h>
#include <vorn/common/player_param.h>
#include <vorn/player/world_model.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace vorn {

namespace {

const char PREFIX[] = "(player_types ";
constexpr int PREFIX_LEN = sizeof(PREFIX) - 1;

const char* skipSpace(const char* p)
{
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

/// Reads a decimal integer at p (leading white space and a sign allowed, as %d); false when
/// there is none. A value beyond the range of long is clamped, which every range check
/// after this refuses.
bool readInt(const char* p, long* value, const char** next)
{
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p) return false;
    *value = v;
    *next = end;
    return true;
}

/// Reads one pair "( unum type )" with the white space around every element and after it;
/// returns the characters taken, or -1 when the pair is incomplete.
int readPair(const char* p, long* unum, long* type)
{
    const char* q = skipSpace(p);
    if (*q != '(') return -1;
    q = skipSpace(q + 1);
    if (!readInt(q, unum, &q)) return -1;
    if (!readInt(q, type, &q)) return -1;
    q = skipSpace(q);
    if (*q != ')') return -1;
    q = skipSpace(q + 1);
    return static_cast<int>(q - p);
}

void reportError(const char* what, const char* rest)
{
    std::cerr << "***ERROR*** FreeformParser::parse()"
              << " " << what << " [" << rest << "]" << std::endl;
    dlog.addPlainText(Logger::SENSOR,
                      std::string("freeform_parser (parse) ") + what + " [" + rest + "]");
}

}  // namespace

FreeformParser::FreeformParser(WorldModel& world)
    : M_world(world)
{}

FreeformParser::~FreeformParser() = default;

int FreeformParser::parse(const char* msg)
{
    if (!msg || std::strncmp(msg, PREFIX, PREFIX_LEN) != 0) {
        return 0;
    }

    const char* p = msg + PREFIX_LEN;
    int count = PREFIX_LEN;

    if (*p == '\0') return count;
    if (*p == ')') return count + 1;

    for (;;) {
        long unum = 0;
        long type = 0;
        const int n = readPair(p, &unum, &type);
        if (n < 0) {
            reportError("Illegal message", p);
            return count;
        }

        if (unum < 1 || 11 < unum) {
            reportError("Illegal uniform number", p);
            return count;
        }

        if (type < -1 || PlayerParam::i().playerTypes() <= type) {
            reportError("Illegal player type", p);
            return count;
        }

        M_world.setTheirPlayerType(static_cast<int>(unum), static_cast<int>(type));
        p += n;
        count += n;

        if (*p == '\0') return count;
        if (*p == ')') return count + 1;
    }
}

}  // namespace vorn
