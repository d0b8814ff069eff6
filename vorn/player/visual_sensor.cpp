/*
 * Parses one see message into lists of seen objects, each kept nearest first. parse() ignores a
 * message whose game time equals the last one; otherwise it moves every list node into the spare
 * lists, then walks the objects one "((name) values)" group at a time. Each group is handed by its
 * first name letter to parseMarker, parseLine, parseBall or parsePlayer, which fill one reusable
 * record of that kind; the record is copied into its list by insertByDist, which reuses a spare
 * node when one is left. readPolar and the SensorLimits checks decide which records are kept. The
 * opponent team name is set once, by the first other-team player seen, and clearAll never resets
 * it.
 */
#include <vorn/player/visual_sensor.h>

#include <vorn/player/sensor_limits.h>
#include <vorn/util/text_scan.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>

namespace vorn {

// Every PolarT, and the direction fields of PlayerT, start at these two values; print shows them
// for any field that was never read.
const double VisualSensor::DIST_ERR = DBL_MAX;
const double VisualSensor::DIR_ERR = -360.0;

namespace {

// At most 16 characters of the message from p on, for error lines.
std::string excerpt(const char* p)
{
    // strnlen stops at the terminating zero, so a message shorter than 16 characters past p is
    // never read beyond its end.
    return std::string(p, strnlen(p, 16));
}

// The closing parenthesis of the object whose name ends at name_end; the terminating zero
// when the object is cut off.
const char* objectEnd(const char* name_end)
{
    // A name whose closing parenthesis was not found yields the end itself, which parse treats as
    // a cut-off object. In "((b) 10 20)", the search starts just past the ')' after "b" and
    // returns the ')' after 20.
    if (scan::atEnd(name_end)) {
        return name_end;
    }
    return scan::find(name_end + 1, ')');
}

// Where an object's values start: two characters after the closing parenthesis of its name,
// but never past the object's own closing parenthesis.
const char* valuesStart(const char* name_end, const char* obj_end)
{
    // Skipping ") " lands on the first value. For "((b))" the step would pass the object's ')', so
    // obj_end is returned instead and the value read there fails.
    const char* p = scan::advance(name_end, 2);
    return (p > obj_end) ? obj_end : p;
}

// Reads one value. A text that holds no number there is as unusable as an infinite one:
// the answer is then NaN, which every limit of SensorLimits rejects.
double readValue(const char* p, const char** end)
{
    // A text such as "k" consumes nothing, so end stays at p.
    const double v = scan::readDouble(p, end);
    if (*end == p) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return v;
}

void errorLine(const std::string& text)
{
    std::cerr << text << std::endl;
}

// Reads the distance and direction at values into polar; *end receives where the reading
// stopped. False when the object closes after the distance (as under low view quality) or a
// value is unusable (see SensorLimits); an unusable one also writes its error line (prefix,
// excerpt, "]").
bool readPolar(const char* values, VisualSensor::PolarT* polar, const char* dist_error,
               const char* dir_error, const char** end)
{
    // *end is written only on success; on every false return the caller's pointer is left
    // untouched.
    const char* e = values;
    polar->dist_ = readValue(values, &e);
    // Alone (low view quality) the value is the direction.
    if (!SensorLimits::distance(polar->dist_) && !SensorLimits::angle(polar->dist_)) {
        errorLine(dist_error + excerpt(values) + "]");
        return false;
    }
    // Example "((f c) 12.3 -45)": the distance 12.3 ends at " -45)", which is not ')', so the
    // direction -45 is read and *end points at the ')'.
    if (*e == ')') {
        return false;
    }
    const char* dir_begin = e;
    polar->dir_ = readValue(dir_begin, &e);
    if (!SensorLimits::angle(polar->dir_)) {
        errorLine(dir_error + excerpt(dir_begin) + "]");
        return false;
    }
    *end = e;
    return true;
}

// Counts the blanks in [begin, end).
int countBlanks(const char* begin, const char* end)
{
    // In parsePlayer this counts the values after a name: ") 10 20" holds two blanks, so two
    // values.
    int n = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == ' ') {
            ++n;
        }
    }
    return n;
}

// The first position in [begin, end) holding c; end when there is none.
const char* findWithin(const char* begin, const char* end, char c)
{
    const char* p = begin;
    while (p < end && *p != c) {
        ++p;
    }
    return p;
}

