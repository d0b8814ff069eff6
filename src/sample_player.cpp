/*
 * Runs the team's player agent. The constructor wires one shared audio memory into the world model
 * and every teammate-message parser. initImpl reads the options, the team strategy and the kick
 * table before any connection, and handleServerParam builds the kick tables and may switch to
 * keepaway communication. Each cycle, actionImpl refreshes the strategy and field analyzer,
 * installs fresh evaluator and generator objects in the action-chain holder, then lets
 * doPreprocess try its pre-emptive steps in a fixed order. Only when none of them decides does the
 * chain holder search and the formation role, a set-play behaviour or a penalty behaviour act;
 * stopOnFailure ends the client loop and records the failure.
 */
#include <src/sample_player.h>

#include <src/bhv_custom_before_kick_off.h>
#include <src/bhv_penalty_kick.h>
#include <src/bhv_set_play.h>
#include <src/chain_action/action_chain_holder.h>
#include <src/chain_action/actgen_cross.h>
#include <src/chain_action/actgen_max_action_chain_length_filter.h>
#include <src/chain_action/actgen_range_action_chain_length_filter.h>
#include <src/chain_action/actgen_self_pass.h>
#include <src/chain_action/actgen_short_dribble.h>
#include <src/chain_action/actgen_strict_check_pass.h>
#include <src/chain_action/actgen_shoot.h>
#include <src/chain_action/composite_action_generator.h>
#include <src/chain_action/field_analyzer.h>
#include <src/sample_field_evaluator.h>
#include <src/chain_action/bhv_strict_check_shoot.h>
#include <src/intention_receive.h>
#include <src/keepaway_communication.h>
#include <src/sample_communication.h>
#include <src/soccer_role.h>
#include <src/strategy.h>
#include <src/view_tactical.h>

#include <vorn/action/bhv_emergency.h>
#include <vorn/action/bhv_neck_body_to_ball.h>
#include <vorn/action/body_go_to_point2010.h>
#include <vorn/action/body_intercept2009.h>
#include <vorn/action/body_kick_one_step.h>
#include <vorn/action/kick_table.h>
#include <vorn/action/neck_scan_field.h>
#include <vorn/action/neck_turn_to_ball.h>
#include <vorn/action/neck_turn_to_ball_or_scan.h>
#include <vorn/common/audio_memory.h>
#include <vorn/common/basic_client.h>
#include <vorn/common/goalie_message_parser.h>
#include <vorn/common/logger.h>
#include <vorn/common/offside_line_message_parser.h>
#include <vorn/common/player_message_parser.h>
#include <vorn/common/say_message_parser.h>
#include <vorn/common/self_message_parser.h>
#include <vorn/common/server_param.h>
#include <vorn/param/cmd_line_parser.h>
#include <vorn/param/param_map.h>
#include <vorn/player/freeform_parser.h>
#include <vorn/player/intercept_table.h>
#include <vorn/time/msec_timer.h>

#include <cmath>
#include <iostream>

using vorn::GameMode;
using vorn::Logger;
using vorn::ServerParam;
using vorn::Vector2D;
using vorn::dlog;

SamplePlayer::SamplePlayer()
    : vorn::PlayerAgent(),
      M_field_evaluator(createFieldEvaluator()),
      M_action_generator(createActionGenerator()),
      M_stopped_by_failure(false)
{
    // The agent gives no writable access to its world model; the object itself is not const.
    vorn::WorldModel& wm = const_cast<vorn::WorldModel&>(world());

    // One memory object is shared by the world model and all the parsers below, so what a parser
    // decodes from a heard message is what the world model reads.
    const std::shared_ptr<vorn::AudioMemory> memory = std::make_shared<vorn::AudioMemory>();
    wm.setAudioMemory(memory);

    addSayMessageParser(std::make_shared<vorn::BallMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::PassMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::InterceptMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::GoalieMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::GoalieAndPlayerMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::OffsideLineMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::DefenseLineMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::WaitRequestMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::PassRequestMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::DribbleMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::BallGoalieMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::OnePlayerMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::TwoPlayerMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::ThreePlayerMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::SelfMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::TeammateMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::OpponentMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::BallPlayerMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::StaminaMessageParser>(memory));
    addSayMessageParser(std::make_shared<vorn::RecoveryMessageParser>(memory));

    setFreeformParser(std::make_shared<vorn::FreeformParser>(wm));

    // This is the default communication policy; handleServerParam replaces it in keepaway mode.
    M_communication = std::make_shared<SampleCommunication>();
}

