/*
 * Splits the server's hear messages by origin and keeps, per origin, the game time of the last
 * message with its text. parsePlayerMessage reads the head (a hand-written reader for the usual
 * form, sscanf otherwise) and cuts out the text. Teammate texts are then split into blocks, each
 * handed to the SayMessageParser registered for its first character. Coach texts go to the
 * optional FreeformParser. Trainer texts are only stored. Each teammate and opponent list holds
 * the messages of one cycle only and is cleared by the first message of a newer cycle.
 */
#include <vorn/player/audio_sensor.h>

#include <vorn/common/logger.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/player/freeform_parser.h>
#include <vorn/util/text_scan.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <utility>

namespace vorn {

namespace {

// Returns the position n_read characters after msg, or the end of msg when sscanf did not
// record a count; never past the terminating zero.
const char* afterScan(const char* msg, const int n_read)
{
    if (n_read < 0) {
        return msg + std::strlen(msg);
    }
    return scan::advance(msg, static_cast<std::size_t>(n_read));
}

bool isSpace(const char c)
{
    return c == ' ' || ('\t' <= c && c <= '\r');
}

bool isDigit(const char c)
{
    return '0' <= c && c <= '9';
}

const char* skipSpace(const char* p)
{
    while (isSpace(*p)) {
        ++p;
    }
    return p;
}

// The end of a run of at most max_digits digits at p; nullptr when there is none or it is longer.
const char* digitsEnd(const char* p, const std::ptrdiff_t max_digits)
{
    const char* q = p;
    while (isDigit(*q)) {
        ++q;
    }
    return (q == p || q - p > max_digits) ? nullptr : q;
}

// The head of a player's message in the form the server writes, "(hear 12 -30.5 our 7 ...":
// plain digits for the time and the number, an optional minus sign and plain digits with an
// optional fraction for the direction. Reads as sscanf does for the format of
// readPlayerMessageHead; false (nothing stored) for any other form.
bool readPlainPlayerMessageHead(const char* msg, long* time, double* dir, char* sender,
                                int* unum, int* n_read)
{
    // Each step checks a field's form before reading it, and the outputs are written only at the
    // end, so a rejected head leaves the caller's variables untouched for the sscanf fallback.
    const char* p = skipSpace(msg);
    if (std::strncmp(p, "(hear", 5) != 0) {
        return false;
    }
    p = skipSpace(p + 5);

    // A run of at most 18 digits cannot overflow a long, so readLong needs no range check here.
    const char* time_end = digitsEnd(p, 18);
    if (!time_end || !isSpace(*time_end)) {
        return false;
    }
    const char* end = p;
    const long time_value = scan::readLong(p, &end);
    p = skipSpace(time_end);

    // A point with no digits after it, as in "12.", makes digitsEnd return null, so the head is
    // rejected and left to sscanf.
    const char* dir_end = digitsEnd((*p == '-') ? p + 1 : p, 18);
    if (dir_end && *dir_end == '.') {
        dir_end = digitsEnd(dir_end + 1, 18);
    }
    if (!dir_end || !isSpace(*dir_end)) {
        return false;
    }
    const double dir_value = scan::readDouble(p, &end);
    p = skipSpace(dir_end);

    const char* sender_begin = p;
    // Stops after 7 characters, which with the terminating zero fills the 8-byte sender buffer
    // that parsePlayerMessage passes in. The same limit appears as %7 in the sscanf format.
    while (*p != '\0' && *p != ' ' && p - sender_begin < 7) {
        ++p;
    }
    if (p == sender_begin) {
        return false;
    }
    const char* sender_end = p;
    p = skipSpace(p);

    const char* unum_end = digitsEnd(p, 9);
    if (!unum_end) {
        return false;
    }
    const int unum_value = static_cast<int>(scan::readLong(p, &end));
    // Unlike the %n of the sscanf format, n_read here also counts the blanks after the number.
    // This makes no difference, because parsePlayerMessage skips blanks at that position anyway.
    p = skipSpace(unum_end);

    *time = time_value;
    *dir = dir_value;
    std::memcpy(sender, sender_begin, static_cast<std::size_t>(sender_end - sender_begin));
    sender[sender_end - sender_begin] = '\0';
    *unum = unum_value;
    *n_read = static_cast<int>(p - msg);
    return true;
}

}  // namespace

bool AudioSensor::readPlayerMessageHead(const char* msg, long* time, double* dir, char* sender,
                                        int* unum, int* n_read)
{
    if (readPlainPlayerMessageHead(msg, time, dir, sender, unum, n_read)) {
        return true;
    }
    // True only when all four conversions succeed. n_read stays at the caller's -1 if %n is never
    // reached, and afterScan then treats the text as empty.
    return std::sscanf(msg, " (hear %ld %lf %7[^ ] %d %n ", time, dir, sender, unum, n_read) == 4;
}

// Starting the times at cycle -1 makes the first message of any real cycle differ from the stored
// time, so it resets its list.
AudioSensor::AudioSensor()
    : M_teammate_message_time(-1, 0),
      M_opponent_message_time(-1, 0),
      M_freeform_message_time(-1, 0),
      M_trainer_message_time(-1, 0)
{
    M_freeform_message.reserve(256);
}

void AudioSensor::addParser(std::shared_ptr<SayMessageParser> parser)
{
    if (!parser) {
        std::cerr << "audio_sensor:" << __LINE__ << " ***ERROR*** AudioSensor::addSayMessageParser()"
                  << " NULL parser object." << std::endl;
        return;
    }

    const char header = parser->header();
    // One parser per header character: a duplicate is refused, and the earlier registration stays.
    if (M_say_message_parsers.find(header) != M_say_message_parsers.end()) {
        std::cerr << "audio_sensor:" << __LINE__ << " ***ERROR*** AudioSensor::addSayMessageParser()"
                  << " parser for [" << header << "] is already registered." << std::endl;
        return;
    }

    M_say_message_parsers.emplace(header, std::move(parser));
}

void AudioSensor::removeParser(const char header)
{
    if (M_say_message_parsers.erase(header) == 0) {
        std::cerr << "***WARNING*** AudioSensor::removeParser()"
                  << " header [" << header << "] is not registered." << std::endl;
    }
}

void AudioSensor::setFreeformParser(std::shared_ptr<FreeformParser> parser)
{
    M_freeform_parser = std::move(parser);
}

void AudioSensor::parsePlayerMessage(const char* msg, const GameTime& current)
{
    long time = 0;
    double dir = 0.0;
    char sender[8] = {};
    int unum = -1;
    int n_read = -1;
    if (!readPlayerMessageHead(msg, &time, &dir, sender, &unum, &n_read)) {
        std::cerr << "***ERROR*** AudioSensor::parsePlayerMessage()"
                  << " heard unsupported message. [" << msg << "]" << std::endl;
        return;
    }

    const char* p = scan::skipBlanks(afterScan(msg, n_read));
    // An unquoted text runs to the last ')'. A quoted one runs to the last '"' and excludes the
    // opening quote.
    char end_char = ')';
    if (*p == '"') {
        ++p;
        end_char = '"';
    }

    // The last end character counts, so quotes and parentheses inside the text survive.
    const char* const last = std::strrchr(p, end_char);
    if (!last) {
        std::cerr << "***ERROR*** AudioSensor::parsePlayerMessage."
                  << " Illegal message. [" << p << "]" << std::endl;
        return;
    }
    // An empty text, such as "(hear 5 0 our 3 \"\")", is dropped without a message.
    if (last == p) {
        return;
    }

    if (std::strncmp(sender, "our", 3) == 0) {
        // The server numbers players 1 to 11; any other sender would reach the audio memory.
        if (unum < 1 || 11 < unum) {
            std::cerr << "***ERROR*** AudioSensor::parsePlayerMessage()"
                      << " illegal sender number " << unum << ". [" << msg << "]" << std::endl;
            return;
        }
        // Example: two messages heard in cycle 30 are both kept, and the first message in cycle 31
        // clears them before it is added.
        if (M_teammate_message_time != current) {
            dlog.addText(Logger::SENSOR, "audio_sensor (parsePlayerMessage) clear old data");
            M_teammate_message_time = current;
            M_teammate_messages.clear();
        }
        M_teammate_messages.emplace_back(unum, dir, std::string(p, last));
        parseTeammateMessage(M_teammate_messages.back());
    } else if (std::strncmp(sender, "opp", 3) == 0) {
        if (M_opponent_message_time != current) {
            M_opponent_message_time = current;
            M_opponent_messages.clear();
        }
        M_opponent_messages.emplace_back(unum, dir, std::string(p, last));
    }
}

// The text is a sequence of blocks, each starting with its parser's header character. parse
// returns the number of characters it consumed, and the loop continues at that offset. Example: if
// the parser of the first character returns 5 for a 9-character text, the next block's header is
// text[5]. Blocks parsed before a stop keep their effect.
void AudioSensor::parseTeammateMessage(const HearMessage& message)
{
    const std::string& text = message.str_;
    const char* const begin = text.c_str();
    const std::size_t size = text.size();

    std::size_t pos = 0;
    while (pos < size) {
        const ParserMap::const_iterator it = M_say_message_parsers.find(text[pos]);
        if (it == M_say_message_parsers.end()) {
            dlog.addText(Logger::SENSOR,
                         "audio_sensor (parseTeammateMessage) unsupported message [%s] in [%s]",
                         begin + pos, begin);
            return;
        }

        const int n = it->second->parse(message.unum_, message.dir_, begin + pos, M_teammate_message_time);
        // A negative count ends the walk without a log line.
        if (n < 0) {
            return;
        }
        if (n == 0 || static_cast<std::size_t>(n) > size - pos) {
            // A parser that reads nothing or more than is left would loop or overrun.
            dlog.addText(Logger::SENSOR, "audio_sensor (parseTeammateMessage) parser [%c] returned %d for [%s]",
                         text[pos], n, begin + pos);
            return;
        }
        pos += static_cast<std::size_t>(n);
    }
}

void AudioSensor::parseCoachMessage(const char* msg, const GameTime& current)
{
    // The text begins at the fourth word: "(hear", the time and the sender come first.
    const char* p = msg;
    for (int i = 0; i < 3; ++i) {
        p = scan::skipBlanks(scan::find(p, ' '));
    }

    // A text without a parenthesis is taken whole as freeform, with one trailing ')' from the hear
    // message removed.
    if (*p != '(') {
        M_freeform_message_time = current;
        M_freeform_message = p;
        if (!M_freeform_message.empty() && M_freeform_message.back() == ')') {
            M_freeform_message.pop_back();
        }
        if (M_freeform_parser) {
            M_freeform_parser->parse(M_freeform_message.c_str());
        }
        return;
    }

    char type[32] = {};
    int n_read = -1;
    // The type is read as at most 31 characters, to fit the 32-byte buffer.
    if (std::sscanf(p, "(%31[^ ] %n ", type, &n_read) != 1) {
        std::cerr << "***ERROR*** failed to parse clang message type. [" << p << std::endl;
        return;
    }

    if (std::strcmp(type, "freeform") != 0) {
        std::cerr << "[" << current.cycle() << ", " << current.stopped() << "]"
                  << ": " << "recv unsupported clang message. type = " << type << std::endl;
        return;
    }

    p = scan::skipBlanks(afterScan(p, n_read));

    // The freeform time is set before the closing mark is checked. On error, the stored text is
    // the raw remainder and the parser is not called.
    if (*p == '"') {
        M_freeform_message_time = current;
        M_freeform_message = p + 1;
        const std::string::size_type last = M_freeform_message.rfind('"');
        if (last == std::string::npos) {
            std::cerr << "***ERROR*** AudioSensor::parseCoachMessage."
                      << " Illegal quated message. [" << M_freeform_message << "]" << std::endl;
            return;
        }
        M_freeform_message.erase(last);
    } else {
        M_freeform_message_time = current;
        M_freeform_message = p;
        // Removes every trailing ')'. Example: "abc))" keeps "abc". A text with no trailing ')',
        // or made only of ')', is rejected.
        const std::string::size_type last = M_freeform_message.find_last_not_of(')');
        if (last == std::string::npos || M_freeform_message.back() != ')') {
            std::cerr << "***ERROR*** AudioSensor::parseCoachMessage."
                      << " Illegal quated message. [" << M_freeform_message << "]" << std::endl;
            return;
        }
        M_freeform_message.erase(last + 1);
    }

    if (M_freeform_parser) {
        M_freeform_parser->parse(M_freeform_message.c_str());
    }
}

void AudioSensor::parseTrainerMessage(const char* msg, const GameTime& current)
{
    long time = 0;
    char sender[32] = {};
    int n_read = -1;
    // The sender is read as a single word of at most 31 characters. The text follows it, with no
    // direction or number.
    if (std::sscanf(msg, "(hear %ld %31s %n ", &time, sender, &n_read) != 2) {
        std::cerr << "***ERRORR*** failed to parse trainer message. [" << msg << "]" << std::endl;
        return;
    }

    const char* p = scan::skipBlanks(afterScan(msg, n_read));
    M_trainer_message_time = current;
    M_trainer_message.clear();
    char end_char = ')';
    if (*p == '"') {
        ++p;
        end_char = '"';
    }

    M_trainer_message = p;
    // The text runs to the last end character, excluding it. The trainer time and text change even
    // when this check fails.
    const std::string::size_type last = M_trainer_message.rfind(end_char);
    if (last == std::string::npos) {
        std::cerr << "***ERROR*** AudioSensor::parseTrainerMessage."
                  << " Illegal message. [" << M_trainer_message << "]" << std::endl;
        return;
    }
    M_trainer_message.erase(last);
}

}  // namespace vorn
