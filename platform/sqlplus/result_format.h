#pragma once
// How the line-mode client prints what the server answers: result columns
// under a dashed heading, and the one-line feedback after a statement, in
// the layout users of Oracle's command-line client know.
#include <optional>
#include <string>
#include <vector>

namespace sqlplus {

struct Column {
    std::string name;
    bool numeric = false;
    size_t width = 0;  // display width; the heading is cut to it
};

// The display width of a column: numbers take 10 places or their heading's
// width if wider, text its declared size (at most `max_text`), never less
// than 1.
size_t ColumnWidth(const std::string& name, bool numeric, size_t declared_size, size_t max_text = 80);

// A number as Oracle's client shows it in a column `width` places wide
// without a format: no zero before the point, decimals rounded to fit, and
// scientific notation (1.2346E+11) for what fits no other way.
std::string FitNumber(const std::string& text, size_t width);

// The heading line and the dashes under it, each ended by a line feed.
std::string Heading(const std::vector<Column>& columns);
// One row: numbers right-aligned, text left-aligned; NULL shows as blanks.
// Text wider than its column, or holding line feeds, goes on in its column
// on the lines below; a row wrapped for its width is followed by a blank
// line.
std::string Row(const std::vector<Column>& columns, const std::vector<std::optional<std::string>>& values);
// What follows a query's rows: "no rows selected", "n rows selected." from
// six rows on (shorter results end with the rows alone: "").
std::string QueryFeedback(size_t rows);
// The feedback of a statement that is no query, from its text and the rows
// it touched: "1 row created.", "Table created.", "PL/SQL procedure
// successfully completed.", "Commit complete." ... `with_errors` for a
// stored unit compiled with errors.
std::string StatementFeedback(const std::string& sql, unsigned long rows, bool with_errors = false);

// SHOW ERRORS' listing of one error: "LINE/COL" in 8 places, then the text
// word-wrapped to 65 places (each line of it left-justified, blank lines
// dropped), continued lines indented under the text.
std::string ErrorListing(const std::string& where, const std::string& text);

// SET SERVEROUTPUT's FORMAT: how a DBMS_OUTPUT line wider than LINESIZE shows.
enum class OutputFormat { WordWrapped, Wrapped, Truncated };

// One line of server output as the client prints it, within `width` places:
// WORD_WRAPPED breaks it between words and drops each piece's leading
// blanks, WRAPPED cuts it every `width` places, TRUNCATED keeps its first
// `width` places. An empty line stays one empty line.
std::vector<std::string> OutputLines(const std::string& line, size_t width, OutputFormat format);

}  // namespace sqlplus
