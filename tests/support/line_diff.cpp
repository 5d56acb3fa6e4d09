/*
 * Compares two lists of lines and prints the differences. lineDiff fills a table of longest common
 * runs from the ends backwards, then walks it forwards to emit steps; unifiedDiff groups those
 * steps into hunks and turns their indices into line numbers. Steps hold indices and no text, so
 * unifiedDiff needs the same two lists that lineDiff compared.
 */
#include "support/line_diff.h"

#include <algorithm>

std::vector<DiffStep> lineDiff(
    const std::vector<std::string>& expected, const std::vector<std::string>& observed,
    const std::function<bool(const std::string&, const std::string&)>& same) {
    // common[i][j]: the longest run of agreeing lines in expected[i..] and observed[j..].
    const std::size_t rows = expected.size();
    const std::size_t columns = observed.size();
    // The extra row and column stay zero, so the reads at i + 1 and j + 1 need no bounds check.
    std::vector<std::vector<std::size_t>> common(rows + 1, std::vector<std::size_t>(columns + 1));
    for (std::size_t i = rows; i-- > 0;) {
        for (std::size_t j = columns; j-- > 0;) {
            common[i][j] = same(observed[j], expected[i])
                               ? common[i + 1][j + 1] + 1
                               : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<DiffStep> steps;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < rows || j < columns) {
        if (i < rows && j < columns && same(observed[j], expected[i])) {
            steps.push_back({DiffStep::Same, i++, j++});
        } else if (i < rows && (j == columns || common[i + 1][j] >= common[i][j + 1])) {
            // A tie lands here too: {a, b} against {a, c} gives Same(0, 0), OnlyExpected(1, 1),
            // OnlyObserved(2, 1).
            steps.push_back({DiffStep::OnlyExpected, i++, j});  // removals before additions
        } else {
            steps.push_back({DiffStep::OnlyObserved, i, j++});
        }
    }
    return steps;
}

std::string unifiedDiff(const std::vector<DiffStep>& steps,
                        const std::vector<std::string>& expected,
                        const std::vector<int>& expectedNumbers,
                        const std::vector<std::string>& observed, const std::string& expectedName) {
    constexpr std::size_t Context = 3;
    std::string text = "--- " + expectedName + "\n+++ observed\n";
    // The number in the file of the expected line at `index`, or of the place after the last.
    const auto fileNumber = [&](std::size_t index) {
        if (index < expectedNumbers.size()) return expectedNumbers[index];
        return expectedNumbers.empty() ? 1 : expectedNumbers.back() + 1;
    };
    std::size_t at = 0;
    while (at < steps.size()) {
        if (steps[at].kind == DiffStep::Same) {
            ++at;
            continue;
        }
        // A hunk: this change and the next ones closer than twice the context, with context.
        const std::size_t first = at > Context ? at - Context : 0;
        std::size_t last = at;
        // `last` moves before the distance is tested, so changes with six equal lines between them
        // share a hunk. With seven between them they get two hunks, whose contexts do not overlap.
        for (std::size_t next = at; next < steps.size(); ++next) {
            if (steps[next].kind != DiffStep::Same) last = next;
            if (next - last > 2 * Context) break;
        }
        const std::size_t end = std::min(steps.size(), last + 1 + Context);
        std::size_t expectedCount = 0;
        std::size_t observedCount = 0;
        std::string body;
        for (std::size_t k = first; k < end; ++k) {
            const DiffStep& step = steps[k];
            if (step.kind != DiffStep::OnlyObserved) ++expectedCount;
            if (step.kind != DiffStep::OnlyExpected) ++observedCount;
            if (step.kind == DiffStep::OnlyObserved) {
                body += "+" + observed[step.observed] + "\n";
            } else {
                body += (step.kind == DiffStep::Same ? " " : "-") + expected[step.expected] + "\n";
            }
        }
        // A side with no lines in the hunk names the line before it: with an empty expected list
        // this is 1 - 1, printed as "-0,0". The observed start is a zero-based index, so it gains
        // one unless its count is zero.
        const int expectedStart = fileNumber(steps[first].expected) - (expectedCount == 0 ? 1 : 0);
        const std::size_t observedStart = steps[first].observed + (observedCount == 0 ? 0 : 1);
        text += "@@ -" + std::to_string(expectedStart) + "," + std::to_string(expectedCount) +
                " +" + std::to_string(observedStart) + "," + std::to_string(observedCount) +
                " @@\n" + body;
        at = end;
    }
    return text;
}
