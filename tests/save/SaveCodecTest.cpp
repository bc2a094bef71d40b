// The save encoding: stored texts byte for byte, what the reader accepts, and
// what it rejects.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>

#include "platform/app/Log.h"
#include "save/EasyDeserializer.h"
#include "save/EasySerializer.h"
#include "save/TestRecords.h"
#include "support/LogCapture.h"

using namespace testrec;
using Save::Decode;
using Save::EasyDeserializer;
using Save::EasySerializer;
using Save::Encode;
using Save::JsonError;

namespace {

// Fixture for tests that check logged errors. A new log member is built for each test, before its
// body runs. Its type is written with the testing_support qualifier because inside this class the
// bare name LogCapture means the fixture itself.
class LogCapture : public ::testing::Test {
protected:
    testing_support::LogCapture log;
};

// One row of the stored-text table. Holding the encoding step as a function lets rows of unrelated
// types share one table, and puts off the encoding until the row's test runs.
struct Golden {
    const char* name;
    std::function<std::string()> encode;
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it when it describes a parameter, so
// reports show the row's name instead of a dump of the struct.
void PrintTo(const Golden& g, std::ostream* os) { *os << g.name; }

class StoredText : public ::testing::TestWithParam<Golden> {};

TEST_P(StoredText, IsExactlyAsExpected) { EXPECT_EQ(GetParam().encode(), GetParam().expected); }

// Wraps a value for a Golden row. The type is erased here, so the overload or template that
// Serialize picks is fixed by T at this call.
template <class T>
std::function<std::string()> Enc(T value) {
    // Captured by copy: the table passes temporaries, which are gone by the time the test calls
    // the function.
    return [value] { return EasySerializer::Serialize(value); };
}

// Sets every member that appears in the LevelResult text except NextLevelBonus, whose default of
// false the expected text also relies on. The round-trip test uses the same record, so a change
// here must be matched in the table.
LevelResult SampleResult() {
    LevelResult r;
    r.Version = "0.1.0";
    r.Level = 4;
    r.LevelTime = 73;
    r.ReceiveDollars = 150;
    r.LevelName = "Level5";
    r.LevelNameIndex = "4_b";
    r.IsComplete = false;
    r.FPS_avg = 118;
    r.FPS_perc1 = 61;
    r.FPS_perc5 = 90;
    r.KilledByEnemyType = EnemyType::ThrowObject;
    r.KilledByEnemyId = 3;
    r.KilledInZoneId = 2;
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Values, StoredText,
    ::testing::Values(
        Golden{"LevelCounter", Enc(5), "5"},
        Golden{"UpgradeRecord", Enc(SampleUpgrades()),
               R"({"UpgradeLevels":[{"upgradeType":"FlickPower","Level":3},{"upgradeType":"SkillCharge","Level":1}]})"},
        Golden{"ShopRecord", Enc(SampleShop()),
               R"({"ShopItemsNew":{"Default":{"GetItem":true,"AdWatched":0},"Vampire":{"GetItem":false,"AdWatched":2}},"HandView":"Default","Version":2})"},
        Golden{"KeyIndex", Enc(std::vector<std::string>{"ScoreSave", "SoundSettingsSave", "ShopSave", "SkillSave"}),
               R"(["ScoreSave","SoundSettingsSave","ShopSave","SkillSave"])"},
        Golden{"FloatHalf", Enc(0.5f), "0.5"},
        Golden{"FloatOne", Enc(1.0f), "1.0"},
        Golden{"FloatNegativeWhole", Enc(-3.0f), "-3.0"},
        Golden{"FloatZero", Enc(0.0f), "0.0"},
        Golden{"FloatTenth", Enc(0.1f), "0.1"},
        Golden{"FloatLarge", Enc(1e20f), "1e+20"},
        Golden{"DoubleThird", Enc(1.0 / 3.0), "0.3333333333333333"},
        Golden{"EnumByName", Enc(UpgradeType::Health), R"("Health")"},
        Golden{"EnumWithoutName", Enc(static_cast<UpgradeType>(7)), "7"},
        Golden{"Bools", Enc(std::vector<bool>{true, false}), "[true,false]"},
        Golden{"Int64", Enc(int64_t{-9007199254740993}), "-9007199254740993"},
        Golden{"EscapedCharacters", Enc(std::string("\"\\\a\b\f\n\r\t") + '\0' + "/'"),
               R"("\"\\\a\b\f\n\r\t\0/'")"},
        Golden{"OtherControlCharacters", Enc(std::string("\x01\x0b\x1f\x7f")), "\"\\u0001\\u000b\\u001f\x7f\""},
        Golden{"NonAscii", Enc(std::string("\xC3\xA9\xE2\x82\xAC\xD0\x9F\xF0\x9F\x98\x80")),
               R"("\u00e9\u20ac\u041f\ud83d\ude00")"},
        Golden{"InvalidUtf8", Enc(std::string("a\xFF" "b\xC3")), R"("a\ufffdb\ufffd")"},
        Golden{"NullRecord", Enc(std::optional<UpgradeSave>{}), "null"},
        Golden{"PresentOptional", Enc(std::optional<UpgradeLevel>{UpgradeLevel{}}),
               R"({"upgradeType":"FlickPower","Level":1})"},
        Golden{"ValueRecordDefault", Enc(SoundSettings{}),
               R"({"IsCreated":false,"soundVolume":0.0,"musicVolume":0.0,"soundEnabled":false,"musicEnabled":false,"vibrationEnabled":false})"},
        Golden{"MapWithNumberKeys", Enc(std::map<int, std::string>{{1, "a"}, {-2, "b"}}),
               R"([{"Key":-2,"Value":"b"},{"Key":1,"Value":"a"}])"},
        Golden{"MapWithStringKeys", Enc(std::map<std::string, int>{{"x", 1}, {"\xC3\xA9", 2}}),
               R"({"x":1,"\u00e9":2})"},
        Golden{"LevelResult", Enc(SampleResult()),
               R"({"Version":"0.1.0","Level":4,"LevelTime":73,"ReceiveDollars":150,"LevelName":"Level5","LevelNameIndex":"4_b","IsComplete":false,"NextLevelBonus":false,"FPS_avg":118,"FPS_perc1":61,"FPS_perc5":90,"KilledByEnemyType":"ThrowObject","KilledByEnemyId":3,"KilledInZoneId":2})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives every kind of member a value and compares whole records, so a member lost on either side
// shows up as inequality.
TEST(SaveCodec, RecordsComeBackEqual) {
    Everything e;
    e.flag = true;
    e.number = -42;
    e.big = int64_t{1} << 53;
    e.ratio = 0.1f;
    e.precise = 2.0 / 3.0;
    // The zero is appended as a char because a string literal passed to the constructor would be
    // cut at its first NUL. The text also covers a newline and a four-byte UTF-8 character.
    e.text = std::string("line\nbreak \xF0\x9F\x98\x80 ") + '\0' + " end";
    e.kind = UpgradeType::Health;
    e.maybe = UpgradeLevel{UpgradeType::SkillCharge, 9};
    e.list = {3, 1, 2};
    e.tags = {"b", "a"};
    e.byNumber = {{7, "seven"}, {-1, "minus"}};
    e.byName = {{"one", 1}, {"two", 2}, {"three", 3}};
    e.byKind[UpgradeType::Health] = {UpgradeLevel{UpgradeType::Health, 4}};
    EXPECT_EQ(Decode<Everything>(Encode(e)), e);

    EXPECT_EQ(Decode<ShopSave>(Encode(SampleShop())), SampleShop());
    EXPECT_EQ(Decode<LevelResult>(Encode(SampleResult())), SampleResult());
    // The value 7 has no name, so it is written as a number. Reading must accept that number back
    // rather than demand a known name.
    EXPECT_EQ(Decode<UpgradeType>(Encode(static_cast<UpgradeType>(7))), static_cast<UpgradeType>(7));
}

TEST(SaveCodec, FloatsComeBackBitForBit) {
    for (float f : {0.1f, 1.0f / 3.0f, 1e-30f, FLT_MAX, -FLT_MAX, 1e-45f, FLT_MIN, 16777216.0f, 123456.789f, -0.0f}) {
        float back = Decode<float>(Encode(f));
        // Compares bytes because == treats -0.0f and 0.0f as equal and would miss a lost sign. The
        // list also covers both ends of the range: FLT_MAX and the subnormal 1e-45f.
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << Encode(f);
    }
    for (double d : {0.1, 1.0 / 3.0, 1e-300, DBL_MAX, 5e-324}) EXPECT_EQ(Decode<double>(Encode(d)), d) << Encode(d);
}

// JSON has no form for NaN or infinity. One such member makes the whole result empty, rather than
// leaving a record with a gap in it.
TEST_F(LogCapture, UnwritableFloatGivesEmptyTextAndALogLine) {
    SoundSettings s;
    s.soundVolume = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(EasySerializer::Serialize(s), "");
    s.soundVolume = std::numeric_limits<float>::infinity();
    EXPECT_EQ(EasySerializer::Serialize(s), "");
    EXPECT_NE(engine::Log::Captured().find("Error"), std::string::npos);
}

// One row of the accepted-text table: the text and the record it must build. All rows decode to
// UpgradeSave, so no function is needed here.
struct Accepted {
    const char* name;
    std::string text;
    UpgradeSave expected;
};

void PrintTo(const Accepted& a, std::ostream* os) { *os << a.name; }

class ReaderAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ReaderAccepts, AndBuildsTheRecord) {
    UpgradeSave got;
    // Stops the test on a throw, since comparing a record that was never filled would only add a
    // misleading second failure. The record is declared outside so that it outlives the macro's
    // block.
    ASSERT_NO_THROW(got = Decode<UpgradeSave>(GetParam().text));
    EXPECT_EQ(got, GetParam().expected);
}

using UT = UpgradeType;

// Missing members keep their defaults, here FlickPower and level 1. A repeated member replaces the
// earlier list instead of adding to it, so levels 5 then 7 give one entry with 7. Unknown members
// are skipped but still parsed, and 1e999 passes there because no type has to hold it. The deep
// row nests 63 arrays in one object, 64 levels in all; one more is rejected in the table further
// down.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderAccepts,
    ::testing::Values(
        Accepted{"MembersInAnyOrder", R"({"UpgradeLevels":[{"Level":3,"upgradeType":"FlickPower"}]})",
                 {{{UT::FlickPower, 3}}}},
        Accepted{"Whitespace", " {\n\t\"UpgradeLevels\" : [ { \"upgradeType\" : \"SkillCharge\" } ]\r\n} ",
                 {{{UT::SkillCharge, 1}}}},
        Accepted{"MissingMemberKeepsDefault", R"({"UpgradeLevels":[{"upgradeType":"Health"},{}]})",
                 {{{UT::Health, 1}, {UT::FlickPower, 1}}}},
        Accepted{"UnknownMembersSkippedWhole",
                 R"({"Extra":{"a":[1,{"b":null}],"c":"\u00e9\a"},"UpgradeLevels":[{"upgradeType":"Health","Level":2,"Note":[true,false,-1.5e3]}],"More":1e999})",
                 {{{UT::Health, 2}}}},
        Accepted{"EmptyObject", "{}", {}},
        Accepted{"NullListKeepsDefault", R"({"UpgradeLevels":null})", {}},
        Accepted{"NullElementIsDefaultRecord", R"({"UpgradeLevels":[null]})", {{{UT::FlickPower, 1}}}},
        Accepted{"NullRecordIsDefault", "null", {}},
        Accepted{"EnumFromItsNumber", R"({"UpgradeLevels":[{"upgradeType":1}]})", {{{UT::SkillCharge, 1}}}},
        Accepted{"WholeNumberWithFraction", R"({"UpgradeLevels":[{"Level":3.0},{"Level":2e1}]})",
                 {{{UT::FlickPower, 3}, {UT::FlickPower, 20}}}},
        Accepted{"LaterDuplicateWins", R"({"UpgradeLevels":[{"Level":5}],"UpgradeLevels":[{"Level":7}]})",
                 {{{UT::FlickPower, 7}}}},
        Accepted{"DeepButWithinLimit", "{\"x\":" + std::string(63, '[') + std::string(63, ']') + "}", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same null that gives a plain UpgradeSave its defaults gives an optional one no value. An
// empty object still counts as present, so callers can tell the two apart.
TEST(SaveCodec, NullRecordReadsAsAbsent) {
    EXPECT_FALSE(Decode<std::optional<UpgradeSave>>(" null ").has_value());
    auto present = Decode<std::optional<UpgradeSave>>("{}");
    ASSERT_TRUE(present.has_value());
    EXPECT_TRUE(present->UpgradeLevels.empty());
}

TEST(SaveCodec, StringEscapesAreRead) {
    const std::pair<std::string, std::string> cases[] = {
        {R"("\"\\\/\a\b\f\n\r\t\0")", std::string("\"\\/\a\b\f\n\r\t") + '\0'},
        {R"("\u00e9\u00E9\u20AC")", "\xC3\xA9\xC3\xA9\xE2\x82\xAC"},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\ud83dx")", "\xEF\xBF\xBDx"},          // a lone high surrogate
        {R"("\ude00\ud83d\u0041")", "\xEF\xBF\xBD\xEF\xBF\xBD" "A"},  // lone low, then high without low
        {"\"\xC3\xA9 raw\"", "\xC3\xA9 raw"},
        {"\"bad \xFF\xC3(\"", "bad \xEF\xBF\xBD\xEF\xBF\xBD("},  // raw bytes that are not UTF-8
        {R"("")", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Decode<std::string>(text), expected) << text;
}

// Takes the parameter through WithParamInterface because LogCapture already derives from Test;
// TestWithParam would bring in a second Test base.
class ReaderRejects : public LogCapture, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReaderRejects, WithAnErrorAndTheDefault) {
    const std::string& text = GetParam();
    // Decode reports bad text by throwing, while Deserialize, checked next, turns the same failure
    // into a default value and a log line.
    EXPECT_THROW(Decode<UpgradeSave>(text), JsonError) << text;
    EXPECT_EQ(EasyDeserializer::Deserialize<UpgradeSave>(text), UpgradeSave{});
    // For an optional the fallback is absence, so the caller gets the same result as for a stored
    // null.
    EXPECT_FALSE(EasyDeserializer::Deserialize<std::optional<UpgradeSave>>(text).has_value());
    EXPECT_NE(engine::Log::Captured().find("Error"), std::string::npos);
}

// Null is refused for Level and upgradeType, though the list itself and its elements may be null.
// 3000000000 is well-formed but exceeds the int maximum of 2147483647. The text with a raw NUL
// passes its length, 12, because it would otherwise end at that byte. The nested row has 64 arrays
// plus the object, 65 levels. The last row is 8 bytes over maxTextBytes, the braces, quotes and
// key around the filler.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReaderRejects,
    ::testing::Values("", "   ", "not json", "{", "}", "[]", "5", R"("text")", R"({"UpgradeLevels":[}")",
                      R"({"UpgradeLevels":[],})", R"({,})", R"({"UpgradeLevels":[1 2]})", "{} x", "{}{}",
                      R"({'UpgradeLevels':[]})", R"({"UpgradeLevels" []})", R"({"UpgradeLevels":tru})",
                      R"({"UpgradeLevels":nul})", R"({"UpgradeLevels":{}})",
                      R"({"UpgradeLevels":[{"upgradeType":"Nope"}]})", R"({"UpgradeLevels":[{"upgradeType":null}]})",
                      R"({"UpgradeLevels":[{"upgradeType":"flickpower"}]})", R"({"UpgradeLevels":[{"Level":"3"}]})",
                      R"({"UpgradeLevels":[{"Level":true}]})", R"({"UpgradeLevels":[{"Level":null}]})",
                      R"({"UpgradeLevels":[{"Level":1.5}]})", R"({"UpgradeLevels":[{"Level":3000000000}]})",
                      R"({"UpgradeLevels":[{"Level":99999999999999999999}]})", R"({"UpgradeLevels":[{"Level":01}]})",
                      R"({"UpgradeLevels":[{"Level":-}]})", R"({"UpgradeLevels":[{"Level":1.}]})",
                      R"({"UpgradeLevels":[{"Level":.5}]})", R"({"UpgradeLevels":[{"Level":+1}]})",
                      R"({"UpgradeLevels":[{"Level":1e}]})", R"({"UpgradeLevels":[{"Level":NaN}]})",
                      R"({"x":"\x"})", R"({"x":"\v"})", R"({"x":"\u12"})", R"({"x":"\u12g4"})",
                      "{\"x\":\"raw\ttab\"}", std::string("{\"x\":\"nul\0\"}", 12), R"({"x":"unterminated})", R"({"x":"end\)",
                      "{\"x\":" + std::string(64, '[') + std::string(64, ']') + "}",
                      "{\"x\":" + std::string(100000, '[') + "}",
                      "{\"x\":\"" + std::string(Save::JsonReader::maxTextBytes, 'a') + "\"}"));

TEST(SaveCodec, OtherTypesRejectWhatDoesNotFit) {
    // 1e39 is valid JSON but lies above the largest float, about 3.4e38, so it is refused rather
    // than read as infinity.
    EXPECT_THROW(Decode<SoundSettings>(R"({"soundVolume":1e39})"), JsonError);
    EXPECT_THROW(Decode<SoundSettings>(R"({"IsCreated":1})"), JsonError);
    EXPECT_THROW(Decode<ShopSave>(R"({"ShopItemsNew":{"Nobody":{}}})"), JsonError);
    EXPECT_THROW(Decode<ShopSave>(R"({"ShopItemsNew":[]})"), JsonError);
    // An entry must have a Key, though its Value may be missing, as the last check here shows. The
    // extra parentheses keep the comma in the template arguments from splitting the macro's
    // argument.
    EXPECT_THROW((Decode<std::map<int, std::string>>(R"([{"Value":"a"}])")), JsonError);
    // A number-keyed map is read only from the array form that the writer produces, not from an
    // object with digits as names.
    EXPECT_THROW((Decode<std::map<int, std::string>>(R"({"1":"a"})")), JsonError);
    EXPECT_THROW(Decode<int>("2147483648"), JsonError);
    EXPECT_THROW(Decode<std::vector<std::string>>(R"(["a",1])"), JsonError);

    // Key and Value may come in either order and other members are skipped. The entry for 4 has no
    // Value and gets an empty string.
    auto map = Decode<std::map<int, std::string>>(R"([{"Value":"a","Key":3,"Other":[]},{"Key":4}])");
    EXPECT_EQ(map, (std::map<int, std::string>{{3, "a"}, {4, ""}}));
}

TEST(SaveCodec, CompactJsonRewritesCanonically) {
    // Needs no record type. Spaces go and escapes take the writer's lowercase form, but number
    // text is copied as it stands: 2.50 keeps its trailing zero.
    EXPECT_EQ(Save::CompactJson(" { \"a\" : [ 1 , 2.50 , \"\\u00E9\" ] , \"b\" : null } "),
              R"({"a":[1,2.50,"\u00e9"],"b":null})");
    EXPECT_THROW(Save::CompactJson("{\"a\":}"), JsonError);
}

} // namespace
