/*
 * Holds the table of console commands and finds the row that a line's words call for. runCommand
 * takes the first row whose name and number of arguments fit, and the row's function passes the
 * arguments on to MatchHost. Rows with an empty name serve the console variables, where the first
 * word is the variable itself. Error messages and the help text are built from the same table, so
 * a new row shows up in both.
 */
#include "host_commands.h"

#include <map>
#include <string_view>

#include "command_error.h"
#include "match_host.h"
#include "pluginsdk/game_facts.h"
#include "printable_text.h"
#include "script_words.h"

namespace {

using Arguments = std::vector<std::string>;

// How the syntax of a variable's commands spells its name.
constexpr std::string_view VariableWord = "NAME";

const std::map<std::string, const char*>& eventShortNames() {
    static const std::map<std::string, const char*> names{
        {"kickoff", GameFacts::KickoffCountdownBegins},
        {"join", GameFacts::OnlineJoinStarts},
        {"start", GameFacts::TeamBeginsPlay},
    };
    return names;
}

void setOnline(MatchHost& host, const std::string&, const Arguments& arguments) {
    // The match is exact, so `ON` is refused. arguments[0] exists because the table asks for one
    // argument.
    if (arguments[0] != "on" && arguments[0] != "off") {
        throw CommandError("malformed value \"" + excerpt(arguments[0]) +
                           "\" for online: expected on or off");
    }
    host.setOnline(arguments[0] == "on");
}

void fire(MatchHost& host, const std::string&, const Arguments& arguments) {
    // Joining lets a full event name be written with or without quotes.
    const std::string name = joinedFrom(arguments, 0);
    auto shortName = eventShortNames().find(name);
    // A name that is not a short one goes to the host as typed.
    host.fire(shortName != eventShortNames().end() ? shortName->second : name);
}

void openWindow(MatchHost& host, const std::string&, const Arguments& arguments) {
    host.openGameWindow(arguments.empty() ? GameFacts::MainWindowTitle : joinedFrom(arguments, 0));
}

// The number of leading words of `words` that `name` spells, or 0 when it does not.
std::size_t nameLength(const char* name, const std::vector<std::string>& words) {
    // The name is split as a line is, so `window open` needs two matching words: `window open X`
    // gives 2, `window shut` gives 0.
    const std::vector<std::string> spelled = wordsOf(name);
    if (spelled.empty() || spelled.size() > words.size()) return 0;
    for (std::size_t i = 0; i < spelled.size(); ++i) {
        if (spelled[i] != words[i]) return 0;
    }
    return spelled.size();
}

std::string firstWordOf(const char* text) {
    const std::vector<std::string> words = wordsOf(text);
    return words.empty() ? std::string() : words[0];
}

// The syntax of a command, with the variable's name in place of NAME.
std::string syntaxFor(const HostCommand& command, const std::string& variable) {
    if (*command.name) return command.syntax;
    // The syntax of an unnamed row must begin with NAME, whose 4 characters are cut off here: for
    // a variable `speed`, `NAME VALUE` becomes `speed VALUE`.
    return variable + std::string(command.syntax).substr(VariableWord.size());
}

}  // namespace