SamplePlayer::~SamplePlayer()
{
    // Drops the communication policy first, before the other members and the base agent are
    // destroyed.
    M_communication.reset();
}

void SamplePlayer::stopOnFailure()
{
    // The flag is set even when there is no client, so stoppedByFailure reports the failure either
    // way; with a client, the server is also marked as not alive.
    M_stopped_by_failure = true;
    if (M_client) {
        M_client->setServerAlive(false);
    }
}

bool SamplePlayer::initImpl(vorn::CmdLineParser& cmd_parser)
{
    // Every group reads its options, so that help prints them all.
    bool ok = vorn::PlayerAgent::initImpl(cmd_parser);
    // Strategy::init sits left of the && so it runs even when the base agent failed, and a failure
    // of either one leaves ok false.
    ok = Strategy::i().init(cmd_parser) && ok;

    vorn::ParamMap my_params("Additional options");
    cmd_parser.parse(my_params);

    // With help requested, the additional options are printed and start-up stops by returning
    // false.
    if (cmd_parser.count("help") > 0) {
        my_params.printHelp(std::cout, true);
        return false;
    }

    // Unknown options are only reported; they do not stop the start-up.
    if (cmd_parser.failed()) {
        std::cerr << "player: ***WARNING*** detected unsuppprted options: ";
        cmd_parser.print(std::cerr);
        std::cerr << std::endl;
    }

    if (!ok) {
        return false;
    }

    // Another agent of the process (the tests, the fuzz target) has read them already.
    if (!Strategy::i().initialized() && !Strategy::i().read(config().configDir())) {
        std::cerr << "***ERROR*** Failed to read team strategy." << std::endl;
        return false;
    }

    const std::string kick_table = Strategy::join_path(config().configDir(), "kick-table");
    // A missing or unreadable kick table is not an error here; the tables are built, and their
    // failure handled, in handleServerParam.
    if (vorn::KickTable::instance().read(kick_table)) {
        std::cerr << "Loaded the kick table: [" << kick_table << "]" << std::endl;
    }

    // An exit signal during the reading ends the start-up here, before any connection.
    return vorn::BasicClient::exitSignal() == 0;
}

void SamplePlayer::handleServerParam()
{
    // A failure to build the kick tables is reported with the team name and number, and it ends
    // the client loop through stopOnFailure.
    if (vorn::KickTable::instance().createTables()) {
        std::cerr << world().teamName() << ' ' << world().self().unum() << ": "
                  << " KickTable created." << std::endl;
    } else {
        std::cerr << world().teamName() << ' ' << world().self().unum() << ": "
                  << " KickTable failed..." << std::endl;
        stopOnFailure();
    }

    if (ServerParam::i().keepawayMode()) {
        std::cerr << "set Keepaway mode communication." << std::endl;
        // Replaces the policy set by the constructor, and the old one is released here.
        M_communication = std::make_shared<KeepawayCommunication>();
    }
}

void SamplePlayer::handlePlayerParam() {}

void SamplePlayer::handlePlayerType() {}

