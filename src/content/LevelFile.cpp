/*
 * Turns the JSON text of a level into LevelData, or throws a LevelFileError naming the file, the
 * field and the problem. Load checks existence and size, then hands the text to Parse, which
 * builds the document and wraps its root in a Node. The Read functions descend from that Node,
 * checking each value as they copy it, and Check then tests what only the complete level can show,
 * such as links between waypoints, zones, props and geometry groups. Reading stops at the first
 * problem, so the caller gets a whole level or none.
 */
#include "content/LevelFile.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/app/App.h"

namespace content {

using nlohmann::json;

namespace {

// Reading cursor: a JSON value and where it stands in the file, so every
// message can say exactly which field is wrong.
struct Node {
    // Borrowed, like the file name below: a Node must not outlive the json document or the string
    // it was made from. Only the path text is its own.
    const json& v;
    std::string where;
    const std::string& file;

    // Never returns, which lets callers use a value right after a failed test without an else
    // branch, and lets ParseName end without a return.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw LevelFileError(file + ": " + (where.empty() ? "top level" : where) + ": " + problem);
    }
    // Reads a required member. When it is absent there is no value to point at, so a temporary
    // Node carrying the parent's value and the missing member's path raises the error: speed
    // missing under route[0] reads "route[0].speed: missing".
    Node operator[](const char* key) const {
        if (!v.is_object()) Fail("expected an object");
        auto it = v.find(key);
        if (it == v.end()) Node{v, Join(key), file}.Fail("missing");
        return Node{*it, Join(key), file};
    }
    // The index is not checked here. Callers first go through Size() or Vec3()'s length test,
    // which also prove that the value is a list.
    Node At(size_t i) const { return Node{v[i], where + "[" + std::to_string(i) + "]", file}; }
    // A member set to null still counts as present, so it does not get the default: "speed": null
    // fails with "expected a number".
    bool Has(const char* key) const { return v.is_object() && v.contains(key); }
    std::string Join(const char* key) const { return where.empty() ? key : where + "." + key; }

    float Float() const {
        if (!v.is_number()) Fail("expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) Fail("expected a finite number");
        // A double beyond the float range would become infinity in the scene.
        if (std::fabs(d) > FLT_MAX) Fail("number out of range (" + v.dump() + ")");
        // Narrowing can round a tiny value down to zero: 1e-50 arrives here as a valid double and
        // leaves as 0. Range tests such as speed <= 0 therefore run on the returned float, not on
        // the JSON number.
        return static_cast<float>(d);
    }
    int Int() const {
        // 3.0 is refused as well, since JSON numbers written with a fraction are stored as
        // floating point. Unsigned values are compared as unsigned below, because one above the
        // int64_t range would turn negative if read as signed and could slip past the upper limit.
        if (!v.is_number_integer()) Fail("expected a whole number");
        // Checked before narrowing: 4294967297 must not turn into 1.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                                   : v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                         v.get<int64_t>() > std::numeric_limits<int>::max())
            Fail("whole number out of range (" + v.dump() + ")");
        return static_cast<int>(v.get<int64_t>());
    }
    bool Bool() const {
        if (!v.is_boolean()) Fail("expected true or false");
        return v.get<bool>();
    }
    std::string String() const {
        if (!v.is_string()) Fail("expected a string");
        return v.get<std::string>();
    }
    engine::Vec3 Vec3() const {
        if (!v.is_array() || v.size() != 3) Fail("expected [x, y, z]");
        return {At(0).Float(), At(1).Float(), At(2).Float()};
    }
    // A position or size: finite and inside the world, where physics stays exact.
    engine::Vec3 Place() const {
        engine::Vec3 p = Vec3();
        // Checked one component at a time so the message names the guilty one, for example
        // position[1] for a bad y. A coordinate exactly at the limit passes.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(p[i]) > LevelFile::maxCoordinate)
                At(static_cast<size_t>(i)).Fail("outside the world (more than " +
                                                std::to_string(static_cast<int>(LevelFile::maxCoordinate)) + " m)");
        return p;
    }
    // Doubles as the type check for lists: a loop that runs up to Size() fails on an object or a
    // number before it touches an element.
    size_t Size() const {
        if (!v.is_array()) Fail("expected a list");
        return v.size();
    }
    std::vector<std::string> Strings() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < Size(); ++i) out.push_back(At(i).String());
        return out;
    }
    // Optional members fall back to a default.
    float Float(const char* key, float def) const { return Has(key) ? (*this)[key].Float() : def; }
    // The default is returned as it stands, with no check. A present member goes through the
    // strict reader, so a wrong type is an error and never falls back.
    int Int(const char* key, int def) const { return Has(key) ? (*this)[key].Int() : def; }
    bool Bool(const char* key, bool def) const { return Has(key) ? (*this)[key].Bool() : def; }
    std::string String(const char* key, const std::string& def) const {
        return Has(key) ? (*this)[key].String() : def;
    }
    engine::Vec3 Vec3(const char* key, engine::Vec3 def) const { return Has(key) ? (*this)[key].Vec3() : def; }
    engine::Vec3 Place(const char* key, engine::Vec3 def) const { return Has(key) ? (*this)[key].Place() : def; }
    // Rejects members this format does not know (a typo would otherwise be silently ignored).
    void OnlyKeys(std::initializer_list<const char*> keys) const {
        if (!v.is_object()) Fail("expected an object");
        for (auto it = v.begin(); it != v.end(); ++it) {
            bool known = false;
            // it.key() is a std::string, so this compares the characters and not the pointers. The
            // match is exact, including case.
            for (const char* k : keys) known |= it.key() == k;
            if (!known) Node{it.value(), Join(it.key().c_str()), file}.Fail("unknown field");
        }
    }
};

