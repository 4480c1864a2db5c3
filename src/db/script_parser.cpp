/*
 * Reads a script line by line and sorts it into commands and SQL or PL/SQL units for the
 * performer. PutLine first replaces substitution references, then lets m_scriptAnalyser look at
 * the line: a command goes to DoCommand at once, anything else is lexed again for m_plsqlAnalyser
 * and gathered in m_buffer. When that analyser reports the end, or PutEOF is called,
 * FinishStatement trims the text and hands it over. The performer must then call Start, or the
 * parser stays in the finished unit. Substitution values are shared by all parsers under one lock.
 */
#include "db/script_parser.h"

#include <cwctype>
#include <stdexcept>

namespace {

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The text of a token exactly as written on its line.
wxString RawText(const wxString& line, const Token& t)
{
    return line.Mid(t.column, t.length);
}

// A quoted name keeps its case without the quotes; anything else is upper-cased.
wxString NameText(const wxString& raw)
{
    // Gives "MyCol" as MyCol and emp as EMP; a lone quote character gives an empty name.
    if (raw.StartsWith(wxS("\"")))
        return raw.length() >= 2 ? raw.Mid(1, raw.length() - 2) : wxString();
    return raw.Upper();
}

wxString Unquote(const wxString& raw)
{
    return raw.length() >= 2 ? raw.Mid(1, raw.length() - 2) : wxString();
}

// A line holding nothing but "/" re-runs the statement just ended in
// SQL*Plus; here every statement has already been run when it ended.
bool IsLoneSlash(const wxString& text, int length)
{
    int i = 0;
    while (i < length && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    if (i >= length || text[i] != L'/')
        return false;
    ++i;
    while (i < length && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    return i >= length || (i + 1 < length && text[i] == L'-' && text[i + 1] == L'-');
}

// Whether "--" outside literals and quoted names comments out the rest of
// the line.
bool EndsInLineComment(const wxString& text)
{
    // Holds the quote character that is open, 0 for none. A doubled quote closes and reopens at
    // once, so the dashes in 'it''s -- x' stay hidden.
    wchar_t quote = 0;
    for (size_t i = 0; i < text.length(); ++i)
    {
        const wchar_t c = text[i];
        if (quote)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == L'\'' || c == L'"')
            quote = c;
        else if (c == L'-' && i + 1 < text.length() && text[i + 1] == L'-')
            return true;
    }
    return false;
}

// Index just past the "*/" that closes a block comment carried over from
// an earlier line, by the lexer's own rule; -1 when the line has none.
int BlockCommentEnd(const wxString& text, int length)
{
    for (int i = 1; i < length; ++i)
        if (text[i] == L'/' && text[i - 1] == L'*')
            return i + 1;
    return -1;
}

// True when text holds nothing but blanks and comments.
bool OnlyCommentsOrBlanks(const wxString& text)
{
    size_t i = 0;
    const size_t n = text.length();
    while (i < n)
    {
        const wchar_t c = text[i];
        if (std::iswspace(static_cast<wint_t>(c)))
            ++i;
        else if (c == L'-' && i + 1 < n && text[i + 1] == L'-')
        {
            const size_t lf = text.find(L'\n', i);
            i = lf == wxString::npos ? n : lf + 1;
        }
        else if (c == L'/' && i + 1 < n && text[i + 1] == L'*')
        {
            const size_t close = text.find(wxS("*/"), i + 2);
            i = close == wxString::npos ? n : close + 2;
        }
        else
            return false;
    }
    return true;
}

}  // namespace

CommandParser::CommandParser(CommandPerformer& performer, bool substitution)
    : m_performer(performer),
      m_lexer(&m_scriptAnalyser, ScriptAnalyser::getTokenMap()),
      m_substitution(substitution)
{
    Start(0, 0);
}

CommandParser::Substitutions& CommandParser::m_substitutions()
{
    static Substitutions instance;
    return instance;
}

// Copies the value out while the lock is held, and leaves value alone when the name is unknown.
// The match is exact: DoDefine, DoUndefine and Substitute upper-case names first, which makes case
// irrelevant.
bool CommandParser::LookupSubstitution(const wxString& name, wxString& value)
{
    Substitutions& s = m_substitutions();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = s.values.find(name);
    if (it == s.values.end())
        return false;
    value = it->second;
    return true;
}

void CommandParser::StoreSubstitution(const wxString& name, const wxString& value)
{
    Substitutions& s = m_substitutions();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values[name] = value;
}

void CommandParser::RemoveSubstitution(const wxString& name)
{
    Substitutions& s = m_substitutions();
    std::lock_guard<std::mutex> guard(s.lock);
    s.values.erase(name);
}

// Begins a new unit at the given line and goes back to looking for a command; it also ends
// dropping. m_plsqlAnalyser is not cleared here but when PutLine switches to it. The define
// character, the slash setting and m_startLine carry over.
void CommandParser::Start(int line, int column)
{
    m_baseLine = line;
    m_baseColumn = column;
    m_lineCount = 0;
    m_dropping = false;
    m_buffer.clear();
    m_lexer.Clear();
    m_lexer.SetAnalyser(&m_scriptAnalyser);
    m_scriptAnalyser.Clear();
    m_lexer.SetTokenMap(ScriptAnalyser::getTokenMap());
}

void CommandParser::PutLine(const wxString& original, int length)
{
    if (length > static_cast<int>(original.length()))
        length = static_cast<int>(original.length());
    if (length < 0)
        length = 0;

    wxString substituted;
    const wxString* text = &original;
    if (m_substitution && m_define && !m_dropping)
    {
        const size_t amp = original.find(m_define);
        if (amp != wxString::npos && static_cast<int>(amp) < length)
        {
            // Runs before m_lineCount moves or the lexer sees the line, so when a cancelled prompt
            // throws out of here, the same line can be fed again under the same number.
            substituted = Substitute(original, length);
            text = &substituted;
            length = static_cast<int>(substituted.length());
        }
    }

    const int lineNo = m_baseLine + m_lineCount;
    ++m_lineCount;

    if (m_lexer.GetAnalyser() == &m_scriptAnalyser)
    {
        // Read before the lexer takes the line and updates it; needed below to tell whether the
        // line began inside a block comment.
        const int carriedState = m_lexer.GetContinuationState();
        m_lexer.PutLine(lineNo, *text, length);
        const int state = m_scriptAnalyser.GetState();

        if (state == ScriptAnalyser::stNothing && m_scriptAnalyser.GetWords().empty())
        {
            // A blank or comment line moves the start of the next unit past itself. While a block
            // comment is open the lexer must keep its state, so nothing is restarted.
            if (m_lexer.GetContinuationState() == PlsSqlParser::stNone)
                Start(m_baseLine + m_lineCount, 0);
            return;
        }

        if (state == ScriptAnalyser::stNotCommand)
        {
            if (IsLoneSlash(*text, length))
            {
                Start(m_baseLine + m_lineCount, 0);
                return;
            }

            wxString head = text->Left(length);
            if (carriedState == PlsSqlParser::stBlockComment)
            {
                // The statement begins on the line that closes a comment:
                // blank the comment's tail so the statement starts clean and
                // keeps its columns.
                const int end = BlockCommentEnd(head, length);
                if (end > 0)
                    head = wxString(L' ', end) + head.Mid(end);
            }

            // The line was read with the script token map, so it is lexed again from a clean state
            // with the PL/SQL analyser and its own map. Later lines go straight to the else branch
            // below until Start is called.
            m_lexer.Clear();
            m_lexer.SetAnalyser(&m_plsqlAnalyser);
            m_plsqlAnalyser.Clear();
            m_lexer.SetTokenMap(PlSqlAnalyser::getTokenMap());
            m_lexer.PutLine(lineNo, head, length);
            m_buffer += head;
            m_startLine = lineNo;
        }
        else
        {
            if (m_dropping)
            {
                // A dropped command is neither run nor reported as incomplete, so this test must
                // stay ahead of both.
                m_performer.DoNothing(*this);
                return;
            }
            const std::vector<Token>& words = m_scriptAnalyser.GetWords();
            if (state != ScriptAnalyser::stComplete)
            {
                const wxString word = RawText(*text, words.front()).Upper();
                throw CommandParserException(word + wxS(" is incomplete"));
            }
            DoCommand(*text, length, lineNo);
            return;
        }
    }
    else
    {
        const int open = m_lexer.GetContinuationState();
        // The slash must be in column 0: IsLoneSlash alone would also accept leading blanks.
        // Clearing the lexer forgets the open quote, so the slash is not read as more of the
        // literal.
        if (m_slashEndsOpenLiteral && (open == PlsSqlParser::stString || open == PlsSqlParser::stQuotedName) &&
            length > 0 && (*text)[0] == L'/' && IsLoneSlash(*text, length))
            m_lexer.Clear();
        m_lexer.PutLine(lineNo, *text, length);
        // Lines must be fed with their line ends: TokenOffset finds later lines by counting the
        // line feeds in this text.
        m_buffer.append(*text, 0, length);
    }

    if (m_plsqlAnalyser.GetState() == PlSqlAnalyser::stComplete)
        FinishStatement();
}

// Commands are handled as their line arrives, so only a statement still being read is left at the
// end. It is handed over even when no terminator came.
void CommandParser::PutEOF()
{
    if (m_lexer.GetAnalyser() != &m_plsqlAnalyser)
        return;
    m_lexer.PutEOF(m_baseLine + m_lineCount);
    FinishStatement();
}

size_t CommandParser::TokenOffset(const wxString& buffer, int firstLine, const Token& t) const
{
    size_t pos = 0;
    for (int line = firstLine; line < t.line; ++line)
    {
        const size_t lf = buffer.find(L'\n', pos);
        if (lf == wxString::npos)
            return wxString::npos;
        pos = lf + 1;
    }
    return pos + t.column + (t.line == m_baseLine ? m_baseColumn : 0);
}

wxString CommandParser::CutText(const wxString& buffer, int firstLine, const Token& t) const
{
    const size_t pos = TokenOffset(buffer, firstLine, t);
    return pos == wxString::npos ? wxString() : NameText(buffer.Mid(pos, t.length));
}

void CommandParser::FinishStatement()
{
    if (m_dropping)
    {
        m_startLine = 0;
        m_performer.DoNothing(*this);
        return;
    }
    wxString sql = m_buffer;

    // A comment after the closing semicolon is not part of the statement:
    // sent along, the semicolon before it would be an invalid character.
    const Token& closing = m_plsqlAnalyser.GetEndToken();
    if (!m_plsqlAnalyser.mustHaveClosingSemicolon() && closing.kind == tokSemicolon)
    {
        const size_t semicolon = TokenOffset(m_buffer, m_baseLine, closing);
        // An offset of npos fails the length test. The text is cut only when a semicolon really
        // stands there and nothing but comments follows: "select 1 from t; -- old" becomes "select
        // 1 from t;".
        if (semicolon < m_buffer.length() && m_buffer[semicolon] == L';' &&
            OnlyCommentsOrBlanks(m_buffer.Mid(semicolon + 1)))
            sql.Truncate(semicolon + 1);
    }

    // Removes the line ends and the "/" that ended the unit: "begin null; end;\n/\n" becomes
    // "begin null; end;".
    size_t end = sql.length();
    while (end > 0)
    {
        const wchar_t c = sql[end - 1];
        if (c == L' ' || c == L'\t' || c == L'/' || c == L'\n' || c == L'\r')
            --end;
        else
            break;
    }
    sql.Truncate(end);
    if (!m_plsqlAnalyser.mustHaveClosingSemicolon() && sql.EndsWith(wxS(";")))
        sql.RemoveLast();

    std::vector<wxString> binds;
    for (const Token& t : m_plsqlAnalyser.GetBindTokens())
        binds.push_back(CutText(m_buffer, m_baseLine, t));

    const int line = m_startLine;
    m_performer.DoExecuteSql(*this, sql, binds, line);
    m_startLine = 0;
}

void CommandParser::DoCommand(const wxString& line, int length, int lineNo)
{
    // The performer restarts the parser, which clears the analyser: work on copies.
    const std::vector<Token> words = m_scriptAnalyser.GetWords();
    const std::vector<Token> executeBinds = m_scriptAnalyser.GetExecuteBinds();
    const Token& first = words.front();

    switch (first.kind)
    {
    case tokConnect:
    {
        wxString connectText;
        // The text is cut from the line as written, from the second word on, so case and spacing
        // survive. With fewer than six words it stays empty.
        if (words.size() >= 6)
        {
            connectText = line.Mid(words[1].column, length - words[1].column);
            while (!connectText.empty() && (connectText.Last() == L'\n' || connectText.Last() == L'\r'))
                connectText.RemoveLast();
        }
        m_performer.DoConnect(*this, connectText);
        break;
    }
    case tokDefine:
        DoDefine(line, words);
        break;
    case tokDisconnect:
        m_performer.DoDisconnect(*this);
        break;
    case tokExecute:
        DoExecute(line, length, lineNo, words, executeBinds);
        break;
    case tokPrompt:
    case tokRemark:
        m_performer.DoMessage(*this, line.Left(length));
        break;
    case tokUndefine:
        DoUndefine(line, words);
        break;
    case tokVariable:
        DoVariable(line, words);
        break;
    default:
        m_performer.DoMessage(*this, RawText(line, first).Upper() + wxS(" is unsupported. Skipped."));
        break;
    }
}

// The number of words picks the form: one asks for a list, two show a value, more set one. "define
// dept = 'Sales'" stores Sales under DEPT and reports DEFINE DEPT= "Sales".
void CommandParser::DoDefine(const wxString& line, const std::vector<Token>& words)
{
    if (words.size() == 1)
    {
        m_performer.DoMessage(*this, wxS("List of all DEFINEs is not implemented yet"));
        m_performer.DoNothing(*this);
        return;
    }

    const wxString name = RawText(line, words[1]).Upper();
    auto definition = [&name](const wxString& value) {
        return wxS("DEFINE ") + name + wxS("= \"") + value + wxS("\"");
    };

    if (words.size() == 2)
    {
        wxString value;
        if (LookupSubstitution(name, value))
            m_performer.DoMessage(*this, definition(value));
        else
            m_performer.DoMessage(*this, wxS("Symbol ") + name + wxS(" is UNDEFINED"));
        m_performer.DoNothing(*this);
        return;
    }

    if (words[2].kind != tokEquals)
        throw CommandParserException(std::string("DEFINE requires an equal sign (=)"));
    if (words.size() < 4)
        throw CommandParserException(std::string("DEFINE requires a value following equal sign"));

    wxString value = RawText(line, words[3]);
    if (words[3].kind == tokString || words[3].kind == tokQuotedName)
        value = Unquote(value);
    StoreSubstitution(name, value);
    m_performer.DoMessage(*this, definition(value));
    m_performer.DoNothing(*this);
}

void CommandParser::DoUndefine(const wxString& line, const std::vector<Token>& words)
{
    if (words.size() >= 2)
    {
        const wxString name = RawText(line, words[1]).Upper();
        RemoveSubstitution(name);
        m_performer.DoMessage(*this, wxS("UNDEFINE ") + name);
    }
    m_performer.DoNothing(*this);
}

void CommandParser::DoVariable(const wxString& line, const std::vector<Token>& words)
{
    if (words.size() < 3)
    {
        m_performer.DoNothing(*this);
        return;
    }
    const wxString name = RawText(line, words[1]).Upper();
    const wxString type = RawText(line, words[2]).Upper();
    const size_t count = words.size();

    if (type != wxS("VARCHAR2") && type != wxS("NUMBER") && type != wxS("CLOB"))
        throw CommandParserException(std::string("- Unrecognized type."));
    if (type != wxS("VARCHAR2"))
    {
        if (count != 3)
            throw CommandParserException(std::string("Unexpected variable parameters : \""));
        // NUMBER and CLOB are declared without a size, so the largest unsigned long is passed in
        // its place.
        m_performer.AddBind(*this, name, type == wxS("NUMBER") ? bvNumber : bvClob,
                            static_cast<unsigned long>(-1));
        return;
    }
    if (count == 3)
        throw CommandParserException(std::string("Size is required for \""));
    if (count != 6)
        throw CommandParserException(std::string("Invalid variable parameters : \""));
    if (words[3].kind != tokOpenParen || words[5].kind != tokCloseParen)
        throw CommandParserException(std::string("Variable size must be in parentheses."));
    long size = 0;
    // A failed conversion and zero share this message; a negative or too large number gets the
    // next one, so 4000 is the largest size accepted.
    if (!RawText(line, words[4]).ToLong(&size) || size == 0)
        throw CommandParserException(std::string("Variable size must be non-zero number."));
    if (size > 4000 || size < 0)
        throw CommandParserException(std::string("VARCHAR2 bind variable length cannot exceed 4000."));
    m_performer.AddBind(*this, name, bvVarchar2, static_cast<unsigned long>(size));
}

void CommandParser::DoExecute(const wxString& line, int length, int lineNo,
                              const std::vector<Token>& words, const std::vector<Token>& binds)
{
    // Guards words[1] below. The type is not CommandParserException, so a handler for that type
    // alone does not catch it.
    if (words.size() < 2)
        throw std::out_of_range("EXECUTE needs a call to run");

    const int from = words[1].column;
    wxString call = line.Mid(from, length - from);
    auto trimEnd = [&call] {
        size_t end = call.length();
        while (end > 0 && IsBlank(call[end - 1]))
            --end;
        call.Truncate(end);
    };
    trimEnd();
    // The block adds its own semicolon, so one written at the end is dropped: "exec p(1) ;" gives
    // the call p(1), sent as BEGIN p(1); END;.
    if (call.EndsWith(wxS(";")))
    {
        call.RemoveLast();
        trimEnd();
    }

    // All on one line, as SQL*Plus sends it: an error in the call is
    // reported "at line 1". A comment closing the line must not swallow END.
    m_buffer = wxS("BEGIN ") + call + (EndsInLineComment(call) ? wxS(";\nEND;") : wxS("; END;"));

    std::vector<wxString> names;
    for (const Token& t : binds)
    {
        const int column = t.column + (lineNo == m_baseLine ? m_baseColumn : 0);
        names.push_back(NameText(line.Mid(column, t.length)));
    }
    // The performer restarts the parser, and Start empties m_buffer, so it is given a copy it can
    // go on reading.
    const wxString sql = m_buffer;
    m_performer.DoExecuteSql(*this, sql, names, lineNo);
}

// Copies the text and replaces each reference, inside literals and comments too; inserted values
// are not scanned again. "&&tab._x" with TAB set to EMP gives "EMP_x", since the dot only ends the
// name.
wxString CommandParser::Substitute(const wxString& text, int length)
{
    wxString out;
    out.reserve(length);
    int i = 0;
    while (i < length)
    {
        const wchar_t c = text[i];
        if (c != m_define)
        {
            out += c;
            ++i;
            continue;
        }
        ++i;
        bool keep = false;
        // A doubled character also stores the answer, so later references find it; with a single
        // one an undefined name is asked for each time.
        if (i < length && text[i] == m_define)
        {
            keep = true;
            ++i;
        }
        const int start = i;
        while (i < length && (std::iswalnum(static_cast<wint_t>(text[i])) || text[i] == L'_'))
            ++i;
        const wxString name = text.Mid(start, i - start).Upper();
        if (i < length && text[i] == L'.')
            ++i;

        wxString value;
        if (!LookupSubstitution(name, value))
        {
            // m_lineCount has not been raised yet, so this is the line being read.
            m_performer.GoTo(*this, m_baseLine + m_lineCount);
            if (!m_performer.InputValue(*this, wxS("Enter value for \"") + name + wxS("\":"), value))
                throw CommandParserException(std::string("user requested cancel of current operation"));
            if (keep)
                StoreSubstitution(name, value);
        }
        out += value;
    }
    return out;
}