void SamplePlayer::actionImpl()
{
    const vorn::MSecTimer timer;
    const vorn::WorldModel& wm = world();

    // Both refreshes run first, so every later step of this cycle reads refreshed strategy
    // positions and field analysis.
    Strategy::i().update(wm);
    FieldAnalyzer::instance().update(wm);

    // A derived player may hand other ones at each decision.
    M_field_evaluator = createFieldEvaluator();
    M_action_generator = createActionGenerator();
    // The holder gets the new objects before the preprocess steps, so it never keeps those of an
    // earlier decision, even on cycles where preprocessing decides.
    ActionChainHolder::i().setFieldEvaluator(M_field_evaluator);
    ActionChainHolder::i().setActionGenerator(M_action_generator);

    if (doPreprocess()) {
        dlog.addText(Logger::TEAM, "SamplePlayer::actionImpl: preprocess done, elapsed %.3f [ms]",
                     timer.elapsedReal());
        return;
    }

    // The chain search runs only on cycles that no preprocess step took.
    ActionChainHolder::i().update(wm);

    const SoccerRole::Ptr role = Strategy::i().createRole(wm.self().unum(), wm);
    // createRole returns empty on a bad number, a missing formation or an unknown role name, and
    // any of these ends the client loop.
    if (!role) {
        std::cerr << config().teamName() << ": " << wm.self().unum()
                  << " Error. Role is not registerd.\nExit ..." << std::endl;
        stopOnFailure();
        return;
    }

    // Play-on always goes to the role, whatever its acceptExecution says. Outside play-on the role
    // acts only if it accepts the mode; otherwise penalty kicks and other set plays have their own
    // behaviours.
    if (role->acceptExecution(wm) || wm.gameMode().type() == GameMode::PlayOn) {
        role->execute(this);
    } else if (wm.gameMode().isPenaltyKickMode()) {
        dlog.addText(Logger::TEAM, "SamplePlayer::actionImpl: penalty kick");
        Bhv_PenaltyKick().execute(this);
    } else {
        Bhv_SetPlay().execute(this);
    }

    dlog.addText(Logger::TEAM, "SamplePlayer::actionImpl: elapsed %.3f [ms]",
                 timer.elapsedReal());
}

bool SamplePlayer::doPreprocess()
{
    const vorn::WorldModel& wm = world();
    dlog.addText(Logger::TEAM, "SamplePlayer::doPreprocess");

    // The steps below are tried in order, and the first that acts ends this cycle's decision;
    // while frozen, the player only sets its view and looks at the ball or scans.
    if (wm.self().isFrozen()) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doPreprocess: frozen for %d cycles",
                     wm.self().tackleExpires());
        setViewAction(new View_Tactical());
        setNeckAction(new vorn::Neck_TurnToBallOrScan(0));
        return true;
    }

    const GameMode::Type mode = wm.gameMode().type();
    // Before kick-off and after a goal, the player goes to the strategy position for its number.
    if (mode == GameMode::BeforeKickOff || mode == GameMode::AfterGoal_) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doPreprocess: before kick off");
        Bhv_CustomBeforeKickOff(Strategy::i().getPosition(wm.self().unum())).execute(this);
        setViewAction(new View_Tactical());
        return true;
    }

    // Without a valid own position, the emergency behaviour takes the cycle.
    if (!wm.self().posValid()) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doPreprocess: self position lost");
        vorn::Bhv_Emergency().execute(this);
        return true;
    }

    // The goalie tolerates a staler ball. Example: a field player turns to look for the ball once
    // it was last known 6 cycles ago, or, outside play-on, last seen 16 cycles ago; the goalie
    // waits until 11 or 21.
    const int count_thr = wm.self().goalie() ? 10 : 5;
    if (wm.ball().posCount() > count_thr
        || (mode != GameMode::PlayOn && wm.ball().seenPosCount() > count_thr + 10)) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doPreprocess: ball lost");
        setViewAction(new View_Tactical());
        vorn::Bhv_NeckBodyToBall(5.0).execute(this);
        return true;
    }

    // Every remaining path uses the tactical view, which is set once here before the shot and
    // intention steps.
    setViewAction(new View_Tactical());

    if (doShoot()) {
        return true;
    }
    if (doIntention()) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doPreprocess: intention");
        return true;
    }
    if (doForceKick()) {
        return true;
    }
    if (doHeardPassReceive()) {
        return true;
    }
    return false;
}