const std::vector<HostCommand>& hostCommands() {
    // Rows are tried from top to bottom. The two unnamed ones are told apart by their argument
    // counts alone: one argument sets the variable, none prints it.
    static const std::vector<HostCommand> commands{
        {"", "NAME VALUE", "set a console variable, as the console does", 1, 1,
         [](MatchHost& host, const std::string& variable, const Arguments& arguments) {
             host.setVariable(variable, arguments[0]);
         }},
        {"", "NAME", "print its value", 0, 0,
         [](MatchHost& host, const std::string& variable, const Arguments&) {
             host.printVariable(variable);
         }},
        {"cvars", "cvars", "list the variables with value, default, description and bounds", 0, 0,
         [](MatchHost& host, const std::string&, const Arguments&) { host.listVariables(); }},
        {"online", "online on|off", "what IsInOnlineGame answers", 1, 1, setOnline},
        {"window open", "window open [TITLE]", "open the game's window behind the host's own", 0,
         AnyNumber, openWindow},
        {"window close", "window close", "close the game's window", 0, 0,
         [](MatchHost& host, const std::string&, const Arguments&) { host.closeGameWindow(); }},
        {"fire", "fire kickoff|join|start|\"FULL EVENT NAME\"", "fire one game event", 1, AnyNumber,
         fire},
        {"page", "page", "draw the settings page and list its widgets", 0, 0,
         [](MatchHost& host, const std::string&, const Arguments&) { host.drawPage(); }},
        {"hover", "hover LABEL", "the page with the mouse over a widget", 1, AnyNumber,
         [](MatchHost& host, const std::string&, const Arguments& arguments) {
             host.hover(joinedFrom(arguments, 0));
         }},
        {"click", "click LABEL", "press and release the mouse on a widget", 1, AnyNumber,
         [](MatchHost& host, const std::string&, const Arguments& arguments) {
             host.click(joinedFrom(arguments, 0));
         }},
        {"reload", "reload", "unload the plugin and load it again", 0, 0,
         [](MatchHost& host, const std::string&, const Arguments&) { host.reload(); }},
        {"unload", "unload", "unload the plugin", 0, 0,
         [](MatchHost& host, const std::string&, const Arguments&) { host.unload(); }},
    };
    return commands;
}

void runCommand(MatchHost& host, const std::vector<std::string>& words) {
    // A command's first word wins over a variable of the same name, so the rows for variables are
    // out of play on such a line.
    bool variable = host.isVariable(words[0]);
    for (const HostCommand& command : hostCommands()) {
        if (*command.name && firstWordOf(command.name) == words[0]) variable = false;
    }
    std::string forms;
    for (const HostCommand& command : hostCommands()) {
        const std::size_t length = *command.name ? nameLength(command.name, words) : 0;
        // A row belongs to the line's family when the first word agrees, even if the rest does
        // not. `window shut` therefore fails with both window forms listed, not as an unknown
        // command.
        const bool family = *command.name ? firstWordOf(command.name) == words[0] : variable;
        if (!family) continue;
        if (!forms.empty()) forms += " | ";
        // Collected before the row is known to fit, so that the message at the end can list each
        // form of the family.
        forms += syntaxFor(command, words[0]);
        if (*command.name && length == 0) continue;
        // What follows the name is the arguments; a variable's name is always one word.
        const std::size_t skipped = *command.name ? length : 1;
        const Arguments arguments(words.begin() + static_cast<std::ptrdiff_t>(skipped),
                                  words.end());
        // A wrong count moves on to the next row. For a variable `speed`, `speed` alone misses the
        // row that sets and reaches the one that prints, while `speed 1 2` fits neither and
        // reports `speed VALUE | speed`.
        if (arguments.size() < command.fewestArguments ||
            arguments.size() > command.mostArguments) {
            continue;
        }
        command.run(host, words[0], arguments);
        return;
    }
    // No form collected means that no row shares the first word and that it names no variable.
    if (forms.empty()) throw CommandError("unknown command \"" + excerpt(words[0]) + "\"");
    throw CommandError("malformed command, expected: " + forms);
}

std::string commandHelpText() {
    constexpr std::size_t Column = 21;
    std::string text;
    for (const HostCommand& command : hostCommands()) {
        const std::string syntax = command.syntax;
        text += "  " + syntax;
        // Strictly less, so that at least one space parts syntax and help. `page` gets 17 spaces;
        // a syntax of 21 characters or more has its help on the next line, indented by 23 to the
        // same column.
        if (syntax.size() < Column) {
            text += std::string(Column - syntax.size(), ' ');
        } else {
            text += "\n" + std::string(2 + Column, ' ');
        }
        text += std::string(command.help) + "\n";
    }
    return text;
}
