#include <gtest/gtest.h>

#include <imgui.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "expected_page.h"
#include "pluginsdk/host/fault_plan.h"
#include "pluginsdk/host/settings_host.h"
#include "support/hosted_halvane.h"
#include "support/named_case.h"

using pluginsdk::DrawnText;
using pluginsdk::PageFrame;
using pluginsdk::PageWidget;
using Kind = pluginsdk::PageWidget::Kind;

namespace pluginsdk {
// Widgets in test output by kind, label and state.
void PrintTo(const PageWidget& widget, std::ostream* out) {
    *out << describe(widget);
}
}  // namespace pluginsdk

// Every position and count below comes from the expected page, so that a widget added to it is
// reported as a widget the page does not show, and moves no other test's indices.
namespace {

using expected_page::FocusNote;
using expected_page::ModeValue;
using expected_page::PageName;
using expected_page::PageValues;
using expected_page::RadioLabels;
using expected_page::Switches;
using expected_page::switchValue;

constexpr std::size_t VariableCount = PageValues{}.size();

std::uint32_t packed(const expected_page::Colour& colour) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(colour.red, colour.green, colour.blue, colour.alpha));
}
const std::uint32_t CreditColour = packed(expected_page::CreditColour);

// The mode each of these buttons selects is its place among the radio buttons.
constexpr std::int32_t DisabledMode = static_cast<std::int32_t>(expected_page::DisabledRadio);
constexpr std::int32_t OnlySoundMode = static_cast<std::int32_t>(expected_page::OnlySoundRadio);
constexpr std::int32_t SetFocusMode = static_cast<std::int32_t>(expected_page::SetFocusRadio);
constexpr const char* OnlySoundLabel = RadioLabels[OnlySoundMode];
constexpr const char* SetFocusLabel = RadioLabels[SetFocusMode];

PageValues everyValueAt(std::int32_t value) {
    PageValues values;
    values.fill(value);
    return values;
}

// What a fresh plugin's page shows: every variable at its default.
const PageValues Defaults = everyValueAt(0);
const std::vector<PageWidget> fullPage = expected_page::widgets(Defaults);

PageValues withMode(std::int32_t mode) {
    PageValues values = Defaults;
    values[ModeValue] = mode;
    return values;
}

std::vector<bool> radioStates(const std::vector<PageWidget>& widgets) {
    std::vector<bool> states;
    for (const auto& widget : widgets) {
        if (widget.kind == Kind::RadioButton) states.push_back(widget.state);
    }
    return states;
}

// What was drawn in the colour, its runs of text one after the other.
std::string textInColour(const std::vector<DrawnText>& texts, std::uint32_t colour) {
    std::string text;
    for (const DrawnText& drawn : texts) {
        if (drawn.colour == colour) text += drawn.text;
    }
    return text;
}

// Lines of text from top to bottom, each with its runs from left to right.
std::vector<std::vector<DrawnText>> linesOf(const std::vector<DrawnText>& texts) {
    std::vector<std::vector<DrawnText>> lines;
    for (const DrawnText& text : texts) {
        if (lines.empty() || lines.back().front().area.top != text.area.top) lines.emplace_back();
        lines.back().push_back(text);
    }
    return lines;
}

std::vector<std::vector<std::string>> textsOf(const std::vector<std::vector<DrawnText>>& lines) {
    std::vector<std::vector<std::string>> texts;
    for (const auto& line : lines) {
        texts.emplace_back();
        for (const DrawnText& text : line) texts.back().push_back(text.text);
    }
    return texts;
}

// The lines of the expected page: the radio buttons side by side, the heading, a line for each
// switch, the credit.
constexpr std::size_t ModeLine = 0;
constexpr std::size_t HeadingLine = 1;
constexpr std::size_t switchLine(std::size_t box) {
    return 2 + box;
}
constexpr std::size_t CreditLine = switchLine(Switches.size());

