/*
 * Runs a SQL*Plus-like session one line at a time. Between statements a line is first tried as one
 * of the client's own commands; otherwise it goes to the command parser, which calls back with a
 * finished statement, a message or a connect request. Those callbacks call Restart first, so that
 * the prompt and the parser start over together. Execute then runs the text through OCILIB with
 * the declared variables, prints rows, feedback, server output or the error, and keeps the
 * statement for a later "/". DESCRIBE and SHOW ERRORS ask the dictionary instead, with names put
 * in dictionary form and quoted as literals.
 */
#include "sqlplus/line_client.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <optional>
#include <sstream>

#include "ocilib/text.h"
#include "sandbox/text_case.h"
#include "sqlplus/result_format.h"

namespace sqlplus {

namespace {

// Warnings (a unit created with compilation errors) reach the error handler
// of the environment; the client asks after each call whether one came.
thread_local bool g_warned = false;

// Takes note of warnings alone; failures are read afterwards with OCI_GetLastError. The flag stays
// set until Execute clears it for the next statement.
void OnError(OCI_Error* err)
{
    if (err && OCI_ErrorGetType(err) == OCI_ERR_WARNING)
        g_warned = true;
}

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

using sandbox::Upper;

// Splits at runs of white space, so no word is empty, but text of nothing but blanks gives an
// empty list: check for that before taking the first word.
std::vector<std::string> Words(const std::string& s)
{
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// A literal for a name the user typed: quotes doubled, so the text stays data.
std::string Literal(const std::string& s)
{
    // O'NEIL comes out as 'O''NEIL'.
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// A name as the dictionary keeps it: quoted keeps its case, plain is upper.
std::string DictName(const std::string& s)
{
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        return s.substr(1, s.size() - 2);
    return Upper(s);
}

std::string LastError()
{
    OCI_Error* err = OCI_GetLastError();
    return err ? ocilib::Narrow(OCI_ErrorGetString(err)) : std::string("unknown error");
}

// EXECUTE's block as SQL*Plus sends it: all on one line, so an error in the
// call is reported "at line 1". The script parser hands it over so already;
// a block in the older "begin\n<call>;\nend;" shape has its line ends
// outside literals made blanks.
std::string OneLineCall(const std::string& block)
{
    const std::string head = "begin\n", tail = "\nend;";
    // The length is checked first so that head and tail cannot share a line break: "begin\nend;"
    // has 10 characters, fewer than the 6 + 5 of both, and is returned as it came.
    if (block.size() < head.size() + tail.size() || block.compare(0, head.size(), head) != 0 ||
        block.compare(block.size() - tail.size(), tail.size(), tail) != 0)
        return block;
    std::string call;
    bool quoted = false;
    // A doubled quote inside a literal flips the flag twice and leaves it as it was, so a line
    // break within a literal survives.
    for (char c : block.substr(head.size(), block.size() - head.size() - tail.size())) {
        if (c == '\'')
            quoted = !quoted;
        call += !quoted && (c == '\n' || c == '\r') ? ' ' : c;
    }
    call = Trim(call);
    // Blanks before the closing semicolon go as well: "p(1) ;" ends up as "BEGIN p(1); END;".
    if (!call.empty() && call.back() == ';')
        call = Trim(call.substr(0, call.size() - 1)) + ";";
    return "BEGIN " + call + " END;";
}

// Whether a statement's first word is EXECUTE, abbreviated to four letters
// at least.
bool ExecuteCommand(const std::string& statement)
{
    // EXEC and EXECUT match, EXE is too short, and EXECUTED is no beginning of EXECUTE. Only the
    // first word counts, so the start of the text is enough to look at.
    const std::vector<std::string> w = Words(statement.substr(0, 40));
    const std::string first = w.empty() ? std::string() : Upper(w[0]);
    return first.size() >= 4 && std::string("EXECUTE").compare(0, first.size(), first) == 0;
}

bool IsQuery(const std::string& sql)
{
    // The test is on the beginning of the word, so "SELECT*" and "(SELECT" count as well. Execute
    // also asks for a result set before it prints rows.
    std::string first = Upper(Words(sql).empty() ? std::string() : Words(sql)[0]);
    return first.rfind("SELECT", 0) == 0 || first.rfind("WITH", 0) == 0 || first.rfind("(", 0) == 0;
}

// "PROCEDURE NAME" of CREATE [OR REPLACE] PROCEDURE name ..., or "".
std::string CreatedUnit(const std::string& sql)
{
    // Only the head of the statement is split, since a unit's body can be long. "CREATE OR REPLACE
    // PACKAGE BODY hr.pay AS" gives "PACKAGE BODY HR.PAY"; any other kind of object gives "", and
    // Execute then leaves the unit for SHOW ERRORS alone.
    std::vector<std::string> w = Words(sql.substr(0, 400));
    size_t k = 0;
    if (k >= w.size() || (Upper(w[k]) != "CREATE" && Upper(w[k]) != "ALTER"))
        return std::string();
    const bool alter = Upper(w[k]) == "ALTER";
    ++k;
    if (k + 1 < w.size() && Upper(w[k]) == "OR" && Upper(w[k + 1]) == "REPLACE")
        k += 2;
    if (k < w.size() && (Upper(w[k]) == "EDITIONABLE" || Upper(w[k]) == "NONEDITIONABLE"))
        ++k;
    if (k >= w.size())
        return std::string();
    std::string kind = Upper(w[k++]);
    if (kind != "PROCEDURE" && kind != "FUNCTION" && kind != "PACKAGE" && kind != "TRIGGER" && kind != "TYPE")
        return std::string();
    if (k < w.size() && Upper(w[k]) == "BODY") {
        kind += " BODY";
        ++k;
    }
    if (k >= w.size())
        return std::string();
    // The parameter list may follow the name without a blank: "add_it(p" is cut to "add_it".
    std::string name = w[k].substr(0, w[k].find_first_of("(; "));
    // The owner stays: SHOW ERRORS reads that user's errors.
    std::string owner;
    size_t dot = name.find('.');
    if (dot != std::string::npos) {
        owner = DictName(name.substr(0, dot)) + ".";
        name = name.substr(dot + 1);
    }
    if (alter) {
        // Only ALTER ... COMPILE compiles; ALTER p COMPILE [DEBUG] BODY the
        // body, ALTER p COMPILE SPECIFICATION the package alone.
        auto word = [&](size_t q) { return Upper(w[q].substr(0, w[q].find(';'))); };
        if (k + 1 >= w.size() || word(k + 1) != "COMPILE")
            return std::string();
        // Two words after COMPILE are enough, since DEBUG may stand before BODY. A kind that
        // already ends in BODY does not get it twice.
        for (size_t q = k + 2; q < w.size() && q < k + 4; ++q)
            if (word(q) == "BODY" && kind.find(" BODY") == std::string::npos)
                kind += " BODY";
    }
    // ShowErrors takes this text apart at its last blank, because the kind may hold a blank
    // itself. Keep the name free of blanks and at the end.
    return kind + " " + owner + DictName(name);
}

// A bind variable's name as VARIABLE keeps it: quoted keeps its case.
std::string BindName(const std::string& name)
{
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        return name.substr(1, name.size() - 2);
    return Upper(name);
}

// All values come as the dictionary's text, with "" for null. Precision 10 and scale 2 give
// NUMBER(10,2), precision 10 and scale 0 give NUMBER(10). No precision but scale 0 is how the
// dictionary keeps INTEGER, shown as NUMBER(38). A type with no length to show, such as DATE, is
// returned unchanged.
std::string TypeText(const std::string& type, const std::string& length, const std::string& precision,
                     const std::string& scale, const std::string& char_used, const std::string& char_length)
{
    if (type == "NUMBER") {
        if (precision.empty())
            return scale == "0" ? "NUMBER(38)" : "NUMBER";
        return "NUMBER(" + precision + (scale.empty() || scale == "0" ? "" : "," + scale) + ")";
    }
    if (type == "VARCHAR2" || type == "CHAR" || type == "NVARCHAR2" || type == "NCHAR" || type == "RAW") {
        // A column declared in characters can take several bytes for each, so its byte length
        // would show too large a number. The N types are counted in characters anyway and get no
        // CHAR after the number.
        if (char_used == "C" && type[0] != 'N')
            return type + "(" + char_length + " CHAR)";
        return type + "(" + (type[0] == 'N' ? char_length : length) + ")";
    }
    return type;
}

}  // namespace

LineClient::LineClient(std::ostream& out, Ask ask) : out_(out), ask_(std::move(ask)), parser_(*this, true)
{
    // The handler is given before any connection exists, and warnings have to be switched on for
    // it to see them: without that, a unit created with compilation errors would look like a clean
    // success.
    OCI_Initialize(OnError, L"", OCI_ENV_DEFAULT);
    OCI_EnableWarnings(true);
    parser_.SetSlashEndsOpenLiteral(true);
    parser_.Start(0, 0);
}

LineClient::~LineClient()
{
    // Open cursors are freed before the connection they were opened on.
    for (Variable& v : variables_)
        if (v.rows)
            OCI_StatementFree(v.rows);
    if (con_)
        OCI_ConnectionFree(con_);
}

bool LineClient::Connect(const std::string& user, const std::string& password, const std::string& connect)
{
    // The old session is committed and closed before the new login is tried, so a failed login
    // leaves the client with no connection at all.
    if (con_) {
        Disconnect(true);
    }
    con_ = OCI_ConnectionCreate(ocilib::Widen(connect).c_str(), ocilib::Widen(user).c_str(),
                                ocilib::Widen(password).c_str(), OCI_SESSION_DEFAULT);
    if (!con_) {
        out_ << "ERROR:\n" << LastError() << "\n\n";
        return false;
    }
    // Both are set only after a successful login. DoConnect falls back on connect_ when no "@" is
    // given, so a mistyped target does not become the default for the next CONNECT.
    connect_ = connect;
    user_ = DictName(user);
    // Server output is a setting of the session, so one switched on earlier, or before there was a
    // connection, has to be switched on again here.
    if (server_output_)
        OCI_ServerEnableOutput(con_, 1000000, 1, 32767);
    return true;
}

void LineClient::Disconnect(bool commit)
{
    // Does nothing without a connection, so EXIT and DISCONNECT may call it at any time. The order
    // matters: first the transaction is ended, then the cursors are freed, then the session.
    // Variables stay declared and keep their values for the next session; only their cursors go.
    if (!con_)
        return;
    if (commit)
        OCI_Commit(con_);
    else
        OCI_Rollback(con_);
    // A cursor lives in its session.
    for (Variable& v : variables_)
        if (v.rows) {
            OCI_StatementFree(v.rows);
            v.rows = nullptr;
        }
    OCI_ConnectionFree(con_);
    con_ = nullptr;
}

std::string LineClient::Prompt() const
{
    // The number is that of the line about to be typed, right-aligned in three places: after one
    // line it is "  2  ", after nine " 10  ".
    if (!open_)
        return "SQL> ";
    std::string n = std::to_string(open_lines_ + 1);
    return std::string(n.size() < 3 ? 3 - n.size() : 0, ' ') + n + "  ";
}

bool LineClient::Line(const std::string& line)
{
    // The result tells the caller whether to go on reading: false from the moment EXIT or QUIT has
    // run.
    if (exited_)
        return false;
    // Own commands are looked for only while no statement is open. Inside one, a line that begins
    // with SET or a lone "/" belongs to the statement, and the parser decides on it.
    if (!open_ && OwnCommand(line))
        return !exited_;
    // At its defaults (SQLBLANKLINES OFF) SQL*Plus ends an SQL statement
    // unrun at a blank line, inside a literal too; a PL/SQL block keeps it.
    if (open_ && (Trim(line) == "." || (Trim(line).empty() && parser_.ReadingSql()))) {
        KeepUnrun();
        return true;
    }
    // Set before the parser gets the line, because the parser may finish the statement within
    // PutLine and its callback clears these through Restart. Set afterwards, they would mark a
    // finished statement as still open.
    open_ = true;
    ++open_lines_;
    // The statement keeps its line breaks, as SQL*Plus sends it: joined
    // without them, "a = 1" and "AND b = 2" would run together.
    std::string with_break = line;
    // A script with Windows line ends leaves a "\r" on each line after getline; it must not get
    // into the statement.
    if (!with_break.empty() && with_break.back() == '\r')
        with_break.pop_back();
    with_break += '\n';
    // The text as typed is kept beside the parser's own: DoExecuteSql looks in it for EXECUTE, and
    // KeepUnrun puts it in the buffer.
    pending_ += with_break;
    wxString text = wxString::FromUTF8(with_break.c_str());
    // Cleared for each line, so that after an exception it tells whether this line's question was
    // refused or the parser failed for another reason. The first drops the whole statement, the
    // second starts afresh with the next line.
    cancelled_ = false;
    try {
        parser_.PutLine(text, static_cast<int>(text.length()));
    } catch (const std::exception& e) {
        out_ << "SP2-0042: " << e.what() << "\n";
        if (cancelled_)
            DropCancelled(text);
        else
            Restart(parser_);
    }
    return !exited_;
}

void LineClient::DropCancelled(const wxString& line)
{
    // Nothing of the statement runs, neither now nor through a later "/":
    // the buffer held the statement before it, which is no answer to the
    // question asked. The rest of the statement is still read, so that its
    // next lines do not run as statements of their own.
    last_sql_.clear();
    last_binds_.clear();
    // The line is read a second time, now with the parser dropping, because the exception cut the
    // first reading short. If it fails again, the rest is given up and the next line starts a new
    // statement.
    parser_.DropUnit();
    try {
        parser_.PutLine(line, static_cast<int>(line.length()));
    } catch (const std::exception&) {
        Restart(parser_);
    }
}

void LineClient::EndOfInput()
{
    // A statement still open when the input ends is not run, and unlike with KeepUnrun the buffer
    // stays as it was.
    if (open_)
        Restart(parser_);
}

void LineClient::KeepUnrun()
{
    // A statement whose question was refused leaves nothing in the buffer, or "/" would run what
    // the user had cancelled.
    if (parser_.Dropping()) {
        Restart(parser_);
        return;
    }
    // The text ends in the line break added by Line, so trailing white space is taken off. The
    // binds are emptied because they belonged to the statement run before.
    std::string sql = pending_;
    while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.back())))
        sql.pop_back();
    if (!sql.empty())
        last_sql_ = sql;
    last_binds_.clear();
    Restart(parser_);
}

