// The action interfaces: the one id counter that all action kinds share, clones, intentions
// outside the count, and the copy ban.

#include <vorn/player/abstract_action.h>
#include <vorn/player/arm_action.h>
#include <vorn/player/body_action.h>
#include <vorn/player/neck_action.h>
#include <vorn/player/soccer_behavior.h>
#include <vorn/player/soccer_intention.h>
#include <vorn/player/view_action.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {

using vorn::PlayerAgent;

// One concrete kind per action interface, each with a trivial execute; only their construction
// matters to the id tests below.
class Body : public vorn::BodyAction {
public:
    bool execute(PlayerAgent*) override { return true; }
};

class Behavior : public vorn::SoccerBehavior {
public:
    bool execute(PlayerAgent*) override { return true; }
};

class Neck : public vorn::NeckAction {
public:
    explicit Neck(int angle) : M_angle(angle) {}
    bool execute(PlayerAgent*) override { return true; }
    // Builds the copy through the constructor with the same angle, so the clone carries the angle
    // but is a new object that draws its own id.
    Neck* clone() const override { return new Neck(M_angle); }
    int angle() const { return M_angle; }

private:
    int M_angle;
};

class View : public vorn::ViewAction {
public:
    bool execute(PlayerAgent*) override { return true; }
    View* clone() const override { return new View(); }
};

class Arm : public vorn::ArmAction {
public:
    bool execute(PlayerAgent*) override { return false; }
    Arm* clone() const override { return new Arm(); }
};

class Plan : public vorn::SoccerIntention {
public:
    // An intention that never finishes; it is built between two actions to show that it does not
    // advance the action id counter.
    bool finished(const PlayerAgent*) override { return false; }
    bool execute(PlayerAgent*) override { return true; }
};

// Derived classes inherit the copy ban: only clone() copies an action.
template <typename T>
constexpr bool notCopyable()
{
    return !std::is_copy_constructible_v<T> && !std::is_copy_assignable_v<T>;
}

// None of the six concrete kinds can be copy-constructed or copy-assigned.
static_assert(notCopyable<Body>() && notCopyable<Behavior>() && notCopyable<Neck>() && notCopyable<View>()
              && notCopyable<Arm>() && notCopyable<Plan>());
// The bases refuse copy assignment themselves, and both have virtual destructors, which the
// unique_ptr<NeckAction> and similar owners below rely on when deleting through a base pointer.
static_assert(!std::is_copy_assignable_v<vorn::AbstractAction> && !std::is_copy_assignable_v<vorn::SoccerIntention>);
static_assert(std::has_virtual_destructor_v<vorn::AbstractAction>
              && std::has_virtual_destructor_v<vorn::SoccerIntention>);
// Intentions are a separate hierarchy from actions, matching IntentionTakesNoId.
static_assert(!std::is_base_of_v<vorn::AbstractAction, vorn::SoccerIntention>);

// The threadsafe style runs the statement in a fresh run of the test binary, where no action
// object was built before.
TEST(AbstractActionDeathTest, FirstObjectOfTheProcessHasIdZero)
{
    // Earlier tests in the same binary have already advanced the shared counter, so id 0 can only
    // be seen in a new process; the exit code carries the result back, 0 for a match and 1
    // otherwise.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const Neck first(30);
            std::exit(first.actionObjectID() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(AbstractAction, EveryKindTakesTheNextIdOfOneCounter)
{
    const Body body;
    const Behavior behavior;
    const Neck neck(0);
    const View view;
    const Arm arm;
    // Listed in construction order, so entry i must be exactly i ids past body's, with no other
    // action built in between.
    const vorn::AbstractAction* const actions[] = { &body, &behavior, &neck, &view, &arm };
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(actions[i]->actionObjectID(), body.actionObjectID() + i);
    }

    // A temporary counts too, and ids are not reused after an object is gone.
    const int temporary = Body().actionObjectID();
    // The temporary is built right after arm, so it takes arm's id plus one, although it is
    // destroyed at the end of its statement.
    EXPECT_EQ(temporary, arm.actionObjectID() + 1);
    EXPECT_EQ(Body().actionObjectID(), temporary + 1);
}

TEST(AbstractAction, CloneTakesANewId)
{
    const Neck neck(-45);
    const std::unique_ptr<vorn::NeckAction> copy(neck.clone());
    // Cloning counts as a construction: the copy takes the id right after neck, while the angle
    // -45 carries over.
    EXPECT_EQ(copy->actionObjectID(), neck.actionObjectID() + 1);
    EXPECT_EQ(static_cast<const Neck&>(*copy).angle(), -45);

    const std::unique_ptr<vorn::ViewAction> view(View().clone());
    const std::unique_ptr<vorn::ArmAction> arm(Arm().clone());
    // Four objects are built in order: View() takes n, its clone n+1, Arm() n+2 and its clone n+3,
    // so the two clones are 2 apart.
    EXPECT_EQ(arm->actionObjectID(), view->actionObjectID() + 2);
}

TEST(AbstractAction, IntentionTakesNoId)
{
    const Body before;
    const Plan plan;
    const Body after;
    // Plan is built between before and after, yet their ids are consecutive.
    EXPECT_EQ(after.actionObjectID(), before.actionObjectID() + 1);
}

} // namespace