std::vector<std::vector<std::string>> expectedLines() {
    std::vector<std::vector<std::string>> lines(CreditLine + 1);
    lines[ModeLine].assign(RadioLabels.begin(), RadioLabels.end());
    lines[HeadingLine] = {expected_page::SwitchesHeading};
    for (std::size_t box = 0; box < Switches.size(); ++box)
        lines[switchLine(box)] = {Switches[box].label};
    lines[CreditLine] = {expected_page::Credit};
    return lines;
}

// A label as a test name: its words run together, each capitalised.
std::string caseName(const std::string& label) {
    std::string name;
    bool wordStarts = true;
    for (const char c : label) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            wordStarts = true;
            continue;
        }
        name += wordStarts ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStarts = false;
    }
    return name;
}

// Halvane's page in the host's settings window, with every value the host stores recorded.
class SettingsPage : public HostedHalvane {
protected:
    SettingsPage() {
        host.console().onChanged([this](const pluginsdk::ValueChange& change) {
            written.push_back(change.name + "=" + change.value);
        });
        window.attach(page());
        window.frame(page());  // warm-up: the window exists from here on
    }

    BakkesMod::Plugin::PluginSettingsWindow& page() { return *host.settingsWindow(); }

    // Each value through the console, as a player types it.
    void setAll(const PageValues& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (values[i]) set(expected_page::variableAt(i), *values[i]);
        }
    }

    pluginsdk::SettingsWindowHost window{PageName};
    std::vector<std::string> written;
};

struct RadioCase {
    std::int32_t modeBefore;
    std::int32_t clicked;  // the mode of the button clicked
};

// In the click's own frame the buttons up to the one clicked show the mode from before the click,
// and the buttons after it compare against the mode the click wrote.
std::vector<bool> statesInTheClickFrame(std::int32_t modeBefore, std::int32_t clicked) {
    std::vector<bool> states = radioStates(expected_page::widgets(withMode(modeBefore)));
    const std::vector<bool> after = radioStates(expected_page::widgets(withMode(clicked)));
    for (auto button = static_cast<std::size_t>(clicked) + 1; button < states.size(); ++button)
        states[button] = after[button];
    return states;
}

class RadioClicks : public SettingsPage,
                    public ::testing::WithParamInterface<NamedCase<RadioCase>> {};

const NamedCase<RadioCase> radioCases[] = {
    {"DisableFromSetFocus", {.modeBefore = SetFocusMode, .clicked = DisabledMode}},
    {"OnlySoundFromDisabled", {.modeBefore = DisabledMode, .clicked = OnlySoundMode}},
    {"OnlySoundFromSetFocus", {.modeBefore = SetFocusMode, .clicked = OnlySoundMode}},
    {"SetFocusFromOnlySound", {.modeBefore = OnlySoundMode, .clicked = SetFocusMode}},
    {"SelectedAgain", {.modeBefore = SetFocusMode, .clicked = SetFocusMode}},
    {"FromAnUnknownMode", {.modeBefore = 5, .clicked = OnlySoundMode}},
};

// Each widget that writes a variable when clicked: the radio buttons the mode, each check box its
// switch.
struct WriteCase {
    std::string label;
    std::string variable;
};

std::vector<WriteCase> widgetsThatWrite() {
    std::vector<WriteCase> cases;
    for (const char* label : RadioLabels) cases.push_back({label, expected_page::ModeVariable});
    for (const auto& box : Switches) cases.push_back({box.label, box.variable});
    return cases;
}

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.label;
}

class FailingWrites : public SettingsPage, public ::testing::WithParamInterface<WriteCase> {};

std::string labelName(const ::testing::TestParamInfo<WriteCase>& test) {
    return caseName(test.param.label);
}

// Where PageValues holds the variable that is missing.
class MissingVariable : public SettingsPage, public ::testing::WithParamInterface<std::size_t> {};

std::string variableName(const ::testing::TestParamInfo<std::size_t>& test) {
    return expected_page::variableAt(test.param);
}

}  // namespace

