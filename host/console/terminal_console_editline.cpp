// A player's lines through editline (BSD libedit): editing, history and completion.
#include <histedit.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "console_completion.h"
#include "console_history_file.h"
#include "printable_text.h"
#include "script_input.h"
#include "terminal_console.h"
#include "termination_signals.h"

namespace {

constexpr int StandardError = 2;
constexpr int HistoryLines = 1000;
constexpr int OutputStream = 1;  // editline's number for its output stream

// The user's character set (LC_CTYPE from the environment) on this thread while one lives, so that
// editline takes in and shows what the terminal sends; the rest of the program keeps the C locale.
class UserCharacterSet {
public:
    UserCharacterSet() : own_(newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        if (own_) previous_ = uselocale(own_);
    }
    ~UserCharacterSet() {
        if (!own_) return;
        uselocale(previous_);
        freelocale(own_);
    }
    UserCharacterSet(const UserCharacterSet&) = delete;
    UserCharacterSet& operator=(const UserCharacterSet&) = delete;

private:
    locale_t own_;
    locale_t previous_ = nullptr;
};

struct EditLineEnd {
    void operator()(EditLine* line) const { el_end(line); }
};
struct HistoryEnd {
    void operator()(History* history) const { history_end(history); }
};

// What the editor's functions reach through editline's client data.
struct Editor {
    MatchHost& host;
    std::optional<std::string> historyPath;
    bool historyFailed = false;
    std::unique_ptr<History, HistoryEnd> history;
    std::unique_ptr<EditLine, EditLineEnd> line;
};

Editor& editorOf(EditLine* line) {
    void* data = nullptr;
    el_get(line, EL_CLIENTDATA, &data);
    return *static_cast<Editor*>(data);
}

char* promptOf(EditLine*) {
    return const_cast<char*>(ScriptConsole::Prompt);
}

// Shows the candidates on a line of their own under the line being edited.
void list(EditLine* line, const std::vector<std::string>& candidates) {
    std::FILE* out = nullptr;
    if (el_get(line, EL_GETFP, OutputStream, &out) != 0 || !out) return;
    std::string text = "\n";
    for (std::size_t i = 0; i < candidates.size(); ++i)
        text += (i > 0 ? "  " : "") + terminalText(candidates[i]);
    text += "\n";
    std::fputs(text.c_str(), out);
    std::fflush(out);
}

// Tab: the one candidate whole, else what the candidates share, else the list of them.
unsigned char complete(EditLine* line, int) {
    const LineInfo* info = el_line(line);
    const std::string typed(info->buffer, info->cursor);
    Completion completion;
    try {
        completion = completionAt(editorOf(line).host, typed);
    } catch (const std::exception&) {
        return CC_REFRESH_BEEP;
    }
    if (completion.candidates.empty()) return CC_REFRESH_BEEP;
    const std::size_t typedSize = typed.size() - completion.from;
    if (completion.candidates.size() == 1) {
        const std::string rest = completion.candidates[0].substr(typedSize) + completion.after;
        if (!rest.empty()) el_insertstr(line, rest.c_str());
        return CC_REFRESH;
    }
    if (const std::string shared = sharedStart(completion.candidates); shared.size() > typedSize) {
        el_insertstr(line, shared.substr(typedSize).c_str());
        return CC_REFRESH;
    }
    list(line, completion.candidates);
    return CC_REDISPLAY;
}

// Says once that the history cannot be kept in its file, which it leaves alone from then on.
void historyNotKept(Editor& editor, const std::string& reason) {
    editor.historyFailed = true;
    editor.host.log().error("cannot keep the console's history in " + *editor.historyPath + ": " +
                            reason + "; it lasts for this session only");
}

// Adds a line that holds a command to the history, and keeps the history in its file.
void remember(Editor& editor, const std::string& text) {
    if (text.find_first_not_of(" \t\r") == std::string::npos) return;
    HistEvent event;
    history(editor.history.get(), &event, H_ENTER, text.c_str());
    if (!editor.historyPath || editor.historyFailed) return;
    if (const std::string reason = saveHistoryFile(editor.history.get(), *editor.historyPath);
        !reason.empty())
        historyNotKept(editor, reason);
}

// Shows that the line was dropped, and leaves the cursor at the start of the next one.
void showDropped(EditLine* line) {
    std::FILE* out = nullptr;
    if (el_get(line, EL_GETFP, OutputStream, &out) != 0 || !out) return;
    std::fputs("^C\n", out);
    std::fflush(out);
}

// The next line; Ctrl-C drops the one being typed and gives a new prompt, as shells do.
bool readLine(Editor& editor, std::string& text) {
    for (;;) {
        int count = 0;
        const char* got = nullptr;
        int reason = 0;
        bool interrupted = false;
        {
            const UserCharacterSet characterSet;
            InterruptsAtThePrompt interrupts;
            got = el_gets(editor.line.get(), &count);
            reason = errno;
            interrupted = interrupts.taken();
        }
        if (interrupted) {
            showDropped(editor.line.get());
            continue;
        }
        if (count < 0 && reason == EINTR) continue;
        if (count < 0)
            throw ScriptReadError(std::string("cannot read standard input: ") +
                                  std::strerror(reason));
        if (!got || count == 0) return false;
        text.assign(got, static_cast<std::size_t>(count));
        if (!text.empty() && text.back() == '\n') text.pop_back();
        remember(editor, text);
        return true;
    }
}

// An editor on standard input and error, set up as editline's users expect, then as ~/.editrc
// says; none when editline cannot work the terminal.
bool setUp(Editor& editor) {
    const UserCharacterSet characterSet;
    editor.line.reset(el_init("halvane-host", stdin, stderr, stderr));
    editor.history.reset(history_init());
    if (!editor.line || !editor.history) return false;
    HistEvent event;
    history(editor.history.get(), &event, H_SETSIZE, HistoryLines);
    history(editor.history.get(), &event, H_SETUNIQUE, 1);
    if (editor.historyPath) {
        if (const std::string reason = loadHistoryFile(editor.history.get(), *editor.historyPath);
            !reason.empty())
            historyNotKept(editor, reason);
    }
    EditLine* line = editor.line.get();
    el_set(line, EL_CLIENTDATA, &editor);
    el_set(line, EL_EDITOR, "emacs");
    // The terminal is put back as it was before a signal ends the program.
    el_set(line, EL_SIGNAL, 1);
    el_set(line, EL_PROMPT, promptOf);
    el_set(line, EL_HIST, history, editor.history.get());
    // The wide form keeps these texts where they are; the narrow one copies them and never frees
    // the copies.
    el_wset(line, EL_ADDFN, L"halvane-complete",
            L"complete a command, variable, event or page label", complete);
    el_set(line, EL_BIND, "^I", "halvane-complete", nullptr);
    el_source(line, nullptr);
    return true;
}

}  // namespace

bool converseAtTerminal(ScriptConsole& console, MatchHost& host, std::istream& input,
                        const std::optional<std::string>& historyPath) {
    if (isatty(StandardError) == 0) return console.converse(input, std::cerr);
    Editor editor{host, historyPath, false, nullptr, nullptr};
    if (!setUp(editor)) return console.converse(input, std::cerr);
    return console.converse([&](std::string& line) { return readLine(editor, line); }, std::cerr);
}
