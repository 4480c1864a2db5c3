/*
 * Checks the text that exported result rows turn into and the file it is put in, without a
 * database or a grid. Most tests build columns and cells by hand, run them through Begin, Row and
 * End of an ExportWriter, and compare the bytes a sink collected. Layouts are compared byte for
 * byte, while awkward values are read back by a parser for the format, so those checks are about
 * content rather than spelling. Further tests call the naming and literal helpers directly, make a
 * sink fail midway, and follow a target file through abandoned, committed and refused writes.
 */
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <tinyxml.h>

#include <wx/dir.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "worksheet/export_file.h"
#include "worksheet/export_writer.h"

namespace {

using Rows = std::vector<std::vector<ExportCell>>;

// Runs a whole export into memory. The sink is declared before the writer that refers to it, so it
// is destroyed after it. Columns go in once through Begin, rows follow in order, and the bytes are
// taken after End has reported success.
std::string Export(ExportFormat format, const std::vector<ExportColumn>& columns, const Rows& rows,
                   const wxString& table = wxS("EMP"))
{
    StringSink sink;
    ExportSettings settings;
    settings.tableName = table;
    // The SQL format repeats this mask as the second argument of TO_DATE, so the date texts in the
    // rows have to be written in the same form.
    settings.dateTimeFormat = wxS("DD-Mon-RRRR HH24:MI:SS");
    auto writer = ExportWriter::Create(format, sink, settings);
    writer->Begin(columns);
    for (const auto& row : rows)
        writer->Row(row);
    EXPECT_TRUE(writer->End());
    return sink.bytes();
}

// The number column comes out right-aligned in HTML and unquoted in SQL, the text column quoted,
// and the date column wrapped in TO_DATE.
const std::vector<ExportColumn> kPlainColumns = {
    {wxS("EMPNO"), ExportColumn::Number, true},
    {wxS("ENAME"), ExportColumn::Text, false},
    {wxS("HIREDATE"), ExportColumn::Date, false},
};
// A row of plain values, one with a database NULL and one that holds no
// value at all.
const Rows kPlainRows = {
    {{true, wxS("7369")}, {true, wxS("SMITH")}, {true, wxS("17-Dec-1980 00:00:00")}},
    {{true, wxS("7499")}, {true, wxS("")}, {false, wxS("[null]")}},
};

// Pins how a missing value differs by format: the cell with the false flag becomes a red NULL in
// HTML and NULL in SQL, but keeps its display text [null] in XML, CSV and TSV. The empty ENAME
// with the true flag stays empty in those three and is NULL in SQL. CSV and TSV put a separator
// after the last value too.
TEST(ExportWriter, PlainCellsKeepTheLayoutOfEachFormatByteForByte)
{
    const struct {
        ExportFormat format;
        const char* expected;
    } cases[] = {
        {ExportFormat::Html,
         "<html><body><table bgcolor=black cellspacing=1 cellpadding=3 border=0><tr>\n"
         "<tr><td nowrap><font color=white><b>EMPNO</b></font></td><td nowrap><font color=white><b>ENAME"
         "</b></font></td><td nowrap><font color=white><b>HIREDATE</b></font></td></tr>\n"
         "<tr bgcolor=white><td align=right nowrap>7369</td><td nowrap>SMITH</td><td nowrap>"
         "17-Dec-1980 00:00:00</td></tr>\n"
         "<tr bgcolor=white><td align=right nowrap>7499</td><td nowrap></td><td><font color=red>NULL</font>"
         "</td></tr>\n"
         "</table></body></html>\n"},
        {ExportFormat::Xml,
         "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<ROWDATA>\n"
         "<ROW>\n<EMPNO>7369</EMPNO>\n<ENAME>SMITH</ENAME>\n<HIREDATE>17-Dec-1980 00:00:00</HIREDATE>\n</ROW>\n"
         "<ROW>\n<EMPNO>7499</EMPNO>\n<ENAME></ENAME>\n<HIREDATE>[null]</HIREDATE>\n</ROW>\n"
         "</ROWDATA>\n"},
        {ExportFormat::Sql,
         "SET DEFINE OFF\nINSERT INTO EMP\n(EMPNO, ENAME, HIREDATE)\nVALUES\n"
         "(7369, 'SMITH', TO_DATE('17-Dec-1980 00:00:00','DD-Mon-RRRR HH24:MI:SS'))\n/\n"
         "INSERT INTO EMP\n(EMPNO, ENAME, HIREDATE)\nVALUES\n(7499, NULL, NULL)\n/\n"},
        {ExportFormat::Csv,
         "\"EMPNO\",\"ENAME\",\"HIREDATE\",\n\"7369\",\"SMITH\",\"17-Dec-1980 00:00:00\",\n"
         "\"7499\",\"\",\"[null]\",\n"},
        {ExportFormat::Tsv,
         "EMPNO\tENAME\tHIREDATE\t\n7369\tSMITH\t17-Dec-1980 00:00:00\t\n7499\t\t[null]\t\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Export(c.format, kPlainColumns, kPlainRows), c.expected) << static_cast<int>(c.format);
}

TEST(ExportWriter, AnEmptyResultWritesTheHeaderOnlyAndNoTableMeansAnEmptyScript)
{
    EXPECT_EQ(Export(ExportFormat::Xml, kPlainColumns, {}),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<ROWDATA>\n</ROWDATA>\n");
    EXPECT_EQ(Export(ExportFormat::Csv, kPlainColumns, {}), "\"EMPNO\",\"ENAME\",\"HIREDATE\",\n");
    // SET DEFINE OFF belongs to the first INSERT, so a script without rows has no header either,
    // unlike XML and CSV.
    EXPECT_EQ(Export(ExportFormat::Sql, kPlainColumns, {}), "");
    EXPECT_EQ(Export(ExportFormat::Sql, kPlainColumns, kPlainRows, wxString()), "");
}

TEST(ExportWriter, NamesAndIdentifiersAreMadeValidOnlyWhereNeeded)
{
    // Each character not allowed in an XML name becomes one underscore, so the three in COUNT(*)
    // give COUNT___. A leading digit or a leading XML, which the standard reserves, gets an
    // underscore in front instead. SQL keeps $, # and _ bare, quotes the rest and doubles an inner
    // quote.
    const struct {
        const char* label;
        const char* xml;
        const char* sql;
    } cases[] = {
        {"ENAME", "ENAME", "ENAME"},
        {"COUNT(*)", "COUNT___", "\"COUNT(*)\""},
        {"1ST", "_1ST", "\"1ST\""},
        {"first name", "first_name", "\"first name\""},
        {"XMLTYPE", "_XMLTYPE", "XMLTYPE"},
        {"A\"B", "A_B", "\"A\"\"B\""},
        {"SAL$#_2", "SAL___2", "SAL$#_2"},
        {"", "_", "\"\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exportText::XmlName(wxString::FromUTF8(c.label)), c.xml) << c.label;
        EXPECT_EQ(exportText::SqlIdentifier(wxString::FromUTF8(c.label)), c.sql) << c.label;
    }
}

// An RFC 4180 reader: quoted fields with doubled quotes and line breaks.
std::vector<std::vector<std::string>> ReadDelimited(const std::string& text, char separator)
{
    // Starts with one open row; each line end outside quotes closes the current field and opens
    // another row.
    std::vector<std::vector<std::string>> rows(1);
    std::string field;
    bool quoted = false, inQuotes = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inQuotes) {
            // A doubled quote is one quote of the value: both characters are consumed here, so the
            // second is not taken for the closing one. A separator or line break inside quotes
            // falls through to the last branch and is kept.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                inQuotes = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote may open a field only at its very start; the quoted flag stays set after the
            // closing quote, so anything but a separator or line end there is reported.
            EXPECT_TRUE(field.empty() && !quoted) << "stray quote at " << i;
            inQuotes = quoted = true;
        } else if (c == separator || c == '\n') {
            rows.back().push_back(field);
            field.clear();
            quoted = false;
            if (c == '\n')
                rows.emplace_back();
        } else {
            EXPECT_FALSE(quoted) << "text after a closing quote at " << i;
            field += c;
        }
    }
    EXPECT_FALSE(inQuotes);
    // A text that ends in a line end leaves one empty row open. That row is checked and dropped,
    // so it does not count as data.
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "no line end at the end";
    rows.pop_back();
    return rows;
}

// Gathers the td contents in document order. It does not descend into a td, so a cell gives one
// string with its entities decoded and inner tags such as font or b left out.
void CollectText(xmlNode* node, std::vector<std::string>& cells)
{
    for (xmlNode* n = node; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST "td") == 0) {
            // libxml2 allocates this copy, which has to go back through xmlFree once the string
            // has been stored.
            xmlChar* text = xmlNodeGetContent(n);
            cells.emplace_back(reinterpret_cast<const char*>(text));
            xmlFree(text);
        } else {
            CollectText(n->children, cells);
        }
    }
}

TEST(ExportWriter, ValuesWithMarkupQuotesSeparatorsAndLineBreaksReadBackUnchanged)
{
    const std::vector<ExportColumn> columns = {{wxS("NAME")}, {wxS("COUNT(*)")}};
    const std::vector<std::string> values = {"O'Brien", "<b>&", "a,b \"c\"", "line1\nline2"};
    const Rows rows = {
        {{true, wxString::FromUTF8(values[0])}, {true, wxString::FromUTF8(values[1])}},
        {{true, wxString::FromUTF8(values[2])}, {true, wxString::FromUTF8(values[3])}},
    };

    const std::string xml = Export(ExportFormat::Xml, columns, rows);
    // XML keeps white space in text; TinyXML condenses it unless told not to.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // The white space setting is static in TinyXML: it has to be made before Parse and stays in
    // force for later documents in the process. With condensing on, line1 and line2 would come
    // back joined by a space.
    TiXmlDocument doc;
    doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc() << "\n" << xml;
    std::vector<std::string> read;
    for (TiXmlElement* row = doc.RootElement()->FirstChildElement("ROW"); row;
         row = row->NextSiblingElement("ROW"))
        for (TiXmlElement* cell = row->FirstChildElement(); cell; cell = cell->NextSiblingElement())
            read.emplace_back(cell->GetText() ? cell->GetText() : "");
    // The labels are element names in XML, so just the four values are read here; the HTML check
    // below also finds the two labels, because its header uses td cells.
    EXPECT_EQ(read, values);

    const std::string html = Export(ExportFormat::Html, columns, rows);
    htmlDocPtr page = htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> cells;
    CollectText(xmlDocGetRootElement(page), cells);
    // The cells are copies, so the document can be freed before they are compared.
    xmlFreeDoc(page);
    const std::vector<std::string> expectedHtml = {"NAME", "COUNT(*)", values[0], values[1], values[2],
                                                   values[3]};
    EXPECT_EQ(cells, expectedHtml);

    // The separator after the last value reads back as an empty third field in each row, header
    // included.
    const std::vector<std::vector<std::string>> table = {
        {"NAME", "COUNT(*)", ""}, {values[0], values[1], ""}, {values[2], values[3], ""}};
    EXPECT_EQ(ReadDelimited(Export(ExportFormat::Csv, columns, rows), ','), table);
    EXPECT_EQ(ReadDelimited(Export(ExportFormat::Tsv, columns, rows), '\t'), table);

    EXPECT_EQ(Export(ExportFormat::Sql, columns, rows, wxS("SCOTT.T")),
              "SET DEFINE OFF\nINSERT INTO SCOTT.T\n(NAME, \"COUNT(*)\")\nVALUES\n('O''Brien', '<b>&')\n/\n"
              "INSERT INTO SCOTT.T\n(NAME, \"COUNT(*)\")\nVALUES\n('a,b \"c\"', 'line1' || CHR(10) ||\n'line2')\n/\n");
}

// A line-mode client reads a script line by line and ends or changes a
// statement at lines of its own inside a literal too (a blank line, "/" or
// "." alone, "#" first, ";" last, a carriage return at the end): no literal
// spans a line, and every line of a value still starts a line. An empty LOB
// is no NULL.
TEST(ExportWriter, EveryValueIsAnInsertLiteralNoLineOfTheScriptEndsOrChanges)
{
    // The break itself is spelled CHR(10), and the line ends in the concatenation operator, so the
    // statement is plainly unfinished there. A blank line in the value gives a bare CHR(10) line
    // with no empty literal. The fourth cell field marks an empty LOB: it yields EMPTY_CLOB() or
    // EMPTY_BLOB() for those two kinds, is ignored for Text and Raw, and loses to a false first
    // field.
    const struct {
        ExportCell cell;
        ExportColumn::Kind kind;
        const char* literal;
    } cases[] = {
        {{true, wxS("a\n/\n .\r\nb\n/x")}, ExportColumn::Text,
         "'a' || CHR(10) ||\n'/' || CHR(10) ||\n' .' || CHR(13) || CHR(10) ||\n'b' || CHR(10) ||\n'/x'"},
        {{true, wxS("a\n\n  \nb")}, ExportColumn::Clob,
         "'a' || CHR(10) ||\nCHR(10) ||\n'  ' || CHR(10) ||\n'b'"},
        {{true, wxS("#host x;\nnext;")}, ExportColumn::Text, "'#host x;' || CHR(10) ||\n'next;'"},
        {{true, wxS("\nlast\n")}, ExportColumn::Text, "CHR(10) ||\n'last' || CHR(10)"},
        {{true, wxS("it's\r")}, ExportColumn::Text, "'it''s' || CHR(13)"},
        {{true, wxS("")}, ExportColumn::Clob, "NULL"},
        {{true, wxS(""), wxString(), true}, ExportColumn::Clob, "EMPTY_CLOB()"},
        {{true, wxS(""), wxString(), true}, ExportColumn::Blob, "EMPTY_BLOB()"},
        {{true, wxS(""), wxString(), true}, ExportColumn::Text, "NULL"},
        {{true, wxS(""), wxString(), true}, ExportColumn::Raw, "NULL"},
        {{false, wxS("[null]"), wxString(), true}, ExportColumn::Blob, "NULL"},
        {{true, wxS("00FF")}, ExportColumn::Blob, "HEXTORAW('00FF')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportText::InsertValue(c.cell, c.kind, wxString()), wxString::FromUTF8(c.literal))
            << c.literal;
}

TEST(ExportWriter, NonAsciiTextIsWrittenAsUtf8WithoutByteOrderMark)
{
    const std::string csv = Export(ExportFormat::Tsv, {{wxS("N")}}, {{{true, wxString::FromUTF8("Zürich €")}}});
    // The comparison covers the first byte, so a byte order mark before N would fail it.
    EXPECT_EQ(csv, "N\t\nZürich €\t\n");
}

// A sink that fails after its first write, as a full disk does.
class FailingSink : public ExportSink {
public:
    // Counts refused writes as well, so the test can tell whether the writer tried again after the
    // failure.
    bool Write(const char*, size_t) override { return ++writes == 1; }
    int writes = 0;
};

TEST(ExportWriter, AFailedWriteIsReportedAndStopsFurtherWrites)
{
    FailingSink sink;
    auto writer = ExportWriter::Create(ExportFormat::Csv, sink);
    writer->Begin({{wxS("N")}});
    const std::vector<ExportCell> row = {{true, wxString(wxUniChar('x'), 1000)}};
    for (int i = 0; i < 200; ++i)
        writer->Row(row);
    EXPECT_FALSE(writer->End());
    // The rows come to about 200 kB, 1004 bytes each with quotes, comma and line end. One write
    // succeeds, the second fails, and a count of three would mean the writer carried on after the
    // failure.
    EXPECT_EQ(sink.writes, 2);
}

// Counts hidden files too, so a leftover temporary file shows up whatever its name; subdirectories
// are not searched.
int FilesIn(const std::string& dir)
{
    wxArrayString files;
    return static_cast<int>(wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN));
}

TEST(AtomicFileSink, TheTargetChangesOnlyWhenTheWholeFileIsCommitted)
{
    vz::test::TempDir dir;
    const std::string path = dir.file("out.csv");
    vz::test::WriteFile(path, "old");
    {
        AtomicFileSink sink;
        ASSERT_TRUE(sink.Open(path));
        ASSERT_TRUE(sink.Write("new half", 8));
        // Data already written to the sink must not be visible under the target name before
        // Commit.
        EXPECT_EQ(vz::test::ReadFile(path), "old");
    }  // abandoned: a failed export
    EXPECT_EQ(vz::test::ReadFile(path), "old");
    // A count of one means that the abandoned sink removed its own working file when it went out
    // of scope.
    EXPECT_EQ(FilesIn(dir.path()), 1);

    AtomicFileSink sink;
    ASSERT_TRUE(sink.Open(path));
    ASSERT_TRUE(sink.Write("new", 3));
    ASSERT_TRUE(sink.Commit());
    EXPECT_EQ(vz::test::ReadFile(path), "new");
    EXPECT_EQ(FilesIn(dir.path()), 1);

    AtomicFileSink bad;
    // Open refuses a path in a directory that does not exist and a path that is itself a
    // directory. Commit after a failed Open reports failure as well.
    EXPECT_FALSE(bad.Open(dir.file("missing/out.csv")));
    EXPECT_FALSE(bad.Open(dir.path()));
    EXPECT_FALSE(bad.Commit());
}

}  // namespace
