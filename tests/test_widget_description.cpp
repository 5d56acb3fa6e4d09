// The one way a widget is written for a reader: in halvane-host's text output, in the
// validator's reports and in the tests' own failure messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pluginsdk/host/settings_host.h"

namespace {

using pluginsdk::PageWidget;
using Kind = PageWidget::Kind;

struct DescriptionCase {
    PageWidget widget;
    const char* text;
};

const DescriptionCase descriptionCases[] = {
    {{Kind::RadioButton, "Chosen", true}, "radio (x) Chosen"},
    {{Kind::RadioButton, "Not chosen", false}, "radio ( ) Not chosen"},
    {{Kind::Checkbox, "a switch", true}, "checkbox [x] a switch"},
    {{Kind::Checkbox, "a switch", false}, "checkbox [ ] a switch"},
    // A text has no state to show, whatever the record holds.
    {{Kind::Text, "A line of text", false}, "text A line of text"},
    {{Kind::Text, "A line of text", true}, "text A line of text"},
    {{Kind::Checkbox, "", false}, "checkbox [ ] "},
};

}  // namespace

TEST(WidgetDescription, ShowsTheKindTheStateAsTheLogMarksItAndTheLabel) {
    for (const DescriptionCase& c : descriptionCases) {
        EXPECT_EQ(pluginsdk::describe(c.widget), c.text);
    }
}

TEST(WidgetDescription, AListIsBracketedWithItsWidgetsInOrder) {
    EXPECT_EQ(pluginsdk::describe(std::vector<PageWidget>{}), "[]");
    EXPECT_EQ(pluginsdk::describe(
                  std::vector<PageWidget>{descriptionCases[0].widget, descriptionCases[4].widget}),
              "[radio (x) Chosen, text A line of text]");
}
