/*
 * Creates the process-wide engine at first use, seeded with the current time.
 */
#include <vorn/util/random_engine.h>

#include <ctime>

namespace vorn {

RandomEngine::Engine& RandomEngine::instance()
{
    static Engine s_engine(static_cast<Engine::result_type>(std::time(nullptr)));
    return s_engine;
}

}  // namespace vorn