// Matches the text against ToString of each listed value, so reading and printing share one
// spelling. A new enum value needs both a ToString case and an entry in the array passed here;
// without the entry, files that use it are refused as unknown.
template <typename E, size_t N>
E ParseName(const Node& n, const std::array<E, N>& all, const char* what) {
    const std::string s = n.String();
    for (E e : all)
        if (s == ToString(e)) return e;
    n.Fail(std::string("unknown ") + what + " \"" + s + "\"");
}

constexpr std::array kEnemyKinds = {EnemyKind::Stickman, EnemyKind::Man,     EnemyKind::Woman,   EnemyKind::Thrower,
                                    EnemyKind::Chicken,  EnemyKind::Jetpack, EnemyKind::ArmyBoss, EnemyKind::Sheep};
constexpr std::array kPropKinds = {PropKind::Door,         PropKind::Fan,         PropKind::Glass, PropKind::Wall,
                                   PropKind::Extinguisher, PropKind::ElectricBox, PropKind::Pickup,
                                   PropKind::EnergyDetector};
constexpr std::array kPieceKinds = {PieceKind::Floor, PieceKind::Wall, PieceKind::Box,
                                    PieceKind::Stairs, PieceKind::Ramp, PieceKind::Pillar};
// Defaults are looked up in these sets too: "ByLevelGenerate" must stay in the styles, and "floor"
// and "wall" in the colours, or files that leave those fields out would be rejected.
const std::set<std::string> kStyles = {"ByLevelGenerate", "Green", "Orange", "Blue", "Violet", "Aqua"};
const std::set<std::string> kColors = {"floor", "wall", "accent", "trim", "dark", "light"};
const std::set<std::string> kActions = {"BlockRotation",     "UnBlockRotation", "OnEndMoveLevel",
                                        "StartFakeFinishAnimation", "OpenDoor", "CloseDoor",
                                        "PressButton",       "ButtonTurnOff"};

