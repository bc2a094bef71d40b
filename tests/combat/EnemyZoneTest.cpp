// A zone's end in the headless game when entries leave it: a destroyed entry
// goes out of the list with whatever death it had counted, so the zone still
// waits for every enemy that stands.
#include <cctype>
#include <string>

#include "combat/CombatFixture.h"

namespace combat_test {
namespace {

struct LeaveCase {
    const char* what;
    bool firstKilled;     // the first enemy dies before the others leave or die
    bool firstDestroyed;  // and its object is destroyed (a jetpack gone off the map)
};

class EnemyZoneLeaveTest : public CombatTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(EnemyZoneLeaveTest, TheZoneEndsOnlyWithTheLastOfItsStandingEnemies) {
    const LeaveCase& c = GetParam();
    Build({{1.0f, {{{-0.9f, 0, 3.0f}, 1, true}, {{-0.3f, 0, 3.5f}, 1, true}, {{0.3f, 0, 4.0f}, 1, true},
                   {{0.9f, 0, 4.5f}, 1, true}}}});
    ASSERT_TRUE(WaitForStop());
    EnemyZone* zone = EnemyZone::GetZones()[0];
    const auto foes = Enemies();
    ASSERT_EQ(foes.size(), 4u);
    if (c.firstKilled) Health(foes[0])->Death("test");
    if (c.firstDestroyed) {
        GameObject::Destroy(&foes[0]->gameObject());
        Step();
        ASSERT_EQ(Enemies().size(), 3u) << c.what;
    }
    // The second leaves the zone (as an enemy changed into an animal does;
    // the removal also sweeps out destroyed entries).
    zone->RemoveFromZone(foes[1]);
    EXPECT_FALSE(zone->isDone) << c.what;
    Health(foes[2])->Death("test");
    EXPECT_FALSE(zone->isDone) << c.what << ": the last enemy still stands";
    Health(foes[3])->Death("test");
    EXPECT_TRUE(zone->isDone) << c.what;
    EXPECT_EQ(zone->deathEnemiesCount, static_cast<int>(zone->enemies.size())) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyZoneLeaveTest,
                         ::testing::Values(LeaveCase{"dead and destroyed", true, true},
                                           LeaveCase{"dead, body kept", true, false},
                                           LeaveCase{"destroyed alive", false, true}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
}  // namespace combat_test
