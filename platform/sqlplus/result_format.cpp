#include "sqlplus/result_format.h"

#include <algorithm>
#include <cctype>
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

// A decimal number as its digits (no leading or trailing zeros) and the
// power of ten of the place before the first: value = 0.digits x 10^exp.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp = 0;
};

bool ParseDecimal(const std::string& text, Decimal& d)
{
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        d.negative = text[i++] == '-';
    std::string digits;
    int point = -1;
    for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            if (point >= 0)
                return false;
            point = static_cast<int>(digits.size());
        } else {
            digits += text[i];
        }
    }
    if (digits.empty())
        return false;
    int exp = point >= 0 ? point : static_cast<int>(digits.size());
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        size_t used = 0;
        try {
            exp += std::stoi(text.substr(i + 1), &used);
        } catch (...) {
            return false;
        }
        i += 1 + used;
    }
    if (i != text.size())
        return false;
    size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d = Decimal();
        return true;
    }
    exp -= static_cast<int>(first);
    digits.erase(0, first);
    digits.erase(digits.find_last_not_of('0') + 1);
    d.digits = digits;
    d.exp = exp;
    return true;
}

// Keeps `keep` digits, rounding half away from zero; a carry adds a place.
void RoundDigits(Decimal& d, int keep)
{
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    if (static_cast<size_t>(keep) >= d.digits.size())
        return;
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    for (int k = keep - 1; up && k >= 0; --k) {
        if (d.digits[k] == '9') {
            d.digits[k] = '0';
        } else {
            ++d.digits[k];
            up = false;
        }
    }
    if (up) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp;
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    if (d.digits.empty())
        d.exp = 0;
}

std::string Fixed(const Decimal& d)
{
    std::string whole, fraction;
    for (int k = 0; k < std::max(d.exp, 0); ++k)
        whole += k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0';
    if (d.exp < 0)
        fraction.assign(-d.exp, '0');
    if (static_cast<int>(d.digits.size()) > std::max(d.exp, 0))
        fraction += d.digits.substr(std::max(d.exp, 0));
    std::string s = (d.negative ? "-" : "") + whole;
    // Oracle's client writes no zero before the point: .5, -.25
    return fraction.empty() ? (whole.empty() ? "0" : s) : s + "." + fraction;
}

std::string Scientific(Decimal d, size_t width)
{
    for (;;) {
        const int power = d.exp - 1;
        const std::string e = std::to_string(std::abs(power));
        const std::string exponent = std::string("E") + (power < 0 ? "-" : "+") + (e.size() < 2 ? "0" : "") + e;
        const int decimals = static_cast<int>(width) - (d.negative ? 1 : 0) - 2 - static_cast<int>(exponent.size());
        if (decimals < 0)
            return std::string(width, '#');
        Decimal r = d;
        RoundDigits(r, decimals + 1);
        if (r.exp != d.exp) {  // 9.99995E+10 rounds to 1.0000E+11
            d = r;
            continue;
        }
        std::string mantissa = r.digits + std::string(decimals + 1 - r.digits.size(), '0');
        return (d.negative ? "-" : "") + mantissa.substr(0, 1) + (decimals ? "." + mantissa.substr(1) : "") +
               exponent;
    }
}

std::string Rows(unsigned long n, const char* verb)
{
    return std::to_string(n) + (n == 1 ? " row " : " rows ") + verb + ".";
}

}  // namespace

std::string FitNumber(const std::string& text, size_t width)
{
    Decimal d;
    if (!ParseDecimal(text, d))
        return Length(text) > width ? std::string(width, '#') : text;
    if (d.digits.empty())
        return "0";
    const int sign = d.negative ? 1 : 0;
    const int whole = std::max(d.exp, 0);
    if (whole + sign <= static_cast<int>(width)) {
        // As many decimals as the column leaves room for, after the point.
        const int room = static_cast<int>(width) - sign - whole - 1;
        Decimal r = d;
        RoundDigits(r, std::max(room, 0) + d.exp);
        std::string s = Fixed(r);
        if (!r.digits.empty() && Length(s) <= width)
            return s;
    }
    return Scientific(d, width);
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
    // Lines end at their last character (the client's TRIMOUT is on).
    while (!names.empty() && names.back() == ' ')
        names.pop_back();
    return names + "\n" + dashes + "\n";
}