// Follows the parser through the document, so that an error the parser itself
// raises (a number out of range) can name the field it stopped in.
class JsonPath {
public:
    // Keeps one frame for each object or array still open. For {"a":[5,6]} the object pushes a
    // frame, the key sets "a", the array pushes a second frame, and reading 5 raises its count to
    // 1. An error raised while reading 6 is thus placed at a[1].
    void Step(json::parse_event_t event, const json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
            case E::object_start: frames.push_back({false, 0, ""}); break;
            case E::array_start: frames.push_back({true, 0, ""}); break;
            case E::key: frames.back().key = parsed.get<std::string>(); break;
            case E::object_end:
            case E::array_end:
                // The closed container's own frame has to go first, so that Advance counts the
                // container as one finished element of the array around it. Without that step the
                // index would stay at 0 through a list of objects.
                frames.pop_back();
                Advance();
                break;
            case E::value: Advance(); break;
        }
    }
    // The place of the value being read, e.g. zones[0].enemies[2].health.
    std::string Text() const {
        std::string out;
        for (const Frame& f : frames) {
            // The count of finished elements is also the zero-based index of the one being read.
            // An object whose first key has not arrived yet has an empty key and adds nothing to
            // the path.
            if (f.array)
                out += "[" + std::to_string(f.count) + "]";
            else if (!f.key.empty())
                out += (out.empty() ? "" : ".") + f.key;
        }
        return out;
    }

private:
    struct Frame {
        bool array;
        size_t count;     // elements of an array read so far
        std::string key;  // the member of an object being read
    };
    // Does nothing inside an object, where the next key event replaces the name, or at the top
    // level, where no frame is left.
    void Advance() {
        if (!frames.empty() && frames.back().array) ++frames.back().count;
    }
    std::vector<Frame> frames;
};

// The JSON library's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(std::string what) {
    // Cuts only when the text starts with the tag, up to and including the first "] ". Any other
    // message comes back unchanged.
    if (what.rfind("[json.", 0) == 0)
        if (const size_t close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
    return what;
}

// Position is required and held inside the world; rotation is optional, defaults to zero and has
// no range limit beyond being finite. Other members are not rejected here, because waypoints,
// enemies and props pass in nodes that hold more than a pose.
Pose ReadPose(const Node& n) {
    Pose p;
    p.position = n["position"].Place();
    p.rotation = n.Vec3("rotation", engine::Vec3(0));
    return p;
}

WayPointData ReadWayPoint(const Node& n) {
    n.OnlyKeys({"position", "rotation", "speed", "actionDelay", "zone", "actions", "reveal"});
    WayPointData w;
    w.pose = ReadPose(n);
    w.speed = n.Float("speed", 1);
    // Looking up n["speed"] cannot itself fail as missing: the default of 1 passes the test, so
    // only a value from the file gets here. The other range checks on optional fields rely on the
    // same thing, so a default must always satisfy its own test.
    if (w.speed <= 0) n["speed"].Fail("must be above 0");
    w.actionDelay = n.Float("actionDelay", 0);
    if (w.actionDelay < 0) n["actionDelay"].Fail("must not be negative");
    w.zone = n.String("zone", "");
    if (n.Has("actions")) {
        Node a = n["actions"];
        w.actions = a.Strings();
        for (size_t i = 0; i < w.actions.size(); ++i)
            if (!kActions.count(w.actions[i])) a.At(i).Fail("unknown action \"" + w.actions[i] + "\"");
    }
    // The names are only collected here; Check compares those on the main route with the geometry
    // groups.
    if (n.Has("reveal")) w.reveal = n["reveal"].Strings();
    return w;
}

// Shared by the main route and the elevator route. Inactive segments are read and validated like
// active ones and stay in the list, which keeps indices equal to those in the file. An empty list
// gives an empty result, and Parse refuses that case beforehand.
std::vector<SegmentData> ReadSegments(const Node& n) {
    std::vector<SegmentData> out;
    for (size_t i = 0; i < n.Size(); ++i) {
        Node s = n.At(i);
        s.OnlyKeys({"waypoints", "active"});
        SegmentData seg;
        seg.active = s.Bool("active", true);
        Node wps = s["waypoints"];
        // Check calls front() and back() on the waypoints of active segments, which would be
        // undefined on an empty list.
        if (wps.Size() == 0) wps.Fail("a segment needs at least one waypoint");
        for (size_t j = 0; j < wps.Size(); ++j) seg.waypoints.push_back(ReadWayPoint(wps.At(j)));
        out.push_back(std::move(seg));
    }
    return out;
}

