#include "command_line_rules.h"

#include <CLI/CLI.hpp>

#include <cstddef>
#include <memory>

#include "printable_text.h"

namespace {

// The help text as the programs print it: the synopsis, the description, the arguments and
// options as CLI11 lists them, then the footer.
class HelpFormatter : public CLI::Formatter {
public:
    explicit HelpFormatter(std::string synopsis) : synopsis_(std::move(synopsis)) {
        column_width(24);
    }

    std::string make_help(const CLI::App* app, std::string,
                          CLI::AppFormatMode mode) const override {
        return synopsis_ + "\n" + app->get_description() + make_positionals(app) +
               make_groups(app, mode) + "\n" + make_footer(app);
    }

private:
    std::string synopsis_;
};

// CLI11's words for an option given without its value ("--seed: 1 required N missing") or a flag
// given one ("json was given a disallowed flag override"), in the rules' words; other messages as
// CLI11 words them.
std::string mismatchText(const CLI::App& app, const std::string& message) {
    for (const CLI::Option* option : app.get_options()) {
        if (!option->nonpositional()) continue;
        const std::string name = option->get_name();
        if (option->get_items_expected_max() > 0 && message.rfind(name + ":", 0) == 0)
            return name + " needs a value";
        if (option->get_items_expected_max() == 0 &&
            message.rfind(name.substr(2) + " was given", 0) == 0)
            return name + " takes no value";
    }
    return echoed(message);
}

// `arguments` with each "--name=" of an option that takes a value written as "--name" and an empty
// argument: CLI11 would take the argument after it for the value. Up to "--", and never in an
// option's value.
std::vector<std::string> withEmptyValuesApart(const CLI::App& app,
                                              const std::vector<std::string>& arguments) {
    std::vector<std::string> apart;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            apart.insert(apart.end(), arguments.begin() + static_cast<std::ptrdiff_t>(i),
                         arguments.end());
            break;
        }
        const std::size_t equals = argument.find('=');
        const CLI::Option* option = argument.rfind("--", 0) == 0
                                        ? app.get_option_no_throw(argument.substr(0, equals))
                                        : nullptr;
        const bool takesValue =
            option && option->nonpositional() && option->get_items_expected_max() > 0;
        if (takesValue && equals == argument.size() - 1) {
            apart.push_back(argument.substr(0, equals));
            apart.emplace_back();
            continue;
        }
        apart.push_back(argument);
        if (takesValue && equals == std::string::npos && i + 1 < arguments.size())
            apart.push_back(arguments[++i]);
    }
    return apart;
}

}  // namespace

void followCommandLineRules(CLI::App& app, const std::string& synopsis) {
    app.formatter(std::make_shared<HelpFormatter>(synopsis));
    app.set_help_flag("-h,--help", "this text");
    // Unknown options are kept aside, so that the mistake is told in the rules' words.
    app.allow_extras();
    // The same rules on every system: an argument that starts with '/' is a path, on Windows too.
    app.allow_windows_style_options(false);
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.option_defaults()->disable_flag_override();
}

CLI::Option* listOption(CLI::Option* option) {
    return option->take_all()->allow_extra_args(false);
}

ParsedArguments parseArguments(CLI::App& app, const std::vector<std::string>& arguments) {
    ParsedArguments parsed;
    const std::vector<std::string> apart = withEmptyValuesApart(app, arguments);
    std::vector<std::string> reversed(apart.rbegin(), apart.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        parsed.help = true;
        return parsed;
    } catch (const CLI::ArgumentMismatch& error) {
        throw UsageError(mismatchText(app, error.what()));
    } catch (const CLI::ParseError& error) {
        throw UsageError(echoed(error.what()));
    }
    // What no option and no positional took, in the order given; after "--", only surplus
    // positional arguments.
    bool positional = false;
    for (const std::string& argument : app.remaining()) {
        if (!positional && argument == "--") {
            positional = true;
        } else if (!positional && argument.size() > 1 && argument[0] == '-') {
            throw UsageError("unknown option " + echoed(argument));
        } else {
            parsed.surplus.push_back(argument);
        }
    }
    for (const CLI::Option* option : app.get_options()) {
        // A flag given twice is as much a slip as an option given twice.
        if (option->nonpositional() &&
            option->get_multi_option_policy() != CLI::MultiOptionPolicy::TakeAll &&
            option->count() > 1)
            throw UsageError(option->get_name() + " may be given only once");
    }
    return parsed;
}

std::string echoed(const std::string& text) {
    return terminalText(excerpt(text));
}