TEST_F(SettingsPage, ShowsTheModeTheSwitchesAndTheCredit) {
    PageValues values = withMode(OnlySoundMode);
    values[switchValue(expected_page::GameJoinSwitch)] = 1;
    setAll(values);
    const PageFrame frame = window.frame(page());
    EXPECT_EQ(frame.widgets, expected_page::widgets(values));
    // The credit, and nothing else, in the credit colour.
    EXPECT_EQ(textInColour(window.texts(), CreditColour), expected_page::Credit);
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.openHandles, 0u);
}

// Where the page puts its widgets, from where their texts stand in the window: the radio buttons
// on one line, an empty line, the heading, each check box on a line of its own, an empty line,
// the credit.
TEST_F(SettingsPage, LaysOutTheModeOnOneLineAndEachSwitchOnItsOwn) {
    window.frame(page());
    const auto lines = linesOf(window.texts());
    ASSERT_EQ(textsOf(lines), expectedLines());

    float font = 0.0f;
    float spacing = 0.0f;
    float padding = 0.0f;
    std::uint32_t textColour = 0;
    {
        pluginsdk::CurrentGuiContext current(window.context());
        font = ImGui::GetFontSize();
        spacing = ImGui::GetStyle().ItemSpacing.y;
        padding = ImGui::GetStyle().FramePadding.y;
        textColour = ImGui::ColorConvertFloat4ToU32(ImGui::GetStyle().Colors[ImGuiCol_Text]);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::uint32_t expected = i == CreditLine ? CreditColour : textColour;
        for (const DrawnText& text : lines[i]) EXPECT_EQ(text.colour, expected) << text.text;
    }
    // A widget's label stands the frame padding below its top; a line of text at its top.
    const float framed = font + 2.0f * padding;
    const float emptyLine = font + spacing;
    auto widgetTop = [&](std::size_t line) { return lines[line].front().area.top - padding; };
    auto textTop = [&](std::size_t line) { return lines[line].front().area.top; };
    auto left = [&](std::size_t line, std::size_t run) { return lines[line][run].area.left; };
    const std::size_t lastSwitch = switchLine(Switches.size() - 1);

    EXPECT_NEAR(textTop(HeadingLine) - (widgetTop(ModeLine) + framed), spacing + emptyLine, 0.5f);
    EXPECT_NEAR(widgetTop(switchLine(0)) - (textTop(HeadingLine) + font), spacing, 0.5f);
    for (std::size_t box = 1; box < Switches.size(); ++box) {
        EXPECT_NEAR(widgetTop(switchLine(box)) - widgetTop(switchLine(box - 1)), framed + spacing,
                    0.5f)
            << Switches[box].label;
    }
    EXPECT_NEAR(textTop(CreditLine) - (widgetTop(lastSwitch) + framed), spacing + emptyLine, 0.5f);
    // One left edge for the lines, and the radio buttons side by side.
    for (std::size_t box = 0; box < Switches.size(); ++box)
        EXPECT_EQ(left(switchLine(box), 0), left(ModeLine, 0)) << Switches[box].label;
    EXPECT_EQ(left(HeadingLine, 0), left(CreditLine, 0));
    for (std::size_t button = 1; button < RadioLabels.size(); ++button)
        EXPECT_LT(left(ModeLine, button - 1), left(ModeLine, button)) << RadioLabels[button];
}

TEST_P(RadioClicks, WriteTheirModeThroughTheHostAndRedrawFromIt) {
    const RadioCase& c = GetParam().row;
    set(expected_page::ModeVariable, c.modeBefore);
    written.clear();

    auto clickFrame = window.click(page(), RadioLabels[static_cast<std::size_t>(c.clicked)]);
    ASSERT_TRUE(clickFrame);
    EXPECT_EQ(written, (std::vector<std::string>{std::string(expected_page::ModeVariable) + "=" +
                                                 std::to_string(c.clicked)}));
    EXPECT_EQ(radioStates(clickFrame->widgets), statesInTheClickFrame(c.modeBefore, c.clicked));
    EXPECT_EQ(radioStates(window.frame(page()).widgets),
              radioStates(expected_page::widgets(withMode(c.clicked))));
}

INSTANTIATE_TEST_SUITE_P(Modes, RadioClicks, ::testing::ValuesIn(radioCases), CaseName());

