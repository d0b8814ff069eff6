#include <vorn/player/freeform_parser.h>

namespace vorn {

FreeformParser::FreeformParser(WorldModel& world)
    : M_world(world)
{}

FreeformParser::~FreeformParser() = default;

}  // namespace vorn
