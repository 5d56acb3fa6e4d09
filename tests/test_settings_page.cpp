#include <gtest/gtest.h>

#include <imgui.h>

#include <ostream>
#include <string>
#include <vector>

#include "expected_page.h"
#include "pluginsdk/host/fault_plan.h"
#include "pluginsdk/host/gui_internals.h"
#include "pluginsdk/host/settings_host.h"
#include "support/drawn_text.h"
#include "support/hosted_halvane.h"
#include "support/named_case.h"

using pluginsdk::PageFrame;
using pluginsdk::PageWidget;
using Kind = pluginsdk::PageWidget::Kind;

namespace pluginsdk {
// Widgets in test output by kind, label and state.
void PrintTo(const PageWidget& widget, std::ostream* out) {
    *out << describe(widget);
}
}  // namespace pluginsdk

namespace {

using expected_page::FocusNote;
using expected_page::PageName;
using expected_page::Switches;

const ImVec4 CreditColour(expected_page::CreditColour.red, expected_page::CreditColour.green,
                          expected_page::CreditColour.blue, expected_page::CreditColour.alpha);
constexpr const char* DisabledLabel = expected_page::RadioLabels[0];
constexpr const char* OnlySoundLabel = expected_page::RadioLabels[1];
constexpr const char* SetFocusLabel = expected_page::RadioLabels[2];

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

    std::vector<bool> radioStates(const PageFrame& frame) {
        std::vector<bool> states;
        for (const auto& widget : frame.widgets) {
            if (widget.kind == Kind::RadioButton) states.push_back(widget.state);
        }
        return states;
    }

    // The vertices the page's window drew in the given colour.
    int verticesInColour(const ImVec4& colour) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(window.context());
        const ImU32 packed = ImGui::ColorConvertFloat4ToU32(colour);
        int count = 0;
        for (const ImDrawVert& vertex : pluginsdk::gui::drawList(PageName)->VtxBuffer) {
            if (vertex.col == packed) ++count;
        }
        ImGui::SetCurrentContext(previous);
        return count;
    }

    // The page's lines of text from top to bottom, each with its runs from left to right.
    std::vector<std::vector<DrawnText>> drawnLines() {
        std::vector<std::vector<DrawnText>> lines;
        for (const DrawnText& text : drawnTexts(window.context(), PageName)) {
            if (lines.empty() || lines.back().front().top != text.top) lines.emplace_back();
            lines.back().push_back(text);
        }
        return lines;
    }

    ImU32 packed(const ImVec4& colour) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(window.context());
        const ImU32 value = ImGui::ColorConvertFloat4ToU32(colour);
        ImGui::SetCurrentContext(previous);
        return value;
    }

    pluginsdk::SettingsWindowHost window{PageName};
    std::vector<std::string> written;
};

std::vector<std::string> textsOf(const std::vector<DrawnText>& line) {
    std::vector<std::string> texts;
    for (const DrawnText& text : line) texts.push_back(text.text);
    return texts;
}

// Every variable at its default.
const std::vector<PageWidget> fullPage = expected_page::widgets({0, 0, 0, 0});

struct RadioCase {
    int modeBefore;
    const char* label;
    const char* written;
    std::vector<bool> drawnInTheClickFrame;
    std::vector<bool> drawnAfter;
};

class RadioClicks : public SettingsPage,
                    public ::testing::WithParamInterface<NamedCase<RadioCase>> {};

const NamedCase<RadioCase> radioCases[] = {
    {"DisableFromSetFocus",
     {.modeBefore = 2,
      .label = DisabledLabel,
      .written = "0",
      .drawnInTheClickFrame = {false, false, false},
      .drawnAfter = {true, false, false}}},
    {"OnlySoundFromDisabled",
     {.modeBefore = 0,
      .label = OnlySoundLabel,
      .written = "1",
      .drawnInTheClickFrame = {true, false, false},
      .drawnAfter = {false, true, false}}},
    {"OnlySoundFromSetFocus",
     {.modeBefore = 2,
      .label = OnlySoundLabel,
      .written = "1",
      .drawnInTheClickFrame = {false, false, false},
      .drawnAfter = {false, true, false}}},
    {"SetFocusFromOnlySound",
     {.modeBefore = 1,
      .label = SetFocusLabel,
      .written = "2",
      .drawnInTheClickFrame = {false, true, false},
      .drawnAfter = {false, false, true}}},
    {"SelectedAgain",
     {.modeBefore = 2,
      .label = SetFocusLabel,
      .written = "2",
      .drawnInTheClickFrame = {false, false, true},
      .drawnAfter = {false, false, true}}},
    {"FromAnUnknownMode",
     {.modeBefore = 5,
      .label = OnlySoundLabel,
      .written = "1",
      .drawnInTheClickFrame = {false, false, false},
      .drawnAfter = {false, true, false}}},
};

