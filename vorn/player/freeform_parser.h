#ifndef VORN_PLAYER_FREEFORM_PARSER_H
#define VORN_PLAYER_FREEFORM_PARSER_H

namespace vorn {

class WorldModel;

/// Reads the online coach's freeform "(player_types " message and stores each opponent's
/// player type in the world model. The audio sensor hands it every coach text through parse.
class FreeformParser {
private:
    WorldModel& M_world;  //!< receives the heard player types; not owned

    FreeformParser() = delete;
    FreeformParser(const FreeformParser&) = delete;
    FreeformParser& operator=(const FreeformParser&) = delete;

public:
    /// Binds the parser to world.
    explicit FreeformParser(WorldModel& world);

    virtual ~FreeformParser();

    /// Returns the number of characters of msg consumed; 0 when msg is not player-type
    /// information. Stores every accepted (uniform number, type) pair in the world model.
    virtual int parse(const char* msg);
};

}  // namespace vorn

#endif
