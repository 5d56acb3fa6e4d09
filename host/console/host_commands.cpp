/*
 * Maps the words of a script line to calls on a MatchHost through one table, hostCommands(), whose
 * rows hold a name, a syntax, an argument range and a function to run. runCommand looks for a row
 * whose name and argument count fit the line, and the row's function then calls the host and, in
 * several cases, its log. The same rows feed the help command, the --help text, the name list for
 * completion and the suggestions in error messages, so a new row shows up in them without further
 * work. Bad input found here is reported by throwing CommandError.
 */
#include "host_commands.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "closest_names.h"
#include "command_error.h"
#include "match_host.h"
#include "plugin_shape.h"
#include "pluginsdk/game_facts.h"
#include "printable_text.h"
#include "script_words.h"

namespace {

using Arguments = std::vector<ScriptWord>;

// Built on the first call and kept for the life of the program. The keys are sorted by std::map,
// and if two moments had the same short name, emplace would keep the first. The event pointers are
// those of plugin_shape::Moments, not copies of the text.
const std::map<std::string, const char*>& eventShortNames() {
    static const std::map<std::string, const char*> names = [] {
        std::map<std::string, const char*> all;
        for (const plugin_shape::Moment& moment : plugin_shape::Moments)
            all.emplace(moment.shortName, moment.event);
        return all;
    }();
    return names;
}

// "fire kickoff|join|start|"FULL EVENT NAME"", the moments in the plugin's order.
const char* fireSyntax() {
    // Static because the table stores the bare pointer from c_str(), which has to stay valid as
    // long as the table does.
    static const std::string syntax = [] {
        std::string text = "fire ";
        for (const plugin_shape::Moment& moment : plugin_shape::Moments)
            text += std::string(moment.shortName) + "|";
        return text + "\"FULL EVENT NAME\"";
    }();
    return syntax.c_str();
}

// Reads arguments[0] without a check, relying on the table row that admits exactly one argument.
// The comparison is exact, so "On" is refused. The host is changed before the log line is written.
void setOnline(MatchHost& host, const std::string&, const Arguments& arguments) {
    const std::string& value = arguments[0].text;
    if (value != "on" && value != "off") {
        throw CommandError("malformed value \"" + excerpt(value) +
                           "\" for online: expected on or off");
    }
    host.setOnline(value == "on");
    host.log().online(value == "on");
}

// A short name unquoted, or a full event name in quotes.
void fire(MatchHost& host, const std::string&, const Arguments& arguments) {
    const std::string name = joinedFrom(arguments, 0);
    // Quotes on the first word bypass the short names: `fire "kickoff"` hands the host kickoff as
    // a full event name, while `fire kickoff` sends the event that the short name stands for.
    if (arguments[0].quoted) {
        host.fire(name);
        return;
    }
    // The lookup takes the joined text of the arguments, not just the first word, so extra words
    // after a short name end in the error below instead of being dropped.
    if (auto shortName = eventShortNames().find(name); shortName != eventShortNames().end()) {
        host.fire(shortName->second);
        return;
    }
    std::string message = "fire knows no event \"" + excerpt(name) + "\"";
    if (const std::vector<std::string> similar = closestNames(name, eventShortNameList());
        !similar.empty()) {
        message += " (did you mean " + alternatives(similar) + "?)";
    }
    throw CommandError(message + "; it takes " + alternatives(eventShortNameList()) +
                       ", or a full event name in quotes or after event");
}

// Without arguments the window gets the game's main title. The row admits any number of words, so
// a title with spaces needs no quotes.
void openWindow(MatchHost& host, const std::string&, const Arguments& arguments) {
    const std::string title =
        arguments.empty() ? std::string(GameFacts::MainWindowTitle) : joinedFrom(arguments, 0);
    host.openGameWindow(title);
    host.log().windowOpened(title);
}

// Two names count as the same when editDistance finds nothing to change between them, so whatever
// that function treats as equal is equal here too. Names of different length are turned down
// before it is called.
bool sameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && editDistance(a, b) == 0;
}

