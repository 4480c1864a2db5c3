#include "sqlplus/result_format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "sandbox/text_case.h"

namespace sqlplus {

namespace {

using sandbox::Upper;

// Characters, not bytes, decide the width of UTF-8 text.
size_t Length(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::string Cut(const std::string& s, size_t width)
{
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == width)
                break;
            ++n;
        }
    }
    return s.substr(0, i);
}

std::string Pad(const std::string& s, size_t width, bool right)
{
    std::string cut = Cut(s, width);
    std::string fill(width - Length(cut), ' ');
    return right ? fill + cut : cut + fill;
}

std::vector<std::string> Words(const std::string& sql, size_t max)
{
    std::vector<std::string> words;
    std::istringstream in(sql);
    std::string w;
    while (words.size() < max && in >> w) {
        // "(" and ";" end a word: CREATE TABLE t(n NUMBER);
        size_t cut = w.find_first_of("(;");
        if (cut == 0)
            break;
        words.push_back(Upper(w.substr(0, cut)));
        if (cut != std::string::npos)
            break;
    }
    return words;
}

std::string Rows(unsigned long n, const char* verb)
{
    return std::to_string(n) + (n == 1 ? " row " : " rows ") + verb + ".";
}

}  // namespace

std::string FitNumber(const std::string& text, size_t width)
{
    if (Length(text) <= width)
        return text;
    char* end = nullptr;
    const long double value = std::strtold(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value))
        return std::string(width, '#');
    char buf[128];
    // Rounded to the places left after the integer part: .666666667, -3.3333333.
    const std::string integer = text.substr(0, text.find_first_of(".eE"));
    const size_t digits = integer.size() - (integer[0] == '-' || integer[0] == '+');
    if (text.find_first_of("eE") == std::string::npos && integer.size() < width) {
        // A zero before the point is not shown: .666666667 has nine places.
        const bool zero = digits == 1 && integer.back() == '0';
        for (int places = static_cast<int>(width - integer.size() + zero) - 1; places >= 0; --places) {
            std::snprintf(buf, sizeof buf, "%.*Lf", places, value);
            std::string fixed = buf;
            if (fixed.find('.') != std::string::npos) {
                while (fixed.back() == '0')
                    fixed.pop_back();
                if (fixed.back() == '.')
                    fixed.pop_back();
            }
            if (fixed.compare(0, 2, "0.") == 0)
                fixed.erase(0, 1);
            else if (fixed.compare(0, 3, "-0.") == 0)
                fixed.erase(1, 1);
            // All its digits rounded away: better in scientific notation.
            const bool vanished = value != 0 && (fixed == "0" || fixed == "-0");
            if (Length(fixed) <= width && !vanished)
                return fixed;
            if (vanished || digits == 0)
                break;
        }
    }
    // Scientific notation with as many places as fit: 1.2346E+10, -1.235E+10.
    for (int places = static_cast<int>(width) - 1; places >= 0; --places) {
        std::snprintf(buf, sizeof buf, "%.*LE", places, value);
        if (Length(buf) <= width)
            return buf;
    }
    return std::string(width, '#');
}

size_t ColumnWidth(const std::string& name, bool numeric, size_t declared_size, size_t max_text)
{
    // A number's heading is never cut: the column is as wide as it.
    if (numeric)
        return std::max<size_t>(10, Length(name));
    return std::max<size_t>(1, std::min(declared_size, max_text));
}

std::string Heading(const std::vector<Column>& columns)
{
    std::string names, dashes;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        names += (i ? " " : "") + Pad(c.name, c.width, c.numeric);
        dashes += (i ? " " : "") + std::string(c.width, '-');
    }
    // Blanks at the end of a line are not printed (TRIMOUT ON).
    while (!names.empty() && names.back() == ' ')
        names.pop_back();
    return names + "\n" + dashes + "\n";
}

std::string Row(const std::vector<Column>& columns, const std::vector<std::optional<std::string>>& values)
{
    std::string line;
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string v = i < values.size() && values[i] ? *values[i] : std::string();
        const Column& c = columns[i];
        // A number wider than its column is rounded to fit, as Oracle's client does.
        std::string cell = Pad(c.numeric ? FitNumber(v, c.width) : v, c.width, c.numeric);
        line += (i ? " " : "") + cell;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\n";
}

std::string QueryFeedback(size_t rows)
{
    if (rows == 0)
        return "no rows selected";
    return rows >= 6 ? std::to_string(rows) + " rows selected." : std::string();
}

