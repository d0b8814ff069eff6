#include <src/soccer_role.h>

#include <vorn/player/world_model.h>

bool SoccerRole::acceptExecution(const vorn::WorldModel& world)
{
    return world.gameMode().type() == vorn::GameMode::PlayOn;
}