// Puts value into cont, ordered by distance, after every element not farther: the order a
// stable sort of the message order gives. The node is taken from spare when there is one.
template <typename T>
void insertByDist(std::list<T>& cont, std::list<T>& spare, const T& value)
{
    // The walk goes backwards from the end while the new value is strictly nearer. Inserting 5
    // into [3, 5, 5, 8] passes 8, stops at the second 5, and places the new node before 8.
    const SeenDistCmp cmp;
    auto pos = cont.end();
    while (pos != cont.begin()) {
        const auto prev = std::prev(pos);
        if (!cmp(value, *prev)) {
            break;
        }
        pos = prev;
    }
    if (spare.empty()) {
        cont.insert(pos, value);
        return;
    }
    // The front spare node is moved in just before pos and then overwritten. pos stays valid
    // through splice, so std::prev(pos) is exactly the moved node.
    cont.splice(pos, spare, spare.begin());
    *std::prev(pos) = value;
}

}  // namespace

VisualSensor::VisualSensor()
    : M_time(-1, 0)
{
    // Both maps hold string_views into marker_names(), so those strings must live as long as the
    // sensor. Short names serve version 6 and later, long names earlier versions.
    for (const MarkerName& row : marker_names()) {
        M_marker_map.emplace(row.short_name_, row.id_);
        M_marker_map_old.emplace(row.long_name_, row.id_);
    }
}

void VisualSensor::clearAll()
{
    // Balls live in a vector and are not recycled. The two marker lists share one spare pool and
    // all five player lists share another; splice moves the nodes without allocating.
    M_balls.clear();
    M_spare_markers.splice(M_spare_markers.end(), M_markers);
    M_spare_markers.splice(M_spare_markers.end(), M_behind_markers);
    M_spare_lines.splice(M_spare_lines.end(), M_lines);
    M_spare_players.splice(M_spare_players.end(), M_teammates);
    M_spare_players.splice(M_spare_players.end(), M_unknown_teammates);
    M_spare_players.splice(M_spare_players.end(), M_opponents);
    M_spare_players.splice(M_spare_players.end(), M_unknown_opponents);
    M_spare_players.splice(M_spare_players.end(), M_unknown_players);
}

void VisualSensor::parse(const char* msg, const char* team_name, const double& version,
                         const GameTime& current)
{
    // A second message with the same time is ignored and the lists from the first one stay in
    // place.
    if (M_time == current) {
        return;
    }
    M_time = current;
    clearAll();

    // A null text is replaced by empty text.
    if (!msg) {
        msg = "";
    }
    if (!team_name) {
        team_name = "";
    }

    // The length is taken once and used in every team comparison inside parsePlayer.
    const std::size_t team_name_len = std::strlen(team_name);

    // One record per kind is reused for all objects; each is reset after its object so that no
    // field carries over to the next one.
    MarkerT marker;
    LineT line;
    BallT ball;
    PlayerT player;

    // This skips the message word, then moves to the first '(' or ')'. For "(see 12)" it lands on
    // ')', so the loop never runs and all lists stay empty.
    const char* p = scan::find(msg, ' ');
    p = scan::findEither(p, '(', ')');

    // p points at the outer '(' of an object, so p+2 is the first letter of its name and name_end
    // is the first ')' after it.
    while (*p == '(') {
        const char* name_end = scan::find(p, ')');
        const char* obj_end = objectEnd(name_end);
        // Only the last object can be cut off, so stopping here keeps everything read so far.
        if (scan::atEnd(obj_end)) {
            // the datagram was cut off inside this object: nothing of it is kept
            break;
        }
        const char* name = p;
        while (*name == '(') {
            ++name;
        }

        const char letter = *scan::advance(p, 2);
        const ObjectType type = getObjectTypeOf(letter);
        switch (type) {
        case Obj_Goal:
        case Obj_Marker:
            marker.object_type_ = type;
            if (parseMarker(name, name_end, obj_end, version, &marker)) {
                insertByDist(M_markers, M_spare_markers, marker);
            }
            marker.reset();
            break;
        case Obj_Goal_Behind:
        case Obj_Marker_Behind:
            marker.object_type_ = type;
            if (parseMarker(name, name_end, obj_end, version, &marker)) {
                insertByDist(M_behind_markers, M_spare_markers, marker);
            }
            marker.reset();
            break;
        case Obj_Line:
            if (parseLine(name, name_end, obj_end, version, &line)) {
                insertByDist(M_lines, M_spare_lines, line);
            }
            line.reset();
            break;
        case Obj_Ball:
            if (parseBall(name_end, obj_end, &ball)) {
                M_balls.push_back(ball);
            }
            ball.reset();
            break;
        case Obj_Player:
            // Player_Low_Mode is dropped without a message, while Player_Illegal reaches the
            // default branch and writes a line.
            switch (parsePlayer(name, name_end, obj_end, team_name, team_name_len, &player)) {
            case Player_Teammate:
                insertByDist(M_teammates, M_spare_players, player);
                break;
            case Player_Unknown_Teammate:
                insertByDist(M_unknown_teammates, M_spare_players, player);
                break;
            case Player_Opponent:
                insertByDist(M_opponents, M_spare_players, player);
                break;
            case Player_Unknown_Opponent:
                insertByDist(M_unknown_opponents, M_spare_players, player);
                break;
            case Player_Unknown:
                insertByDist(M_unknown_players, M_spare_players, player);
                break;
            case Player_Low_Mode:
                break;
            default:
                errorLine("Illegal player object");
                break;
            }
            player.reset();
            break;
        default:
            errorLine(std::string("Unknown Object Type [") + letter + "]");
            break;
        }

        // Searching from name_end finds the next object's '('. When none follows, *p is not '('
        // and the loop ends.
        p = scan::find(name_end, '(');
    }
}

