#include <vorn/player/intercept_table.h>

#include <vorn/player/world_model.h>

namespace vorn {

InterceptTable::InterceptTable(const WorldModel& world)
    : M_world(world),
      M_update_time(0, 0)
{
}

void InterceptTable::update()
{
    if (M_world.time() == M_update_time) {
        return;
    }
    M_update_time = M_world.time();
    clear();
}

void InterceptTable::clear()
{
}

}  // namespace vorn