// The mod host's `plugin` commands name the plugin by its module's name.
void requirePluginName(MatchHost& host, const Arguments& arguments) {
    const std::string name = host.pluginName();
    if (!sameLetters(arguments[0].text, name)) {
        throw CommandError("no plugin named \"" + excerpt(arguments[0].text) +
                           "\": this host holds " + excerpt(name));
    }
}

// Loading twice is no error: a notice is logged and the host is left alone. reload below makes no
// such check and leaves the matter to the host.
void load(MatchHost& host, const std::string&, const Arguments&) {
    if (host.isLoaded()) {
        host.log().notice(host.pluginName() + " is loaded already");
        return;
    }
    host.load();
}

void reload(MatchHost& host, const std::string&, const Arguments&) {
    host.reload();
}

// `command` as the mod host's `plugin` commands give it, after the plugin's name.
template <void (*command)(MatchHost&, const std::string&, const Arguments&)>
void forTheNamedPlugin(MatchHost& host, const std::string& variable, const Arguments& arguments) {
    // Throws on a wrong name, so the wrapped command does not run at all in that case. The
    // arguments are passed on with the plugin's name still in them, which suits load, unload and
    // reload because they ignore their arguments; a command that reads them would find the name at
    // index 0.
    requirePluginName(host, arguments);
    command(host, variable, arguments);
}

// Logs whatever host.unload() returns, so the log line comes after the unload has been carried
// out.
void unload(MatchHost& host, const std::string&, const Arguments&) {
    host.log().unloaded(host.unload());
}

// Ends the session; runCommand knows it by its address.
void quit(MatchHost&, const std::string&, const Arguments&) {}

void help(MatchHost& host, const std::string&, const Arguments& arguments);

// The number of leading words of `words` that `name` spells, or 0 when it does not.
std::size_t nameLength(const char* name, const std::vector<ScriptWord>& words) {
    // Matches whole words exactly: "window close" against the line `window close` gives 2, and
    // against `window` alone gives 0. Only the text is compared, so a quoted command word matches
    // as well.
    const std::vector<std::string> spelled = wordsOf(name);
    if (spelled.empty() || spelled.size() > words.size()) return 0;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] != words[i].text) return 0;
    }
    return spelled.size();
}

// Gives the word that groups related rows: "window open" and "window close" both yield "window".
std::string firstWordOf(const char* text) {
    const std::vector<std::string> words = wordsOf(text);
    return words.empty() ? std::string() : words[0];
}

// The syntax of a command, with the variable's name, when it takes one, in place of the word that
// stands for it.
std::string syntaxFor(const HostCommand& command, const std::string& variable) {
    if (!command.takesVariable) return command.syntax;
    // Cuts the placeholder off by its length, so the syntax of a variable's row has to begin with
    // its name. For "NAME VALUE" and the variable Halvane_Mode, the first 4 characters go and "
    // VALUE" is appended, giving "Halvane_Mode VALUE".
    return variable + std::string(command.syntax).substr(std::string_view(command.name).size());
}

// Width of the syntax column, counted after the two leading spaces, so descriptions start 23
// characters into the line when the syntax fits. helpLine and commandHelpText share it but treat a
// long syntax differently.
constexpr std::size_t HelpColumn = 21;

// The command as help shows it on one line.
std::string helpLine(const std::string& syntax, const std::string& text) {
    // Keeps at least two spaces before the description. "cvars" has 5 characters and gets 16
    // spaces; "plugin unload PLUGIN" has 20 and gets 2, which pushes its description one column to
    // the right.
    const std::size_t padding = syntax.size() + 2 < HelpColumn ? HelpColumn - syntax.size() : 2;
    return "  " + syntax + std::string(padding, ' ') + text;
}