VisualSensor::ObjectType VisualSensor::getObjectTypeOf(const char c) const
{
    switch (c) {
    case 'b':
    case 'B':
        return Obj_Ball;
    case 'f':
        return Obj_Marker;
    case 'F':
        return Obj_Marker_Behind;
    case 'g':
        return Obj_Goal;
    case 'G':
        return Obj_Goal_Behind;
    case 'l':
        return Obj_Line;
    case 'p':
    case 'P':
        return Obj_Player;
    default:
        return Obj_Unknown;
    }
}

bool VisualSensor::parseMarker(const char* name, const char* name_end, const char* obj_end,
                               const double& version, MarkerT* marker) const
{

    // Landmarks seen behind carry no name to look up, so they get Marker_Unknown and only their
    // polar values are read.
    if (marker->object_type_ == Obj_Goal_Behind || marker->object_type_ == Obj_Marker_Behind) {
        marker->id_ = Marker_Unknown;
    } else {
        const MarkerMap& table
            = (version >= 6.0) ? M_marker_map : M_marker_map_old;
        // The key is the text between the opening parentheses and name_end, for example "f c" with
        // length 3.
        const auto it = table.find(
            std::string_view(name, static_cast<std::size_t>(name_end - name)));
        if (it == table.end()) {
            errorLine("VisualSensor::parseMarker. unknown marker " + excerpt(name) + "]");
            return false;
        }
        marker->id_ = it->second;
    }

    const char* end = nullptr;
    return readPolar(valuesStart(name_end, obj_end), marker,
                     "VisualSensor::parseMarker. distance read error.[",
                     "VisualSensor::parseMarker: dir read error.[", &end);
}

bool VisualSensor::parseLine(const char* name, const char* name_end, const char* obj_end,
                             const double& version, LineT* line) const
{

    // The side letter sits 2 characters into a current name such as "l t", and 5 characters into
    // an older, longer name.
    const char* side = scan::advance(name, (version >= 6.0) ? 2 : 5);
    // An offset that reaches name_end or beyond means there is no letter, which ends in the error
    // branch.
    const char side_letter = (side < name_end) ? *side : '\0';
    switch (side_letter) {
    case 'l':
        line->id_ = Line_Left;
        break;
    case 'r':
        line->id_ = Line_Right;
        break;
    case 't':
        line->id_ = Line_Top;
        break;
    case 'b':
        line->id_ = Line_Bottom;
        break;
    default:
        // a letter outside the name is never taken, but the line shows what stands there
        errorLine(std::string("Unknown line type [") + std::string(side, scan::atEnd(side) ? 0 : 1)
                  + "]");
        line->id_ = Line_Unknown;
        return false;
    }

    const char* end = nullptr;
    return readPolar(valuesStart(name_end, obj_end), line,
                     "VisualSensor:: parseLine: distance read error.[",
                     "VisualSensor::parseLine: dirread error.[", &end);
}

bool VisualSensor::parseBall(const char* name_end, const char* obj_end, BallT* ball) const
{

    const char* end = nullptr;
    if (!readPolar(valuesStart(name_end, obj_end), ball,
                   "VisualSensor::parseBall: distance read error.[",
                   "VisualSensor::parseBall: dir read error. [", &end)) {
        return false;
    }
    // Only distance and direction were given, so the ball is kept without velocity.
    if (*end == ')') {
        return true;
    }

    ball->dist_chng_ = readValue(end, &end);
    const char* dir_chng_begin = end;
    ball->dir_chng_ = readValue(dir_chng_begin, &end);
    ball->has_vel_ = true;
    // If either change is unusable, the whole ball is dropped, not just its velocity; has_vel_ and
    // the changes are restored to their defaults first.
    if (!SensorLimits::speed(ball->dist_chng_) || !SensorLimits::dirChange(ball->dir_chng_)) {
        errorLine("VisualSensor:: parseBall. chng read error.[" + excerpt(dir_chng_begin) + "]");
        ball->dist_chng_ = 0.0;
        ball->dir_chng_ = 0.0;
        ball->has_vel_ = false;
        return false;
    }
    return true;
}

