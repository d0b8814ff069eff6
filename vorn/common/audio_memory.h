// What teammates said: per kind of information, the entries of the latest game time at which that
// kind was heard, with that time, and the last 30 heard player entries. Written by the say-message
// parsers, read by the world model; never ages entries itself.
#ifndef VORN_COMMON_AUDIO_MEMORY_H
#define VORN_COMMON_AUDIO_MEMORY_H

#include <vorn/geom/angle_deg.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/common/game_time.h>

#include <deque>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace vorn {

class AudioMemory {
public:
    struct Ball {
        int sender_;
        Vector2D pos_;
        Vector2D vel_;
        Ball(const int sender, const Vector2D& pos, const Vector2D& vel)
            : sender_(sender), pos_(pos), vel_(vel) { }
    };

    struct Pass {
        int sender_;
        int receiver_;
        Vector2D receive_pos_;
        Pass(const int sender, const int receiver, const Vector2D& pos)
            : sender_(sender), receiver_(receiver), receive_pos_(pos) { }
    };

    struct OurIntercept {
        int sender_;
        int interceptor_;
        int cycle_;
        OurIntercept(const int sender, const int interceptor, const int cycle)
            : sender_(sender), interceptor_(interceptor), cycle_(cycle) { }
    };

    struct OppIntercept {
        int sender_;
        int interceptor_;
        int cycle_;
        OppIntercept(const int sender, const int interceptor, const int cycle)
            : sender_(sender), interceptor_(interceptor), cycle_(cycle) { }
    };

    struct Goalie {
        int sender_;
        Vector2D pos_;
        AngleDeg body_;
        Goalie(const int sender, const Vector2D& pos, const AngleDeg& body)
            : sender_(sender), pos_(pos), body_(body) { }
    };

    struct Player {
        int sender_;
        int unum_;       // 1..11 teammate, 12..22 opponent unum_ - 11
        Vector2D pos_;
        double body_;    // degrees; -360 when not heard
        double stamina_; // -1 when not heard
        Player(const int sender, const int unum, const Vector2D& pos, const double body, const double stamina)
            : sender_(sender), unum_(unum), pos_(pos), body_(body), stamina_(stamina) { }
    };

    struct OffsideLine {
        int sender_;
        double x_;
        OffsideLine(const int sender, const double x) : sender_(sender), x_(x) { }
    };

    struct DefenseLine {
        int sender_;
        double x_;
        DefenseLine(const int sender, const double x) : sender_(sender), x_(x) { }
    };

    struct WaitRequest {
        int sender_;
        explicit WaitRequest(const int sender) : sender_(sender) { }
    };

    struct PassRequest {
        int sender_;
        Vector2D pos_;
        PassRequest(const int sender, const Vector2D& pos) : sender_(sender), pos_(pos) { }
    };

    struct RunRequest {
        int sender_;
        int runner_;
        Vector2D pos_;
        RunRequest(const int sender, const int runner, const Vector2D& pos)
            : sender_(sender), runner_(runner), pos_(pos) { }
    };

    struct Stamina {
        int sender_;
        double rate_; // stamina / stamina_max
        Stamina(const int sender, const double rate) : sender_(sender), rate_(rate) { }
    };

    struct Recovery {
        int sender_;
        double rate_; // recovery mapped from [recover_min, recover_init] onto [0, 1]
        Recovery(const int sender, const double rate) : sender_(sender), rate_(rate) { }
    };

    struct Dribble {
        int sender_;
        Vector2D target_;
        int queue_count_;
        Dribble(const int sender, const Vector2D& target, const int queue_count)
            : sender_(sender), target_(target), queue_count_(queue_count) { }
    };

    struct FreeMessage {
        int sender_;
        std::string message_;
        FreeMessage(const int sender, const std::string& message) : sender_(sender), message_(message) { }
    };

    using PlayerRecord = std::deque<std::pair<GameTime, Player>>;

    /// Builds an empty memory: every list empty, every time (-1, 0).
    AudioMemory();
    /// Releases every list and the record.
    virtual ~AudioMemory();