TEST_F(SettingsPage, AModeClickReachesThePluginThroughItsCallback) {
    set(Switches[expected_page::GameJoinSwitch].variable, 1);
    ASSERT_TRUE(window.click(page(), SetFocusLabel));
    fire(GameFacts::OnlineJoinStarts);
    EXPECT_TRUE(rig.gameWindowInFront());

    ASSERT_TRUE(window.click(page(), OnlySoundLabel));
    fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(seen().focusMessages, 1);
}

TEST_F(SettingsPage, ACheckBoxWritesTheOppositeOfWhatItShowed) {
    for (const auto& c : Switches) {
        SCOPED_TRACE(c.label);
        written.clear();
        ASSERT_TRUE(window.click(page(), c.label));
        ASSERT_TRUE(window.click(page(), c.label));
        EXPECT_EQ(written, (std::vector<std::string>{std::string(c.variable) + "=1",
                                                     std::string(c.variable) + "=0"}));
    }
}

TEST_F(SettingsPage, ATickedSwitchReachesThePluginThroughItsCallback) {
    set(expected_page::ModeVariable, OnlySoundMode);
    host.game().setOnline(true);
    ASSERT_TRUE(window.click(page(), Switches[expected_page::KickoffSwitch].label));
    fire(GameFacts::KickoffCountdownBegins);
    fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(seen().focusMessages, 1);
}

TEST_F(SettingsPage, OnlyTheSetFocusButtonCarriesTheFullscreenNote) {
    auto focus = window.hover(page(), SetFocusLabel);
    ASSERT_TRUE(focus);
    ASSERT_TRUE(focus->tooltip);
    EXPECT_EQ(focus->tooltip->text, FocusNote);
    for (const char* label : RadioLabels) {
        if (label == SetFocusLabel) continue;
        auto frame = window.hover(page(), label);
        ASSERT_TRUE(frame) << label;
        EXPECT_FALSE(frame->tooltip) << label;
    }
    window.moveMouseAway();
    EXPECT_FALSE(window.frame(page()).tooltip);
    EXPECT_TRUE(written.empty());
}

TEST_F(SettingsPage, EachCheckBoxShowsItsOwnTooltip) {
    for (const auto& c : Switches) {
        auto frame = window.hover(page(), c.label);
        ASSERT_TRUE(frame) << c.label;
        ASSERT_TRUE(frame->tooltip) << c.label;
        EXPECT_EQ(frame->tooltip->text, c.tooltip);
    }
}

// A tooltip is its own window, over the page and below the mouse.
TEST_F(SettingsPage, ATooltipStandsBelowTheMouseInFrontOfThePage) {
    auto frame = window.hover(page(), SetFocusLabel);
    ASSERT_TRUE(frame && frame->tooltip);
    const pluginsdk::ScreenRect area = frame->tooltip->area;
    float mouseY = 0.0f;
    {
        pluginsdk::CurrentGuiContext current(window.context());
        mouseY = ImGui::GetIO().MousePos.y;
    }
    EXPECT_GT(area.top, mouseY);
    EXPECT_GT(area.right - area.left, 0.0f);
    EXPECT_GT(area.bottom - area.top, 0.0f);
    // The page's own texts are what they are without the tooltip.
    const auto withTooltip = textsOf(linesOf(window.texts()));
    window.moveMouseAway();
    window.frame(page());
    EXPECT_EQ(withTooltip, textsOf(linesOf(window.texts())));
}

TEST_P(MissingVariable, EndsThePageWhereTheVariableWouldBeDrawn) {
    const std::size_t missing = GetParam();
    ASSERT_TRUE(host.console().remove(expected_page::variableAt(missing)));
    PageValues values = Defaults;
    values[missing] = std::nullopt;
    const PageFrame frame = window.frame(page());
    EXPECT_EQ(frame.widgets, expected_page::widgets(values));
    EXPECT_EQ(textInColour(window.texts(), CreditColour), "");
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.openHandles, 0u);
    if (missing != ModeValue) {
        auto hovered = window.hover(page(), SetFocusLabel);
        ASSERT_TRUE(hovered);
        ASSERT_TRUE(hovered->tooltip);
        EXPECT_EQ(hovered->tooltip->text, FocusNote);
    }
}