EnemyData ReadEnemy(const Node& n) {
    n.OnlyKeys({"type", "position", "rotation", "health", "delay", "forwardPower", "upPower", "speed", "animation", "waits", "activateDelay",
                "throwCooldown", "ammo", "throwSpeed", "throwObject", "throwTutorial", "sendArmyCount", "sendArmyDelay",
                "waitForDeath", "escapePoint"});
    EnemyData e;
    e.kind = ParseName(n["type"], kEnemyKinds, "enemy type");
    e.pose = ReadPose(n);
    e.health = n.Int("health", 1);
    if (e.health < 1) n["health"].Fail("must be at least 1");
    e.delay = n.Float("delay", 0);
    if (e.delay < 0) n["delay"].Fail("must not be negative");
    e.forwardPower = n.Float("forwardPower", 0);
    e.upPower = n.Float("upPower", 0);
    e.walkSpeed = n.Float("speed", 0);
    if (e.walkSpeed < 0) n["speed"].Fail("must not be negative");
    e.animation = n.String("animation", "");
    e.waits = n.Bool("waits", false);
    // Presence is what counts, not the value: "ammo": 3 on a Stickman is refused even though 3 is
    // the default. The fields themselves are still filled with their defaults for every kind
    // further down.
    const bool thrower = e.kind == EnemyKind::Thrower;
    for (const char* key : {"activateDelay", "throwCooldown", "ammo", "throwSpeed", "throwObject", "throwTutorial"})
        if (!thrower && n.Has(key)) n[key].Fail("only a Thrower takes this");
    const bool boss = e.kind == EnemyKind::ArmyBoss;
    for (const char* key : {"sendArmyCount", "sendArmyDelay", "waitForDeath", "escapePoint"})
        if (!boss && n.Has(key)) n[key].Fail("only an ArmyBoss takes this");
    e.throwTutorial = n.Bool("throwTutorial", false);
    // Waves: at least one, or the soldiers would wait for ever.
    e.sendArmyCount = n.Int("sendArmyCount", 3);
    if (e.sendArmyCount < 1) n["sendArmyCount"].Fail("must be at least 1");
    e.sendArmyDelay = n.Float("sendArmyDelay", 4);
    if (e.sendArmyDelay <= 0) n["sendArmyDelay"].Fail("must be above 0");
    e.waitForDeath = n.Bool("waitForDeath", false);
    if (n.Has("escapePoint")) e.escapePoint = n["escapePoint"].Place();
    e.activateDelay = n.Float("activateDelay", 0);
    if (e.activateDelay < 0) n["activateDelay"].Fail("must not be negative");
    e.throwCooldown = n.Float("throwCooldown", 3);
    if (e.throwCooldown <= 0) n["throwCooldown"].Fail("must be above 0");
    e.ammo = n.Int("ammo", 3);
    // Zero is allowed, unlike the cooldown and the throw speed, which must be above 0.
    if (e.ammo < 0) n["ammo"].Fail("must not be negative");
    // The wind-up lasts 1.17 / throwSpeed seconds: zero or less would never (or instantly) end.
    e.throwSpeed = n.Float("throwSpeed", 1);
    if (e.throwSpeed <= 0) n["throwSpeed"].Fail("must be above 0");
    e.throwObject = n.String("throwObject", "");
    // An empty string is treated the same as a missing field.
    if (!e.throwObject.empty() && e.throwObject != "Bottle" && e.throwObject != "Brick" && e.throwObject != "Barrel" &&
        e.throwObject != "Chicken")
        n["throwObject"].Fail("must be Bottle, Brick, Barrel or Chicken");
    return e;
}

// False for an empty list as well as for one with every segment switched off.
bool AnyActive(const std::vector<SegmentData>& segments) {
    return std::any_of(segments.begin(), segments.end(), [](const SegmentData& s) { return s.active; });
}