void help(MatchHost& host, const std::string&, const Arguments& arguments) {
    const std::string asked = joinedFrom(arguments, 0);
    const bool variable = !asked.empty() && host.isVariable(asked);
    bool found = false;
    for (const HostCommand& command : hostCommands()) {
        // With nothing asked, all rows are shown. Otherwise a variable's name selects the rows
        // that take a variable, and a command is found by its full name or its first word: `help
        // window` lists both window commands, `help window open` just the one.
        const bool shown =
            asked.empty() ||
            (command.takesVariable ? variable
                                   : asked == command.name || asked == firstWordOf(command.name));
        if (!shown) continue;
        // When a variable was asked for, its own name replaces NAME in the syntax. In the full
        // list `variable` is false, so the placeholder stays.
        const std::string syntax = syntaxFor(command, variable ? asked : std::string(command.name));
        host.log().help(syntax, command.help, helpLine(syntax, command.help));
        found = true;
    }
    if (found) return;
    std::string message = "help knows no command \"" + excerpt(asked) + "\"";
    if (const std::vector<std::string> similar = closestNames(asked, commandNames());
        !similar.empty())
        message += " (did you mean " + alternatives(similar) + "?)";
    throw CommandError(message);
}

// The mod host names its console variables with an underscore, as sv_cheats.
bool looksLikeAVariable(const std::string& word) {
    return word.find('_') != std::string::npos;
}

// The error for a first word that names no command and no variable.
CommandError unknownWord(MatchHost& host, const std::string& word) {
    const std::vector<std::string> variables = host.variableNames();
    const std::vector<std::string> nearCommands = closestNames(word, commandNames());
    const std::vector<std::string> nearVariables = closestNames(word, variables);
    // Compares the first entry of each list, taking it as the nearest. The test is strict, so when
    // a command and a variable are equally far away the variable is suggested.
    const bool commandCloser = !nearCommands.empty() &&
                               (nearVariables.empty() || editDistance(word, nearCommands[0]) <
                                                             editDistance(word, nearVariables[0]));
    if (commandCloser) {
        return CommandError("unknown command \"" + excerpt(word) + "\"; did you mean " +
                            alternatives(nearCommands) + "?");
    }
    if (!nearVariables.empty()) {
        return CommandError("unknown variable \"" + excerpt(word) + "\"; did you mean " +
                            alternatives(nearVariables) + "?");
    }
    // Nothing is close enough to suggest. An underscore still marks the word as a variable, and
    // the reply then names the nearest variables however far off they are.
    if (looksLikeAVariable(word)) {
        std::string message = "unknown variable \"" + excerpt(word) + "\"";
        // Returns before the list of alternatives is built, as there would be no names to put in
        // it.
        if (variables.empty()) return CommandError(message + "; no plugin variable is known");
        return CommandError(message + "; the closest names are " +
                            alternatives(nearestNames(word, variables)));
    }
    return CommandError("unknown command \"" + excerpt(word) + "\"");
}

}  // namespace

std::vector<std::string> eventShortNameList() {
    std::vector<std::string> names;
    // Walks the sorted map, so the names come out in alphabetical order, unlike the text of
    // fireSyntax, which follows the order of the moments.
    for (const auto& [name, event] : eventShortNames()) names.push_back(name);
    return names;
}

