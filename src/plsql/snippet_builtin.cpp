// The built-in snippet catalog: Oracle SQL and PL/SQL syntax, and the
// user's two starting folders. One line per entry, indented two blanks a
// level: G group, F folder, C snippet; then name, code (snippets only) and
// information, parted by " ~~ "; \n in a text is a line break.
#include <wx/tokenzr.h>

#include "plsql/snippet_catalog.h"

namespace {

// The string is raw, so each \n in a text is still a backslash and the letter n here, and an entry
// stays on one line until ParseCatalog has split the lines; Unescaped makes the breaks afterwards.
// The order of the lines carries the structure: an entry belongs to the nearest line above it that
// is one level shallower, so moving a folder means moving its whole indented block. A line may go
// at most one level deeper than the line before it. Quotes and parentheses need no escaping, since
// only the closing mark with snip ends the text.
const char* const kCatalog = R"snip(
G Oracle Syntax ~~ Oracle SQL and PL/SQL syntax summaries.
  F Optimizer Hints ~~ Hints pass instructions to the optimizer.
    C How to specify hints ? ~~ /*+ hint [hint] ... */ ~~ Hints are written in a comment right after SELECT, UPDATE, DELETE or INSERT:\n\nSELECT /*+ FULL(e) */ ename FROM emp e;\n\nA hint that is misspelled is ignored without an error.
    F Access Path Hints ~~ Hints that choose how a table is read.
      F 1- Important ~~ An access path hint names the table as the statement does: when the table has an alias, the hint must use the alias.
      C AND_EQUAL ~~ AND_EQUAL(table index index ...) ~~ Merge the scans of several single-column indexes.
      C CLUSTER ~~ CLUSTER(table) ~~ Read the table by a cluster scan.
      C FULL ~~ FULL(table) ~~ Read the whole table (full table scan).
      C HASH ~~ HASH(table) ~~ Read the table by a hash scan of its cluster.
      C INDEX ~~ INDEX(table index) ~~ Read the table through the index.
      C INDEX_ASC ~~ INDEX_ASC(table index) ~~ Read the table through the index in ascending order.
      C INDEX_DESC ~~ INDEX_DESC(table index) ~~ Read the table through the index in descending order.
      C ORDERED ~~ ORDERED ~~ Join the tables in the order of the FROM clause.
      C ROWID ~~ ROWID(table) ~~ Read the table by ROWID.
      C USE_MERGE ~~ USE_MERGE( table1 table2 ...) ~~ Use sort-merge joins.
      C USE_NL ~~ USE_NL( table1 table2 ...) ~~  Use Nested Loops for join\n\nOptimizes for best response time
    F Optimization Goal Hints ~~ Hints that choose what the optimizer aims at.
      F 1 - Important ~~ A goal hint applies to the whole statement; it overrides the OPTIMIZER_MODE setting of the session.
      C ALL_ROWS ~~ ALL_ROWS ~~ Optimize for the best throughput (all rows at the least cost).
      C FIRST_ROWS ~~ FIRST_ROWS ~~ Optimize for the best response time (the first rows soonest).
      C RULE ~~ RULE ~~ Use the rule-based optimizer.
  F PL/SQL Syntax ~~ PL/SQL statements and declarations.
    F Built-in functions ~~ Functions every PL/SQL block can call.
      C SQLCODE ~~ SQLCODE ~~ The number of the last exception raised (0 when none; 100 for NO_DATA_FOUND; negative Oracle error numbers otherwise).
      C SQLERRM ~~ SQLERRM ~~ The message of the last exception raised, or of the error number given: SQLERRM(error_number).
    F Conditional control ~~ IF statements.
      C IF THEN ... ~~ IF condition THEN\n    statements;\nEND IF;\n ~~ Runs the statements when the condition is TRUE.
      C IF THEN ELSE ... ~~ IF condition THEN\n    statements;\nELSE\n    statements;\nEND IF;\n ~~ Runs the first statements when the condition is TRUE, the second otherwise (FALSE or NULL).
      C IF THEN ELSIF ... ~~ IF condition1 THEN\n    statements;\nELSIF condition2 THEN\n    statements;\nELSE\n    statements;\nEND IF;\n ~~ Tests the conditions in turn and runs the statements of the first that is TRUE.
    F Data types ~~ Declarations of variables.
      C NUMBER( precision ,Scale ) ~~ variable_name NUMBER(precision, scale); ~~ A fixed or floating point number; precision 1 to 38, scale -84 to 127.
      C %ROWTYPE ~~ variable_name table_name%ROWTYPE; ~~ A record with the columns of a table, view or cursor.
      C %TYPE ~~ variable_name table_name.column_name%TYPE; ~~ The type of a column or of another variable.
      C BINARY_INTEGER ~~ variable_name BINARY_INTEGER; ~~ A signed integer from -2147483647 to 2147483647.
      C BINARY_INTEGER w/Default ~~ variable_name BINARY_INTEGER := 0; ~~ A signed integer with a starting value.
      C BINARY_INTEGER w/Default Not Null ~~ variable_name BINARY_INTEGER NOT NULL := 0; ~~ A signed integer that may never be NULL; the starting value is required.
      C BOOLEAN ~~ variable_name BOOLEAN; ~~ TRUE, FALSE or NULL.
      C CHAR(max_length) ~~ variable_name CHAR(max_length); ~~ A fixed-length character string, blank-padded; at most 32767 bytes.
      C DATE ~~ variable_name DATE; ~~ A date and time to the second.
      C LONG ~~ variable_name LONG; ~~ A variable-length character string of at most 32760 bytes.
      C LONG RAW ~~ variable_name LONG RAW; ~~ Binary data of at most 32760 bytes.
      C MLSLABEL ~~ variable_name MLSLABEL; ~~ A label of Trusted Oracle.
      C PL/SQL Tables ~~ TYPE table_type IS TABLE OF element_type\n    INDEX BY BINARY_INTEGER;\ntable_name table_type; ~~ An index-by table: elements addressed by an integer key.
      C RAW(max_length) ~~ variable_name RAW(max_length); ~~ Binary data of at most 32767 bytes.
      C RECORD ~~ TYPE record_type IS RECORD (\n    field1 datatype,\n    field2 datatype);\nrecord_name record_type; ~~ A record of named fields.
      C ROWID ~~ variable_name ROWID; ~~ The address of a row.
      C VARCHAR2(max_length) ~~ variable_name VARCHAR2(max_length); ~~ A variable-length character string of at most 32767 bytes.
    F Exceptions ~~ Declaring, raising and handling errors.
      C Declaring ~~ exception_name EXCEPTION;\nPRAGMA EXCEPTION_INIT(exception_name, -error_number); ~~ Declares an exception of your own; EXCEPTION_INIT ties it to an Oracle error number.
      C Handing ~~ EXCEPTION\n    WHEN exception_name THEN\n        statements;\n    WHEN OTHERS THEN\n        statements;\n ~~ The handlers at the end of a block; WHEN OTHERS catches every exception not named before it.
      C Raising ~~ RAISE exception_name; ~~ Raises an exception; RAISE_APPLICATION_ERROR(-20000, 'text') raises an error with your own number (-20000 to -20999) and text.
      F Predefined Exceptions ~~ Exceptions that PL/SQL declares.
        C CURSOR_ALREADY_OPEN ~~ CURSOR_ALREADY_OPEN ~~ ORA-06511: an open cursor was opened again.
        C DUP_VAL_ON_INDEX ~~ DUP_VAL_ON_INDEX ~~ ORA-00001: a unique index or constraint refused a value.
        C INVALID_CURSOR ~~ INVALID_CURSOR ~~ ORA-01001: an operation on a cursor that is not open.
        C INVALID_NUMBER ~~ INVALID_NUMBER ~~ ORA-01722: a string in SQL is not a number.
        C LOGIN_DENIED ~~ LOGIN_DENIED ~~ ORA-01017: invalid user name or password.
        C NOT_LOGGED_ON ~~ NOT_LOGGED_ON ~~ ORA-01012: a call without a session.
        C NO_DATA_FOUND ~~ NO_DATA_FOUND ~~ ORA-01403: SELECT INTO found no row, or an element that does not exist was read.
        C PROGRAM_ERROR ~~ PROGRAM_ERROR ~~ ORA-06501: an internal error of PL/SQL.
        C STORAGE_ERROR ~~ STORAGE_ERROR ~~ ORA-06500: PL/SQL ran out of memory.
        C TIMEOUT_ON_RESOURCE ~~ TIMEOUT_ON_RESOURCE ~~ ORA-00051: a wait for a resource timed out.
        C TOO_MANY_ROWS ~~ TOO_MANY_ROWS ~~ ORA-01422: SELECT INTO found more than one row.
        C TRANSACTION_BACKED_OUT ~~ TRANSACTION_BACKED_OUT ~~ ORA-00061: the remote part of a transaction was rolled back.
        C VALUE_ERROR ~~ VALUE_ERROR ~~ ORA-06502: an arithmetic, conversion, truncation or size error.
        C ZERO_DIVIDE ~~ ZERO_DIVIDE ~~ ORA-01476: division by zero.
    F Explicit Cursor ~~ Cursors declared and opened by name.
      C %FOUND ~~ cursor_name%FOUND ~~ TRUE when the last fetch returned a row.
      C %ISOPEN ~~ cursor_name%ISOPEN ~~ TRUE when the cursor is open.
      C %NOTFOUND ~~ cursor_name%NOTFOUND ~~ TRUE when the last fetch returned no row.
      C %ROWCOUNT ~~ cursor_name%ROWCOUNT ~~ The number of rows fetched so far.
      C Closing Cursor ~~ CLOSE cursor_name; ~~ Closes the cursor and frees its resources.
      C Fetching Cursor ~~ FETCH cursor_name INTO variable_list; ~~ Reads the next row into variables or a record.
      C Opening Parameterized Cursor ~~ OPEN cursor_name(value1, value2); ~~ Opens a cursor with values for its parameters.
      C Opening Simple Cursor ~~ OPEN cursor_name; ~~ Runs the cursor's query.
      C Parameterized Cursor ~~ CURSOR cursor_name (param1 datatype, param2 datatype) IS\n    SELECT ...\n    FROM ...\n    WHERE column = param1; ~~ Declares a cursor whose query takes parameters.
      C Simple Cursor ~~ CURSOR cursor_name IS\n    SELECT ...\n    FROM ...; ~~ Declares a cursor.
    F Implicit Cursor ~~ The attributes of the last SQL statement.
      C SQL%FOUND ~~ SQL%FOUND ~~ TRUE when the last INSERT, UPDATE, DELETE or SELECT INTO affected a row.
      C SQL%NOTFOUND ~~ SQL%NOTFOUND ~~ TRUE when the last statement affected no row.
      C SQL%ROWCOUNT ~~ SQL%ROWCOUNT ~~ The number of rows the last statement affected.
    F Iterative control ~~ Loops.
      C EXIT ~~ EXIT; ~~ Leaves the loop at once.
      C EXIT WHEN ~~ EXIT WHEN condition; ~~ Leaves the loop when the condition is TRUE.
      C FOR LOOP (Cursor)... ~~ FOR record_name IN cursor_name LOOP\n    statements;\nEND LOOP; ~~ Opens the cursor, fetches every row into the record and closes the cursor.
      C FOR LOOP (Named with EXIT usage)... ~~ <<loop_name>>\nFOR i IN 1..10 LOOP\n    EXIT loop_name WHEN condition;\n    statements;\nEND LOOP loop_name; ~~ A named loop that an EXIT can name.
      C FOR LOOP ... ~~ FOR i IN [REVERSE] lower..upper LOOP\n    statements;\nEND LOOP; ~~ Runs the statements once for each integer from lower to upper.
      C GOTO ~~ GOTO label_name;\n...\n<<label_name>> ~~ Jumps to a label.
      C LOOP (Named with EXIT usage)... ~~ <<loop_name>>\nLOOP\n    statements;\n    EXIT loop_name WHEN condition;\nEND LOOP loop_name; ~~ A named loop left by EXIT.
      C LOOP ... ~~ LOOP\n    statements;\n    EXIT WHEN condition;\nEND LOOP; ~~ Runs the statements until an EXIT.
      C WHILE LOOP ... ~~ WHILE condition LOOP\n    statements;\nEND LOOP; ~~ Runs the statements while the condition is TRUE.
  F SQL Functions ~~ Functions of Oracle SQL.
    F Conversion Functions ~~ Functions that convert values from one type to another.
      C CHARTOROWID(str) ~~ CHARTOROWID(str) ~~ A string as a ROWID.
      C CONVERT(str,str_set2[,str_set1]) ~~ CONVERT(str,str_set2[,str_set1]) ~~ A string from one character set to another.
      C HEXTORAW(str) ~~ HEXTORAW(str) ~~ Hexadecimal digits as a RAW value.
      C RAWTOHEX(raw_val) ~~ RAWTOHEX(raw_val) ~~ A RAW value as hexadecimal digits.
      C ROWIDTOCHAR(rowid_value) ~~ ROWIDTOCHAR(rowid_value) ~~ A ROWID as a string.
      C TO_CHAR(expr[,frm [,nls_frm]]) ~~ TO_CHAR(expr[,frm [,nls_frm]]) ~~ A number or date as text in a format.
      C TO_DATE(str[,frm[,'nls_lang']]) ~~ TO_DATE(str[,frm[,'nls_lang']]) ~~ A string as a date in a format.
      C TO_MULTI_BYTE(str) ~~ TO_MULTI_BYTE(str) ~~ Single-byte characters as their multibyte forms.
      C TO_NUMBER(str[,frm[,'nls_lang']]) ~~ TO_NUMBER(str[,frm[,'nls_lang']]) ~~ A string as a number in a format.
      C TO_SINGLE_BYTE(str) ~~ TO_SINGLE_BYTE(str) ~~ Multibyte characters as their single-byte forms.
    F General Functions ~~ Functions of any type.
      C DECODE(expr,srch1,retrn1[,srch2,retrn2,]..[deflt]) ~~ DECODE(expr,srch1,retrn1[,srch2,retrn2,]..[deflt]) ~~ The result of the first search value equal to expr, else the default.
      C DUMP(expr[,disp_frm[,strt_pos[,lngth]]]) ~~ DUMP(expr[,disp_frm[,strt_pos[,lngth]]]) ~~ The type, length and bytes of a value.
      C GREATEST(expr[,expr]...) ~~ GREATEST(expr[,expr]...) ~~ The largest of the values.
      C LEAST(expr[,expr]...) ~~ LEAST(expr[,expr]...) ~~ The smallest of the values.
      C NULLIF(expr1, expr2) ~~ NULLIF(expr1, expr2) ~~ NULL when the two are equal, else expr1.
      C NVL(expr1,expr2) ~~ NVL(expr1,expr2) ~~ expr2 when expr1 is NULL, else expr1.
      C NVL2(expr1,expr2,expr3) ~~ NVL2(expr1,expr2,expr3) ~~ expr2 when expr1 is not NULL, else expr3.
      C UID ~~ UID ~~ The number of the session's user.
      C USER ~~ USER ~~ The name of the session's user.
      C USERENV('option') ~~ USERENV('option') ~~ Information about the session: 'SESSIONID', 'TERMINAL', 'LANGUAGE', ...
      C VSIZE(expr) ~~ VSIZE(expr) ~~ The number of bytes of the value's internal form.
    F Number Functions ~~ Functions of numbers.
      C ABS(num) ~~ ABS(num) ~~ The absolute value.
      C CEIL(num) ~~ CEIL(num) ~~ The smallest integer not below num.
      C COS(num) ~~ COS(num) ~~ The cosine of an angle in radians.
      C COSH(num) ~~ COSH(num) ~~ The hyperbolic cosine.
      C EXP(num) ~~ EXP(num) ~~ e raised to the power num.
      C FLOOR(num) ~~ FLOOR(num) ~~ The largest integer not above num.
      C LN(num) ~~ LN(num) ~~ The natural logarithm.
      C LOG(num2,num1) ~~ LOG(num2,num1) ~~ The logarithm of num1 to the base num2.
      C MOD(num2,num1) ~~ MOD(num2,num1) ~~ The remainder of num2 divided by num1.
      C POWER(num2,num1) ~~ POWER(num2,num1) ~~ num2 raised to the power num1.
      C ROUND(num1[,num2]) ~~ ROUND(num1[,num2]) ~~ num1 rounded to num2 decimal places.
      C SIGN(num) ~~ SIGN(num) ~~ -1, 0 or 1 by the sign of num.
      C SIN(num) ~~ SIN(num) ~~ The sine of an angle in radians.
      C SINH(num) ~~ SINH(num) ~~ The hyperbolic sine.
      C SQRT(num) ~~ SQRT(num) ~~ The square root.
      C TAN(num) ~~ TAN(num) ~~ The tangent of an angle in radians.
      C TANH(num) ~~ TANH(num) ~~ The hyperbolic tangent.
      C TRUNC(num1[,num2]) ~~ TRUNC(num1[,num2]) ~~ num1 cut to num2 decimal places.
    F SQL Date Functions ~~ Functions of dates.
      C ADD_MONTHS(dt,num) ~~ ADD_MONTHS(dt,num) ~~ The date num months later (a month end stays a month end).
      C CURRENT_DATE ~~ CURRENT_DATE ~~ The current date in the session's time zone.
      C DBTIMEZONE ~~ DBTIMEZONE ~~ The time zone of the database.
      C EXTRACT(c FROM dt) ~~ EXTRACT(c FROM dt) ~~ One field of a date: YEAR, MONTH, DAY, HOUR, MINUTE, SECOND.
      C LAST_DAY(dt) ~~ LAST_DAY(dt) ~~ The last day of the date's month.
      C LAST_DAY(dt) ~~ LAST_DAY(dt) ~~ The last day of the date's month, with the date's time of day.
      C MONTHS_BETWEEN(dt1,dt2) ~~ MONTHS_BETWEEN(dt1,dt2) ~~ The number of months between two dates.
      C NEW_TIME(dt,z1,z2) ~~ NEW_TIME(dt,z1,z2) ~~ A date in zone z1 as a date in zone z2.
      C NEXT_DAY(dt,str) ~~ NEXT_DAY(dt,str) ~~ The first named weekday after the date.
      C ROUND(dt[,frm]) ~~ ROUND(dt[,frm]) ~~ The date rounded to a unit of the format (day by default).
      C SESSIONTIMEZONE ~~ SESSIONTIMEZONE ~~ The time zone of the session.
      C SYSDATE ~~ SYSDATE ~~ The current date and time of the server.
      C TRUNC(dt[,frm]) ~~ TRUNC(dt[,frm]) ~~ The date cut to a unit of the format (day by default).
      C TZ_OFFSET(tz) ~~ TZ_OFFSET(tz) ~~ The offset of a time zone from UTC.
    F SQL Group Functions ~~ Functions over groups of rows.
      C AVG([DISTINCT|ALL] num) ~~ AVG([DISTINCT|ALL] num) ~~ The average of the values.
      C COUNT([ALL] *) ~~ COUNT([ALL] *) ~~ The number of rows.
      C COUNT([DISTINCT|ALL] expr) ~~ COUNT([DISTINCT|ALL] expr) ~~ The number of rows where expr is not NULL.
      C MAX([DISTINCT|ALL] expr) ~~ MAX([DISTINCT|ALL] expr) ~~ The largest value.
      C MIN([DISTINCT|ALL] expr) ~~ MIN([DISTINCT|ALL] expr) ~~ The smallest value.
      C STDDEV([DISTINCT|ALL] num) ~~ STDDEV([DISTINCT|ALL] num) ~~ The standard deviation of the values.
      C SUM([DISTINCT|ALL] num) ~~ SUM([DISTINCT|ALL] num) ~~ The sum of the values.
      C VARIANCE([DISTINCT|ALL] num) ~~ VARIANCE([DISTINCT|ALL] num) ~~ The variance of the values.
    F String functions return numeric result ~~ Functions of strings that give numbers.
      C ASCII(str) ~~ ASCII(str) ~~ The code of the first character.
      C INSTR(str1,str2[,num1[,num2]]) ~~ INSTR(str1,str2[,num1[,num2]]) ~~ The position of the num2-th occurrence of str2 in str1 from position num1.
      C INSTRB(str1,str2[,num1[,num2]]) ~~ INSTRB(str1,str2[,num1[,num2]]) ~~ As INSTR, counted in bytes.
      C LENGTH(str) ~~ LENGTH(str) ~~ The number of characters.
      C LENGTHB(str) ~~ LENGTHB(str) ~~ The number of bytes.
      C NLSSORT(str[,nls_val]) ~~ NLSSORT(str[,nls_val]) ~~ The bytes that sort the string in a linguistic order.
    F String Functions return string result ~~ Functions of strings that give strings.
      C CHR(num) ~~ CHR(num) ~~ The character of a code.
      C CONCAT(str1,str2) ~~ CONCAT(str1,str2) ~~ str1 followed by str2 (as str1 || str2).
      C INITCAP(str) ~~ INITCAP(str) ~~ Each word with its first letter in upper case.
      C LOWER(str) ~~ LOWER(str) ~~ All letters in lower case.
      C LPAD(str1,num[,str2]) ~~ LPAD(str1,num[,str2]) ~~ str1 padded on the left to num characters with str2 (blanks by default).
      C LTRIM(str[,set]) ~~ LTRIM(str[,set]) ~~ str without the leading characters of set (blanks by default).
      C NLS_INITCAP(str [,nls_val]) ~~ NLS_INITCAP(str [,nls_val]) ~~ INITCAP by the rules of a language.
      C NLS_LOWER(str[,nls_val]) ~~ NLS_LOWER(str[,nls_val]) ~~ LOWER by the rules of a language.
      C REPLACE(str,search_str[,replace_str]) ~~ REPLACE(str,search_str[,replace_str]) ~~ str with every search_str replaced.
      C RPAD(str1,num[,str2]) ~~ RPAD(str1,num[,str2]) ~~ str1 padded on the right to num characters with str2.
      C RTRIM(str[,set]) ~~ RTRIM(str[,set]) ~~ str without the trailing characters of set.
      C SOUNDEX(s) ~~ SOUNDEX(s) ~~ The phonetic code of a string.
      C SOUNDEX(str) ~~ SOUNDEX(str) ~~ The phonetic code of a string: words that sound alike get the same code.
      C SUBSTR(str,num2[,num1]) ~~ SUBSTR(str,num2[,num1]) ~~ num1 characters of str from position num2.
      C SUBSTRB(str,num2[,num1]) ~~ SUBSTRB(str,num2[,num1]) ~~ As SUBSTR, counted in bytes.
      C TRANSLATE(str,from_set,to_set) ~~ TRANSLATE(str,from_set,to_set) ~~ Each character of from_set replaced by the one at the same place in to_set.
      C UPPER(str) ~~ UPPER(str) ~~ All letters in upper case.
  F Web Server PL/SQL Procedures ~~ 
G User Define Code and SQL ~~ Your own code and SQL statements.
  F Code Catalog Items ~~ Your PL/SQL code.
    C 1 Read Me ~~  You can use Code catalog to store your PL/SQL code.\n\n ~~  You can use Code catalog to store your PL/SQL code.
    C Example- Emp Cursor ~~ CURSOR emp_cursor IS\n    SELECT e.sal, e.hiredate, e.mgr, e.job, e.ename, e.empno,\n           e.deptno\n    FROM  scott.emp     e\n    ORDER BY e.job, e.ename;\n ~~ Emp Cursor
  F SQL Catolog Items ~~ Your SQL statements.
    C Read Me ~~  You can use SQL catalog to store your SQL statements.\n\n ~~  You can use SQL catalog to store your SQL statements.
)snip";

