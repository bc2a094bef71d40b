// The wizard hands' transformation in the headless game: the schedule of a
// zone's change (times, order, poof pitches, the animals' wake-up), the dead
// and the exempt in the list, the zone's count, the player's death and a
// revive, the naked hand, the modes' switches and the template check.
#include <map>

#include "combat/CombatFixture.h"
#include "combat/ManComponent.h"
#include "diag/DebugControls.h"
#include "diag/PlayStats.h"
#include "enemies/ChickenPhysic.h"
#include "enemies/Transformation.h"
#include "flow/DelayCallManager.h"
#include "flow/GameManager.h"
#include "flow/MaterialManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"

namespace combat_test {
namespace {

// 0.0125 s. Events are noticed only after a step, so a time can be a frame late, yet the tolerance
// stays far below the 0.15 s between ranks and two ranks cannot be mistaken for each other.
constexpr double kTol = 1.5 / 120;  // a frame and a half

// Measures a zone's change from outside. BuildZone lays out the enemies and notes when the zone
// activates, Track lists the enemies to follow, and Watch steps the game while recording when each
// one is marked dead and when each poof starts. Track has to come before Watch, and the
// transformation type is usually set before WaitForStop, because the zone's activation starts the
// schedule. Recorded times count from that activation.
class TransformationTest : public CombatTest {
protected:
    // Builds one zone of waiting stickmen at these distances ahead of its stop (z = 1).
    void BuildZone(const std::vector<float>& distances, const std::string& type = "Stickman") {
        std::vector<Foe> foes;
        // The size is read before the new entry is added, so x alternates 0, 0.6, 0 and so on.
        // Distances 4.5 and 2.5 give (0, 0, 5.5) and (0.6, 0, 3.5). The list keeps the order
        // given, which need not be the order of distance.
        for (float d : distances) foes.push_back({{0.6f * float(foes.size() % 2), 0, 1.0f + d}, 1, true, type});
        Build({{1.0f, foes}});
        spell = Transformation::Instance();
        ASSERT_TRUE(spell);
        EnemyZone::OnNewZoneActivate.Add(this, [this] { activatedAt = Time::time(); });
    }
    // Steps for `seconds`, noting when each original enemy was marked dead
    // and every poof's pitch as it starts.
    void Watch(double seconds) {
        // Works by polling after each step, so an event is dated to the frame in which it is first
        // seen. May be called several times in a row, as records already made are kept.
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            Step();
            // A negative time means not changed yet, so only the first sighting is written. The
            // original is marked dead before it is destroyed, which leaves frames in which to see
            // it. Once its Ref is empty the noted time stays.
            for (auto& [e, t] : changedAt)
                if (t < 0 && e && e.Get()->EnemyHealth.Get()->IsDeath()) t = Time::time() - activatedAt;
            // Each source is entered once, on the first frame it is found playing, with its pitch
            // at that moment. Looking only at the end would miss sounds that had already finished.
            for (AudioSource* s : FindObjectsOfType<AudioSource>())
                if (s->clip() && s->clip()->name() == "HexPoof" && s->isPlaying() && !poofs.count(s))
                    poofs[s] = {Time::time() - activatedAt, s->pitch()};
        }
    }
    void Track(const std::vector<EnemyBehaviour*>& foes) {
        // Entries keep the order of the list passed in, so changedAt[i] belongs to foes[i].
        for (EnemyBehaviour* e : foes) changedAt.emplace_back(Ref<EnemyBehaviour>(e), -1.0);
    }
    std::vector<float> PoofPitchesInOrder() const {
        std::vector<std::pair<double, float>> v;
        for (auto& [s, p] : poofs) v.push_back(p);
        // Pairs sort by start time first, and by pitch only where two times are equal. The map
        // itself is ordered by pointer, which says nothing about time.
        std::sort(v.begin(), v.end());
        std::vector<float> out;
        for (auto& p : v) out.push_back(p.second);
        return out;
    }
    std::vector<EnemyBehaviour*> Animals() {
        // An animal is recognised by its ChickenPhysic. Sheep carry it too, so this finds both
        // kinds.
        std::vector<EnemyBehaviour*> out;
        for (EnemyBehaviour* e : Enemies())
            if (e->gameObject().GetComponent<ChickenPhysic>()) out.push_back(e);
        return out;
    }

