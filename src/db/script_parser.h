#pragma once
// Line-fed splitter of SQL*Plus-style scripts. It hands every finished SQL
// statement or PL/SQL unit, and every command it recognises, to a
// CommandPerformer; it never talks to a database itself.

#include "db/statement_analyser.h"

#include <wx/string.h>

#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Common {

class AppException : public std::exception
{
public:
    explicit AppException(const std::string& message) : m_message(message) {}
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

}  // namespace Common

// The text is UTF-8: read it back with wxString::FromUTF8.
class CommandParserException : public Common::AppException
{
public:
    explicit CommandParserException(const std::string& message) : AppException(message) {}
    explicit CommandParserException(const wxString& message)
        : AppException(std::string(message.utf8_str().data()))
    {
    }
};

enum EBindVariableTypes
{
    bvVarchar2 = 1,
    bvNumber = 2,
    bvClob = 3,
};

class CommandParser;

// What the parser hands over. An implementation that has finished with a
// unit restarts the parser: Start(GetBaseLine() + GetLineCount(), 0).
class CommandPerformer
{
public:
    virtual void DoExecuteSql(CommandParser& parser, const wxString& sql,
                              const std::vector<wxString>& bindNames, int line) = 0;
    virtual void DoMessage(CommandParser& parser, const wxString& text) = 0;
    virtual void DoNothing(CommandParser& parser) = 0;
    virtual bool InputValue(CommandParser& parser, const wxString& prompt, wxString& value) = 0;
    virtual void GoTo(CommandParser& parser, int line) = 0;
    virtual void DoConnect(CommandParser& parser, const wxString& connectText) = 0;
    virtual void DoDisconnect(CommandParser& parser) = 0;
    virtual void AddBind(CommandParser& parser, const wxString& name, EBindVariableTypes type,
                         unsigned long size) = 0;

protected:
    ~CommandPerformer() = default;
};

class CommandParser
{
public:
    // With substitution on, ampersand references in each line are replaced
    // before the line is read.
    CommandParser(CommandPerformer& performer, bool substitution);
    virtual ~CommandParser() = default;

    CommandParser(const CommandParser&) = delete;
    CommandParser& operator=(const CommandParser&) = delete;

    void Start(int line, int column);
    void PutLine(const wxString& text, int length);
    void PutEOF();
    // SQL*Plus reads a line holding only "/" (in column 0) as the end of the
    // statement even inside a string literal or quoted name left open; the
    // worksheet keeps such a line as text of the literal.
    void SetSlashEndsOpenLiteral(bool on) { m_slashEndsOpenLiteral = on; }
    // The character that starts a substitution reference (SET DEFINE);
    // 0 reads every line as written.
    void SetDefineChar(wchar_t c) { m_define = c; }
    wchar_t GetDefineChar() const { return m_define; }
    // After a cancelled substitution: the unit being read is read to its
    // end as written and handed over as nothing (DoNothing), so neither it
    // nor a piece of it runs. Feed the cancelled line again, then the rest.
    void DropUnit() { m_dropping = true; }
    bool Dropping() const { return m_dropping; }
    // A statement is being read whose kind is known and is plain SQL, not
    // a PL/SQL block or stored unit (which SQL*Plus reads differently).
    bool ReadingSql() const
    {
        return m_lexer.GetAnalyser() == &m_plsqlAnalyser &&
               m_plsqlAnalyser.GetState() == PlSqlAnalyser::stBody &&
               m_plsqlAnalyser.GetType() == PlSqlAnalyser::kSql;
    }

    int GetBaseLine() const { return m_baseLine; }
    int GetLineCount() const { return m_lineCount; }

private:
    void FinishStatement();
    void DoCommand(const wxString& line, int length, int lineNo);
    void DoDefine(const wxString& line, const std::vector<Token>& words);
    void DoUndefine(const wxString& line, const std::vector<Token>& words);
    void DoVariable(const wxString& line, const std::vector<Token>& words);
    void DoExecute(const wxString& line, int length, int lineNo, const std::vector<Token>& words,
                   const std::vector<Token>& binds);
    wxString Substitute(const wxString& text, int length);
    // Index of a token in a buffer that begins with line `firstLine`; npos
    // when the buffer has fewer lines.
    size_t TokenOffset(const wxString& buffer, int firstLine, const Token& token) const;
    // Text of a token in such a buffer.
    wxString CutText(const wxString& buffer, int firstLine, const Token& token) const;

    CommandPerformer& m_performer;
    ScriptAnalyser m_scriptAnalyser;
    PlSqlAnalyser m_plsqlAnalyser;
    PlsSqlParser m_lexer;
    bool m_substitution;
    bool m_slashEndsOpenLiteral = false;
    wchar_t m_define = L'&';
    bool m_dropping = false;
    wxString m_buffer;
    int m_lineCount = 0;
    int m_baseLine = 0;
    int m_baseColumn = 0;
    int m_startLine = 0;

    // Substitution variables are shared by the runs of every worksheet, so
    // every access goes through this lock.
    struct Substitutions
    {
        std::mutex lock;
        std::map<wxString, wxString> values;
    };
    static Substitutions& m_substitutions();
    static bool LookupSubstitution(const wxString& name, wxString& value);
    static void StoreSubstitution(const wxString& name, const wxString& value);
    static void RemoveSubstitution(const wxString& name);
};