INSTANTIATE_TEST_SUITE_P(Variables, MissingVariable,
                         ::testing::Range(std::size_t{0}, VariableCount), variableName);

TEST_F(SettingsPage, ThePageComesBackOnceTheVariableExistsAgain) {
    const std::size_t box = expected_page::KickoffSwitch;
    PageValues values = Defaults;
    values[switchValue(box)] = std::nullopt;
    host.console().remove(Switches[box].variable);
    EXPECT_EQ(window.frame(page()).widgets, expected_page::widgets(values));

    host.console().makeManager()->registerCvar(Switches[box].variable, "1");
    values[switchValue(box)] = 1;
    EXPECT_EQ(window.frame(page()).widgets, expected_page::widgets(values));
}

TEST_F(SettingsPage, WithoutAContextThePageDrawsNothingAndLeavesTheHostsContextAlone) {
    ImGuiContext* hostCurrent = ImGui::GetCurrentContext();
    page().setGuiContext(0);
    EXPECT_EQ(ImGui::GetCurrentContext(), hostCurrent);
    EXPECT_TRUE(window.frame(page()).widgets.empty());
    page().drawSettingsPage();  // outside any frame as well
    EXPECT_FALSE(window.click(page(), OnlySoundLabel));
    EXPECT_TRUE(written.empty());

    window.attach(page());
    EXPECT_EQ(window.frame(page()).widgets, fullPage);
}

TEST_F(SettingsPage, AHostErrorPassesOutOfThePageWithEveryHandleReleased) {
    auto faults = std::make_shared<pluginsdk::FaultPlan>();
    host.console().useFaultPlan(faults);
    // Each of the page's look-ups, one per variable, fails in turn, then the write of a click.
    for (std::size_t lookup = 1; lookup <= VariableCount; ++lookup) {
        faults->reset();
        faults->failCall(pluginsdk::HostOperation::GetCvar, lookup);
        EXPECT_THROW(window.frame(page()), pluginsdk::HostFault) << "look-up " << lookup;
        for (const auto& variable : host.console().list()) EXPECT_EQ(variable.openHandles, 0u);
    }
    faults->reset();
    faults->failCall(pluginsdk::HostOperation::SetValue, 1);
    EXPECT_THROW(window.click(page(), OnlySoundLabel), pluginsdk::HostFault);
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.openHandles, 0u);
    EXPECT_TRUE(written.empty());

    host.console().useFaultPlan(nullptr);
    window.moveMouseAway();
    EXPECT_EQ(window.frame(page()).widgets, fullPage);
}

// The host's error from a click's write passes out of the page, whichever widget was clicked, and
// the page lets go of every handle on the way.
TEST_P(FailingWrites, LetTheHostsErrorThroughWithEveryHandleReleased) {
    const WriteCase& c = GetParam();
    set(expected_page::ModeVariable, OnlySoundMode);
    const auto stored = host.console().find(c.variable);
    ASSERT_TRUE(stored) << c.variable;
    const std::string before = stored->value;
    const std::vector<PageWidget> shownBefore = window.frame(page()).widgets;
    auto faults = std::make_shared<pluginsdk::FaultPlan>();
    host.console().useFaultPlan(faults);
    faults->failCall(pluginsdk::HostOperation::SetValue, 1);
    written.clear();

    EXPECT_THROW(window.click(page(), c.label), pluginsdk::HostFault);

    EXPECT_EQ(faults->calls(pluginsdk::HostOperation::SetValue), 1u);
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(host.console().find(c.variable)->value, before);
    for (const auto& variable : host.console().list())
        EXPECT_EQ(variable.openHandles, 0u) << variable.name;
    host.console().useFaultPlan(nullptr);
    window.moveMouseAway();
    EXPECT_EQ(window.frame(page()).widgets, shownBefore);
}

INSTANTIATE_TEST_SUITE_P(Widgets, FailingWrites, ::testing::ValuesIn(widgetsThatWrite()),
                         labelName);
