#pragma once
// The line-mode SQL client behind the SQL*Plus command: one session over the
// client layer, lines split by the program's script parser, and the client's
// own commands (SET SERVEROUTPUT, DESCRIBE, SHOW ERRORS, @file, /, EXIT)
// answered here. Everything it prints goes to one stream.
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "db/script_parser.h"
#include "ocilib/ocilib.h"
#include "sqlplus/result_format.h"

namespace sqlplus {

class LineClient : private CommandPerformer {
public:
    // Asks the user for a value (`secret`: do not echo); false at the end of input.
    using Ask = std::function<bool(const std::string& prompt, std::string& value, bool secret)>;

    LineClient(std::ostream& out, Ask ask);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    // Logs in, replacing the current session; prints the error and returns
    // false when the login fails.
    bool Connect(const std::string& user, const std::string& password, const std::string& connect);
    bool Connected() const { return con_ != nullptr; }

    // One line typed or read from a script; false once EXIT ran.
    bool Line(const std::string& line);
    // The end of the input: a statement still open is dropped, as Oracle's
    // client drops it.
    void EndOfInput();
    // "SQL> " or the number of the next line of an open statement.
    std::string Prompt() const;
    int ExitCode() const { return exit_code_; }
    // Commits (or rolls back, after EXIT ROLLBACK) and closes the session.
    void Disconnect(bool commit = true);

private:
    bool OwnCommand(const std::string& line);
    void RunScript(const std::string& path);
    // Runs a statement; `binds` are the names of the variables it uses.
    void Execute(const std::string& sql, const std::vector<std::string>& binds = {});
    void PrintQuery(OCI_Statement* st);
    // A query's rows as PrintQuery shows them.
    std::string QueryText(OCI_Statement* st);
    void PrintOutput();
    void PrintError(const std::string& sql);
    void Describe(const std::string& name);
    // DESCRIBE of a standalone procedure or function: its heading and
    // arguments; false when owner.name is neither.
    bool DescribeRoutine(const std::string& given, const std::string& owner, const std::string& name);
    // DESCRIBE of a package (its subprograms by name) or an object type (its
    // attributes, then its methods as declared).
    void DescribePackage(const std::string& owner, const std::string& name);
    void DescribeType(const std::string& owner, const std::string& name);
    // The argument table of one subprogram of ALL_ARGUMENTS (`where` picks
    // its rows), "" without arguments; `result` gets a function's result
    // type and `self` whether a method works on SELF (which is no argument
    // the caller writes).
    std::string ArgumentTable(const std::string& where, std::string& result, bool* self = nullptr);
    void ShowErrors(const std::string& what);
    // The first value of the first row, "" without one.
    std::string Single(const std::string& sql);

    void DoExecuteSql(CommandParser& parser, const wxString& sql, const std::vector<wxString>& bindNames,
                      int line) override;
    void DoMessage(CommandParser& parser, const wxString& text) override;
    void DoNothing(CommandParser& parser) override;
    bool InputValue(CommandParser& parser, const wxString& prompt, wxString& value) override;
    void GoTo(CommandParser& parser, int line) override;
    void DoConnect(CommandParser& parser, const wxString& connectText) override;
    void DoDisconnect(CommandParser& parser) override;
    void AddBind(CommandParser& parser, const wxString& name, EBindVariableTypes type,
                 unsigned long size) override;
    void Restart(CommandParser& parser);
    // Ends the open statement without running it; "/" runs it later.
    void KeepUnrun();
    // A substitution prompt answered with the end of input: the statement
    // `line` belongs to is read to its end and runs not at all.
    void DropCancelled(const wxString& line);
    // SET DEFINE's value: ON, OFF or the character that starts a reference.
    void SetDefine(const std::string& value);

    // A bind variable of VARIABLE, kept for the session of the client.
    struct Variable {
        std::string name;  // upper case
        std::string type;  // as VARIABLE lists it: NUMBER, VARCHAR2(20), REFCURSOR ...
        unsigned size = 0;  // characters its value may hold
        bool numeric = false;
        bool cursor = false;
        std::optional<std::string> value;  // none: NULL
        OCI_Statement* rows = nullptr;      // a cursor opened and not yet printed
    };
    Variable* FindVariable(const std::string& name);
    void DeclareVariable(const std::string& line);
    void ListVariable(const Variable& v);
    void PrintVariables(const std::vector<std::string>& names);

    std::ostream& out_;
    Ask ask_;
    CommandParser parser_;
    OCI_Connection* con_ = nullptr;
    std::string connect_;
    std::string user_;
    bool open_ = false;          // lines of an unfinished statement were fed
    int open_lines_ = 0;
    std::string pending_;        // the open statement's lines as fed
    bool server_output_ = false;
    // SET SERVEROUTPUT ... FORMAT: WORD_WRAPPED (the default) shows each line
    // without its leading blanks; WRAPPED and TRUNCATED keep them. All three
    // fit the lines to LINESIZE.
    OutputFormat output_format_ = OutputFormat::WordWrapped;
    size_t line_size_ = 80;
    bool exec_call_ = false;     // the statement running is EXECUTE's call
    bool cancelled_ = false;     // the line being fed had a substitution cancelled
    bool exited_ = false;
    int exit_code_ = 0;
    std::string last_sql_;
    std::vector<std::string> last_binds_;  // the variables last_sql_ uses
    std::string last_unit_;      // "TYPE NAME" of the last CREATE of a stored unit
    std::vector<std::string> script_dirs_;
    std::vector<Variable> variables_;
    int depth_ = 0;
};

}  // namespace sqlplus