VisualSensor::PlayerType VisualSensor::parsePlayer(const char* name, const char* name_end,
                                                   const char* obj_end, const char* team_name,
                                                   const std::size_t team_name_len,
                                                   PlayerT* player)
{

    //
    // the name: (p "team" unum goalie)
    //
    PlayerType kind = Player_Unknown;
    // -1 marks the number as unknown unless the name supplies one.
    player->unum_ = -1;

    // A bare "p" has no blank, so the kind stays Player_Unknown; the values are still read below.
    const char* first_blank = findWithin(name, name_end, ' ');
    if (first_blank != name_end) {
        const char* team_begin = nullptr;
        const char* team_end = nullptr;
        const char* after_team = nullptr;

        const char* quote = findWithin(name, name_end, '"');
        if (quote != name_end) {
            team_begin = quote + 1;
            team_end = findWithin(team_begin, name_end, '"');
            // after_team points just past the closing quote, where a uniform number may follow.
            after_team = (team_end == name_end) ? name_end : team_end + 1;
            if (team_end == name_end) {
                team_begin = nullptr;  // no closing quote: the team cannot be told
            }
        } else {
            // an unquoted team name, as old servers wrote it: the word after the first blank
            team_begin = scan::skipBlanks(first_blank);
            // skipBlanks may run past the name's ')', so the start is clamped to name_end.
            if (team_begin > name_end) {
                team_begin = name_end;
            }
            team_end = team_begin;
            while (team_end < name_end && *team_end != ' ') {
                ++team_end;
            }
            after_team = team_end;
            if (team_end == team_begin) {
                team_begin = nullptr;
            }
        }

        if (team_begin) {
            const std::size_t len = static_cast<std::size_t>(team_end - team_begin);
            // Our team is recognised only by an exact byte match of both length and content.
            const bool ours = (len == team_name_len
                               && std::memcmp(team_begin, team_name, team_name_len) == 0);
            // Only the first other-team name is stored, and clearAll never clears it, so it holds
            // across messages.
            if (!ours && M_opponent_team_name.empty()) {
                M_opponent_team_name.assign(team_begin, len);
            }

            // For `p "A" 7 goalie`, after_team is " 7 goalie", which holds two blanks: 7 is read
            // as the number and goalie_ is set.
            const int blanks_after_team = countBlanks(after_team, name_end);
            if (blanks_after_team >= 1) {
                const char* unum_begin = findWithin(after_team, name_end, ' ');
                const char* end = unum_begin;
                // The number that was read passes through scan::checkedUnum; a result of -1 files
                // the player as having no number.
                player->unum_ = scan::checkedUnum(scan::readInt(unum_begin, &end));
                if (blanks_after_team >= 2) {
                    player->goalie_ = true;
                }
            }
            if (player->unum_ != -1) {
                kind = ours ? Player_Teammate : Player_Opponent;
            } else {
                kind = ours ? Player_Unknown_Teammate : Player_Unknown_Opponent;
            }
        }
    }

    //
    // the values
    //
    const int n = countBlanks(name_end, obj_end);
    // One value (a direction only) or none, and more than eight, are dropped silently. The team
    // name stored above remains even then.
    if (n <= 1 || 8 < n) {
        return Player_Low_Mode;
    }

    const char* p = valuesStart(name_end, obj_end);
    player->dist_ = readValue(p, &p);
    player->dir_ = readValue(p, &p);

    switch (n) {
    case 2:
        break;
    case 3: {
        const char* token = scan::skipBlanks(p);
        if (*token == 'k') {
            player->kicked_ = true;
        } else if (*token == 't') {
            player->tackle_ = true;
        } else {
            // With three values the third is a pointing direction unless it is a kicked or tackle
            // mark.
            player->arm_ = readValue(p, &p);
        }
        break;
    }
    // With four values, a trailing 'k' or 't' makes the third value the arm direction; otherwise
    // the third and fourth are the two changes.
    case 4: {
        const double x = readValue(p, &p);
        const char* token = scan::skipBlanks(p);
        if (*token == 'k') {
            player->arm_ = x;
            player->kicked_ = true;
        } else if (*token == 't') {
            player->arm_ = x;
            player->tackle_ = true;
        } else {
            player->dist_chng_ = x;
            player->dir_chng_ = readValue(p, &p);
            player->has_vel_ = true;
        }
        break;
    }
    default: {
        // 5 to 8 values: the changes and the body first
        player->dist_chng_ = readValue(p, &p);
        player->dir_chng_ = readValue(p, &p);
        player->has_vel_ = true;
        player->body_ = readValue(p, &p);
        if (n == 5) {
            // With five values no face is given, and face_ becomes 0.0 rather than DIR_ERR.
            player->face_ = 0.0;
            break;
        }
        player->face_ = readValue(p, &p);
        if (n == 8) {
            player->arm_ = readValue(p, &p);
        }
        // With seven values the last is the arm direction or a mark. With eight, the arm is read
        // before it, so the last can only be a mark.
        if (n >= 7) {
            const char* token = scan::skipBlanks(p);
            if (*token == 'k') {
                player->kicked_ = true;
            } else if (*token == 't') {
                player->tackle_ = true;
            } else if (n == 7) {
                player->arm_ = readValue(p, &p);
            }
        }
        break;
    }
    }

    // Only an unusable distance or direction drops the player. Bad changes, body, face or arm
    // values are reset below and the player is kept.
    if (!SensorLimits::distance(player->dist_) || !SensorLimits::angle(player->dir_)) {
        std::cerr << "VisualSensor::parsePlayer. polar value error."
                  << " dist=" << player->dist_ << " dir=" << player->dir_ << std::endl;
        return Player_Illegal;
    }
    if (player->has_vel_
        && (!SensorLimits::speed(player->dist_chng_)
            || !SensorLimits::dirChange(player->dir_chng_))) {
        errorLine("VisualSensor::parsePlayer. chng value error");
        player->has_vel_ = false;
        player->dist_chng_ = 0.0;
        player->dir_chng_ = 0.0;
    }
    if (!SensorLimits::angle(player->body_)) {
        errorLine("VisualSensor::parsePlayer. body value error");
        player->body_ = DIR_ERR;
    }
    if (!SensorLimits::angle(player->face_)) {
        errorLine("VisualSensor::parsePlayer. neck value error");
        player->face_ = DIR_ERR;
    }
    if (!SensorLimits::angle(player->arm_)) {
        errorLine("VisualSensor::parsePlayer. point value error");
        player->arm_ = DIR_ERR;
    }
    return kind;
}

