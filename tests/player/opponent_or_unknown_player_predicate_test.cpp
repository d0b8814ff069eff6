/*
 * Checks OpponentOrUnknownPlayerPredicate, built either from a side or from a WorldModel. It
 * accepts a player whose side differs from ours, NEUTRAL included, and rejects players of our own
 * side. A clone is a distinct object that gives the same answers.
 */
#include <vorn/player/opponent_or_unknown_player_predicate.h>

#include <vorn/player/player_object.h>
#include <vorn/player/world_model.h>

#include <gtest/gtest.h>

#include <memory>

using vorn::OpponentOrUnknownPlayerPredicate;
using vorn::PlayerObject;
using vorn::PlayerPredicate;

namespace {

TEST(OpponentOrUnknownPlayerPredicate, AcceptsEverySideButOurs)
{
    struct Case {
        vorn::SideID our_side;
        vorn::SideID player_side;
        bool accepted;
    };
    // Each of LEFT and RIGHT as our side, against players of the same side, the other side and
    // NEUTRAL.
    const Case cases[] = {
        { vorn::LEFT, vorn::LEFT, false },     { vorn::LEFT, vorn::RIGHT, true },
        { vorn::LEFT, vorn::NEUTRAL, true },   { vorn::RIGHT, vorn::RIGHT, false },
        { vorn::RIGHT, vorn::LEFT, true },     { vorn::RIGHT, vorn::NEUTRAL, true },
    };
    for (const Case& c : cases) {
        PlayerObject player;
        player.setTeam(c.player_side, 5, false);
        const OpponentOrUnknownPlayerPredicate predicate(c.our_side);
        EXPECT_EQ(predicate(player), c.accepted) << c.our_side << " " << c.player_side;

        // the copy belongs to the caller and selects the same players
        const std::unique_ptr<PlayerPredicate> copy(predicate.clone());
        // clone must return a new object, not the predicate itself.
        ASSERT_NE(copy.get(), &predicate);
        EXPECT_EQ((*copy)(player), c.accepted);
    }
}

TEST(OpponentOrUnknownPlayerPredicate, TakesOurSideFromTheWorldModel)
{
    vorn::WorldModel wm;
    // The world model is set up on the RIGHT side, which the predicate then takes as ours.
    ASSERT_TRUE(wm.initTeamInfo("NORVEL_base", vorn::RIGHT, 4, false));
    const OpponentOrUnknownPlayerPredicate predicate(wm);

    PlayerObject player;
    player.setTeam(vorn::RIGHT, 5, false);
    EXPECT_FALSE(predicate(player));
    player.setTeam(vorn::LEFT, 5, false);
    EXPECT_TRUE(predicate(player));
    // A player of no known side and number -1 still counts as not ours.
    player.setTeam(vorn::NEUTRAL, -1, false);
    EXPECT_TRUE(predicate(player));
}

}  // namespace