    /// Stores a heard ball state.
    virtual void setBall(int sender, const Vector2D& pos, const Vector2D& vel, const GameTime& time);
    /// Stores a heard pass to receiver.
    virtual void setPass(int sender, int receiver, const Vector2D& pos, const GameTime& time);
    /// Stores a reach cycle (cycle - 1, not below 0); unum above 11 is opponent unum - 11.
    virtual void setIntercept(int sender, int unum, int cycle, const GameTime& time);
    /// Stores a heard opponent goalie.
    virtual void setOpponentGoalie(int sender, const Vector2D& pos, const AngleDeg& body, const GameTime& time);
    /// Stores a heard player without body and stamina (-360, -1) and records it.
    virtual void setPlayer(int sender, int unum, const Vector2D& pos, const GameTime& time);
    /// Stores a heard player and records it.
    virtual void setPlayer(int sender, int unum, const Vector2D& pos, const double& body, const double& stamina,
                           const GameTime& time);
    /// Stores a heard offside line.
    virtual void setOffsideLine(int sender, const double& offside_line_x, const GameTime& time);
    /// Stores a heard defense line.
    virtual void setDefenseLine(int sender, const double& defense_line_x, const GameTime& time);
    /// Stores a heard wait request.
    virtual void setWaitRequest(int sender, const GameTime& time);
    /// Stores a heard pass request.
    virtual void setPassRequest(int sender, const Vector2D& request_pos, const GameTime& time);
    /// Stores a heard run request.
    virtual void setRunRequest(int sender, int runner, const Vector2D& request_pos, const GameTime& time);
    /// Stores a heard stamina rate.
    virtual void setStamina(int sender, const double& rate, const GameTime& time);
    /// Stores a heard recovery rate.
    virtual void setRecovery(int sender, const double& rate, const GameTime& time);
    /// Stores a heard dribble target.
    virtual void setDribbleTarget(int sender, const Vector2D& pos, int queue_count, const GameTime& time);
    /// Stores a heard free-text message.
    virtual void setFreeMessage(int sender, const std::string& message, const GameTime& time);
    /// Writes one group per entry of the kinds heard at time(); nothing for a memory never written.
    virtual std::ostream& printDebug(std::ostream& os) const;

    /// Returns the time of the last set call of any kind.
    const GameTime& time() const { return M_time; }

