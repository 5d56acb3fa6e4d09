// What halvane-host's JSON output promises a program, read back by nlohmann-json: each object names
// the script line that caused it, or has no "line"; values follow one type rule; a written picture
// is one object. And the text for a reader stays as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "module_version.h"
#include "observation_log.h"
#include "support/json_output.h"
#include "support/named_case.h"

namespace {

// The JSON objects a log wrote, one a line.
std::vector<JsonObject> objectsOf(const std::ostringstream& out) {
    // Lines that do not parse are reported and left out, so the result can be shorter than the
    // output; callers check its size before they index it.
    std::vector<JsonObject> objects;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        auto object = parseJsonObject(line);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(object) << "not a JSON object: " << line;
        if (object) objects.push_back(*object);
    }
    return objects;
}

// A variable that holds numbers, with both bounds set. The value and default are texts, as the
// plugin SDK's structure keeps them, while the bounds are floats.
pluginsdk::VariableInfo boundedVariable() {
    pluginsdk::VariableInfo info;
    info.name = "Halvane_Mode";
    info.defaultValue = "0";
    info.value = "2";
    info.hasMin = true;
    info.min = 0.0f;
    info.hasMax = true;
    // 2.5 has an exact float form, so the listing's maximum can be compared with the double 2.5
    // without rounding.
    info.max = 2.5f;
    return info;
}

// Both texts look like numbers but would change if written as such: "007" would become 7 and
// "1.50" would become 1.5. That makes a wrong choice of type visible.
pluginsdk::VariableInfo textVariable() {
    pluginsdk::VariableInfo info;
    info.name = "playerName";
    info.defaultValue = "007";
    info.value = "1.50";
    return info;
}

TEST(HostObservations, EachObjectCarriesTheScriptLineThatCausedItAndOthersNone) {
    std::ostringstream out;
    std::ostringstream errors;
    // Declared after the two streams, so it is destroyed before them.
    ObservationLog log(out, errors, OutputFormat::Json);
    log.loaded("Pellory", HALVANE_MODULE_VERSION, "./Halvane.so", "config.cfg");
    log.settingsError("config.cfg", 2, "expected NAME VALUE");
    {
        // The line holds for as long as this object lives, so it needs a name: an unnamed
        // temporary would be gone at the semicolon and the four calls below would carry no line.
        const ObservationLog::ScriptLine line(log, 7);
        log.event("Function TAGame.Team_TA.PostBeginPlay");
        log.foreground();
        log.settingsError("config.cfg", 0, "cannot save the settings");
        log.error("unknown command");
    }
    // The scope has ended, so this object and the next have no "line" again.
    log.error("the module is gone");
    log.picture("page.png");

    const std::vector<JsonObject> objects = objectsOf(out);
    // Eight calls, eight objects. The loop below indexes the list of lines by object, so a larger
    // count must not get that far.
    ASSERT_EQ(objects.size(), 8u) << out.str();
    const std::vector<int> lines{0, 0, 7, 7, 7, 7, 0, 0};  // 0: no "line" key
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i].dump());
        if (lines[i] == 0) {
            EXPECT_FALSE(objects[i].contains("line"));
        } else {
            // Reading a missing key of a const nlohmann-json object is undefined, so its presence
            // is asserted before the type and value are read.
            ASSERT_TRUE(objects[i].contains("line"));
            EXPECT_TRUE(objects[i]["line"].is_number_integer());
            EXPECT_EQ(objects[i]["line"], lines[i]);
        }
    }
    // The settings file's own line is its own key, apart from the script's.
    EXPECT_EQ(objects[1]["file"], "config.cfg");
    EXPECT_EQ(objects[1]["file-line"], 2);
    EXPECT_FALSE(objects[4].contains("file-line"));
    // In JSON form errors are objects on the normal output as well, and the error stream stays
    // empty.
    EXPECT_TRUE(errors.str().empty());
}

TEST(HostObservations, AWrittenPictureIsOneObject) {
    std::ostringstream out;
    std::ostringstream errors;
    ObservationLog json(out, errors, OutputFormat::Json);
    json.picture("build/native/settings-page.png");
    const std::vector<JsonObject> objects = objectsOf(out);
    ASSERT_EQ(objects.size(), 1u);
    // The whole object is compared, so an additional key, such as a "line" outside a script, would
    // fail the test.
    EXPECT_EQ(objects[0],
              JsonObject::parse(R"({"what":"picture","path":"build/native/settings-page.png"})"));
}

// Without a settings file the load names none: JSON's null, not an empty path.
TEST(HostObservations, ALoadWithoutASettingsFileNamesNone) {
    std::ostringstream out;
    std::ostringstream errors;
    ObservationLog json(out, errors, OutputFormat::Json);
    json.loaded("Pellory", "4.2.0", "Halvane.so", std::nullopt);
    const std::vector<JsonObject> objects = objectsOf(out);
    ASSERT_EQ(objects.size(), 1u);
    ASSERT_TRUE(objects[0].contains("settings")) << objects[0];
    EXPECT_TRUE(objects[0]["settings"].is_null()) << objects[0];
}

namespace {

// A stream's bytes as a reader at the other end of a pipe gets them: only what was flushed.
class FlushedBytes : public std::streambuf {
public:
    FlushedBytes() { setp(buffer_, buffer_ + sizeof buffer_); }
    const std::string& flushed() const { return flushed_; }

protected:
    int sync() override {
        flushed_.append(pbase(), pptr());
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }
    int_type overflow(int_type c) override {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }

private:
    char buffer_[4096];
    std::string flushed_;
};

}  // namespace

