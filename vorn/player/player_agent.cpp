#include <vorn/player/player_agent.h>

#include <vorn/player/audio_sensor.h>
#include <vorn/player/body_sensor.h>
#include <vorn/player/fullstate_sensor.h>
#include <vorn/player/see_state.h>
#include <vorn/player/visual_sensor.h>

namespace vorn {

class PlayerAgent::Impl {
public:
    PlayerAgent& agent_;  //!< back reference

    BodySensor body_;            //!< last sense_body
    VisualSensor visual_;        //!< last see
    AudioSensor audio_;          //!< hear parser and its say-message parsers
    FullstateSensor fullstate_;  //!< last fullstate
    SeeState see_state_;         //!< see-synchronisation state

    explicit Impl(PlayerAgent& agent)
        : agent_(agent)
    {
    }
};

PlayerAgent::PlayerAgent()
    : SoccerAgent(),
      M_impl(std::make_unique<Impl>(*this)),
      M_config(),
      M_worldmodel(),
      M_fullstate_worldmodel(),
      M_effector(this)
{
    M_fullstate_worldmodel.setValid(false);
}

PlayerAgent::~PlayerAgent() = default;

const BodySensor&
PlayerAgent::bodySensor() const
{
    return M_impl->body_;
}

const VisualSensor&
PlayerAgent::visualSensor() const
{
    return M_impl->visual_;
}

const AudioSensor&
PlayerAgent::audioSensor() const
{
    return M_impl->audio_;
}

const FullstateSensor&
PlayerAgent::fullstateSensor() const
{
    return M_impl->fullstate_;
}

const SeeState&
PlayerAgent::seeState() const
{
    return M_impl->see_state_;
}

}  // namespace vorn
