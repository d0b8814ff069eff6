/*
 * Exercises behaviour shared by all formation kinds, using the static and Delaunay kinds as
 * subjects. Header tests feed a header line followed by a player line to readHeader and check the
 * result, the version and that reading stopped after the header. Role tests build players with
 * createNewRole and setSymmetryType, make the call under test, and read back symmetry number, kind
 * and name to prove that a refused edit changes nothing. Creation tests go through
 * Formation::create by name or by stream and through the creators() registry. That registry is
 * shared by the whole test process, so every test that deregisters or overrides a name restores it
 * before leaving its loop pass or scope.
 */
#include <vorn/formation/formation.h>
#include <vorn/formation/formation_bpn.h>
#include <vorn/formation/formation_cdt.h>
#include <vorn/formation/formation_dt.h>
#include <vorn/formation/formation_knn.h>
#include <vorn/formation/formation_ngnet.h>
#include <vorn/formation/formation_rbf.h>
#include <vorn/formation/formation_sbsp.h>
#include <vorn/formation/formation_static.h>
#include <vorn/formation/formation_uva.h>

#include "support/formation_texts.h"
#include "support/stream_capture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using vorn::Formation;
using vorn::FormationDT;
using vorn::FormationStatic;
using vorn_test::read_text;

TEST(Formation, HeaderVersion)
{
    struct Case {
        const char* header;
        bool ok;
        int version;
    };
    // A version that is not a number reads as 0 and passes, a negative one fails, leading comment
    // and blank lines are skipped, and input with no header line fails; on failure the version
    // stays 0.
    const Case cases[] = {
        { "Formation Static\n", true, 0 },
        { "Formation Static 4\n", true, 4 },
        { "Formation Static two\n", true, 0 },
        { "# comment\n\n// another\nFormation Static 1\n", true, 1 },
        { "Formation Static -1\n", false, 0 },
        { "", false, 0 },
        { "\n# only comments\n", false, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        FormationStatic f;
        // The player line after the header lets the test check that readHeader stops at the end of
        // the header line.
        std::istringstream is(std::string(c.header) + "1 Goalie 0 0\n");
        // Failing headers write errors to cerr; capturing keeps them out of the test output.
        vorn_test::StreamCapture capture(std::cerr);
        EXPECT_EQ(f.readHeader(is), c.ok);
        EXPECT_EQ(f.version(), c.version);
        if (c.ok) {
            // Only the header line is consumed.
            std::string next;
            std::getline(is, next);
            EXPECT_EQ(next, "1 Goalie 0 0");
        }
    }
}

TEST(Formation, EmptyInputFailsSilently)
{
    FormationStatic f;
    const vorn_test::ReadOutcome result = read_text(f, "");
    EXPECT_FALSE(result.ok);
    // Empty input fails with no report at all, unlike malformed text, which reports an error.
    EXPECT_EQ(result.report, "");
}

TEST(Formation, PrintHeaderWritesTagNameAndVersion)
{
    FormationDT f;
    std::ostringstream os;
    f.printHeader(os);
    // A new Delaunay formation starts at version 2, so printHeader writes that number without any
    // read.
    EXPECT_EQ(os.str(), "Formation DelaunayTriangulation 2\n");
}

TEST(Formation, RoleKindQueriesOutsideTheTeam)
{
    FormationStatic f;
    // Numbers outside 1 to 11 give symmetry number 0, unlike the -1 of an unmirrored team member,
    // and every kind query answers false.
    for (const int unum : { 0, 12, -1 }) {
        EXPECT_EQ(f.getSymmetryNumber(unum), 0);
        EXPECT_FALSE(f.isSideType(unum));
        EXPECT_FALSE(f.isCenterType(unum));
        EXPECT_FALSE(f.isSymmetryType(unum));
    }
    vorn_test::StreamCapture capture(std::cerr);
    // The setters report the bad number on cerr and return without touching any role.
    f.setCenterType(12);
    f.setSideType(0);
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 12"), std::string::npos);
    EXPECT_NE(capture.text().find(" *** ERROR *** invalid unum 0"), std::string::npos);
}

TEST(Formation, SetSymmetryTypeRefusals)
{
    struct Case {
        int unum;
        int symmetry_unum;
        const char* report;
    };
    // Roles before each case: 1 centre, 2 side, 3 mirror of 2, 4 side, the rest side.
    const Case cases[] = {
        { 0, 2, " *** ERROR *** Invalid unum 0" },
        { 5, 12, " *** ERROR *** Invalid symmetry unum 12" },
        { 4, 4, " *** ERROR *** Never symmetry itself. unum=4  symmetry=4" },
        { 5, 3, " *** ERROR *** 3 is already a symmetrical player. " },
        { 5, 1, " *** ERROR *** 1 is a center type player. " },
        { 5, 2, " *** ERROR *** player 2 has already refered by player 3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        FormationStatic f;
        f.createNewRole(1, "Goalie", Formation::CENTER);
        f.createNewRole(2, "CenterBack", Formation::SIDE);
        // An empty name makes player 3 take its partner's name, giving the state that the last two
        // rows run into.
        ASSERT_TRUE(f.setSymmetryType(3, 2, ""));
        f.createNewRole(5, "Before", Formation::SIDE);

        vorn_test::StreamCapture capture(std::cerr);
        // The refused call passes the name "After", which must not reach player 5.
        EXPECT_FALSE(f.setSymmetryType(c.unum, c.symmetry_unum, "After"));
        EXPECT_NE(capture.text().find(c.report), std::string::npos) << capture.text();
        EXPECT_EQ(f.getSymmetryNumber(5), -1);
        EXPECT_EQ(f.getRoleName(5), "Before");
    }
}

TEST(Formation, SetSymmetryTypeTakesThePartnersNameWhenNoneIsGiven)
{
    FormationDT f;
    f.createNewRole(2, "CenterBack", Formation::SIDE);
    EXPECT_TRUE(f.setSymmetryType(3, 2, ""));
    EXPECT_EQ(f.getRoleName(3), "CenterBack");
    EXPECT_EQ(f.getSymmetryNumber(3), 2);
    EXPECT_TRUE(f.isSymmetryType(3));

    // Mirroring the same player again from the same mirror is allowed; the name is the new one.
    EXPECT_TRUE(f.setSymmetryType(3, 2, "Stopper"));
    // Re-mirroring with a non-empty name replaces the earlier copied name.
    EXPECT_EQ(f.getRoleName(3), "Stopper");
}

TEST(Formation, MirrorOfAPlayerLaterMadeCentrePassesRead)
{
    FormationDT f;
    const std::string text = vorn_test::dt_v2_three();
    std::string changed = text;
    // Player 1 mirrors 11 while 11 is still a side player; 11 becomes centre afterwards.
    changed.replace(changed.find("1 Goalie 0\n"), std::string("1 Goalie 0\n").size(),
                    "1 Goalie 11\n");
    const vorn_test::ReadOutcome result = read_text(f, changed);
    EXPECT_TRUE(result.ok) << result.report;
    // After the read, player 1 still records 11 as its partner while 11 is a centre type, so the
    // read checks each mirror against the roles read up to that line.
    EXPECT_EQ(f.getSymmetryNumber(1), 11);
    EXPECT_TRUE(f.isCenterType(11));
}

TEST(Formation, UpdateRole)
{
    FormationDT f;
    vorn_test::StreamCapture capture(std::cerr);
    // Default data give player 2 the name CenterBack, player 3 mirroring 2 and player 6 a centre
    // role; the capture silences their creation.
    f.createDefaultData();

    // Same kind: only a new, different name counts.
    EXPECT_FALSE(f.updateRole(2, -1, ""));
    EXPECT_FALSE(f.updateRole(2, -1, "CenterBack"));
    EXPECT_TRUE(f.updateRole(2, -1, "Sweeper"));
    EXPECT_EQ(f.getRoleName(2), "Sweeper");

    // As the calls show, a second argument of -1 makes the player a side type and 0 a centre type,
    // and a change of kind counts even with a new name.
    EXPECT_TRUE(f.updateRole(6, -1, "Anchor"));
    EXPECT_TRUE(f.isSideType(6));
    EXPECT_TRUE(f.updateRole(6, 0, "Pivot"));
    EXPECT_TRUE(f.isCenterType(6));

    // Player 1 is a centre type, so it cannot be a mirror partner.
    EXPECT_FALSE(f.updateRole(6, 1, "Keeper2"));
    EXPECT_NE(capture.text().find(" You cannot use the player number 1 as a symmetry number."),
              std::string::npos);
    EXPECT_FALSE(f.updateRole(6, 2, "Back"));
    EXPECT_NE(capture.text().find(" player number 2 has already refered by player 3"),
              std::string::npos);

    // Player 3 may move its mirror from 2 to the freed side player 6.
    EXPECT_TRUE(f.updateRole(6, -1, "Anchor"));
    // An empty name again copies the partner's name, so player 3 becomes Anchor.
    EXPECT_TRUE(f.updateRole(3, 6, ""));
    EXPECT_EQ(f.getSymmetryNumber(3), 6);
    EXPECT_EQ(f.getRoleName(3), "Anchor");
}

TEST(Formation, CreateByName)
{
    vorn_test::StreamCapture capture(std::cerr);
    const Formation::Ptr s = Formation::create("Static");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->methodName(), "Static");
    EXPECT_TRUE(dynamic_cast<FormationStatic*>(s.get()));

    const Formation::Ptr dt = Formation::create("DelaunayTriangulation");
    ASSERT_TRUE(dt);
    EXPECT_TRUE(dynamic_cast<FormationDT*>(dt.get()));
    EXPECT_EQ(dt->version(), 2);

    EXPECT_FALSE(Formation::create("Triangulation"));
    EXPECT_FALSE(Formation::create(""));
    // Unknown and empty names give a null pointer without writing anything to cerr.
    EXPECT_EQ(capture.text(), "");

    EXPECT_EQ(FormationDT::name(), "DelaunayTriangulation");
    EXPECT_EQ(FormationStatic::name(), "Static");
}

TEST(Formation, BothKindsRegisterThemselves)
{
    Formation::Creator creator;
    ASSERT_TRUE(Formation::creators().getCreator(creator, "Static"));
    EXPECT_EQ(creator()->methodName(), "Static");
    ASSERT_TRUE(Formation::creators().getCreator(creator, "DelaunayTriangulation"));
    EXPECT_EQ(creator()->methodName(), "DelaunayTriangulation");
}

// Every kind registers its creator under its type name, and create() reaches it by name even
// without the registration.
TEST(Formation, EveryKindIsCreatedByItsTypeName)
{
    // Each type name paired with the creator used to re-register it once the unregistered path has
    // been tried.
    const std::pair<std::string, Formation::Creator> kinds[] = {
        { "BPN", &vorn::FormationBPN::create },
        { "ConstrainedDelaunayTriangulation", &vorn::FormationCDT::create },
        { "DelaunayTriangulation", &FormationDT::create },
        { "k-NN", &vorn::FormationKNN::create },
        { "NGNet", &vorn::FormationNGNet::create },
        { "RBF", &vorn::FormationRBF::create },
        { "SBSP", &vorn::FormationSBSP::create },
        { "Static", &FormationStatic::create },
        { "UvA", &vorn::FormationUvA::create },
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.first);
        Formation::Creator creator;
        ASSERT_TRUE(Formation::creators().getCreator(creator, kind.first));
        EXPECT_EQ(creator()->methodName(), kind.first);

        // With the name removed, create() must still build the kind, which is the second claim
        // above the test.
        Formation::creators().dereg(kind.first);
        EXPECT_FALSE(Formation::creators().getCreator(creator, kind.first));
        const Formation::Ptr f = Formation::create(kind.first);
        // Re-registering before the ASSERT below matters: a failed ASSERT returns from the test
        // and would otherwise leave the shared registry without this kind for later tests.
        Formation::creators().reg(kind.second, kind.first);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->methodName(), kind.first);
    }
}

TEST(Formation, LatestRegistrationAnswersUntilItGoes)
{
    {
        // While holder lives, the Delaunay creator answers for the name Static; when the block
        // ends and holder goes, the static creator answers again.
        const rcss::RegHolder holder =
            Formation::creators().autoReg(&FormationDT::create, FormationStatic::NAME);
        EXPECT_EQ(Formation::create("Static")->methodName(), "DelaunayTriangulation");
    }
    EXPECT_EQ(Formation::create("Static")->methodName(), "Static");
}

TEST(Formation, CreateFromAStreamRewindsIt)
{
    std::istringstream is(vorn_test::static_text());
    // create() reads enough of the stream to choose the kind and then rewinds it to the start, so
    // the same stream can go straight to read().
    const Formation::Ptr f = Formation::create(is);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->methodName(), "Static");
    EXPECT_EQ(is.tellg(), 0);
    vorn_test::StreamCapture capture(std::cerr);
    EXPECT_TRUE(f->read(is)) << capture.text();

    std::istringstream empty("");
    // A stream with no header gives a null pointer.
    EXPECT_FALSE(Formation::create(empty));
}

}  // namespace