// Each line is flushed as it ends, so that a program reading through a pipe has it while the host
// still waits for its next script line, in JSON and in text.
TEST(HostObservations, EachLineReachesAReaderAsItEnds) {
    for (const OutputFormat format : {OutputFormat::Json, OutputFormat::Text}) {
        FlushedBytes bytes;
        std::ostream out(&bytes);
        std::ostringstream errors;
        ObservationLog log(out, errors, format);
        log.online(true);
        ASSERT_FALSE(bytes.flushed().empty());
        EXPECT_EQ(bytes.flushed().back(), '\n') << bytes.flushed();
        EXPECT_EQ(bytes.flushed().find('\n'), bytes.flushed().size() - 1) << bytes.flushed();
    }
}

// A value's JSON type: a number where the variable holds numbers and the text writes one.
struct ValueCase {
    // Supplies only the name and the kind; the value logged is the separate text below, not the
    // one stored in the variable.
    pluginsdk::VariableInfo variable;
    std::string value;
    // The text given before clamping, or nothing when the value was taken as it was; then no
    // "clamped-from" key is expected.
    std::optional<std::string> clampedFrom;
    JsonObject expected;  // "value" and, when clamped, "clamped-from"
};

class HostObservationValues : public ::testing::TestWithParam<NamedCase<ValueCase>> {};

// Logs one change of a variable and compares the JSON types and values of what was set and what
// was asked for.
TEST_P(HostObservationValues, FollowOneTypeRule) {
    const ValueCase& c = GetParam().row;
    std::ostringstream out;
    std::ostringstream errors;
    ObservationLog log(out, errors, OutputFormat::Json);
    log.variable(c.variable.name, valueKindOf(c.variable), c.value, c.clampedFrom);
    const std::vector<JsonObject> objects = objectsOf(out);
    ASSERT_EQ(objects.size(), 1u);
    // Only these two keys are collected, so the rows need not repeat the name and the other keys.
    // A "clamped-from" that appears unasked is copied too and makes the comparison fail.
    JsonObject values;
    for (const char* key : {"value", "clamped-from"}) {
        if (objects[0].contains(key)) values[key] = objects[0][key];
    }
    EXPECT_EQ(values, c.expected) << out.str();
}

// A number is read from its text, so "1e1" comes out as 10. JSON has no infinity, so "-1e999" is
// expected as the lowest finite double. Text that writes no number, such as "abc", stays a string
// even for a numeric variable.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostObservationValues,
    ::testing::Values(
        NamedCase<ValueCase>{"ANumberIsANumber",
                             {boundedVariable(), "2", std::nullopt, {{"value", 2}}}},
        NamedCase<ValueCase>{"AFractionIsANumber",
                             {boundedVariable(), "1.5", std::nullopt, {{"value", 1.5}}}},
        NamedCase<ValueCase>{
            "TheValueGivenIsTheNumberItWrites",
            {boundedVariable(), "2.5", "1e1", {{"value", 2.5}, {"clamped-from", 10}}}},
        NamedCase<ValueCase>{"AValueGivenPastWhatADoubleHoldsIsStillANumber",
                             {boundedVariable(),
                              "0",
                              "-1e999",
                              {{"value", 0}, {"clamped-from", -1.7976931348623157e308}}}},
        NamedCase<ValueCase>{"ATextWhereANumberBelongsStaysText",
                             {boundedVariable(), "abc", std::nullopt, {{"value", "abc"}}}},
        NamedCase<ValueCase>{"ATextVariablesNumberStaysItsText",
                             {textVariable(), "1.50", std::nullopt, {{"value", "1.50"}}}}),
    CaseName());

// Listing a variable takes another method than logging a change, and adds the default and the
// bounds; the types have to agree with those of a change.
TEST(HostObservations, TheListingWritesEveryValueByTheSameRule) {
    std::ostringstream out;
    std::ostringstream errors;
    ObservationLog log(out, errors, OutputFormat::Json);
    log.variableListed(boundedVariable());
    log.variableListed(textVariable());
    const std::vector<JsonObject> objects = objectsOf(out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["value"], 2);
    EXPECT_EQ(objects[0]["default"], 0);
    EXPECT_EQ(objects[0]["min"], 0);
    EXPECT_EQ(objects[0]["max"], 2.5);
    EXPECT_EQ(objects[1]["value"], "1.50");
    EXPECT_EQ(objects[1]["default"], "007");
    // textVariable sets no bounds, and the key is then left out instead of being written as null
    // or 0.
    EXPECT_FALSE(objects[1].contains("min"));
}

// The reader's text names the script line of an error only; the settings file's errors name
// their place in the file, as before.
TEST(HostObservations, TheTextForAReaderIsAsItWas) {
    std::ostringstream out;
    std::ostringstream errors;
    // In text form the log uses both streams: observations go to out, errors to errors.
    ObservationLog log(out, errors, OutputFormat::Text);
    {
        const ObservationLog::ScriptLine line(log, 3);
        log.variable("onGameStart", ValueKind::Number, "1", "7");
        log.error("unknown command \"frobnicate\"");
        log.settingsError("config.cfg", 0, "cannot save the settings");
    }
    log.error("cannot open module ./missing.so");
    log.picture("page.png");
    // Each stream is compared as a whole, which fixes the wording, the order and the newline after
    // each message.
    EXPECT_EQ(out.str(),
              "cvar onGameStart = 1 (clamped from 7)\n"
              "picture of the settings page written to page.png\n");
    EXPECT_EQ(errors.str(),
              "halvane-host: line 3: unknown command \"frobnicate\"\n"
              "halvane-host: config.cfg: cannot save the settings\n"
              "halvane-host: cannot open module ./missing.so\n");
}

}  // namespace