// Stairs count once per step, other pieces once. One stair of 10 steps, one box and a zone with 3
// enemies give 10 + 1 + (1 + 3) = 15. Waypoints of inactive segments are included; segments
// themselves are not counted.
size_t ObjectCount(const LevelData& d) {
    size_t n = d.props.size() + d.decoyElevators.size();
    for (const PieceData& p : d.geometry) n += p.kind == PieceKind::Stairs ? static_cast<size_t>(p.StepCount()) : 1;
    for (const auto* route : {&d.route, &d.elevator.route})
        for (const SegmentData& s : *route) n += s.waypoints.size();
    for (const ZoneData& z : d.zones) n += 1 + z.enemies.size();
    return n;
}

// Tests the finished level but reports through the JSON nodes. This works because the readers
// store exactly one entry per list element, in file order, so index i in the data is index i in
// the file. A reader that skipped or sorted entries would make these messages point at the wrong
// place.
void Check(const LevelData& d, const Node& root) {
    if (const size_t n = ObjectCount(d); n > LevelFile::maxObjects)
        root.Fail("the level has " + std::to_string(n) + " objects (at most " + std::to_string(LevelFile::maxObjects) +
                  ")");
    // A route whose segments are all switched off would leave the rig standing at the start,
    // and an elevator route without one would never carry it into the cabin.
    if (!AnyActive(d.route)) root["route"].Fail("the route has no active segment");
    if (!AnyActive(d.elevator.route)) root["elevator"]["route"].Fail("the elevator route has no active segment");
    // Without a decoy the fake finish would be played by the real elevator, which then never finishes the level.
    if (d.decoyElevators.empty()) {
        // Both routes are searched, inactive segments included, unlike in walk below, which passes
        // over them.
        for (const auto& [segs, node] : {std::pair{&d.route, root["route"]}, std::pair{&d.elevator.route, root["elevator"]["route"]}})
            for (size_t i = 0; i < segs->size(); ++i)
                for (size_t j = 0; j < (*segs)[i].waypoints.size(); ++j) {
                    const auto& actions = (*segs)[i].waypoints[j].actions;
                    for (size_t k = 0; k < actions.size(); ++k)
                        if (actions[k] == "StartFakeFinishAnimation")
                            node.At(i)["waypoints"].At(j)["actions"].At(k).Fail(
                                "StartFakeFinishAnimation needs a decoy elevator and the level has none");
                }
    }
    // Zones: unique ids, each linked from exactly one waypoint.
    std::map<std::string, int> links;
    // Enters every id with a count of 0, so an id that is already a key is a duplicate. The
    // entries also let walk tell an unknown zone from one not linked yet.
    for (size_t i = 0; i < d.zones.size(); ++i) {
        if (links.count(d.zones[i].id)) root["zones"].At(i)["id"].Fail("zone \"" + d.zones[i].id + "\" defined twice");
        links[d.zones[i].id] = 0;
    }
    // Follows the active segments from the given start and returns where the last one ends.
    // Inactive segments neither move the position nor count as links, so a zone named only in one
    // of them is later reported as never linked.
    auto walk = [&](const std::vector<SegmentData>& segs, const Node& segsNode, engine::Vec3 start) {
        engine::Vec3 at = start;
        for (size_t i = 0; i < segs.size(); ++i) {
            const SegmentData& s = segs[i];
            Node sn = segsNode.At(i);
            if (!s.active) continue;
            // A first waypoint less than 1 mm away gives no usable distance: with the rig at the
            // origin, (0, 0, 0.0005) is refused and (0, 0, 0.002) passes. Only the first waypoint
            // of a segment is compared this way.
            if (glm::length(s.waypoints.front().pose.position - at) < 1e-3f)
                sn["waypoints"].At(0)["position"].Fail("lies on the rig's position at the segment's start");
            for (size_t j = 0; j < s.waypoints.size(); ++j) {
                const WayPointData& w = s.waypoints[j];
                if (w.zone.empty()) continue;
                Node zn = sn["waypoints"].At(j)["zone"];
                auto it = links.find(w.zone);
                if (it == links.end()) zn.Fail("no zone \"" + w.zone + "\"");
                // Counts and tests in one step: the first link goes from 0 to 1 and passes, a
                // second gives 2 and fails. The counts are shared by both walks, so a zone linked
                // once on each route is refused too.
                if (++it->second > 1) zn.Fail("zone \"" + w.zone + "\" is linked twice");
                if (d.speedLevel && j + 1 == s.waypoints.size())
                    zn.Fail("a speed level's route must not stop at a zone (the last waypoint of a segment)");
            }
            at = s.waypoints.back().pose.position;
        }
        return at;
    };
    // The order matters: the elevator route begins where the main route ends, so its first
    // waypoint is measured from that point and not from the rig's start.
    engine::Vec3 end = walk(d.route, root["route"], d.rig.position);
    walk(d.elevator.route, root["elevator"]["route"], end);
    for (size_t i = 0; i < d.zones.size(); ++i)
        if (links[d.zones[i].id] == 0) root["zones"].At(i)["id"].Fail("zone \"" + d.zones[i].id + "\" is never linked");
    // Reveal groups must name geometry that exists.
    std::set<std::string> groups;
    // Pieces without a group are left out, so an empty name in a reveal list matches nothing and
    // is rejected.
    for (const auto& g : d.geometry)
        if (!g.group.empty()) groups.insert(g.group);
    for (size_t i = 0; i < d.route.size(); ++i)
        for (size_t j = 0; j < d.route[i].waypoints.size(); ++j)
            for (const auto& r : d.route[i].waypoints[j].reveal)
                if (!groups.count(r)) root["route"].At(i)["waypoints"].At(j)["reveal"].Fail("no geometry group \"" + r + "\"");
    // An empty zone means the prop belongs to none. Naming a zone here does not count as linking
    // it; that takes a waypoint.
    for (size_t i = 0; i < d.props.size(); ++i)
        if (!d.props[i].zone.empty() && !d.FindZone(d.props[i].zone))
            root["props"].At(i)["zone"].Fail("no zone \"" + d.props[i].zone + "\"");
}

} // namespace

