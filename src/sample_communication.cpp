#include <src/sample_communication.h>

bool SampleCommunication::execute(vorn::PlayerAgent*)
{
    return false;
}
