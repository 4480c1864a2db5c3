#pragma once
// The performer of a worksheet run and the loop that feeds a run's lines to
// the script parser. The worksheet's run thread supplies the statement runner.

#include "db/script_parser.h"

#include <functional>

// Runs one statement of a worksheet run; `line` is the line on which it
// begins. Reports its own failures and never throws to the parser.
class SqlExecutor
{
public:
    virtual void ExecuteSQL(const wxString& sql, int line) = 0;

protected:
    ~SqlExecutor() = default;
};

class CommandPerformerImpl : public CommandPerformer
{
public:
    explicit CommandPerformerImpl(SqlExecutor& thread) : m_thread(thread) {}
    virtual ~CommandPerformerImpl() = default;

    void DoExecuteSql(CommandParser& parser, const wxString& sql,
                      const std::vector<wxString>& bindNames, int line) override;
    void DoMessage(CommandParser& parser, const wxString& text) override;
    void DoNothing(CommandParser& parser) override;
    bool InputValue(CommandParser& parser, const wxString& prompt, wxString& value) override;
    void GoTo(CommandParser& parser, int line) override;
    void DoConnect(CommandParser& parser, const wxString& connectText) override;
    void DoDisconnect(CommandParser& parser) override;
    void AddBind(CommandParser& parser, const wxString& name, EBindVariableTypes type,
                 unsigned long size) override;

private:
    static void Restart(CommandParser& parser);

    SqlExecutor& m_thread;
};

// Feeds lines[i] as editor line firstLine + i while keepGoing() answers true,
// then ends the script. A parser error stops the feeding: onError receives
// "Parser error : Line %i, ..." and that line, and PutEOF still runs so a
// statement already complete is handed over. Returns false after an error.
bool RunScriptLines(CommandParser& parser, const std::vector<wxString>& lines, int firstLine,
                    const std::function<bool()>& keepGoing,
                    const std::function<void(const wxString& message, int line)>& onError);

// One statement of a script as a worksheet run cuts it: the text it would
// run (without its terminator) and the editor lines it spans.
struct ScriptStatement
{
    wxString sql;
    int firstLine = 0;
    int lastLine = 0;
};

// A text cut at its line ends as the editor counts them, each line keeping
// its own line end.
std::vector<wxString> ScriptLines(const wxString& text);

// The statements a run of these lines (the first being editor line
// firstLine) would execute, in order; the commands the run passes over are
// left out. A parser error ends the list where the run would stop, its
// message in *error when asked for.
std::vector<ScriptStatement> ScriptStatements(const std::vector<wxString>& lines, int firstLine,
                                              wxString* error = nullptr);
