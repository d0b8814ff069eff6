#ifndef VORN_PLAYER_AUDIO_SENSOR_H
#define VORN_PLAYER_AUDIO_SENSOR_H

#include <vorn/common/game_time.h>
#include <vorn/player/hear_message.h>

#include <list>
#include <map>
#include <memory>
#include <string>

namespace vorn {

class FreeformParser;
class SayMessageParser;

/// Reads the hear messages that the player agent routes to it: other players' messages, the
/// own online coach's messages and the trainer's messages. A teammate's text is split into
/// say-message blocks, each handed to the parser registered for its header character;
/// opponents' and the trainer's texts are only kept; the coach's text is kept and handed to
/// the freeform parser.
///
/// Every failure writes one line on the standard error stream or one debug-log record and
/// drops the message or its rest; nothing is thrown.
class AudioSensor {
public:
    using ParserMap = std::map<char, std::shared_ptr<SayMessageParser>>;
    using MessageCont = std::list<HearMessage>;

private:
    ParserMap M_say_message_parsers;                   //!< block parsers by header character
    std::shared_ptr<FreeformParser> M_freeform_parser;  //!< receives the coach's text; may be empty

    GameTime M_teammate_message_time;  //!< time of the teammate messages held
    MessageCont M_teammate_messages;   //!< teammates' messages of that time, in arrival order

    GameTime M_opponent_message_time;  //!< time of the opponent messages held
    MessageCont M_opponent_messages;   //!< opponents' messages of that time, in arrival order

    GameTime M_freeform_message_time;  //!< time of the last coach message
    std::string M_freeform_message;    //!< text of the last coach message

    GameTime M_trainer_message_time;  //!< time of the last trainer message
    std::string M_trainer_message;    //!< text of the last trainer message

public:
    /// Builds a sensor with no parsers, every time (-1, 0) and nothing heard.
    AudioSensor();

    AudioSensor(const AudioSensor&) = delete;
    AudioSensor& operator=(const AudioSensor&) = delete;

    /// Registers parser under its header character; a null parser or a header that already
    /// has one is reported and changes nothing (the first parser stays).
    void addParser(std::shared_ptr<SayMessageParser> parser);

    /// Removes the parser registered under header; an unknown header is reported.
    void removeParser(char header);

    /// Replaces the freeform parser; an empty pointer stops the hand-off of coach texts.
    void setFreeformParser(std::shared_ptr<FreeformParser> parser);

    /// Reads a message said by another player, "(hear <time> <dir> <our|opp> <unum> <text>)",
    /// the text optionally quoted. A teammate's message is kept and its blocks decoded into
    /// the parsers' audio memory; an opponent's message is only kept. current is the time
    /// the message counts for (the time in msg is not used).
    void parsePlayerMessage(const char* msg, const GameTime& current);

    /// Reads the head of a player's message as
    /// sscanf(msg, " (hear %ld %lf %7[^ ] %d %n ", time, dir, sender, unum, n_read) == 4 does:
    /// the same values and the same count; sender holds 8 bytes. Returns that comparison.
    static bool readPlayerMessageHead(const char* msg, long* time, double* dir, char* sender,
                                      int* unum, int* n_read);

    /// Reads a message of our online coach, "(hear <time> <sender> <text>)", plain or as a
    /// coach-language freeform message; keeps its text and hands it to the freeform parser.
    void parseCoachMessage(const char* msg, const GameTime& current);

    /// Reads a message of the trainer, "(hear <time> <sender> <text>)"; keeps its text.
    void parseTrainerMessage(const char* msg, const GameTime& current);

    /// Returns the time of the teammate messages held; (-1, 0) before the first.
    const GameTime& teammateMessageTime() const { return M_teammate_message_time; }
    /// Returns the teammates' messages of teammateMessageTime(), in arrival order.
    const MessageCont& teammateMessages() const { return M_teammate_messages; }

    /// Returns the time of the opponent messages held; (-1, 0) before the first.
    const GameTime& opponentMessageTime() const { return M_opponent_message_time; }
    /// Returns the opponents' messages of opponentMessageTime(), in arrival order.
    const MessageCont& opponentMessages() const { return M_opponent_messages; }

    /// Returns the time of the last coach message; (-1, 0) before the first.
    const GameTime& freeformMessageTime() const { return M_freeform_message_time; }
    /// Returns the text of the last coach message.
    const std::string& freeformMessage() const { return M_freeform_message; }

    /// Returns the time of the last trainer message; (-1, 0) before the first.
    const GameTime& trainerMessageTime() const { return M_trainer_message_time; }
    /// Returns the text of the last trainer message.
    const std::string& trainerMessage() const { return M_trainer_message; }

private:
    /// Decodes the blocks of a teammate's message, each by the parser of its header.
    void parseTeammateMessage(const HearMessage& message);
};

}  // namespace vorn

#endif