std::string Row(const std::vector<Column>& columns, const std::vector<std::optional<std::string>>& values)
{
    // Each cell as the lines it takes: text goes on at its line feeds and,
    // with WRAP on, goes on below when it is wider than its column; nothing
    // of a value is ever cut.
    std::vector<std::vector<std::string>> cells(columns.size());
    bool wrapped = false;
    size_t height = 1;
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string v = i < values.size() && values[i] ? *values[i] : std::string();
        const Column& c = columns[i];
        std::vector<std::string>& lines = cells[i];
        if (c.numeric) {
            lines.push_back(v.empty() ? v : FitNumber(v, c.width));
        } else {
            size_t start = 0;
            for (;;) {
                const size_t feed = v.find('\n', start);
                std::string piece = v.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
                do {
                    std::string part = Cut(piece, std::max<size_t>(c.width, 1));
                    piece.erase(0, part.size());
                    wrapped = wrapped || !piece.empty();
                    lines.push_back(std::move(part));
                } while (!piece.empty());
                if (feed == std::string::npos)
                    break;
                start = feed + 1;
            }
        }
        height = std::max(height, lines.size());
    }
    std::string out;
    for (size_t k = 0; k < height; ++k) {
        std::string line;
        for (size_t i = 0; i < columns.size(); ++i) {
            const std::string part = k < cells[i].size() ? cells[i][k] : std::string();
            line += (i ? " " : "") + Pad(part, columns[i].width, columns[i].numeric);
        }
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out += line + "\n";
    }
    // RECSEP WRAPPED, the client's default: a blank line after a row that
    // was wrapped for its width.
    if (wrapped)
        out += "\n";
    return out;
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

namespace {

std::vector<std::string> FitOutputLine(const std::string& line, size_t width, OutputFormat format)
{
    std::string rest = line;
    if (format == OutputFormat::Truncated)
        return {Cut(rest, width)};
    std::vector<std::string> out;
    const bool words = format == OutputFormat::WordWrapped;
    auto skip_blanks = [&] {
        if (words)
            rest.erase(0, rest.find_first_not_of(" \t") == std::string::npos ? rest.size()
                                                                               : rest.find_first_not_of(" \t"));
    };
    skip_blanks();
    while (Length(rest) > width) {
        std::string piece = Cut(rest, width);
        size_t next = piece.size();
        if (words && rest[next] != ' ' && rest[next] != '\t') {
            // Break after the last blank that fits; a word longer than the
            // line is cut where the line ends.
            const size_t blank = piece.find_last_of(" \t");
            if (blank != std::string::npos && blank > 0) {
                piece.erase(blank);
                next = blank;
            }
        }
        if (words)
            piece.erase(piece.find_last_not_of(" \t") + 1);
        out.push_back(piece);
        rest.erase(0, next);
        skip_blanks();
    }
    if (!rest.empty() || out.empty())
        out.push_back(rest);
    return out;
}

}  // namespace

// A line with line breaks in it (an error backtrace, text joined with
// CHR(10)) is shown as the lines it holds, each fitted on its own.
std::vector<std::string> OutputLines(const std::string& line, size_t width, OutputFormat format)
{
    width = std::max<size_t>(width, 1);
    std::vector<std::string> out;
    size_t from = 0;
    for (;;) {
        const size_t end = line.find('\n', from);
        for (std::string& piece : FitOutputLine(line.substr(from, end == std::string::npos ? end : end - from), width, format))
            out.push_back(std::move(piece));
        if (end == std::string::npos)
            return out;
        from = end + 1;
    }
}

}  // namespace sqlplus