// True means the line is used up, also when the command only printed a complaint; false hands it
// to the parser. The order of the tests matters: "/" and "@" are looked at before semicolons are
// taken off and the line is split into words.
bool LineClient::OwnCommand(const std::string& raw)
{
    std::string line = Trim(raw);
    // A lone "." ends an open statement unrun; with none open it does nothing.
    if (line.empty() || line == ".")
        return true;
    // A comment line between statements: kept, it would open a statement
    // and swallow a SET or SHOW on the next line as SQL.
    if (line.rfind("--", 0) == 0)
        return true;
    if (line == "/") {
        // Binds are kept by name, so a rerun takes the values the variables have now, not those of
        // the first run. The list is copied because Execute assigns to last_binds_ while it still
        // reads its own parameter.
        if (last_sql_.empty())
            out_ << "SP2-0103: Nothing in SQL buffer to run.\n";
        else
            Execute(last_sql_, std::vector<std::string>(last_binds_));
        return true;
    }
    if (line[0] == '@') {
        // "@@" looks beside the script that holds it: "@@sub/x" in a script under /a/b opens
        // /a/b/sub/x.sql. With no script running, or with an absolute path, it acts like a single
        // "@".
        bool relative = line.size() > 1 && line[1] == '@';
        std::string path = Trim(line.substr(relative ? 2 : 1));
        path = Words(path).empty() ? std::string() : Words(path)[0];
        if (!path.empty() && path.back() == ';')
            path.pop_back();
        if (relative && !script_dirs_.empty() && !path.empty() && path[0] != '/')
            path = script_dirs_.back() + "/" + path;
        RunScript(path);
        return true;
    }
    // Lets SHOW USER; and EXIT; pass with their semicolon. Only this copy is changed: when the
    // result is false, the parser still gets the line as typed.
    while (!line.empty() && line.back() == ';')
        line.pop_back();
    std::vector<std::string> w = Words(line);
    const std::string first = Upper(w[0]);
    if (first == "EXIT" || first == "QUIT") {
        // The work is committed unless ROLLBACK is among the words, whatever the exit code. Of a
        // number the low byte is kept, so EXIT 259 ROLLBACK ends with code 3 and rolls back.
        bool commit = true;
        for (size_t i = 1; i < w.size(); ++i) {
            std::string a = Upper(w[i]);
            if (a == "ROLLBACK")
                commit = false;
            else if (a == "FAILURE")
                exit_code_ = 1;
            else if (a == "WARNING")
                exit_code_ = 2;
            else if (!a.empty() && std::all_of(a.begin(), a.end(), ::isdigit))
                exit_code_ = std::stoi(a) & 0xFF;
        }
        Disconnect(commit);
        // Line returns false from here on, and the loop of each script still running stops before
        // its next line.
        exited_ = true;
        return true;
    }
    if (first == "START" && w.size() > 1) {
        RunScript(w[1]);
        return true;
    }
    if (first == "SET" && w.size() > 1) {
        std::string what = Upper(w[1]);
        // These are SQL statements that happen to begin with SET, so they go on to the server
        // through the parser.
        if (what == "TRANSACTION" || what == "ROLE" || what == "CONSTRAINT" || what == "CONSTRAINTS")
            return false;
        if (what.rfind("SERVEROUT", 0) == 0) {
            bool on = w.size() > 2 && Upper(w[2]) == "ON";
            if (w.size() < 3 || (!on && Upper(w[2]) != "OFF")) {
                out_ << "SP2-0265: serveroutput must be set to ON or OFF\n";
                return true;
            }
            // [SIZE n | UNLIMITED] [FOR[MAT] WRA[PPED] | WOR[D_WRAPPED] | TRU[NCATED]]
            for (size_t k = 3; k + 1 < w.size(); ++k) {
                const std::string option = Upper(w[k]), value = Upper(w[k + 1]);
                if (option.size() < 3 || std::string("FORMAT").compare(0, option.size(), option) != 0)
                    continue;
                if (value.size() >= 3 && std::string("WORD_WRAPPED").compare(0, value.size(), value) == 0)
                    output_format_ = OutputFormat::WordWrapped;
                else if (value.size() >= 3 && std::string("WRAPPED").compare(0, value.size(), value) == 0)
                    output_format_ = OutputFormat::Wrapped;
                else if (value.size() >= 3 && std::string("TRUNCATED").compare(0, value.size(), value) == 0)
                    output_format_ = OutputFormat::Truncated;
            }
            // Remembered without a connection too; Connect applies it to the next session.
            server_output_ = on;
            if (con_) {
                if (on)
                    OCI_ServerEnableOutput(con_, 1000000, 1, 32767);
                else
                    OCI_ServerDisableOutput(con_);
            }
        }
        // DEF[INE] {ON | OFF | c}: whether (and with which character)
        // lines are read for substitution variables.
        if (what.size() >= 3 && std::string("DEFINE").compare(0, what.size(), what) == 0) {
            // Any other number of words is passed on as an empty text, which SetDefine answers
            // with its message.
            SetDefine(w.size() == 3 ? w[2] : std::string());
            return true;
        }
        // LIN[ESIZE] n: the width server output is fitted to.
        if (what.size() >= 3 && std::string("LINESIZE").compare(0, what.size(), what) == 0) {
            const std::string value = w.size() > 2 ? w[2] : std::string();
            // At most nine digits are let through before the conversion, so std::stoul cannot
            // overflow: 999999999 still fits. The range is tested after that, and a refused value
            // leaves the width as it was.
            if (value.empty() || value.size() > 9 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                out_ << "SP2-0268: linesize option not a valid number\n";
            else if (std::stoul(value) < 1 || std::stoul(value) > 32767)
                out_ << "SP2-0267: linesize option " << std::stoul(value) << " out of range (1 through 32767)\n";
            else
                line_size_ = std::stoul(value);
            return true;
        }
        // The other display settings (PAGESIZE, ECHO ...) change nothing here.
        return true;
    }
    if (first == "SHOW" || first == "SHO") {
        // What follows ERRORS is handed on as typed, so that a quoted name keeps its case. With
        // nothing after it, ShowErrors takes the unit created or compiled last.
        std::string what = w.size() > 1 ? Upper(w[1]) : std::string();
        if (what == "USER")
            out_ << "USER is \"" << user_ << "\"\n";
        else if (what.rfind("ERR", 0) == 0)
            ShowErrors(Trim(line.substr(line.find(w[1]) + w[1].size())));
        else
            out_ << "SP2-0158: unknown SHOW option \"" << (w.size() > 1 ? w[1] : "") << "\"\n";
        return true;
    }
    // VAR, VARI and so on up to VARIABLE match; a longer word does not. PRINT below follows the
    // same rule, from PRI on.
    if (first.size() >= 3 && std::string("VARIABLE").compare(0, first.size(), first) == 0) {
        DeclareVariable(line);
        return true;
    }
    if (first.size() >= 3 && std::string("PRINT").compare(0, first.size(), first) == 0) {
        PrintVariables(std::vector<std::string>(w.begin() + 1, w.end()));
        return true;
    }
    if (first == "DESC" || first == "DESCRIBE") {
        if (w.size() < 2)
            out_ << "Usage: DESCRIBE [schema.]object\n";
        else
            Describe(w[1]);
        return true;
    }
    // Whatever is not known here opens a statement or is a command the parser knows, such as
    // PROMPT or CONNECT, and comes back through the callbacks.
    return false;
}

void LineClient::SetDefine(const std::string& given)
{
    std::string value = given;
    // The character may be given in quotes: '#' has three characters and is cut to the one in the
    // middle.
    if (value.size() == 3 && (value[0] == '\'' || value[0] == '"') && value[2] == value[0])
        value = value.substr(1, 1);
    // ON goes back to "&", not to the character set last.
    if (Upper(value) == "ON") {
        parser_.SetDefineChar(L'&');
    } else if (Upper(value) == "OFF") {
        // A zero character stands for no substitution at all.
        parser_.SetDefineChar(0);
    } else if (value.size() == 1 && std::isgraph(static_cast<unsigned char>(value[0])) &&
               !std::isalnum(static_cast<unsigned char>(value[0]))) {
        parser_.SetDefineChar(static_cast<wchar_t>(value[0]));
    } else if (value.size() == 1) {
        out_ << "SP2-0272: define character cannot be alphanumeric or whitespace\n";
    } else {
        out_ << "SP2-0268: define option not a valid character, ON or OFF\n";
    }
}

void LineClient::RunScript(const std::string& given)
{
    std::string path = given;
    if (path.empty()) {
        out_ << "SP2-1506: START, @ or @@ command has no arguments\n";
        return;
    }
    // The dot is looked for from the last slash on, so one in a directory's name does not count:
    // "v1.2/load" becomes "v1.2/load.sql", while "v1.2/load.txt" stays.
    if (path.find('.', path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/')) == std::string::npos)
        path += ".sql";
    std::ifstream in(path);
    if (!in) {
        out_ << "SP2-0310: unable to open file \"" << path << "\"\n";
        return;
    }
    // Without a limit, a script that starts itself would go on until the stack is used up. Twenty
    // scripts may be open at once; the next one is refused before anything of it is read.
    if (depth_ >= 20) {
        out_ << "SP2-0309: SQL*Plus command procedures may only be nested to a depth of 20.\n";
        return;
    }
    ++depth_;
    size_t slash = path.find_last_of('/');
    // Kept for "@@" inside this script and taken off again at its end, so the calling script finds
    // its own directory on top. A file in the root directory gives "", and the slash added by "@@"
    // makes that a full path again.
    script_dirs_.push_back(slash == std::string::npos ? "." : path.substr(0, slash));
    std::string line;
    for (bool first = true; !exited_ && std::getline(in, line); first = false) {
        // The program's editor saves scripts as UTF-8 after a byte-order
        // mark: the mark is no part of the first statement or command.
        if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        Line(line);
    }
    // A statement the script leaves open stays in the buffer unrun, and the
    // next line typed starts afresh.
    if (open_ && !exited_)
        KeepUnrun();
    script_dirs_.pop_back();
    --depth_;
}

void LineClient::Restart(CommandParser& parser)
{
    // Forgets the open statement on the client's side and moves the parser's base past the lines
    // it has read, so that line numbers run on: base 10 with 3 lines read starts again at 13.
    open_ = false;
    open_lines_ = 0;
    pending_.clear();
    parser.Start(parser.GetBaseLine() + parser.GetLineCount(), 0);
}

void LineClient::DoExecuteSql(CommandParser& parser, const wxString& sql, const std::vector<wxString>& bindNames,
                              int)
{
    // Has to come before Restart, which empties pending_. The parser hands over a finished block,
    // so only the text as typed still shows that it was an EXECUTE.
    const bool execute = ExecuteCommand(pending_);
    Restart(parser);
    std::vector<std::string> binds;
    // Names are accepted with or without their colon. One undeclared name stops the statement
    // before Execute is reached, so the buffer keeps the earlier statement.
    for (const wxString& b : bindNames) {
        std::string name = Trim(std::string(b.utf8_str().data()));
        if (!name.empty() && name[0] == ':')
            name = Trim(name.substr(1));
        if (!FindVariable(name)) {
            out_ << "SP2-0552: Bind variable \"" << BindName(name) << "\" not declared.\n";
            return;
        }
        // Execute binds by name, so a variable used twice in the statement is listed once.
        if (std::find(binds.begin(), binds.end(), BindName(name)) == binds.end())
            binds.push_back(BindName(name));
    }
    const std::string text(sql.utf8_str().data());
    // Set for this one call, so that PrintError can lay out a failed EXECUTE in its own way; a
    // rerun through "/" goes without it.
    exec_call_ = execute;
    Execute(execute ? OneLineCall(text) : text, binds);
    exec_call_ = false;
}

void LineClient::DoMessage(CommandParser& parser, const wxString& text)
{
    Restart(parser);
    std::string t = Trim(std::string(text.utf8_str().data()));
    std::vector<std::string> w = Words(t);
    std::string first = w.empty() ? std::string() : Upper(w[0]);
    // "PROMPT Loading" prints "Loading" and a REMARK prints nothing. Other messages from the
    // parser are printed whole.
    if (first.rfind("PRO", 0) == 0)
        out_ << Trim(t.substr(w[0].size())) << "\n";
    else if (first.rfind("REM", 0) != 0)
        out_ << t << "\n";
}

void LineClient::DoNothing(CommandParser& parser) { Restart(parser); }

bool LineClient::InputValue(CommandParser&, const wxString& prompt, wxString& value)
{
    // Called while the parser is in the middle of a line. The flag tells Line, once PutLine has
    // thrown, that the user refused to answer and the statement must be dropped rather than begun
    // again.
    std::string v;
    if (!ask_(std::string(prompt.utf8_str().data()) + " ", v, false)) {
        cancelled_ = true;
        return false;
    }
    value = wxString::FromUTF8(v.c_str());
    return true;
}

void LineClient::GoTo(CommandParser&, int) {}

void LineClient::DoConnect(CommandParser& parser, const wxString& connectText)
{
    Restart(parser);
    std::string text = Trim(std::string(connectText.utf8_str().data()));
    std::string user = text, password, connect = connect_;
    // The "@" is cut off first because the connect string may hold slashes of its own: in
    // "hr/pw@db:1521/svc" the user is hr, the password pw and the target db:1521/svc. Without an
    // "@" the target of the last successful login is used.
    size_t at = user.find('@');
    if (at != std::string::npos) {
        connect = user.substr(at + 1);
        user = user.substr(0, at);
    }
    size_t slash = user.find('/');
    if (slash != std::string::npos) {
        password = user.substr(slash + 1);
        user = user.substr(0, slash);
    }
    // A refused question returns before Connect is called, so the present session stays open. The
    // password is asked for only when there was no slash: "hr/" means an empty one.
    if (user.empty() && !ask_("Enter user-name: ", user, false))
        return;
    if (slash == std::string::npos && !ask_("Enter password: ", password, true))
        return;
    if (Connect(user, password, connect))
        out_ << "Connected.\n";
}

void LineClient::DoDisconnect(CommandParser& parser)
{
    // Commits the open work, as EXIT does without ROLLBACK.
    Restart(parser);
    Disconnect(true);
    out_ << "Disconnected.\n";
}

void LineClient::AddBind(CommandParser& parser, const wxString&, EBindVariableTypes, unsigned long)
{
    // VARIABLE is the client's own command (OwnCommand): the parser never
    // sees it.
    Restart(parser);
}

LineClient::Variable* LineClient::FindVariable(const std::string& name)
{
    // The result points into variables_. It holds only until DeclareVariable adds another one,
    // which may move them all, and is null for an unknown name.
    const std::string key = BindName(name);
    for (Variable& v : variables_)
        if (v.name == key)
            return &v;
    return nullptr;
}

void LineClient::ListVariable(const Variable& v)
{
    out_ << "variable   " << v.name << "\ndatatype   " << v.type << "\n";
}

void LineClient::DeclareVariable(const std::string& line)
{
    std::vector<std::string> w = Words(line);
    // The command has three forms: alone it lists the variables, with a name it shows that one,
    // and with a name and a type it declares it.
    if (w.size() == 1) {
        for (size_t i = 0; i < variables_.size(); ++i) {
            out_ << (i ? "\n" : "");
            ListVariable(variables_[i]);
        }
        return;
    }
    const std::string name = BindName(w[1]);
    if (w.size() == 2) {
        if (const Variable* v = FindVariable(name))
            ListVariable(*v);
        else
            out_ << "SP2-0553: Variable \"" << name << "\" not defined.\n";
        return;
    }
    // The type as written, blanks left out: VARCHAR2 (20 CHAR) is VARCHAR2(20CHAR).
    std::string type;
    for (size_t i = 2; i < w.size(); ++i)
        type += Upper(w[i]);
    // Built up aside and stored at the very end, so a type that is refused leaves an existing
    // variable of that name untouched.
    Variable v;
    v.name = name;
    std::string base = type.substr(0, type.find('('));
    unsigned size = 1;
    bool sized = false;
    // For VARCHAR2(20CHAR) the inside is "20CHAR": the digits end at 2 and the unit is CHAR. The
    // length counts only when digits come first, the unit is known and the bracket closes the
    // text. Otherwise the base is emptied, which matches no type below and leads to the usage
    // text.
    if (base.size() < type.size()) {
        size_t close = type.find(')');
        std::string inside = type.substr(base.size() + 1, close == std::string::npos ? std::string::npos
                                                                                      : close - base.size() - 1);
        size_t digits = inside.find_first_not_of("0123456789");
        std::string unit = digits == std::string::npos ? std::string() : inside.substr(digits);
        sized = digits != 0 && close == type.size() - 1 && (unit.empty() || unit == "CHAR" || unit == "BYTE");
        // The cap keeps the value in range for the narrower type. A capped length is still over
        // 32767 and is refused further down.
        if (sized)
            size = static_cast<unsigned>(std::min(std::stoul(inside.substr(0, digits)), 1000000ul));
        else
            base.clear();
    }
    const bool text = base == "VARCHAR2" || base == "CHAR" || base == "NVARCHAR2" || base == "NCHAR";
    if (base == "NUMBER" || base == "BINARY_FLOAT" || base == "BINARY_DOUBLE") {
        v.numeric = true;
        // Numbers travel as text too, since Execute binds everything but cursors as strings; this
        // is the room for that text.
        v.size = 64;
        v.type = base;
    } else if (text && (sized || base == "CHAR" || base == "NCHAR")) {
        if (size == 0 || size > 32767) {
            out_ << "SP2-0676: Bind variable length cannot exceed 32767 characters\n";
            return;
        }
        v.size = size;
        v.type = base + "(" + std::to_string(size) + ")";
    } else if (base == "CLOB" || base == "NCLOB") {
        v.size = 32767;
        v.type = base;
    } else if (base == "REFCURSOR") {
        v.cursor = true;
        v.type = base;
    } else {
        out_ << "Usage: VAR[IABLE] [ <variable> [ NUMBER | CHAR | CHAR (n [CHAR|BYTE]) |\n"
                "                    VARCHAR2 (n [CHAR|BYTE]) | NCHAR | NCHAR (n) |\n"
                "                    NVARCHAR2 (n) | CLOB | NCLOB | REFCURSOR |\n"
                "                    BINARY_FLOAT | BINARY_DOUBLE ] ]\n";
        return;
    }
    // A new declaration drops the old value. A cursor still held is freed first, as its handle
    // would be lost when the variable is overwritten.
    if (Variable* old = FindVariable(name)) {
        if (old->rows)
            OCI_StatementFree(old->rows);
        *old = v;
    } else {
        variables_.push_back(v);
    }
}

void LineClient::PrintVariables(const std::vector<std::string>& given)
{
    std::vector<std::string> names;
    for (const std::string& n : given) {
        std::string name = n;
        while (!name.empty() && name.back() == ';')
            name.pop_back();
        if (!name.empty() && name[0] == ':')
            name = name.substr(1);
        if (!name.empty())
            names.push_back(name);
    }
    // Tests what was typed, not what is left of it: only PRINT without words shows all variables,
    // in the order they were declared.
    if (given.empty())
        for (const Variable& v : variables_)
            names.push_back(v.name);
    for (const std::string& name : names) {
        Variable* v = FindVariable(name);
        if (!v) {
            out_ << "SP2-0552: Bind variable \"" << BindName(name) << "\" not declared.\n";
            continue;
        }
        if (v->cursor) {
            // A cursor's rows can be printed once; then it is closed.
            if (!v->rows || !OCI_GetResultset(v->rows)) {
                out_ << "ERROR:\nORA-24338: statement handle not executed\n\n\nSP2-0625: Error printing variable \""
                     << v->name << "\"\n";
                continue;
            }
            out_ << "\n";
            PrintQuery(v->rows);
            OCI_StatementFree(v->rows);
            v->rows = nullptr;
            continue;
        }
        // Laid out as a query result of one column and one row, so a variable looks the same as a
        // selected value.
        std::vector<Column> columns(1);
        columns[0].name = v->name;
        columns[0].numeric = v->numeric;
        columns[0].width = ColumnWidth(v->name, v->numeric, v->size);
        out_ << "\n" << Heading(columns) << Row(columns, {v->value}) << "\n";
    }
}

void LineClient::Execute(const std::string& sql, const std::vector<std::string>& binds)
{
    // Kept before anything can go wrong, so "/" can repeat a statement that failed or was entered
    // without a connection.
    last_sql_ = sql;
    last_binds_ = binds;
    if (!con_) {
        out_ << "SP2-0640: Not connected\n";
        return;
    }
    // A warning from an earlier statement must not be reported with this one.
    g_warned = false;
    OCI_Statement* st = OCI_StatementCreate(con_);
    // Each variable goes in with its value and takes what the statement
    // leaves in it: a block's assignment, a cursor it opens.
    std::vector<std::vector<wchar_t>> buffers(binds.size());
    // Each bind uses one of the two: a cursor handle or a text buffer. Both vectors get their full
    // length here, and a buffer must not be resized once bound, because the library reads from it
    // and writes into it while the statement runs.
    std::vector<OCI_Statement*> cursors(binds.size(), nullptr);
    // After the first failure the later steps are skipped through this flag, but the code goes on
    // to the clean-up below instead of returning.
    bool ok = st && OCI_Prepare(st, ocilib::Widen(sql).c_str());
    for (size_t i = 0; ok && i < binds.size(); ++i) {
        Variable* v = FindVariable(binds[i]);
        const std::wstring name = ocilib::Widen(":" + binds[i]);
        if (v->cursor) {
            cursors[i] = OCI_StatementCreate(con_);
            ok = OCI_BindStatement(st, name.c_str(), cursors[i]);
            continue;
        }
        const std::wstring value = ocilib::Widen(v->value.value_or(std::string()));
        // The buffer has the declared length, not that of the present value, so the block can
        // leave a longer text than it was given. The extra place holds the terminator, and a value
        // over the declared length is cut to it.
        buffers[i].assign(v->size + 1, L'\0');
        std::wmemcpy(buffers[i].data(), value.data(), std::min<size_t>(value.size(), v->size));
        ok = OCI_BindString(st, name.c_str(), buffers[i].data(), v->size);
        // An unset variable is marked as null on the bind that was just made.
        if (ok && !v->value)
            ok = OCI_BindSetNull(OCI_GetBind2(st, name.c_str()));
    }
    ok = ok && OCI_Execute(st);
    // Runs after a failure as well, because each cursor made above must be handed to its variable
    // or freed. A cursor is kept only if the statement opened it, and then takes the place of the
    // one before. Text is read back only on success, so a failed block leaves the variables'
    // values unchanged.
    for (size_t i = 0; i < binds.size(); ++i) {
        Variable* v = FindVariable(binds[i]);
        if (cursors[i]) {
            if (ok && OCI_GetResultset(cursors[i])) {
                if (v->rows)
                    OCI_StatementFree(v->rows);
                v->rows = cursors[i];
            } else {
                OCI_StatementFree(cursors[i]);
            }
        } else if (ok && !buffers[i].empty()) {
            std::string value = ocilib::Narrow(buffers[i].data());
            // Oracle takes an empty string for null, so an empty buffer makes the variable unset.
            v->value = value.empty() ? std::nullopt : std::optional<std::string>(value);
        }
    }
    if (!ok) {
        // The error is printed before the statement is freed, because PrintError asks that
        // statement for the error's position. Output the block put out before it failed follows
        // the message.
        PrintError(sql);
        if (st)
            OCI_StatementFree(st);
        PrintOutput();
        return;
    }
    // A unit created with compilation errors still counts as executed and comes with a warning, so
    // it gets here and SHOW ERRORS can find it. Statements that create no unit keep the last one.
    std::string unit = CreatedUnit(sql);
    if (!unit.empty())
        last_unit_ = unit;
    if (IsQuery(sql) && OCI_GetResultset(st)) {
        out_ << "\n";
        PrintQuery(st);
        // What the query's functions put with DBMS_OUTPUT follows its rows.
        PrintOutput();
    } else {
        // For a statement without rows the server output comes before the feedback, the other way
        // round than for a query.
        PrintOutput();
        out_ << "\n" << StatementFeedback(sql, OCI_GetAffectedRows(st), g_warned && !unit.empty()) << "\n\n";
    }
    OCI_StatementFree(st);
}

void LineClient::PrintQuery(OCI_Statement* st) { out_ << QueryText(st); }

std::string LineClient::QueryText(OCI_Statement* st)
{
    // The whole result is gathered before any text is made, since a late row can still widen a
    // column. The text is returned and not printed, so that a nested cursor can be rendered by the
    // same method and put under its row. OCILIB counts columns from 1, hence the i + 1 throughout.
    OCI_Resultset* rs = OCI_GetResultset(st);
    const int n = static_cast<int>(OCI_GetColumnCount(rs));
    std::vector<Column> columns(n);
    std::vector<bool> measured(n, false), cursor(n, false);
    bool any_cursor = false;
    for (int i = 0; i < n; ++i) {
        OCI_Column* c = OCI_GetColumn(rs, i + 1);
        unsigned type = OCI_ColumnGetType(c);
        columns[i].name = ocilib::Narrow(OCI_ColumnGetName(c));
        columns[i].numeric = type == OCI_CDT_NUMERIC;
        cursor[i] = type == OCI_CDT_CURSOR;
        any_cursor = any_cursor || cursor[i];
        // For dates, LOBs and the like the column's size says nothing about the length of their
        // text, so they are measured row by row.
        measured[i] = type != OCI_CDT_NUMERIC && type != OCI_CDT_TEXT && !cursor[i];
        // A cursor's column holds "CURSOR STATEMENT : n", 20 places.
        columns[i].width = ColumnWidth(columns[i].name, columns[i].numeric, cursor[i] ? 20 : OCI_ColumnGetSize(c));
    }
    std::vector<std::vector<std::optional<std::string>>> rows;
    // What follows each row: the rows of its cursors, each under
    // "CURSOR STATEMENT : n" (n the column's place), as Oracle's client
    // prints a nested cursor.
    std::vector<std::string> nested;
    while (OCI_FetchNext(rs)) {
        std::vector<std::optional<std::string>> row(n);
        std::string after;
        for (int i = 0; i < n; ++i) {
            // A null stays an empty optional, which Row can tell apart from an empty text.
            if (OCI_IsNull(rs, i + 1))
                continue;
            if (cursor[i]) {
                const std::string label = "CURSOR STATEMENT : " + std::to_string(i + 1);
                row[i] = label;
                after += "\n" + label + "\n\n";
                // Rendered at once, while its row is the current one. A cursor that cannot be read
                // puts the error in its place, and the other columns go on.
                OCI_Statement* inner = OCI_GetStatement(rs, i + 1);
                if (inner && OCI_GetResultset(inner))
                    after += QueryText(inner);
                else
                    after += "ERROR:\n" + LastError() + "\n\n";
                continue;
            }
            row[i] = ocilib::Narrow(OCI_GetString(rs, i + 1));
            // Dates, LOBs and the like are as wide as their text.
            if (measured[i])
                columns[i].width = std::max(columns[i].width, std::min<size_t>(row[i]->size(), 80));
        }
        rows.push_back(std::move(row));
        // Kept in step with rows: the entry at the same index belongs under that row, and is empty
        // where no cursor was shown.
        nested.push_back(std::move(after));
    }
    std::string out;
    if (any_cursor) {
        // Each row stands under its own heading, its cursors' rows below it.
        for (size_t r = 0; r < rows.size(); ++r)
            out += Heading(columns) + Row(columns, rows[r]) + nested[r];
    } else if (!rows.empty()) {
        out += Heading(columns);
        for (const auto& row : rows)
            out += Row(columns, row);
    }
    std::string feedback = QueryFeedback(rows.size());
    // A plain table has a blank line before the feedback and one after it. With cursor columns the
    // one before is left out, and when there is no feedback either, nothing more is added.
    const bool spaced = !rows.empty() && !any_cursor;
    return out + (feedback.empty() ? "" : (spaced ? "\n" : "") + feedback + "\n") + (any_cursor && feedback.empty() ? "" : "\n");
}

void LineClient::PrintOutput()
{
    if (!server_output_ || !con_)
        return;
    // Read until nothing is left, or the remaining lines would turn up after the next statement.
    // One line from the server can become several, depending on the line width and the chosen
    // format.
    while (const wchar_t* line = OCI_ServerGetOutput(con_)) {
        for (const std::string& piece : OutputLines(ocilib::Narrow(line), line_size_, output_format_))
            out_ << piece << "\n";
    }
}

void LineClient::PrintError(const std::string& sql)
{
    OCI_Error* err = OCI_GetLastError();
    std::string message = err ? ocilib::Narrow(OCI_ErrorGetString(err)) : std::string("unknown error");
    // An error that belongs to no statement has no text to point into; it is printed under a plain
    // "ERROR:" without line or star.
    OCI_Statement* at = err ? OCI_ErrorGetStatement(err) : nullptr;
    size_t pos = at ? OCI_GetSqlErrorPos(at) : 0;
    std::wstring wide = ocilib::Widen(sql);
    // A block that does not compile is at the place of its first error.
    unsigned error_line = 0, error_column = 0;
    if (at && pos == 0 &&
        std::sscanf(message.c_str(), "ORA-06550: line %u, column %u:", &error_line, &error_column) == 2 &&
        error_line > 0 && error_column > 0) {
        size_t start = 0;
        // A line number beyond the text's last line ends in npos and leaves the place at the
        // start.
        for (unsigned l = 1; l < error_line && start != std::wstring::npos; ++l) {
            start = wide.find(L'\n', start);
            start = start == std::wstring::npos ? start : start + 1;
        }
        if (start != std::wstring::npos)
            pos = start + error_column - 1;
    }
    // An error can lie behind the last character, as when the statement ends too early; the star
    // then stands right after the text.
    pos = std::min(pos, wide.size());
    size_t line_start = wide.rfind(L'\n', pos == 0 ? 0 : pos - 1);
    line_start = line_start == std::wstring::npos || pos == 0 ? 0 : line_start + 1;
    size_t line_no = 1 + std::count(wide.begin(), wide.begin() + static_cast<long>(line_start), L'\n');
    // The line the error is at, and a star under its place: an error with
    // no place (a block that fails while it runs) is at the start of the
    // first line. EXECUTE's call is shown with a blank line under it, as
    // Oracle's client shows it.
    if (at) {
        size_t line_end = wide.find(L'\n', line_start);
        out_ << ocilib::Narrow(wide.substr(line_start, line_end == std::wstring::npos ? std::wstring::npos
                                                                                        : line_end - line_start))
             << (exec_call_ ? "\n\n" : "\n") << std::string(pos > line_start ? pos - line_start : 0, ' ')
             << "*\n";
    }
    if (at)
        out_ << "ERROR at line " << line_no << ":\n";
    else
        out_ << "ERROR:\n";
    out_ << message << "\n\n\n";
}

std::string LineClient::Single(const std::string& sql)
{
    // Returns the first column of the first row as text. No row, a null and a failed query all
    // give "", so the caller cannot tell them apart. Needs an open connection.
    OCI_Statement* st = OCI_StatementCreate(con_);
    std::string out;
    if (st && OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        if (rs && OCI_FetchNext(rs) && !OCI_IsNull(rs, 1))
            out = ocilib::Narrow(OCI_GetString(rs, 1));
    }
    if (st)
        OCI_StatementFree(st);
    return out;
}

void LineClient::Describe(const std::string& given)
{
    if (!con_) {
        out_ << "SP2-0640: Not connected\n";
        return;
    }
    std::string name = given, owner;
    while (!name.empty() && name.back() == ';')
        name.pop_back();
    // A name with an owner is taken at its word; synonyms and SYS are tried only for a bare name.
    size_t dot = name.find('.');
    if (dot != std::string::npos) {
        owner = DictName(name.substr(0, dot));
        name = name.substr(dot + 1);
    }
    name = DictName(name);
    if (owner.empty()) {
        owner = user_;
        if (Single("SELECT COUNT(*) FROM all_tab_columns WHERE owner = " + Literal(owner) +
                   " AND table_name = " + Literal(name)) == "0") {
            // A synonym, the user's own or a public one, names the table.
            std::string target = Single("SELECT table_owner || '.' || table_name FROM all_synonyms WHERE owner IN (" +
                                        Literal(user_) + ", 'PUBLIC') AND synonym_name = " + Literal(name) +
                                        " ORDER BY DECODE(owner, 'PUBLIC', 2, 1)");
            // The sort puts the user's own synonym before a public one, and Single takes the first
            // row. Owner and name are both replaced, so a synonym for a procedure or package also
            // works in the routine lookup further down.
            if (!target.empty()) {
                owner = target.substr(0, target.find('.'));
                name = target.substr(target.find('.') + 1);
            } else if (Single("SELECT COUNT(*) FROM all_tab_columns WHERE owner = 'SYS' AND table_name = " +
                              Literal(name)) != "0") {
                // The dictionary's views (USER_OBJECTS, ALL_ERRORS) are
                // everyone's without a synonym.
                owner = "SYS";
            }
        }
    }
    OCI_Statement* st = OCI_StatementCreate(con_);
    std::string sql = "SELECT column_name, nullable, data_type, data_length, data_precision, data_scale, char_used, "
                      "char_length FROM all_tab_columns WHERE owner = " + Literal(owner) +
                      " AND table_name = " + Literal(name) + " ORDER BY column_id";
    bool any = false;
    if (st && OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        while (rs && OCI_FetchNext(rs)) {
            // Nulls become "", the form TypeText expects.
            auto cell = [&](int i) { return OCI_IsNull(rs, i) ? std::string() : ocilib::Narrow(OCI_GetString(rs, i)); };
            if (!any)
                out_ << " Name                                      Null?    Type\n"
                     << " ----------------------------------------- -------- ----------------------------\n";
            any = true;
            std::string col = cell(1);
            std::string null = cell(2) == "N" ? "NOT NULL" : "";
            // The name fills 42 places with its blanks: one of 10 letters gets 32. From 41 letters
            // on a single blank remains, so long names push the rest to the right instead of
            // running into it. The null mark takes nine places in the same way.
            out_ << " " << col << std::string(col.size() < 41 ? 42 - col.size() : 1, ' ') << null
                 << std::string(9 - null.size(), ' ') << TypeText(cell(3), cell(4), cell(5), cell(6), cell(7), cell(8))
                 << "\n";
        }
    }
    if (st)
        OCI_StatementFree(st);
    // Having no columns does not mean there is no such object: it may be a routine, a package or a
    // type. Only when that fails too is the name reported as missing.
    if (!any)
        any = DescribeRoutine(given, owner, name);
    if (!any)
        out_ << "ERROR:\nORA-04043: object " << given << " does not exist\n";
    out_ << "\n";
}

bool LineClient::DescribeRoutine(const std::string& given, const std::string& owner, const std::string& name)
{
    // These kinds share one namespace within a schema, so at most one row fits. Bodies have object
    // types of their own and are not asked for.
    const std::string kind = Single("SELECT object_type FROM all_objects WHERE owner = " + Literal(owner) +
                                    " AND object_name = " + Literal(name) +
                                    " AND object_type IN ('PROCEDURE', 'FUNCTION', 'PACKAGE', 'TYPE')");
    if (kind.empty())
        return false;
    if (kind == "PACKAGE") {
        DescribePackage(owner, name);
        return true;
    }
    if (kind == "TYPE") {
        DescribeType(owner, name);
        return true;
    }
    std::string result;
    // Fetched before the heading is printed, because the return type shown there comes out of the
    // same rows. The test on package_name keeps out subprograms of packages that have the same
    // name.
    const std::string rows = ArgumentTable("owner = " + Literal(owner) + " AND object_name = " + Literal(name) +
                                               " AND package_name IS NULL",
                                           result);
    std::string shown = given;
    while (!shown.empty() && shown.back() == ';')
        shown.pop_back();
    out_ << kind << " " << shown << (kind == "FUNCTION" ? " RETURNS " + result : "") << "\n" << rows;
    return true;
}

std::string LineClient::ArgumentTable(const std::string& where, std::string& result, bool* self)
{
    OCI_Statement* st = OCI_StatementCreate(con_);
    // The condition goes into the SQL as it stands, so names in it must have been through Literal.
    // Level 0 leaves out the fields inside record and collection arguments, and an object type is
    // shown by its own name.
    const std::string sql = "SELECT argument_name, NVL(type_name, data_type), in_out, defaulted, position "
                            "FROM all_arguments WHERE " + where + " AND data_level = 0 ORDER BY sequence";
    std::string rows;
    if (st && OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        while (rs && OCI_FetchNext(rs)) {
            auto cell = [&](int i) { return OCI_IsNull(rs, i) ? std::string() : ocilib::Narrow(OCI_GetString(rs, i)); };
            // Position 0 is a function's return value, which belongs in the heading. For a
            // procedure the result is not touched, so callers pass in an empty string and take a
            // filled one to mean a function.
            if (cell(5) == "0") {
                result = cell(2);
                continue;
            }
            const std::string arg = cell(1), type = cell(2), mode = cell(3);
            // The hidden first argument of a member method is reported through the flag instead of
            // being listed. Callers that pass no flag would see it as an ordinary argument.
            if (self && arg == "SELF" && cell(5) == "1") {
                *self = true;
                continue;
            }
            // The columns are 31, 24 and 7 places wide with their blanks, matching the heading
            // below; a longer text keeps one blank after it.
            rows += " " + arg + std::string(arg.size() < 30 ? 31 - arg.size() : 1, ' ') + type +
                    std::string(type.size() < 23 ? 24 - type.size() : 1, ' ') + mode +
                    (cell(4) == "Y" ? std::string(mode.size() < 6 ? 7 - mode.size() : 1, ' ') + "DEFAULT" : "") +
                    "\n";
        }
    }
    if (st)
        OCI_StatementFree(st);
    // Without arguments there is no heading either.
    if (rows.empty())
        return rows;
    return " Argument Name                  Type                    In/Out Default?\n"
           " ------------------------------ ----------------------- ------ --------\n" + rows;
}

namespace {

// One subprogram of a package or type as ALL_PROCEDURES lists it.
struct Subprogram {
    // The overload number is empty for a name that occurs once.
    std::string name, overload;
};

// The subprograms of a package or type, in the order `order` gives.
std::vector<Subprogram> SubprogramsOf(OCI_Connection* con, const std::string& owner, const std::string& name,
                                      const char* order)
{
    std::vector<Subprogram> subprograms;
    OCI_Statement* st = OCI_StatementCreate(con);
    // The sort order is put in unquoted, so it must be a fixed text from the code and not anything
    // typed. The row with a null procedure_name stands for the package or type itself and is left
    // out.
    const std::string sql = "SELECT procedure_name, overload FROM all_procedures WHERE owner = " + Literal(owner) +
                            " AND object_name = " + Literal(name) + " AND procedure_name IS NOT NULL ORDER BY " + order;
    if (st && OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        while (rs && OCI_FetchNext(rs))
            subprograms.push_back({ocilib::Narrow(OCI_GetString(rs, 1)),
                                   OCI_IsNull(rs, 2) ? std::string() : ocilib::Narrow(OCI_GetString(rs, 2))});
    }
    if (st)
        OCI_StatementFree(st);
    return subprograms;
}

// The ALL_ARGUMENTS rows of one of them.
std::string ArgumentsOf(const std::string& owner, const std::string& name, const Subprogram& s)
{
    // A null never equals anything in SQL, so a subprogram without overloads needs IS NULL;
    // comparing with '' would find no rows.
    return "owner = " + Literal(owner) + " AND package_name = " + Literal(name) + " AND object_name = " +
           Literal(s.name) + (s.overload.empty() ? " AND overload IS NULL" : " AND overload = " + Literal(s.overload));
}

}  // namespace

void LineClient::DescribePackage(const std::string& owner, const std::string& name)
{
    // SQL*Plus lists a package's subprograms by name, overloads in their order.
    for (const Subprogram& s : SubprogramsOf(con_, owner, name, "procedure_name, subprogram_id")) {
        // Declared anew for each subprogram, or a procedure after a function would take over its
        // return type.
        std::string result;
        const std::string rows = ArgumentTable(ArgumentsOf(owner, name, s), result);
        out_ << (result.empty() ? "PROCEDURE " + s.name : "FUNCTION " + s.name + " RETURNS " + result) << "\n" << rows;
    }
}

void LineClient::DescribeType(const std::string& owner, const std::string& name)
{
    const std::string which = "owner = " + Literal(owner) + " AND type_name = " + Literal(name);
    // Both notes appear only when the type departs from the default.
    if (Single("SELECT final FROM all_types WHERE " + which) == "NO")
        out_ << name << " is NOT FINAL\n";
    if (Single("SELECT instantiable FROM all_types WHERE " + which) == "NO")
        out_ << name << " is NOT INSTANTIABLE\n";
    OCI_Statement* st = OCI_StatementCreate(con_);
    // The length is asked for twice because TypeText wants one in bytes and one in characters, and
    // here the same value serves as both.
    const std::string sql = "SELECT attr_name, attr_type_name, length, precision, scale, char_used, length "
                            "FROM all_type_attrs WHERE " + which + " ORDER BY attr_no";
    bool any = false;
    if (st && OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        while (rs && OCI_FetchNext(rs)) {
            auto cell = [&](int i) { return OCI_IsNull(rs, i) ? std::string() : ocilib::Narrow(OCI_GetString(rs, i)); };
            if (!any)
                out_ << " Name                                      Null?    Type\n"
                     << " ----------------------------------------- -------- ----------------------------\n";
            any = true;
            const std::string attr = cell(1);
            // Attributes have no null mark, so nine blanks keep the types under their heading.
            out_ << " " << attr << std::string(attr.size() < 41 ? 42 - attr.size() : 1, ' ') << std::string(9, ' ')
                 << TypeText(cell(2), cell(3), cell(4), cell(5), cell(6), cell(7)) << "\n";
        }
    }
    if (st)
        OCI_StatementFree(st);
    // Methods as declared, each under a METHOD heading of its own.
    const std::vector<Subprogram> methods = SubprogramsOf(con_, owner, name, "subprogram_id");
    for (const Subprogram& m : methods) {
        std::string result;
        bool self = false;
        const std::string rows = ArgumentTable(ArgumentsOf(owner, name, m), result, &self);
        out_ << "\nMETHOD\n------\n";
        // A function with the type's own name is its constructor. Otherwise the SELF argument
        // decides: a method that has it is called on an object and shown as MEMBER, one without is
        // STATIC.
        if (m.name == name && !result.empty())
            out_ << " FINAL CONSTRUCTOR FUNCTION " << m.name << " RETURNS SELF AS RESULT\n";
        else
            out_ << " " << (self ? "MEMBER " : "STATIC ")
                 << (result.empty() ? "PROCEDURE " + m.name : "FUNCTION " + m.name + " RETURNS " + result) << "\n";
        out_ << rows;
    }
}

void LineClient::ShowErrors(const std::string& what)
{
    std::string unit = last_unit_;
    // Brings "procedure hr.pay" into the form CreatedUnit gives, "PROCEDURE HR.PAY", so the rest
    // of the method handles both alike. A kind without a name leaves the unit empty and ends in
    // "No errors.".
    if (!what.empty()) {
        std::vector<std::string> w = Words(what);
        std::string kind = Upper(w[0]);
        size_t k = 1;
        if (k < w.size() && Upper(w[k]) == "BODY") {
            kind += " BODY";
            ++k;
        }
        std::string owner, name = k < w.size() ? w[k] : std::string();
        size_t dot = name.find('.');
        if (dot != std::string::npos) {
            owner = DictName(name.substr(0, dot)) + ".";
            name = name.substr(dot + 1);
        }
        unit = name.empty() ? std::string() : kind + " " + owner + DictName(name);
    }
    if (unit.empty() || !con_) {
        out_ << "No errors.\n";
        return;
    }
    // Taken apart at the last blank, so that PACKAGE BODY stays together as the kind. The name is
    // still shown with its owner when one was given.
    size_t split = unit.rfind(' ');
    std::string kind = unit.substr(0, split), shown = unit.substr(split + 1), name = shown, owner;
    size_t dot = name.find('.');
    if (dot != std::string::npos) {
        owner = name.substr(0, dot);
        name = name.substr(dot + 1);
    }
    OCI_Statement* st = OCI_StatementCreate(con_);
    // Without an owner the user's own errors are read, which need no owner condition; with one,
    // that user's, as far as ALL_ERRORS shows them.
    std::string sql = "SELECT line || '/' || position, text FROM " +
                      (owner.empty() ? std::string("user_errors WHERE") : "all_errors WHERE owner = " + Literal(owner) + " AND") +
                      " type = " + Literal(kind) + " AND name = " + Literal(name) + " ORDER BY sequence";
    bool any = false;
    if (st && OCI_ExecuteStmt(st, ocilib::Widen(sql).c_str())) {
        OCI_Resultset* rs = OCI_GetResultset(st);
        while (rs && OCI_FetchNext(rs)) {
            if (!any)
                out_ << "Errors for " << kind << " " << shown << ":\n\nLINE/COL ERROR\n"
                     << "-------- -----------------------------------------------------------------\n";
            any = true;
            out_ << ErrorListing(ocilib::Narrow(OCI_GetString(rs, 1)), ocilib::Narrow(OCI_GetString(rs, 2)));
        }
    }
    if (st)
        OCI_StatementFree(st);
    out_ << (any ? "\n" : "No errors.\n");
}

}  // namespace sqlplus