// These names are also what level files must contain, because ParseName compares against them.
// Changing one makes existing files that use it unreadable. The "?" is reached only by a value
// outside the enum.
const char* ToString(EnemyKind k) {
    switch (k) {
        case EnemyKind::Stickman: return "Stickman";
        case EnemyKind::Man: return "Man";
        case EnemyKind::Woman: return "Woman";
        case EnemyKind::Thrower: return "Thrower";
        case EnemyKind::Chicken: return "Chicken";
        case EnemyKind::Jetpack: return "Jetpack";
        case EnemyKind::ArmyBoss: return "ArmyBoss";
        case EnemyKind::Sheep: return "Sheep";
    }
    return "?";
}

const char* ToString(PropKind k) {
    switch (k) {
        case PropKind::Door: return "Door";
        case PropKind::Fan: return "Fan";
        case PropKind::Glass: return "Glass";
        case PropKind::Wall: return "Wall";
        case PropKind::Extinguisher: return "Extinguisher";
        case PropKind::ElectricBox: return "ElectricBox";
        case PropKind::Pickup: return "Pickup";
        case PropKind::EnergyDetector: return "EnergyDetector";
    }
    return "?";
}

// Geometry kinds are lower case in the file, unlike enemy and prop types: "floor" is accepted,
// "Floor" is not.
const char* ToString(PieceKind k) {
    switch (k) {
        case PieceKind::Floor: return "floor";
        case PieceKind::Wall: return "wall";
        case PieceKind::Box: return "box";
        case PieceKind::Stairs: return "stairs";
        case PieceKind::Ramp: return "ramp";
        case PieceKind::Pillar: return "pillar";
    }
    return "?";
}

// The pointer leads into the zones vector, so it is valid only while this level lives and its
// zones are not added to or removed. Returns null when no id matches.
const ZoneData* LevelData::FindZone(const std::string& id) const {
    for (const auto& z : zones)
        if (z.id == id) return &z;
    return nullptr;
}