    /// Returns the ball states of the last game time they were heard; empty when never heard.
    const std::vector<Ball>& ball() const { return M_ball; }
    /// Returns the game time of the ball states; (-1, 0) when never heard.
    const GameTime& ballTime() const { return M_ball_time; }
    /// Returns the announced passes of the last game time they were heard; empty when never heard.
    const std::vector<Pass>& pass() const { return M_pass; }
    /// Returns the game time of the announced passes; (-1, 0) when never heard.
    const GameTime& passTime() const { return M_pass_time; }
    /// Returns the teammates' reach cycles of the last game time they were heard; empty when never heard.
    const std::vector<OurIntercept>& ourIntercept() const { return M_our_intercept; }
    /// Returns the game time of the teammates' reach cycles; (-1, 0) when never heard.
    const GameTime& ourInterceptTime() const { return M_our_intercept_time; }
    /// Returns the opponents' reach cycles of the last game time they were heard; empty when never heard.
    const std::vector<OppIntercept>& oppIntercept() const { return M_opp_intercept; }
    /// Returns the game time of the opponents' reach cycles; (-1, 0) when never heard.
    const GameTime& oppInterceptTime() const { return M_opp_intercept_time; }
    /// Returns the opponent goalie states of the last game time they were heard; empty when never heard.
    const std::vector<Goalie>& goalie() const { return M_goalie; }
    /// Returns the game time of the opponent goalie states; (-1, 0) when never heard.
    const GameTime& goalieTime() const { return M_goalie_time; }
    /// Returns the player entries of the last game time they were heard; empty when never heard.
    const std::vector<Player>& player() const { return M_player; }
    /// Returns the game time of the player entries; (-1, 0) when never heard.
    const GameTime& playerTime() const { return M_player_time; }
    /// Returns the offside lines of the last game time they were heard; empty when never heard.
    const std::vector<OffsideLine>& offsideLine() const { return M_offside_line; }
    /// Returns the game time of the offside lines; (-1, 0) when never heard.
    const GameTime& offsideLineTime() const { return M_offside_line_time; }
    /// Returns the defense lines of the last game time they were heard; empty when never heard.
    const std::vector<DefenseLine>& defenseLine() const { return M_defense_line; }
    /// Returns the game time of the defense lines; (-1, 0) when never heard.
    const GameTime& defenseLineTime() const { return M_defense_line_time; }
    /// Returns the wait requests of the last game time they were heard; empty when never heard.
    const std::vector<WaitRequest>& waitRequest() const { return M_wait_request; }
    /// Returns the game time of the wait requests; (-1, 0) when never heard.
    const GameTime& waitRequestTime() const { return M_wait_request_time; }
    /// Returns the pass requests of the last game time they were heard; empty when never heard.
    const std::vector<PassRequest>& passRequest() const { return M_pass_request; }
    /// Returns the game time of the pass requests; (-1, 0) when never heard.
    const GameTime& passRequestTime() const { return M_pass_request_time; }
    /// Returns the run requests of the last game time they were heard; empty when never heard.
    const std::vector<RunRequest>& runRequest() const { return M_run_request; }
    /// Returns the game time of the run requests; (-1, 0) when never heard.
    const GameTime& runRequestTime() const { return M_run_request_time; }
    /// Returns the stamina rates of the last game time they were heard; empty when never heard.
    const std::vector<Stamina>& stamina() const { return M_stamina; }
    /// Returns the game time of the stamina rates; (-1, 0) when never heard.
    const GameTime& staminaTime() const { return M_stamina_time; }
    /// Returns the recovery rates of the last game time they were heard; empty when never heard.
    const std::vector<Recovery>& recovery() const { return M_recovery; }
    /// Returns the game time of the recovery rates; (-1, 0) when never heard.
    const GameTime& recoveryTime() const { return M_recovery_time; }
    /// Returns the dribble targets of the last game time they were heard; empty when never heard.
    const std::vector<Dribble>& dribble() const { return M_dribble; }
    /// Returns the game time of the dribble targets; (-1, 0) when never heard.
    const GameTime& dribbleTime() const { return M_dribble_time; }
    /// Returns the free messages of the last game time they were heard; empty when never heard.
    const std::vector<FreeMessage>& freeMessage() const { return M_free_message; }
    /// Returns the game time of the free messages; (-1, 0) when never heard.
    const GameTime& freeMessageTime() const { return M_free_message_time; }
    /// Returns the last 30 heard player entries with their times, oldest first.
    const PlayerRecord& playerRecord() const { return M_player_record; }

private:
    GameTime M_time;

    std::vector<Ball> M_ball;
    GameTime M_ball_time;
    std::vector<Pass> M_pass;
    GameTime M_pass_time;
    std::vector<OurIntercept> M_our_intercept;
    GameTime M_our_intercept_time;
    std::vector<OppIntercept> M_opp_intercept;
    GameTime M_opp_intercept_time;
    std::vector<Goalie> M_goalie;
    GameTime M_goalie_time;
    std::vector<Player> M_player;
    GameTime M_player_time;
    std::vector<OffsideLine> M_offside_line;
    GameTime M_offside_line_time;
    std::vector<DefenseLine> M_defense_line;
    GameTime M_defense_line_time;
    std::vector<WaitRequest> M_wait_request;
    GameTime M_wait_request_time;
    std::vector<PassRequest> M_pass_request;
    GameTime M_pass_request_time;
    std::vector<RunRequest> M_run_request;
    GameTime M_run_request_time;
    std::vector<Stamina> M_stamina;
    GameTime M_stamina_time;
    std::vector<Recovery> M_recovery;
    GameTime M_recovery_time;
    std::vector<Dribble> M_dribble;
    GameTime M_dribble_time;
    std::vector<FreeMessage> M_free_message;
    GameTime M_free_message_time;

    PlayerRecord M_player_record;

    AudioMemory(const AudioMemory&) = delete;
    AudioMemory& operator=(const AudioMemory&) = delete;

    void recordPlayer(const GameTime& time);
};

} // namespace vorn

#endif
