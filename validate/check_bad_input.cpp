// Input no player would give: modes across the whole 32-bit range, odd event texts, drawing with
// no context, and each variable missing in turn.
#include <random>
#include <vector>

#include "check.h"
#include "pluginsdk/game_facts.h"

namespace validate {

namespace {

// Also the count in the pass message, which adds the 10 hand-picked modes listed in the sweep.
constexpr std::int64_t SweepPoints = 4096;  // evenly spread over the range, each nudged at random
// 1048576 bytes; the pass message spells it out as 1 MiB, so the two change together.
constexpr std::size_t LongText = std::size_t{1} << 20;

// Keeps one hosted plugin and one model of it side by side through all the parts. Each part
// returns an empty text when it passes, otherwise what differed, and leaves its state to the next:
// the parts that store no mode first run on the mode 2 left by the odd texts.
class BadInput {
public:
    explicit BadInput(const Settings& settings)
        : settings_(settings),
          rig_(settings.modulePath, hostOptions(&window_)),
          random_(settings.seed) {
        // Loading comes before the stores below, since it is the load that registers the variables
        // they write to.
        loadPlugin(rig_, settings_);
        rig_.openGameWindow(GameFacts::MainWindowTitle);
        rig_.host().game().setOnline(true);
        model_.resetToFreshPlugin();
        for (std::size_t variable = 1; variable < VariableCount; ++variable) store(variable, 1);
        rig_.takeEffects();
    }

    std::string modesOverTheRange() {
        std::vector<std::int64_t> modes = {Int32Min, Int32Min + 1, -2,      -1, 0, 1, 2,
                                           3,        Int32Max - 1, Int32Max};
        // The division gives 4294967295 / 4096 = 1048575, so the last point starts at 2146430977
        // and its nudge of at most 1048574 ends at 2147479551. Every mode therefore fits 32 bits
        // and the narrowing cast below loses nothing.
        const std::int64_t stride = (Int32Max - Int32Min) / SweepPoints;
        for (std::int64_t point = 0; point < SweepPoints; ++point) {
            modes.push_back(Int32Min + point * stride +
                            std::uniform_int_distribution<std::int64_t>(0, stride - 1)(random_));
        }
        for (std::int64_t typed : modes) {
            const auto mode = static_cast<std::int32_t>(typed);
            // Through the console the value is kept within the bounds; stored past them it stays.
            rig_.host().console().set(PluginVariables[ModeVariable].name, std::to_string(mode));
            const std::int32_t kept = valuesIn(rig_.host().console())[ModeVariable].value_or(-1);
            if (kept != keptWithinBounds(ModeVariable, mode)) {
                return "mode " + std::to_string(mode) + " typed into the console was stored as " +
                       std::to_string(kept);
            }
            // The model was not told of the bounded value typed above; this store gives console
            // and model the same raw mode before any event fires.
            store(ModeVariable, mode);
            for (Moment moment = 0; moment < MomentCount; ++moment) {
                std::string problem = fireAndCompare(moment, eventName(moment));
                if (!problem.empty()) return "mode " + std::to_string(mode) + ": " + problem;
            }
            const auto frame = window_.frame(pageOf(rig_));
            // The expected page is built from what the console holds now, here the mode past its
            // bounds.
            if (frame.widgets != expected_page::widgets(valuesIn(rig_.host().console()))) {
                return "mode " + std::to_string(mode) + ": the page showed " +
                       pluginsdk::describe(frame.widgets);
            }
        }
        // Otherwise the last swept mode, somewhere from 2146430977 up, would carry over to the
        // next part.
        store(ModeVariable, 2);
        return {};
    }

    std::string oddEventTexts() {
        std::string binary;
        // Each byte value once, zero included, so the text has a terminator in its middle and
        // bytes above 127.
        for (int byte = 0; byte < 256; ++byte) binary.push_back(static_cast<char>(byte));
        std::string longText(LongText, '\0');
        // Drawn as int because the standard distribution is not defined for char; -128 to 127
        // reaches all 256 byte values.
        for (char& byte : longText)
            byte = static_cast<char>(std::uniform_int_distribution<int>(-128, 127)(random_));
        // The length 9 counts six format characters, two high bytes and the literal's own
        // terminating zero, so that zero is part of the text.
        const std::string texts[] = {std::string(), longText, binary,
                                     std::string("%s%n%x\xff\xfe", 9)};
        for (std::int32_t mode : {1, 2}) {
            store(ModeVariable, mode);
            for (const std::string& text : texts) {
                for (Moment moment = 0; moment < MomentCount; ++moment) {
                    std::string problem = fireAndCompare(moment, text);
                    if (!problem.empty())
                        return "a text of " + std::to_string(text.size()) + " bytes: " + problem;
                }
            }
        }
        return {};
    }

