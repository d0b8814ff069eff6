#include <src/keepaway_communication.h>

bool KeepawayCommunication::execute(vorn::PlayerAgent*)
{
    return false;
}