// Writes balls, then the five player lists, markers and lines; markers seen behind are left out,
// and enum ids are printed as integers.
std::ostream& VisualSensor::print(std::ostream& os) const
{
    os << "-----BallCount " << M_balls.size() << "-----\n";
    for (const BallT& b : M_balls) {
        os << "Ball--"
           << " dist=" << b.dist_ << " dir=" << b.dir_
           << " dist_chng=" << b.dist_chng_ << " dir_chng=" << b.dir_chng_ << '\n';
    }

    const std::pair<const char*, const PlayerCont*> sections[] = {
        {"-----TeammateCount ", &M_teammates},
        {"-----UnknownTeammateCount ", &M_unknown_teammates},
        {"-----OpponentCount ", &M_opponents},
        {"-----UnknownOpponentCount ", &M_unknown_opponents},
        {"-----UnknownPlayerCount ", &M_unknown_players},
    };
    for (const auto& section : sections) {
        os << section.first << section.second->size() << "-----\n";
        for (const PlayerT& pl : *section.second) {
            os << "Player-- " << pl.unum_
               << " dist=" << pl.dist_ << " dir=" << pl.dir_
               << " dist_chng=" << pl.dist_chng_ << " dir_chng=" << pl.dir_chng_
               << " body=" << pl.body_ << " neck=" << pl.face_ << " point_dir=" << pl.arm_
               << " kicked=" << (pl.kicked_ ? 1 : 0) << " tackle=" << (pl.tackle_ ? 1 : 0)
               << '\n';
        }
    }

    os << "-----MarkerCount " << M_markers.size() << "-----\n";
    for (const MarkerT& m : M_markers) {
        os << "Marker--"
           << " type=" << static_cast<int>(m.object_type_) << " id=" << static_cast<int>(m.id_)
           << " dist=" << m.dist_ << " dir=" << m.dir_ << '\n';
    }

    os << "-----LineCount " << M_lines.size() << "-----\n";
    for (const LineT& l : M_lines) {
        os << "Line--"
           << " id=" << static_cast<int>(l.id_) << " dist=" << l.dist_ << " dir=" << l.dir_
           << '\n';
    }

    os << '\n';
    os.flush();
    return os;
}

}  // namespace vorn