// Each widget that writes a variable when clicked.
struct WriteCase {
    const char* label;
    const char* variable;
};

const NamedCase<WriteCase> writeCases[] = {
    {"PluginDisabled", {.label = DisabledLabel, .variable = expected_page::ModeVariable}},
    {"ActivateSound", {.label = OnlySoundLabel, .variable = expected_page::ModeVariable}},
    {"SetWindowFocus", {.label = SetFocusLabel, .variable = expected_page::ModeVariable}},
    {"OnKickoffCountdown", {.label = Switches[0].label, .variable = Switches[0].variable}},
    {"OnJoiningCountdown", {.label = Switches[1].label, .variable = Switches[1].variable}},
    {"OnGameStart", {.label = Switches[2].label, .variable = Switches[2].variable}},
};

class FailingWrites : public SettingsPage,
                      public ::testing::WithParamInterface<NamedCase<WriteCase>> {};

// Named after the variable that is missing.
struct MissingCase {
    std::size_t widgetsLeft;  // how much of the full page is still drawn
};

class MissingVariable : public SettingsPage,
                        public ::testing::WithParamInterface<NamedCase<MissingCase>> {};

}  // namespace

TEST_F(SettingsPage, ShowsTheModeTheSwitchesAndTheCredit) {
    set("Halvane_Mode", 1);
    set("onGameJoin", 1);
    std::vector<PageWidget> expected = fullPage;
    expected[0].state = false;
    expected[1].state = true;
    expected[5].state = true;
    EXPECT_EQ(window.frame(page()).widgets, expected);
    // The credit, and nothing else, in the credit colour.
    std::string inCreditColour;
    for (const DrawnText& text : drawnTexts(window.context(), PageName)) {
        if (text.colour == packed(CreditColour)) inCreditColour += text.text;
    }
    EXPECT_EQ(inCreditColour, expected_page::Credit);
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.openHandles, 0u);
}

// Where the page puts its widgets, from where their texts stand in the window: the three radio
// buttons on one line, an empty line, the heading, each check box on a line of its own, an empty
// line, the credit.
TEST_F(SettingsPage, LaysOutTheModeOnOneLineAndEachSwitchOnItsOwn) {
    window.frame(page());
    const auto lines = drawnLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(textsOf(lines[0]),
              (std::vector<std::string>{DisabledLabel, OnlySoundLabel, SetFocusLabel}));
    EXPECT_EQ(textsOf(lines[1]), std::vector<std::string>{expected_page::SwitchesHeading});
    EXPECT_EQ(textsOf(lines[2]), std::vector<std::string>{Switches[0].label});
    EXPECT_EQ(textsOf(lines[3]), std::vector<std::string>{Switches[1].label});
    EXPECT_EQ(textsOf(lines[4]), std::vector<std::string>{Switches[2].label});
    EXPECT_EQ(textsOf(lines[5]), std::vector<std::string>{expected_page::Credit});

    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(window.context());
    const float font = ImGui::GetFontSize();
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const float padding = ImGui::GetStyle().FramePadding.y;
    const ImVec4 textColour = ImGui::GetStyle().Colors[ImGuiCol_Text];
    ImGui::SetCurrentContext(previous);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ImU32 expected = packed(i == 5 ? CreditColour : textColour);
        for (const DrawnText& text : lines[i]) EXPECT_EQ(text.colour, expected) << text.text;
    }
    // A widget's label stands the frame padding below its top; a line of text at its top.
    const float framed = font + 2.0f * padding;
    const float emptyLine = font + spacing;
    auto widgetTop = [&](std::size_t line) { return lines[line].front().top - padding; };
    auto textTop = [&](std::size_t line) { return lines[line].front().top; };

    EXPECT_NEAR(textTop(1) - (widgetTop(0) + framed), spacing + emptyLine, 0.5f);
    EXPECT_NEAR(widgetTop(2) - (textTop(1) + font), spacing, 0.5f);
    EXPECT_NEAR(widgetTop(3) - widgetTop(2), framed + spacing, 0.5f);
    EXPECT_NEAR(widgetTop(4) - widgetTop(3), framed + spacing, 0.5f);
    EXPECT_NEAR(textTop(5) - (widgetTop(4) + framed), spacing + emptyLine, 0.5f);
    // One left edge for the lines, and the radio buttons side by side.
    for (std::size_t line = 2; line <= 4; ++line)
        EXPECT_EQ(lines[line].front().left, lines[0].front().left);
    EXPECT_EQ(lines[1].front().left, lines[5].front().left);
    EXPECT_LT(lines[0][0].left, lines[0][1].left);
    EXPECT_LT(lines[0][1].left, lines[0][2].left);
}