std::string StatementFeedback(const std::string& sql, unsigned long rows, bool with_errors)
{
    std::vector<std::string> w = Words(sql, 6);
    if (w.empty())
        return std::string();
    const std::string& verb = w[0];
    if (verb == "INSERT")
        return Rows(rows, "created");
    if (verb == "UPDATE")
        return Rows(rows, "updated");
    if (verb == "DELETE")
        return Rows(rows, "deleted");
    if (verb == "MERGE")
        return Rows(rows, "merged");
    if (verb == "SELECT" || verb == "WITH")
        return QueryFeedback(rows);
    // A block may stand behind its label: <<outer>> DECLARE ...
    if (verb == "BEGIN" || verb == "DECLARE" || verb == "CALL" || verb == "EXEC" || verb == "EXECUTE" ||
        verb.compare(0, 2, "<<") == 0)
        return verb == "CALL" ? "Call completed." : "PL/SQL procedure successfully completed.";
    if (verb == "COMMIT")
        return "Commit complete.";
    if (verb == "ROLLBACK")
        return "Rollback complete.";
    if (verb == "SAVEPOINT")
        return "Savepoint created.";
    if (verb == "GRANT")
        return "Grant succeeded.";
    if (verb == "REVOKE")
        return "Revoke succeeded.";
    if (verb == "COMMENT")
        return "Comment created.";
    if (verb == "RENAME")
        return "Table renamed.";
    if (verb == "LOCK")
        return "Table(s) Locked.";
    if (verb == "SET" && w.size() > 1 && w[1] == "TRANSACTION")
        return "Transaction set.";
    const char* done = verb == "CREATE" ? "created" : verb == "DROP" ? "dropped" : verb == "ALTER" ? "altered"
                     : verb == "TRUNCATE" ? "truncated" : verb == "ANALYZE" ? "analyzed" : nullptr;
    if (!done)
        return "Statement processed.";
    // The object kind: CREATE [OR REPLACE] [PUBLIC|GLOBAL TEMPORARY|UNIQUE|BITMAP] kind [BODY]
    size_t k = 1;
    if (k + 1 < w.size() && w[k] == "OR" && w[k + 1] == "REPLACE")
        k += 2;
    static const char* const skip[] = {"PUBLIC", "GLOBAL", "TEMPORARY", "UNIQUE", "BITMAP", "EDITIONABLE",
                                       "NONEDITIONABLE", "FORCE", "NOFORCE"};
    while (k < w.size() && std::find(std::begin(skip), std::end(skip), w[k]) != std::end(skip))
        ++k;
    std::string kind = k < w.size() ? w[k] : "STATEMENT";
    // ALTER PACKAGE p COMPILE [DEBUG] BODY compiles the body alone.
    const bool compiles_body = verb == "ALTER" && (kind == "PACKAGE" || kind == "TYPE") && k + 3 < w.size() &&
                               w[k + 2] == "COMPILE" &&
                               (w[k + 3] == "BODY" || (w[k + 3] == "DEBUG" && k + 4 < w.size() && w[k + 4] == "BODY"));
    if (compiles_body)
        kind += " BODY";
    else if (kind == "MATERIALIZED" && k + 1 < w.size())
        kind += " " + w[k + 1];
    else if ((kind == "PACKAGE" || kind == "TYPE") && k + 1 < w.size() && w[k + 1] == "BODY")
        kind += " BODY";
    else if (kind == "DATABASE" && k + 1 < w.size() && w[k + 1] == "LINK")
        kind += " LINK";
    std::string text;
    for (size_t i = 0; i < kind.size(); ++i)
        text += i == 0 ? kind[i] : static_cast<char>(std::tolower(static_cast<unsigned char>(kind[i])));
    // The warning spells a body "Package Body" / "Type Body", unlike the
    // plain feedback.
    if (with_errors)
        return "Warning: " + (kind.size() > 5 && kind.compare(kind.size() - 5, 5, " BODY") == 0
                                  ? text.substr(0, text.size() - 4) + "Body"
                                  : text) +
               " " + done + " with compilation errors.";
    return text + " " + done + ".";
}

std::string ErrorListing(const std::string& where, const std::string& text)
{
    const size_t width = 65;
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, current;
        while (words >> word) {
            if (!current.empty() && Length(current) + 1 + Length(word) > width) {
                lines.push_back(current);
                current.clear();
            }
            current += (current.empty() ? "" : " ") + word;
        }
        if (!current.empty())
            lines.push_back(current);
    }
    std::string out = where + std::string(where.size() < 8 ? 9 - where.size() : 1, ' ');
    for (size_t k = 0; k < lines.size(); ++k)
        out += (k ? std::string(9, ' ') : std::string()) + lines[k] + "\n";
    return lines.empty() ? out + "\n" : out;
}

}  // namespace sqlplus
