#include "UnifiedDiff.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kContext = 3;
// Beyond this many cells the changed middle is shown as removed and added
// as a whole instead of being matched line by line.
constexpr size_t kMaxMatchCells = size_t{4} << 20;

std::vector<std::string_view> SplitLines(const std::string& text)
{
    std::vector<std::string_view> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t lineFeed = text.find('\n', begin);
        const size_t end = lineFeed == std::string::npos ? text.size() : lineFeed + 1;
        lines.emplace_back(text.data() + begin, end - begin);
        begin = end;
    }
    return lines;
}

enum class Op : uint8_t { Same, Removed, Added };

struct Edit {
    Op op;
    size_t oldLine; // the line of old (Same, Removed) or its position (Added)
    size_t newLine; // the line of new (Same, Added) or its position (Removed)
};

// The middle lines [begin, oldEnd) of old against [begin, newEnd) of new,
// matched by their longest common subsequence.
void MatchMiddle(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b,
                 size_t aBegin, size_t aEnd, size_t bBegin, size_t bEnd, std::vector<Edit>& edits)
{
    const size_t n = aEnd - aBegin, m = bEnd - bBegin;
    if (n * m > kMaxMatchCells) {
        for (size_t i = aBegin; i < aEnd; ++i)
            edits.push_back({Op::Removed, i, bBegin});
        for (size_t j = bBegin; j < bEnd; ++j)
            edits.push_back({Op::Added, aEnd, j});
        return;
    }
    // lcs[i][j]: the common length of a[i..] and b[j..].
    std::vector<uint32_t> lcs((n + 1) * (m + 1), 0);
    const auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            lcs[at(i, j)] = a[aBegin + i] == b[bBegin + j]
                                ? lcs[at(i + 1, j + 1)] + 1
                                : std::max(lcs[at(i + 1, j)], lcs[at(i, j + 1)]);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[aBegin + i] == b[bBegin + j]) {
            edits.push_back({Op::Same, aBegin + i++, bBegin + j++});
        } else if (i < n && (j == m || lcs[at(i + 1, j)] >= lcs[at(i, j + 1)])) {
            edits.push_back({Op::Removed, aBegin + i++, bBegin + j});
        } else {
            edits.push_back({Op::Added, aBegin + i, bBegin + j++});
        }
    }
}

std::vector<Edit> EditScript(const std::vector<std::string_view>& a,
                             const std::vector<std::string_view>& b)
{
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    std::vector<Edit> edits;
    for (size_t i = 0; i < prefix; ++i)
        edits.push_back({Op::Same, i, i});
    MatchMiddle(a, b, prefix, a.size() - suffix, prefix, b.size() - suffix, edits);
    for (size_t k = suffix; k > 0; --k)
        edits.push_back({Op::Same, a.size() - k, b.size() - k});
    return edits;
}

// The line as it stands, its CR kept: a patch of a file with CR LF line
// ends must carry them to apply.
void AppendLine(std::string& out, char mark, std::string_view line)
{
    out += mark;
    out.append(line.data(), line.size());
    if (line.empty() || line.back() != '\n')
        out += "\n\\ No newline at end of file\n";
}

// "start,count" of a hunk's range, "start" alone for one line; an empty
// range names the line before it.
std::string Range(size_t first, size_t count)
{
    if (count == 1)
        return std::to_string(first + 1);
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

void AppendHunk(std::string& out, const std::vector<Edit>& edits, size_t begin, size_t end,
                const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    size_t oldCount = 0, newCount = 0;
    for (size_t k = begin; k < end; ++k) {
        oldCount += edits[k].op != Op::Added ? 1 : 0;
        newCount += edits[k].op != Op::Removed ? 1 : 0;
    }
    out += "@@ -" + Range(edits[begin].oldLine, oldCount) + " +" +
           Range(edits[begin].newLine, newCount) + " @@\n";
    for (size_t k = begin; k < end; ++k) {
        const Edit& e = edits[k];
        if (e.op == Op::Same)
            AppendLine(out, ' ', a[e.oldLine]);
        else if (e.op == Op::Removed)
            AppendLine(out, '-', a[e.oldLine]);
        else
            AppendLine(out, '+', b[e.newLine]);
    }
}

} // namespace

std::string UnifiedDiff(const std::string& oldText, const std::string& newText,
                        const std::string& oldLabel, const std::string& newLabel)
{
    if (oldText == newText)
        return std::string();
    const std::vector<std::string_view> a = SplitLines(oldText), b = SplitLines(newText);
    const std::vector<Edit> edits = EditScript(a, b);
    std::string out = "--- " + oldLabel + "\n+++ " + newLabel + "\n";
    // A hunk runs from kContext lines before a change to kContext lines after
    // the last change that is at most 2 * kContext lines from the next.
    size_t k = 0;
    while (k < edits.size()) {
        while (k < edits.size() && edits[k].op == Op::Same)
            ++k;
        if (k == edits.size())
            break;
        const size_t begin = k >= kContext ? k - kContext : 0;
        size_t lastChange = k;
        for (size_t s = k; s < edits.size(); ++s) {
            if (edits[s].op != Op::Same)
                lastChange = s;
            else if (s - lastChange > 2 * kContext)
                break;
        }
        const size_t end = std::min(edits.size(), lastChange + 1 + kContext);
        AppendHunk(out, edits, begin, end, a, b);
        k = end;
    }
    return out;
}