// The file name is more than a label for messages: its stem must equal the level's name, so text
// parsed from memory needs a fitting name as well.
LevelData LevelFile::Parse(const std::string& text, const std::string& fileName) {
    json doc;
    JsonPath path;
    try {
        // The callback only watches. It returns true each time because false would make the parser
        // drop the value from the document. The path is declared outside the try block so that the
        // handler can still read it after a throw.
        doc = json::parse(text, [&path](int, json::parse_event_t event, json& parsed) {
            path.Step(event, parsed);
            return true;
        });
    } catch (const json::parse_error& e) {
        // Has to come before the general handler, since parse_error derives from json::exception.
        // Syntax errors already carry their own position in the text, so no field path is added.
        throw LevelFileError(fileName + ": not valid JSON: " + WithoutTag(e.what()));
    } catch (const json::exception& e) {
        // A number beyond the range of a double (1e400) stops the parser at a value whose place we know.
        const std::string where = path.Text();
        throw LevelFileError(fileName + ": " + (where.empty() ? "top level" : where) + ": " + WithoutTag(e.what()));
    }
    // Holds references to doc and fileName, so it and all Nodes made from it are usable only
    // inside this call.
    const Node root{doc, "", fileName};
    // "notes" is accepted with any content and never read.
    root.OnlyKeys({"name", "style", "speedLevel", "rig", "geometry", "route", "elevator", "decoys", "zones", "props", "notes"});
    LevelData d;
    d.name = root["name"].String();
    // Directory and extension are dropped, so both "Level3.json" and "levels/Level3.json" require
    // the name "Level3".
    std::string stem = std::filesystem::path(fileName).stem().string();
    if (d.name != stem) root["name"].Fail("\"" + d.name + "\" does not match the file name");
    d.style = root.String("style", "ByLevelGenerate");
    if (!kStyles.count(d.style)) root["style"].Fail("unknown style \"" + d.style + "\"");
    d.speedLevel = root.Bool("speedLevel", false);
    d.rig = ReadPose(root["rig"]);

    if (root.Has("geometry")) {
        Node g = root["geometry"];
        for (size_t i = 0; i < g.Size(); ++i) {
            Node p = g.At(i);
            p.OnlyKeys({"kind", "position", "rotation", "size", "color", "group", "steps"});
            PieceData piece;
            piece.kind = ParseName(p["kind"], kPieceKinds, "geometry kind");
            piece.pose = ReadPose(p);
            // Going through Place caps each side at the same limit as a coordinate; the next test
            // adds that none may be zero or negative.
            piece.size = p.Place("size", engine::Vec3(1));
            if (piece.size.x <= 0 || piece.size.y <= 0 || piece.size.z <= 0) p["size"].Fail("sizes must be above 0");
            piece.color = p.String("color", piece.kind == PieceKind::Floor ? "floor" : "wall");
            if (!kColors.count(piece.color)) p["color"].Fail("unknown colour slot \"" + piece.color + "\"");
            piece.group = p.String("group", "");
            piece.steps = p.Int("steps", 0);
            if (piece.steps < 0) p["steps"].Fail("must not be negative");
            // Blames the steps field if the file has one, and otherwise the size.
            if (piece.kind == PieceKind::Stairs && piece.StepCount() > LevelFile::maxSteps)
                (p.Has("steps") ? p["steps"] : p["size"])
                    .Fail("a stair of " + std::to_string(piece.StepCount()) + " steps (at most " +
                          std::to_string(LevelFile::maxSteps) + ")");
            d.geometry.push_back(piece);
        }
    }

    Node route = root["route"];
    if (route.Size() == 0) route.Fail("the route needs at least one segment");
    d.route = ReadSegments(route);

    Node el = root["elevator"];
    el.OnlyKeys({"position", "rotation", "route"});
    d.elevator.pose = ReadPose(el);
    Node er = el["route"];
    if (er.Size() == 0) er.Fail("the elevator route needs at least one segment");
    d.elevator.route = ReadSegments(er);

    if (root.Has("decoys")) {
        Node dn = root["decoys"];
        // A decoy is just a pose. The list may be empty, which Check treats the same as leaving it
        // out.
        for (size_t i = 0; i < dn.Size(); ++i) d.decoyElevators.push_back(ReadPose(dn.At(i)));
    }
    if (root.Has("zones")) {
        Node zn = root["zones"];
        for (size_t i = 0; i < zn.Size(); ++i) {
            Node z = zn.At(i);
            z.OnlyKeys({"id", "position", "rotation", "enemies"});
            ZoneData zone;
            zone.id = z["id"].String();
            // In waypoints and props an empty zone name stands for no zone, so a zone with an
            // empty id could never be linked.
            if (zone.id.empty()) z["id"].Fail("must not be empty");
            // Read field by field and not with ReadPose, because a zone may leave out its position
            // and then sits at the origin.
            zone.pose.position = z.Place("position", engine::Vec3(0));
            zone.pose.rotation = z.Vec3("rotation", engine::Vec3(0));
            // The list is required but may be empty: a zone without enemies is valid.
            Node en = z["enemies"];
            for (size_t j = 0; j < en.Size(); ++j) zone.enemies.push_back(ReadEnemy(en.At(j)));
            d.zones.push_back(std::move(zone));
        }
    }
    if (root.Has("props")) {
        Node pn = root["props"];
        for (size_t i = 0; i < pn.Size(); ++i) {
            Node p = pn.At(i);
            p.OnlyKeys({"type", "position", "rotation", "size", "ignoreEnemy", "zone"});
            PropData prop;
            prop.kind = ParseName(p["type"], kPropKinds, "prop type");
            prop.pose = ReadPose(p);
            prop.size = p.Place("size", engine::Vec3(1));
            if (prop.size.x <= 0 || prop.size.y <= 0 || prop.size.z <= 0) p["size"].Fail("sizes must be above 0");
            prop.ignoreEnemy = p.Bool("ignoreEnemy", false);
            prop.zone = p.String("zone", "");
            d.props.push_back(prop);
        }
    }
    // Runs last because zones and geometry can be named from anywhere in the file, so links can be
    // judged only once all of it is read.
    Check(d, root);
    return d;
}