TEST_P(RadioClicks, WriteTheirModeThroughTheHostAndRedrawFromIt) {
    const RadioCase& c = GetParam().row;
    set("Halvane_Mode", c.modeBefore);
    written.clear();

    auto clickFrame = window.click(page(), c.label);
    ASSERT_TRUE(clickFrame);
    EXPECT_EQ(written, (std::vector<std::string>{std::string("Halvane_Mode=") + c.written}));
    EXPECT_EQ(radioStates(*clickFrame), c.drawnInTheClickFrame);
    EXPECT_EQ(radioStates(window.frame(page())), c.drawnAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, RadioClicks, ::testing::ValuesIn(radioCases), CaseName());

TEST_F(SettingsPage, AModeClickReachesThePluginThroughItsCallback) {
    set("onGameJoin", 1);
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
    set("Halvane_Mode", 1);
    host.game().setOnline(true);
    ASSERT_TRUE(window.click(page(), Switches[0].label));
    fire(GameFacts::KickoffCountdownBegins);
    fire(GameFacts::OnlineJoinStarts);
    EXPECT_EQ(seen().focusMessages, 1);
}

TEST_F(SettingsPage, OnlyTheSetFocusButtonCarriesTheFullscreenNote) {
    auto focus = window.hover(page(), SetFocusLabel);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->tooltip, std::optional<std::string>(FocusNote));
    for (const char* label : {DisabledLabel, OnlySoundLabel}) {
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
        EXPECT_EQ(frame->tooltip, std::optional<std::string>(c.tooltip));
    }
}

TEST_P(MissingVariable, EndsThePageWhereTheVariableWouldBeDrawn) {
    ASSERT_TRUE(host.console().remove(GetParam().name));
    const std::vector<PageWidget> expected(
        fullPage.begin(), fullPage.begin() + static_cast<long>(GetParam().row.widgetsLeft));
    EXPECT_EQ(window.frame(page()).widgets, expected);
    EXPECT_EQ(verticesInColour(CreditColour), 0);
    for (const auto& variable : host.console().list()) EXPECT_EQ(variable.openHandles, 0u);
    if (GetParam().row.widgetsLeft >= 3) {
        auto frame = window.hover(page(), SetFocusLabel);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->tooltip, std::optional<std::string>(FocusNote));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variables, MissingVariable,
    ::testing::Values(NamedCase<MissingCase>{"Halvane_Mode", {.widgetsLeft = 0}},
                      NamedCase<MissingCase>{"onKickOff", {.widgetsLeft = 4}},
                      NamedCase<MissingCase>{"onGameJoin", {.widgetsLeft = 5}},
                      NamedCase<MissingCase>{"onGameStart", {.widgetsLeft = 6}}),
    CaseName());

TEST_F(SettingsPage, ThePageComesBackOnceTheVariableExistsAgain) {
    host.console().remove("onKickOff");
    EXPECT_EQ(window.frame(page()).widgets.size(), 4u);
    host.console().makeManager()->registerCvar("onKickOff", "1");
    auto widgets = window.frame(page()).widgets;
    ASSERT_EQ(widgets.size(), fullPage.size());
    EXPECT_TRUE(widgets[4].state);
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
    // Each of the four look-ups fails in turn, then the write of a click.
    for (std::size_t lookup = 1; lookup <= 4; ++lookup) {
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
    const WriteCase& c = GetParam().row;
    set("Halvane_Mode", 1);
    const std::string before = host.console().find(c.variable)->value;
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
    EXPECT_EQ(window.frame(page()).widgets.size(), fullPage.size());
}

INSTANTIATE_TEST_SUITE_P(Widgets, FailingWrites, ::testing::ValuesIn(writeCases), CaseName());