    std::string drawingWithoutContext() {
        pageOf(rig_).setGuiContext(0);
        const auto frame = window_.frame(pageOf(rig_));
        if (!frame.widgets.empty())
            return "with no context the page still drew " + pluginsdk::describe(frame.widgets);
        // The context must be attached again before the next frame, which checks that the page
        // recovers in full; the next part draws pages too.
        window_.attach(pageOf(rig_));
        const auto again = window_.frame(pageOf(rig_));
        if (again.widgets != expected_page::widgets(valuesIn(rig_.host().console()))) {
            return "once the context was back the page showed " +
                   pluginsdk::describe(again.widgets);
        }
        return {};
    }

    std::string eachVariableMissing() {
        for (std::size_t missing = 0; missing < VariableCount; ++missing) {
            const std::string name = PluginVariables[missing].name;
            // The model is deliberately not told: its expected effects go on from the last
            // reported value, while the expected page follows the console.
            rig_.host().console().remove(name);
            VariableValues values = valuesIn(rig_.host().console());
            if (values[missing]) return name + " could not be removed";
            const auto frame = window_.frame(pageOf(rig_));
            if (frame.widgets != expected_page::widgets(values)) {
                return "without " + name + " the page showed " + pluginsdk::describe(frame.widgets);
            }
            // The plugin keeps what it last heard; events act on that.
            for (Moment moment = 0; moment < MomentCount; ++moment) {
                std::string problem = fireAndCompare(moment, eventName(moment));
                if (!problem.empty()) return "without " + name + ": " + problem;
            }
            // A reload registers the variable again with its default, and the plugin starts afresh.
            rig_.unload();
            loadPlugin(rig_, settings_);
            model_.resetToFreshPlugin();
            // An empty optional also differs from 0, so a variable that the reload failed to
            // register is caught here as well.
            if (valuesIn(rig_.host().console())[missing] != 0)
                return name + " came back with another value";
            // The model has just been reset and the plugin is fresh, so every value is stored
            // again, the mode last, to bring both back to the state the next round starts from.
            for (std::size_t variable = 1; variable < VariableCount; ++variable) store(variable, 1);
            store(ModeVariable, 2);
            const auto restored = window_.frame(pageOf(rig_));
            if (restored.widgets != expected_page::widgets(valuesIn(rig_.host().console()))) {
                return "after " + name + " came back the page showed " +
                       pluginsdk::describe(restored.widgets);
            }
        }
        return {};
    }

private:
    // Every change outside the typed modes goes through here, so that the model records what the
    // console was given; a value written to the console alone would make later comparisons
    // disagree.
    void store(std::size_t variable, std::int32_t value) {
        rig_.host().console().storeUnbounded(PluginVariables[variable].name, std::to_string(value));
        model_.recordReportedChange(variable, value);
    }

    // An earlier event may have changed the foreground window, so the host's is brought back
    // first, and the effects gathered up to then are dropped before firing.
    std::string fireAndCompare(Moment moment, const std::string& text) {
        rig_.bringHostWindowToFront();
        rig_.takeEffects();
        rig_.host().game().fire(eventName(moment), text);
        const pluginsdk::Effects seen = rig_.takeEffects();
        // The text is not handed to the model: whatever an event carries, the same effects are
        // expected.
        const pluginsdk::Effects expected = model_.react(moment, true, true);
        if (!(seen == expected)) {
            return std::string(eventName(moment)) + ": expected " + expected.describe() +
                   ", seen " + seen.describe();
        }
        return {};
    }

    const Settings& settings_;
    // Declared before the rig, whose options hold its address: it is built first and destroyed
    // last. It reads the settings reference, which must come before it in turn.
    pluginsdk::SettingsWindowHost window_{expected_page::PageName, settings_.modulePath};
    pluginsdk::HostedModule rig_;
    // Seeded from the settings, so a failing run can be repeated; the sweep draws first and the
    // long text after it, and reordering them changes both.
    std::mt19937_64 random_;
    PluginModel model_;
};

}  // namespace

Outcome checkBadInput(const Settings& settings) {
    BadInput input(settings);
    struct Part {
        const char* name;
        std::string (BadInput::*run)();
    };
    const Part parts[] = {
        {"modes over the 32-bit range", &BadInput::modesOverTheRange},
        {"odd event texts", &BadInput::oddEventTexts},
        {"drawing with no context", &BadInput::drawingWithoutContext},
        {"each variable missing", &BadInput::eachVariableMissing},
    };
    // Stops at the first failing part, since later ones would start from a state it left
    // unfinished.
    for (const Part& part : parts) {
        const std::string problem = (input.*part.run)();
        if (!problem.empty()) return Outcome::fail(std::string(part.name) + ": " + problem);
    }
    return Outcome::pass(std::to_string(SweepPoints + 10) +
                         " modes, empty, 1 MiB and binary event texts, no context, " +
                         std::to_string(VariableCount) + " variables missing in turn");
}

}  // namespace validate