LevelData LevelFile::Load(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code ec;
    // With an error code passed in, the filesystem calls do not throw their own exception, so
    // failures here surface as LevelFileError. A path that cannot be examined is reported as
    // missing.
    if (!std::filesystem::exists(path, ec)) throw LevelFileError(name + ": missing (looked for " + path.string() + ")");
    const auto bytes = std::filesystem::file_size(path, ec);
    if (ec) throw LevelFileError(name + ": cannot be read (" + ec.message() + ")");
    // Checked before reading: a huge file would take minutes to build and to tear down.
    if (bytes > maxFileBytes)
        throw LevelFileError(name + ": top level: the file has " + std::to_string(bytes) + " bytes (at most " +
                             std::to_string(maxFileBytes) + ")");
    // Binary mode keeps the bytes as they are on disk, with no newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LevelFileError(name + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path.filename().string());
}

std::filesystem::path LevelFile::Folder() { return engine::App::AssetDir() / "levels"; }

// Only builds the path and does not look whether the file exists. "Level7" gives Level7.json in
// the levels folder, whose stem is the name Parse then demands inside the file.
std::filesystem::path LevelFile::PathFor(const std::string& sceneName) { return Folder() / (sceneName + ".json"); }

// Both loops include their upper bound: Level0 to Level39 are 40 names and Level0b to Level6b
// another 7, 47 in all, with the "b" scenes at the end. The list is fixed in code and does not
// look at the folder.
std::vector<std::string> LevelFile::ShippedSceneNames() {
    std::vector<std::string> names;
    for (int i = 0; i <= 39; ++i) names.push_back("Level" + std::to_string(i));
    for (int i = 0; i <= 6; ++i) names.push_back("Level" + std::to_string(i) + "b");
    return names;
}

} // namespace content