bool SamplePlayer::doShoot()
{
    const vorn::WorldModel& wm = world();
    // No shot is tried in an indirect free kick, while the game clock is stopped, or when the ball
    // is not kickable.
    if (wm.gameMode().type() == GameMode::IndFreeKick_ || wm.time().stopped() != 0
        || !wm.self().isKickable()) {
        return false;
    }
    if (Bhv_StrictCheckShoot().execute(this)) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doShoot: shoot");
        // Drops any intention held from earlier cycles once the shot is made.
        setIntention(nullptr);
        return true;
    }
    return false;
}

bool SamplePlayer::doForceKick()
{
    const vorn::WorldModel& wm = world();
    // Acts only in play-on, for field players, when this player and an opponent can both kick the
    // ball.
    if (wm.gameMode().type() != GameMode::PlayOn || wm.self().goalie()
        || !wm.self().isKickable() || !wm.existKickableOpponent()) {
        return false;
    }

    dlog.addText(Logger::TEAM, "SamplePlayer::doForceKick: simultaneous kick");
    debugClient().addMessage("SimultaneousKick");

    // Example: from (40, 15) the ball goes at full speed to (45, 0) as a cross; from (30, 15) or
    // (40, 5) it goes straight to (pitch half-length, 0).
    Vector2D target(ServerParam::i().pitchHalfLength(), 0.0);
    if (wm.self().pos().x > 36.0 && std::fabs(wm.self().pos().y) > 10.0) {
        target.x = 45.0;
        dlog.addText(Logger::TEAM, "SamplePlayer::doForceKick: cross");
    }
    vorn::Body_KickOneStep(target, ServerParam::i().ballSpeedMax(), false).execute(this);
    setNeckAction(new vorn::Neck_ScanField());
    return true;
}

bool SamplePlayer::doHeardPassReceive()
{
    const vorn::WorldModel& wm = world();
    const vorn::AudioMemory& audio = wm.audioMemory();
    // Acts only on a pass message heard this very cycle whose first entry names this player as
    // receiver.
    if (audio.passTime() != wm.time() || audio.pass().empty()
        || audio.pass().front().receiver_ != wm.self().unum()) {
        return false;
    }

    const int self_reach = wm.interceptTable().selfReachCycle();
    const Vector2D receive_pos = audio.pass().front().receive_pos_;
    const Vector2D ball_point = wm.ball().inertiaPoint(self_reach);
    dlog.addText(Logger::TEAM,
                 "SamplePlayer::doHeardPassReceive: receive (%.2f %.2f) ball (%.2f %.2f)",
                 receive_pos.x, receive_pos.y, ball_point.x, ball_point.y);

    // Interception needs a ball no teammate can kick, with its position and velocity seen within
    // the last cycle, and a reach of at most 19 cycles. Otherwise the player runs to the announced
    // receive point.
    if (!wm.existKickableTeammate() && wm.ball().posCount() <= 1 && wm.ball().velCount() <= 1
        && self_reach <= 19) {
        dlog.addText(Logger::TEAM, "SamplePlayer::doHeardPassReceive: intercept");
        debugClient().addMessage("Comm:Receive:Intercept");
        vorn::Body_Intercept2009(true, Vector2D::INVALIDATED).execute(this);
    } else {
        dlog.addText(Logger::TEAM, "SamplePlayer::doHeardPassReceive: go to receive point");
        debugClient().setTarget(receive_pos);
        debugClient().addMessage("Comm:Receive:GoTo");
        vorn::Body_GoToPoint2010(receive_pos, 0.5, ServerParam::i().maxDashPower(), -1.0, 100, true,
                                 15.0)
            .execute(this);
    }
    setNeckAction(new vorn::Neck_TurnToBall());
    // Stores the receive point as an intention stamped with this cycle.
    setIntention(new IntentionReceive(receive_pos, ServerParam::i().maxDashPower(), 0.9, 5,
                                      wm.time()));
    return true;
}

