// A parsed see message through the self, ball and player localisation. Whatever the see holds,
// an estimate that is reported as found must be finite.

#include "fuzz_support.h"

#include <vorn/common/game_time.h>
#include <vorn/geom/vector_2d.h>
#include <vorn/player/internal/resample_random.h>
#include <vorn/player/localization_default.h>
#include <vorn/player/visual_sensor.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vorn::fuzz::silenceConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = vorn::fuzz::asText(data, size);

    // The tables are built once; each input comes at a new game time, so the see is parsed
    // afresh, and the resampling starts from its seed, so a finding replays alone.
    static vorn::VisualSensor see;
    static vorn::LocalizationDefault loc;
    static long cycle = 0;
    see.parse(text.c_str(), "vorn", 15.0, vorn::GameTime(++cycle, 0));
    vorn::localization_internal::resample_generator().seed(
        vorn::localization_internal::RESAMPLE_SEED);

    double face = -360.0;
    double face_err = 0.0;
    if (!loc.estimateSelfFace(see, &face, &face_err)) {
        // Without a face nothing else can be placed; the ball still can relative to a guess.
        face = 0.0;
        face_err = 180.0;
    }
    vorn::fuzz::requireFinite(face);
    vorn::fuzz::requireFinite(face_err);

    vorn::Vector2D pos;
    vorn::Vector2D pos_err;
    if (loc.localizeSelf(see, face, face_err, &pos, &pos_err)) {
        vorn::fuzz::requireFinite(pos);
        vorn::fuzz::requireFinite(pos_err);
    } else {
        pos.assign(0.0, 0.0);
    }

    vorn::Vector2D rpos;
    vorn::Vector2D rpos_err;
    vorn::Vector2D rvel;
    vorn::Vector2D rvel_err;
    if (loc.localizeBallRelative(see, face, face_err, &rpos, &rpos_err, &rvel, &rvel_err)) {
        vorn::fuzz::requireFinite(rpos);
        vorn::fuzz::requireFinite(rpos_err);
    }

    const vorn::VisualSensor::PlayerCont* lists[] = {
        &see.teammates(), &see.unknownTeammates(), &see.opponents(), &see.unknownOpponents(),
        &see.unknownPlayers()};
    for (const vorn::VisualSensor::PlayerCont* players : lists) {
        for (const vorn::VisualSensor::PlayerT& seen : *players) {
            vorn::Localization::PlayerT player;
            if (loc.localizePlayer(seen, face, face_err, pos, vorn::Vector2D(0.0, 0.0), &player)) {
                vorn::fuzz::requireFinite(player.pos_);
                vorn::fuzz::requireFinite(player.rpos_);
            }
        }
    }
    return 0;
}