    Transformation* spell = nullptr;
    // Negative until the zone has activated. Times worked out before then would mean nothing.
    double activatedAt = -1;
    std::vector<std::pair<Ref<EnemyBehaviour>, double>> changedAt;
    std::map<AudioSource*, std::pair<double, float>> poofs;
};

TEST_F(TransformationTest, AZoneOfFourChangesNearestFirstOnTheScheduleWithRisingPoofs) {
    // Listed out of order: the change goes by distance from the rig.
    BuildZone({4.5f, 2.5f, 5.5f, 3.5f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    const auto foes = Enemies();
    Track(foes);
    ASSERT_TRUE(WaitForStop());
    ASSERT_GE(activatedAt, 0);
    // Long enough for the last change, which starts at 0.2 + 0.15 * 3 = 0.65 s and takes about 0.2
    // s more.
    Watch(1.2);
    const int order[] = {1, 3, 0, 2};  // the list positions, nearest first
    // The expected times are 0.2, 0.35, 0.5 and 0.65 s, looked up through order because changedAt
    // follows the list and not the distance.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(changedAt[size_t(order[k])].second, 0.2 + 0.15 * k, kTol) << "rank " << k;
    const auto pitches = PoofPitchesInOrder();
    ASSERT_EQ(pitches.size(), 4u);
    // 1.0, 1.1, 1.2 and 1.3 from the nearest to the farthest.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(pitches[size_t(k)], 1.0f + 0.1f * k, 1e-4f) << "rank " << k;
    // Every enemy gone, four chickens in the zone, waking 0.5 s after
    // appearing plus 0.7 s per rank: the nearest first.
    for (auto& [e, t] : changedAt) EXPECT_FALSE(e.Get()) << "the original is destroyed";
    auto animals = Animals();
    ASSERT_EQ(animals.size(), 4u);
    ASSERT_EQ(Enemies().size(), 4u);
    const Vec3 rig = mover->transform().position();
    // Sorted here by distance from the rig, so that the check does not depend on the order in
    // which the animals joined the list.
    std::sort(animals.begin(), animals.end(), [&](EnemyBehaviour* a, EnemyBehaviour* b) {
        return glm::length(a->transform().position() - rig) < glm::length(b->transform().position() - rig);
    });
    // Delays of 0.5, 1.2, 1.9 and 2.6 s.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(animals[size_t(k)]->GetDelay(), 0.5f + 0.7f * k, 1e-4f) << "rank " << k;
    EXPECT_EQ(PlayStats::Current().counts["transformed"], 4);
}

TEST_F(TransformationTest, AnAnimalWakesItsDelayAfterItAppears) {
    BuildZone({3.0f, 4.0f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    ASSERT_TRUE(WaitForStop());
    std::map<EnemyBehaviour*, double> appeared, woke;
    // The second animal comes about 0.55 s after the activation and waits 1.2 s, so both wake well
    // within this time.
    const double end = Time::time() + 3.5;
    while (Time::time() < end) {
        Step();
        for (EnemyBehaviour* a : Animals()) {
            // Appearing and waking are noted by the same polling, so both carry the same kind of
            // lateness and their difference stays within the tolerance.
            if (!appeared.count(a)) appeared[a] = Time::time();
            if (a->IsActive && !woke.count(a)) woke[a] = Time::time();
        }
    }
    ASSERT_EQ(appeared.size(), 2u);
    for (auto& [a, t] : appeared) {
        ASSERT_TRUE(woke.count(a));
        EXPECT_NEAR(woke[a] - t, a->GetDelay(), kTol);
    }
}

// One way for the second nearest enemy to stay unchanged. The two cases differ in whether it still
// takes up a rank.
struct SkipCase {
    const char* what;
    bool dead;  // the second nearest is dead (else exempt from transformation)
};

class SkipTest : public TransformationTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, TheDeadAreSkippedAndTheExemptKeepTheirSlot) {
    const SkipCase c = GetParam();
    BuildZone({2.5f, 3.5f, 4.5f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    const auto foes = Enemies();
    // Done before the zone activates, so that the schedule is drawn up with the enemy already dead
    // or exempt.
    if (c.dead) Health(foes[1])->Death("test");
    else foes[1]->BlockTransformation = true;
    Track(foes);
    ASSERT_TRUE(WaitForStop());
    Watch(1.0);
    EXPECT_NEAR(changedAt[0].second, 0.2, kTol);
    // A dead one holds no place in the schedule; an exempt one keeps its place.
    const int thirdRank = c.dead ? 1 : 2;
    EXPECT_NEAR(changedAt[2].second, 0.2 + 0.15 * thirdRank, kTol) << c.what;
    if (!c.dead) {
        EXPECT_TRUE(changedAt[1].first.Get()) << "the exempt enemy stays";
        EXPECT_FALSE(Health(foes[1])->IsDeath());
    }
    // The exempt one still gets its poof; the dead one none.
    EXPECT_EQ(PoofPitchesInOrder().size(), c.dead ? 2u : 3u) << c.what;
    std::vector<float> delays;
    for (EnemyBehaviour* a : Animals()) delays.push_back(a->GetDelay());
    std::sort(delays.begin(), delays.end());
    // Two animals in either case, since the second enemy never becomes one.
    ASSERT_EQ(delays.size(), 2u);
    // The rank carries over into the wake-up: 0.5 + 0.7 = 1.2 s after a dead neighbour, 0.5 + 1.4
    // = 1.9 s after an exempt one.
    EXPECT_NEAR(delays[1], 0.5f + 0.7f * thirdRank, 1e-4f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, SkipTest, ::testing::Values(SkipCase{"dead", true}, SkipCase{"exempt", false}));

TEST_F(TransformationTest, TheReplacedRaiseNoDeathAndTheZoneStillNeedsEveryAnimalKilled) {
    BuildZone({2.5f, 3.5f, 4.5f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    int deaths = 0;
    // Two counters: this event reports a death of any enemy, while the OnDeath handlers below sit
    // on the three originals only. The animals killed later raise the first to 3.
    EnemyHealth::OnSomeDeath.Add(this, [&] { ++deaths; });
    int zoneDeaths = 0;
    for (EnemyBehaviour* e : Enemies()) Health(e)->OnDeath.Add(this, [&] { ++zoneDeaths; });
    EnemyZone* zone = EnemyZone::GetZones()[0];
    ASSERT_TRUE(WaitForStop());
    Watch(1.0);
    EXPECT_EQ(deaths, 0) << "marked dead silently";
    EXPECT_EQ(zoneDeaths, 0);
    EXPECT_EQ(zone->deathEnemiesCount, 0);
    // Each animal has taken its original's place in the zone's list, so the zone neither finishes
    // early nor waits for enemies that are gone.
    ASSERT_EQ(zone->enemies.size(), 3u) << "as many deaths needed as before";
    EXPECT_FALSE(zone->isDone);
    auto animals = Animals();
    ASSERT_EQ(animals.size(), 3u);
    // The animals are killed one at a time, with a check before the last, to show that two deaths
    // out of three do not complete the zone.
    Health(animals[0])->Death("test");
    Health(animals[1])->Death("test");
    EXPECT_FALSE(zone->isDone);
    Health(animals[2])->Death("test");
    EXPECT_TRUE(zone->isDone) << "the last animal's death completes the zone";
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(PlayStats::Current().kills["chicken"], 3) << "animals count as chicken kills";
}

TEST_F(TransformationTest, ThePlayersDeathCancelsTheStepsStillPending) {
    BuildZone({2.5f, 3.5f, 4.5f, 5.5f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    const auto foes = Enemies();
    Track(foes);
    ASSERT_TRUE(WaitForStop());
    // Stops between the first step at 0.2 s and the second at 0.35 s.
    Watch(0.3);  // the nearest has changed (0.2), the others wait
    std::vector<int> pending;
    // The ids are copied before the player dies, so they can still be asked about whatever the
    // death does to the spell's own list.
    for (const auto& d : spell->delays) pending.push_back(d.Id());
    ASSERT_EQ(pending.size(), 4u);
    // With one point of health left, a single call to OnDeath kills.
    player->health = 1;
    player->OnDeath(foes[3]->transform().position(), EnemyType::Enemy, 0);
    ASSERT_TRUE(PlayerDeath::IsDead());
    // Starts at 1 because the step of rank 0 has already run and there is nothing left of it to
    // cancel.
    for (size_t k = 1; k < 4; ++k) EXPECT_TRUE(DelayCallManager::IsCanceled(pending[k])) << "rank " << k;
    // Even were the game to run on, the rest stay enemies.
    Time::setTimeScale(1);
    Watch(1.0);
    EXPECT_FALSE(changedAt[0].first.Get());
    // This zone was listed nearest first, so list position and rank are the same here.
    for (size_t i = 1; i < 4; ++i) {
        ASSERT_TRUE(changedAt[i].first.Get());
        EXPECT_FALSE(Health(foes[i])->IsDeath()) << "list position " << i;
    }
}

TEST_F(TransformationTest, StepsThatComeDuringAReviveAnimationDoNothing) {
    BuildZone({2.5f, 3.5f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    const auto foes = Enemies();
    ASSERT_TRUE(WaitForStop());
    // Still before the first step at 0.2 s. The flag is then up until 0.6 s, which covers both
    // steps, at 0.2 and 0.35 s.
    Watch(0.1);
    PlayerDeath::isReviveAnimationNow = true;
    Watch(0.5);
    PlayerDeath::isReviveAnimationNow = false;
    for (EnemyBehaviour* e : foes) EXPECT_FALSE(Health(e)->IsDeath());
    EXPECT_TRUE(Animals().empty());
    // Not even the poof plays, unlike the step of an exempt enemy.
    EXPECT_TRUE(poofs.empty());
}

TEST_F(TransformationTest, SilenceAndNoneSwitchTheModeOffAndTheLevelsEndDetachesIt) {
    BuildZone({3.0f});
    Transformation::SetTransformationType(TransformationType::Sheep);
    EXPECT_EQ(Transformation::CurrentType(), TransformationType::Sheep);
    // Setting None after Sheep has to undo the earlier choice before the zone wakes. Otherwise the
    // zone would change its enemy at the stop.
    Transformation::SetTransformationType(TransformationType::None);
    EXPECT_EQ(Transformation::CurrentType(), TransformationType::None);
    ASSERT_TRUE(WaitForStop());
    Watch(1.0);
    EXPECT_TRUE(Animals().empty()) << "mode off: nothing changes";
    // Switched on, then the level ends: its zones no longer reach it.
    Transformation::SetTransformationType(TransformationType::Chicken);
    GameManager::OnFinishLevel.Invoke(0);
    // Activated by hand, because the rig has already stopped here. The enemy is still unchanged,
    // so an animal would show that the spell was still listening.
    EnemyZone::GetZones()[0]->Activate();
    Watch(1.0);
    EXPECT_TRUE(Animals().empty());
}

TEST_F(TransformationTest, SheepReplaceEnemiesWithTheSheepWizard) {
    BuildZone({3.0f, 4.0f});
    Transformation::SetTransformationType(TransformationType::Sheep);
    ASSERT_TRUE(WaitForStop());
    Watch(1.0);
    const auto animals = Animals();
    ASSERT_EQ(animals.size(), 2u);
    // The name tells the two kinds apart, since Animals() accepts chickens as well.
    for (EnemyBehaviour* a : animals) EXPECT_EQ(a->gameObject().name(), "Sheep");
}

TEST_F(TransformationTest, TheHKeyTransformsTheCurrentZoneOnce) {
    BuildZone({3.0f});
    ASSERT_TRUE(WaitForStop());
    // The field is set directly and only after the zone has woken, so the activation changed
    // nothing and the key is what starts the change.
    spell->currentTransType = TransformationType::Chicken;
    DebugControls::TransformationKey.Invoke();
    Watch(1.0);
    EXPECT_EQ(Animals().size(), 1u);
}

TEST_F(TransformationTest, ATemplateWithoutAnEnemyBehaviourIsRefusedAndTheEnemyStays) {
    // This template does return an object, but one without an EnemyBehaviour. The next line tries
    // an empty template.
    EXPECT_FALSE(Transformation::IsEnemyTemplate([](Transform* p) { return GameObject::Create("Rock", p); }));
    EXPECT_FALSE(Transformation::IsEnemyTemplate(nullptr));
    BuildZone({3.0f});
    EXPECT_TRUE(Transformation::IsEnemyTemplate(spell->chickenTemplate));
    // Read between two checks of the same template, so that the second check is the one measured.
    const int enemiesCounted = PlayStats::Current().enemies;
    EXPECT_TRUE(Transformation::IsEnemyTemplate(spell->chickenTemplate));
    EXPECT_EQ(PlayStats::Current().enemies, enemiesCounted) << "the check's copy never wakes, so counts nothing";
    // A scene whose template builds no enemy: the check at its start drops
    // it, and the enemy is left as it is rather than swapped for nothing.
    GameObject* other = GameObject::Create("OtherRig");
    auto* t = other->AddComponent<Transformation>();
    // Replaced before the component's first step, because the check that drops a bad template runs
    // at its start.
    t->chickenTemplate = [](Transform* p) { return GameObject::Create("Rock", p); };
    Step();
    EXPECT_FALSE(t->chickenTemplate);
    EnemyBehaviour* foe = Enemies()[0];
    // Called directly, without a zone, so nothing but the missing template can keep the enemy from
    // changing.
    t->DoTransformation(foe, TransformationType::Chicken, 0);
    // 30 frames of 1/120 s, or 0.25 s, which gives a change time to show.
    Step(30);
    EXPECT_FALSE(Health(foe)->IsDeath());
    EXPECT_EQ(Enemies().size(), 1u);
}

TEST_F(TransformationTest, AnEnemyDestroyedBeforeOrDuringItsChangeLeavesNothingBehind) {
    BuildZone({2.5f, 3.5f});
    Transformation::SetTransformationType(TransformationType::Chicken);
    const auto foes = Enemies();
    Ref<EnemyBehaviour> first(foes[0]), second(foes[1]);
    ASSERT_TRUE(WaitForStop());
    Watch(0.25);  // the first is in its change (0.2 .. 0.4), the second waits (0.35)
    ASSERT_TRUE(Health(foes[0])->IsDeath());
    // Makes sure the enemy really is destroyed halfway through its change. Without a running tween
    // the test would show nothing about that case.
    ASSERT_TRUE(Tween::IsTweening(&foes[0]->transform()));
    GameObject::Destroy(&foes[0]->gameObject());
    GameObject::Destroy(&foes[1]->gameObject());
    Watch(1.0);
    EXPECT_FALSE(first.Get());
    EXPECT_FALSE(second.Get());
    EXPECT_TRUE(Animals().empty()) << "no animal for a gone enemy: its tween ended, its step found nobody";
    EXPECT_EQ(poofs.size(), 2u) << "the second's step still ran (its poof plays) and found nobody";
}

// ---- the naked hand ----

TEST_F(TransformationTest, TheNakedHandUndressesMenAndWomenAndLeavesStickmenTheirPoofOnly) {
    // Built by hand, since BuildZone gives the whole zone a single type. The activation handler it
    // would have added is therefore added below, and spell stays null.
    Build({{1.0f,
            {{{-0.6f, 0, 4}, 1, true, "Man"}, {{0.6f, 0, 4.5f}, 1, true, "Woman"}, {{0, 0, 5}, 1, true, "Stickman"},
             {{1.2f, 0, 5.5f}, 1, true, "Man"}}}});
    const auto foes = Enemies();
    // One marked as both: the woman's look wins.
    foes[3]->gameObject().AddComponent<WomanComponent>();
    // Recorded before the mode is set, so the stickman's materials can be compared afterwards. The
    // renderers are visited in the same order both times.
    std::map<EnemyBehaviour*, std::vector<std::shared_ptr<Material>>> before;
    for (EnemyBehaviour* e : foes)
        for (MeshRenderer* r : e->gameObject().GetComponentsInChildren<MeshRenderer>()) before[e].push_back(r->sharedMaterial());
    Transformation::SetTransformationType(TransformationType::Naked);
    EnemyZone::OnNewZoneActivate.Add(this, [this] { activatedAt = Time::time(); });
    ASSERT_TRUE(WaitForStop());
    Watch(1.2);
    const auto man = MaterialManager::GetMaterial(MaterialType::NakedMan);
    const auto woman = MaterialManager::GetMaterial(MaterialType::NakedWoman);
    ASSERT_TRUE(man && woman);
    // Collects the materials of the clothes parts only, as the other renderers of a body are not
    // expected to change.
    auto clothes = [](EnemyBehaviour* e) {
        std::vector<std::shared_ptr<Material>> out;
        for (ClothesPart* c : e->gameObject().GetComponentsInChildren<ClothesPart>()) out.push_back(c->gameObject().GetComponent<MeshRenderer>()->sharedMaterial());
        return out;
    };
    // Without this the loops below would pass on an empty list.
    ASSERT_FALSE(clothes(foes[0]).empty());
    for (auto& m : clothes(foes[0])) EXPECT_EQ(m, man);
    for (auto& m : clothes(foes[1])) EXPECT_EQ(m, woman);
    for (auto& m : clothes(foes[3])) EXPECT_EQ(m, woman) << "WomanComponent is tested second and wins";
    std::vector<std::shared_ptr<Material>> stick;
    for (MeshRenderer* r : foes[2]->gameObject().GetComponentsInChildren<MeshRenderer>()) stick.push_back(r->sharedMaterial());
    EXPECT_EQ(stick, before[foes[2]]) << "a stickman is neither: nothing changes";
    for (EnemyBehaviour* e : foes) {
        EXPECT_FALSE(Health(e)->IsDeath()) << "undressed enemies keep fighting";
        EXPECT_FALSE(e->BlockTransformation);
    }
    EXPECT_EQ(Enemies().size(), 4u);
    EXPECT_EQ(PoofPitchesInOrder().size(), 4u) << "the stickman's poof plays all the same";
    // The man, the woman and the one marked as both. The stickman is not counted although its poof
    // played.
    EXPECT_EQ(PlayStats::Current().counts["undressed"], 3);
    // Asks whether the entry exists at all: undressing swaps no enemy for an animal, so nothing
    // has been counted under that name.
    EXPECT_EQ(PlayStats::Current().counts.count("transformed"), 0u);
}

} // namespace
} // namespace combat_test