// Turns the backslash-n pairs of one field into line breaks. ParseCatalog applies it to code and
// information, not to names, and only after the line has been cut into fields. There is no other
// escape and no way to protect a pair: it is replaced wherever it occurs, so a text cannot show a
// backslash followed by n. For example, "IF condition THEN\n    statements;" becomes two lines,
// and the second keeps its four leading blanks.
wxString Unescaped(const wxString& text)
{
    wxString out = text;
    // The first argument is two characters, a backslash and an n; the second is the single newline
    // character. Replace changes all occurrences by default, so a pair of them in a row, as in the
    // hint texts, gives an empty line between two paragraphs.
    out.Replace("\\n", "\n");
    return out;
}

// Builds the snippet tree in one pass over the lines, without recursion. Each line is measured for
// its depth, cut into fields and turned into a node, which is then appended to the children of the
// last node seen one level up. The nodes are stored by value inside their parents' vectors, so the
// tree keeps the order of the catalog text, and two entries with the same name stay two separate
// nodes. Lines too short to hold an entry are dropped without a message.
std::vector<SnippetNode> ParseCatalog()
{
    std::vector<SnippetNode> roots;
    // Entry i points to the latest node of depth i. When the line for FULL is placed, the vector
    // holds Oracle Syntax, Optimizer Hints and Access Path Hints. The pointers lead into the
    // vectors of the tree itself, so one stays valid only while nothing is appended to the vector
    // its node lives in; cutting the stack before each append keeps to that.
    std::vector<SnippetNode*> open;  // the node of each level above the line
    // wxTOKEN_STRTOK skips empty tokens, so the line break right after the opening of the raw
    // string and the one before its end yield no lines. The text is decoded as UTF-8, so a
    // character beyond ASCII added to the catalog has to be stored in that encoding.
    wxStringTokenizer lines(wxString::FromUTF8(kCatalog), "\n", wxTOKEN_STRTOK);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        size_t indent = 0;
        // Only blanks count as indentation. A line that starts with a tab would measure as depth
        // 0, and the tab itself would be taken for the kind letter.
        while (indent < line.length() && line[indent] == ' ')
            ++indent;
        // An entry needs at least its kind letter and the blank after it. The test also covers a
        // line of blanks only, where indent equals the length and reading line[indent] below would
        // go past the end.
        if (indent + 2 > line.length())
            continue;
        // Two blanks make one level: the G lines have indent 0 and depth 0, while the line for
        // FULL has six blanks and depth 3. The division rounds down, so three blanks would count
        // as depth 1, the same as two.
        const size_t depth = indent / 2;
        const wxUniChar kind = line[indent];
        // Skips the kind letter and the one blank after it. With six blanks of indentation the
        // name starts at position 8.
        wxString rest = line.Mid(indent + 2);
        // The separator includes a blank on each side, so an entry with an empty last field has to
        // end in a blank, which is easily lost when the file is edited. Putting it back makes "Web
        // Server PL/SQL Procedures ~~" split into the name and an empty information text; without
        // it the marks would stay part of the name.
        if (rest.EndsWith(" ~~"))
            rest += " ";
        std::vector<wxString> fields;
        // Cuts the line at each separator. For "FULL ~~ FULL(table) ~~ Read the whole table" the
        // first separator is found at 4 and gives the field FULL; the search goes on at 8, finds
        // the next one at 19 and gives FULL(table); from 23 on there is none, so the remainder is
        // the last field. At least one field always results, even from an empty rest, which is why
        // fields[0] can be read below without a test.
        for (size_t at = 0;;) {
            const size_t next = rest.find(" ~~ ", at);
            fields.push_back(rest.substr(at, next == wxString::npos ? wxString::npos : next - at));
            if (next == wxString::npos)
                break;
            // The separator is four characters long. Just one blank on each side belongs to it,
            // and the fields are not trimmed: the second blank before "You can use" in the Read Me
            // entries stays in the text, and code that ends in \n keeps its final line break. If
            // the separator ends the line, the next search starts at the very end and yields an
            // empty field.
            at = next + 4;
        }
        SnippetNode node;
        // The name is taken as written, without Unescaped, so a \n in a name would show as two
        // characters.
        node.name = fields[0];
        if (kind == 'C') {
            node.kind = SnippetNode::CODE;
            // A snippet has its code in the second field and its information in the third. A field
            // that is absent gives an empty string instead of reading past the vector, and fields
            // after the third are ignored; for that reason no text may contain the separator
            // itself.
            node.code = fields.size() > 1 ? Unescaped(fields[1]) : wxString();
            node.info = fields.size() > 2 ? Unescaped(fields[2]) : wxString();
        } else {
            // Any letter other than C and G gives a folder, so a mistyped kind is not reported.
            // Groups and folders have no code, and their information is therefore the second
            // field, not the third.
            node.kind = kind == 'G' ? SnippetNode::GROUP : SnippetNode::FOLDER;
            node.info = fields.size() > 1 ? Unescaped(fields[1]) : wxString();
        }
        // Drops the nodes at this depth and deeper, leaving just the ancestors of the new entry.
        // After the hints at depth 3, the line "Optimization Goal Hints" at depth 2 cuts the stack
        // to Oracle Syntax and Optimizer Hints, and so becomes a sibling of Access Path Hints.
        // This has to come before the append below, because growing the vector of siblings can
        // move its nodes and would leave old pointers to them dangling. If a line skipped a level,
        // resize would pad the stack with null pointers, and the lookup of the parent would follow
        // one.
        open.resize(depth);
        // At depth 0 the stack is empty and has no back(), so the top level goes to roots.
        // Otherwise the last pointer left on the stack is the direct parent. The reference leads
        // into the tree and not into the stack, so it still holds when the stack grows two lines
        // below.
        std::vector<SnippetNode>& siblings = depth == 0 ? roots : open.back()->children;
        // The tree gets a copy of the node. Its children are still empty at this point; they are
        // added to the copy by the lines that follow.
        siblings.push_back(node);
        // The pointer must be to the stored copy, not to the local node, which ends with this pass
        // of the loop; children added to the local one would be lost. Snippets are pushed as well,
        // although the catalog puts nothing below them: the next line at the same or a lower depth
        // removes them again.
        open.push_back(&siblings.back());
    }
    // The pointers in the stack are not used after the loop and end with the function, so handing
    // the vector over to the caller leaves nothing that refers to its nodes.
    return roots;
}

}  // namespace

// Gives all callers the same parsed tree by reference. The tree is const, so a caller that wants
// to change entries has to work on a copy of its own. The reference and pointers into the tree
// stay valid until the static objects are destroyed at program exit.
const std::vector<SnippetNode>& BuiltinSnippets()
{
    // The first call parses the catalog and later calls reuse the result. A static local is
    // initialized once even when several threads arrive together; the others wait until the parse
    // is done. Because the work happens on the first call and not during program start, it does
    // not depend on the order in which global objects of different source files are set up.
    static const std::vector<SnippetNode> catalog = ParseCatalog();
    return catalog;
}