std::vector<std::string> commandNames() {
    std::vector<std::string> names;
    for (const HostCommand& command : hostCommands()) {
        // The name in these rows is a placeholder, not a word to type, so it must not turn up in
        // completion or suggestions.
        if (command.takesVariable) continue;
        std::string name = firstWordOf(command.name);
        // Several rows share a first word, as the three plugin commands do; the linear search
        // keeps the first and preserves the table's order, which a set would lose.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    return names;
}

const std::vector<HostCommand>& hostCommands() {
    using enum CompletedArgument;
    // Built once, on the first call, so nothing used in these initialisers may call hostCommands()
    // itself. Row order matters: runCommand takes the first row that fits, and help and error
    // texts list the forms in this order. The argument limits are part of each function's
    // contract, since functions that read arguments[0] do not check that it exists. Rows that
    // leave out `completes` offer nothing for their arguments.
    static const std::vector<HostCommand> commands{
        {.name = "NAME",
         .takesVariable = true,
         .syntax = "NAME VALUE",
         .help = "set a console variable, as the console does",
         .fewestArguments = 1,
         .mostArguments = 1,
         .run = [](MatchHost& host, const std::string& variable,
                   const Arguments& arguments) { host.setVariable(variable, arguments[0].text); }},
        {.name = "NAME",
         .takesVariable = true,
         .syntax = "NAME",
         .help = "print its value",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = [](MatchHost& host, const std::string& variable,
                   const Arguments&) { host.printVariable(variable); }},
        {.name = "cvars",
         .syntax = "cvars",
         .help = "list the variables with value, default, description and bounds",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = [](MatchHost& host, const std::string&,
                   const Arguments&) { host.listVariables(); }},
        {.name = "online",
         .syntax = "online on|off",
         .help = "what IsInOnlineGame answers",
         .fewestArguments = 1,
         .mostArguments = 1,
         .run = setOnline},
        {.name = "window open",
         .syntax = "window open [TITLE]",
         .help = "open the game's window behind the host's own",
         .fewestArguments = 0,
         .mostArguments = AnyNumber,
         .run = openWindow},
        {.name = "window close",
         .syntax = "window close",
         .help = "close the game's window",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run =
             [](MatchHost& host, const std::string&, const Arguments&) {
                 host.closeGameWindow();
                 host.log().windowClosed();
             }},
        {.name = "fire",
         .syntax = fireSyntax(),
         .help = "fire one game event",
         .fewestArguments = 1,
         .mostArguments = AnyNumber,
         .completes = EventShortName,
         .run = fire},
        {.name = "event",
         .syntax = "event FULL EVENT NAME",
         .help = "fire a game event by its full name",
         .fewestArguments = 1,
         .mostArguments = AnyNumber,
         .run = [](MatchHost& host, const std::string&,
                   const Arguments& arguments) { host.fire(joinedFrom(arguments, 0)); }},
        {.name = "page",
         .syntax = "page",
         .help = "draw the settings page and list its widgets",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = [](MatchHost& host, const std::string&, const Arguments&) { host.drawPage(); }},
        {.name = "hover",
         .syntax = "hover LABEL",
         .help = "the page with the mouse over a widget",
         .fewestArguments = 1,
         .mostArguments = AnyNumber,
         .completes = PageLabel,
         .run = [](MatchHost& host, const std::string&,
                   const Arguments& arguments) { host.hover(joinedFrom(arguments, 0)); }},
        {.name = "click",
         .syntax = "click LABEL",
         .help = "press and release the mouse on a widget",
         .fewestArguments = 1,
         .mostArguments = AnyNumber,
         .completes = PageLabel,
         .run = [](MatchHost& host, const std::string&,
                   const Arguments& arguments) { host.click(joinedFrom(arguments, 0)); }},
        {.name = "load",
         .syntax = "load",
         .help = "load the plugin after an unload",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = load},
        {.name = "reload",
         .syntax = "reload",
         .help = "unload the plugin and load it again",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = reload},
        {.name = "unload",
         .syntax = "unload",
         .help = "unload the plugin",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = unload},
        {.name = "plugin load",
         .syntax = "plugin load PLUGIN",
         .help = "load, as the mod host's console says it",
         .fewestArguments = 1,
         .mostArguments = 1,
         .completes = PluginName,
         .run = forTheNamedPlugin<load>},
        {.name = "plugin unload",
         .syntax = "plugin unload PLUGIN",
         .help = "unload, as the mod host's console says it",
         .fewestArguments = 1,
         .mostArguments = 1,
         .completes = PluginName,
         .run = forTheNamedPlugin<unload>},
        {.name = "plugin reload",
         .syntax = "plugin reload PLUGIN",
         .help = "reload, as the mod host's console says it",
         .fewestArguments = 1,
         .mostArguments = 1,
         .completes = PluginName,
         .run = forTheNamedPlugin<reload>},
        {.name = "help",
         .syntax = "help [COMMAND]",
         .help = "list the commands, or the forms of one",
         .fewestArguments = 0,
         .mostArguments = AnyNumber,
         .completes = CommandName,
         .run = help},
        {.name = "?",
         .syntax = "?",
         .help = "the same as help",
         .fewestArguments = 0,
         .mostArguments = AnyNumber,
         .completes = CommandName,
         .run = help},
        {.name = "quit",
         .syntax = "quit",
         .help = "end the session",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = quit},
        {.name = "exit",
         .syntax = "exit",
         .help = "the same as quit",
         .fewestArguments = 0,
         .mostArguments = 0,
         .run = quit},
    };
    return commands;
}

// Needs at least one word, as words[0] is read unchecked. An exception from the command that is
// run passes through to the caller.
bool runCommand(MatchHost& host, const std::vector<ScriptWord>& words) {
    const std::string& first = words[0].text;
    bool variable = host.isVariable(first);
    for (const HostCommand& command : hostCommands()) {
        // A command's first word wins over a variable of the same name, so a plugin variable
        // cannot hide a command such as quit.
        if (!command.takesVariable && firstWordOf(command.name) == first) variable = false;
    }
    std::string forms;
    for (const HostCommand& command : hostCommands()) {
        const std::size_t length = command.takesVariable ? 0 : nameLength(command.name, words);
        // Rows of the same family share the line's first word. Their syntaxes are gathered even
        // when they do not fit, so that `window` alone can be answered with "window open [TITLE] |
        // window close".
        const bool family = command.takesVariable ? variable : firstWordOf(command.name) == first;
        if (!family) continue;
        if (!forms.empty()) forms += " | ";
        forms += syntaxFor(command, first);
        if (!command.takesVariable && length == 0) continue;
        // A variable's name is one word; a command's name may be longer, so `window open My Title`
        // skips 2 words and leaves 2 arguments.
        const std::size_t skipped = command.takesVariable ? 1 : length;
        const Arguments arguments(words.begin() + static_cast<std::ptrdiff_t>(skipped),
                                  words.end());
        // A wrong count moves on to the next row instead of failing. `Halvane_Mode` alone has 0
        // arguments, misses the form that needs 1 and lands on the one that prints the value.
        // AnyNumber is the largest std::size_t, so the upper test cannot fail there.
        if (arguments.size() < command.fewestArguments ||
            arguments.size() > command.mostArguments) {
            continue;
        }
        command.run(host, first, arguments);
        // quit and exit share one function, so comparing its address covers both. Another command
        // that should end the session has to use that same function.
        return command.run != quit;
    }
    // No gathered form means that no row starts with this word. Otherwise the word is known, and
    // the error lists the forms it could have taken.
    if (forms.empty()) throw unknownWord(host, first);
    throw CommandError("malformed command, expected: " + forms);
}

std::string commandHelpText() {
    constexpr std::size_t Column = HelpColumn;
    std::string text;
    for (const HostCommand& command : hostCommands()) {
        const std::string syntax = command.syntax;
        text += "  " + syntax;
        // A syntax of 21 characters or more, such as "event FULL EVENT NAME", gets a line to
        // itself, with the description below it indented by 23 spaces to line up with the others.
        // One of 20 characters still fits, with a single space between.
        if (syntax.size() < Column) {
            text += std::string(Column - syntax.size(), ' ');
        } else {
            text += "\n" + std::string(2 + Column, ' ');
        }
        text += std::string(command.help) + "\n";
    }
    return text;
}