FieldEvaluator::ConstPtr SamplePlayer::createFieldEvaluator() const
{
    return std::make_shared<SampleFieldEvaluator>();
}

FieldEvaluator::ConstPtr SamplePlayer::getFieldEvaluator() const
{
    return M_field_evaluator;
}

ActionGenerator::ConstPtr SamplePlayer::createActionGenerator() const
{
    // Shots only as the second or a later action; passes, crosses, dribbles and self passes
    // only as the first.
    std::shared_ptr<CompositeActionGenerator> generator
        = std::make_shared<CompositeActionGenerator>();
    // The length range runs from 2 up to the largest 32-bit unsigned value, which leaves shots
    // with no upper chain length.
    generator->addGenerator(
        new ActGen_RangeActionChainLengthFilter(new ActGen_Shoot(), 2, 0xFFFFFFFFu));
    generator->addGenerator(new ActGen_MaxActionChainLengthFilter(new ActGen_StrictCheckPass(), 1));
    generator->addGenerator(new ActGen_MaxActionChainLengthFilter(new ActGen_Cross(), 1));
    generator->addGenerator(new ActGen_MaxActionChainLengthFilter(new ActGen_ShortDribble(), 1));
    generator->addGenerator(new ActGen_MaxActionChainLengthFilter(new ActGen_SelfPass(), 1));
    return generator;
}

void SamplePlayer::communicationImpl()
{
    // Communication is optional; with an empty policy nothing is sent.
    if (M_communication) {
        M_communication->execute(this);
    }
}

void SamplePlayer::handleActionStart() {}

void SamplePlayer::handleActionEnd()
{
    const vorn::WorldModel& wm = world();
    const vorn::SelfObject& self = wm.self();

    // Draws our defense line as a mark 4 long and the offside line as a mark 30 long, both centred
    // on this player's y.
    if (self.posValid()) {
        const double def_x = wm.ourDefenseLineX();
        debugClient().addLine(Vector2D(def_x, self.pos().y - 2.0),
                              Vector2D(def_x, self.pos().y + 2.0));
        const double off_x = wm.offsideLineX();
        debugClient().addLine(Vector2D(off_x, self.pos().y - 15.0),
                              Vector2D(off_x, self.pos().y + 15.0));
    }

    // The remaining log lines appear only with WORLD logging enabled.
    if (!dlog.isEnabled(Logger::WORLD)) {
        return;
    }
    const vorn::BallObject& ball = wm.ball();
    dlog.addText(Logger::WORLD, "WM: BALL pos=(%lf, %lf), vel=(%lf, %lf, r=%lf, ang=%lf)",
                 ball.pos().x, ball.pos().y, ball.vel().x, ball.vel().y, ball.vel().r(),
                 ball.vel().th().degree());
    const Vector2D& move = self.lastMove();
    dlog.addText(Logger::WORLD, "WM: SELF move=(%lf, %lf, r=%lf, th=%lf)", move.x, move.y,
                 move.r(), move.th().degree());
    const Vector2D diff = ball.rpos() - ball.rposPrev();
    dlog.addText(Logger::WORLD, "WM: BALL rpos=(%lf %lf) prev_rpos=(%lf %lf) diff=(%lf %lf)",
                 ball.rpos().x, ball.rpos().y, ball.rposPrev().x, ball.rposPrev().y, diff.x,
                 diff.y);
    // The ball's movement is the change of its relative position plus this player's own move, and
    // scaling it by the ball decay gives a velocity estimate. Example: diff (0.5, 0) and move (1,
    // 0) give a move of (1.5, 0) and, with decay d, a velocity of (1.5d, 0).
    const Vector2D ball_move = diff + move;
    const Vector2D vel = ball_move * ServerParam::i().ballDecay();
    dlog.addText(Logger::WORLD, "---> ball_move=(%lf %lf) vel=(%lf, %lf, r=%lf, th=%lf)",
                 ball_move.x, ball_move.y, vel.x, vel.y, vel.r(), vel.th().degree());
}
