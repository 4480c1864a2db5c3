/*
 * Splits source lines into tokens and uses small state machines to decide what statement the
 * tokens form and where it ends. PlsSqlParser takes the lines in order, gives tokens their kinds
 * from a keyword map, and carries open quotes and block comments from line to line. ScriptAnalyser
 * recognises SQL*Plus commands, while PlSqlAnalyser recognises SQL, blocks and stored units along
 * with their names and binds. Both receive tokens one at a time through PutToken and must be
 * cleared before the next statement. Tokenizer stands apart: it reads tokens on request from a
 * whole buffer, with one step back.
 */
#include "db/statement_analyser.h"

#include <cwctype>

namespace {

// shortest is the fewest letters that still name the word. Several words can share a kind, as EXIT
// and QUIT do, and a word listed both as a command and as a SET option has the same kind in both
// places.
struct ScriptEntry
{
    int kind;
    const wchar_t* text;
    int shortest;
};

// Order matters: an abbreviation belongs to the first entry that makes it.
const ScriptEntry g_scriptTokens[] = {
    {19, L";", 1}, {20, L"'", 1}, {21, L"\"", 1}, {24, L"-", 1},
    {25, L"/", 1}, {26, L"*", 1}, {22, L"(", 1}, {23, L")", 1},

    {59, L"ACCEPT", 3}, {60, L"ARCHIVE", 7}, {61, L"APPEND", 1}, {62, L"ATTRIBUTE", 9},
    {63, L"BREAK", 3}, {64, L"BTITLE", 3}, {65, L"CLEAR", 2}, {66, L"COLUMN", 3},
    {67, L"COMPUTE", 4}, {68, L"CONNECT", 4}, {69, L"COPY", 4}, {70, L"DEFINE", 3},
    {71, L"DESCRIBE", 4}, {72, L"DISCONNECT", 4}, {73, L"EXECUTE", 4}, {16, L"EXIT", 4},
    {16, L"QUIT", 4}, {74, L"HELP", 4}, {75, L"HOST", 4}, {76, L"PAUSE", 3},
    {77, L"PRINT", 3}, {78, L"PROMPT", 3}, {79, L"RECOVER", 7}, {80, L"REMARK", 3},
    {81, L"REPFOOTER", 9}, {82, L"REPHEADER", 9}, {83, L"RUN", 1}, {39, L"SET", 3},
    {84, L"SHOW", 3}, {85, L"SHUTDOWN", 8}, {86, L"SPOOL", 3}, {87, L"START", 3},
    {88, L"STARTUP", 7}, {89, L"TIMING", 6}, {90, L"TTITLE", 3}, {91, L"UNDEFINE", 5},
    {92, L"VARIABLE", 3}, {93, L"WHENEVER", 8},

    {94, L"APPINFO", 2}, {95, L"ARRAYSIZE", 5}, {96, L"AUTOCOMMIT", 4}, {97, L"AUTOPRINT", 5},
    {98, L"AUTORECOVERY", 12}, {99, L"AUTOTRACE", 5}, {100, L"BLOCKTERMINATOR", 3},
    {101, L"CMDSEP", 4}, {102, L"COLSEP", 6}, {103, L"COMPATIBILITY", 3}, {104, L"CONCAT", 3},
    {105, L"COPYCOMMIT", 5}, {106, L"COPYTYPECHECK", 13}, {70, L"DEFINE", 3},
    {71, L"DESCRIBE", 8}, {107, L"ECHO", 4}, {108, L"EDITFILE", 5}, {109, L"EMBEDDED", 3},
    {110, L"ESCAPE", 3}, {111, L"FEEDBACK", 4}, {112, L"FLAGGER", 7}, {113, L"FLUSH", 3},
    {114, L"HEADING", 3}, {115, L"HEADSEP", 5}, {116, L"INSTANCE", 8}, {117, L"LINESIZE", 3},
    {118, L"LOBOFFSET", 5}, {119, L"LOGSOURCE", 9}, {120, L"LONG", 4},
    {121, L"LONGCHUNKSIZE", 5}, {122, L"MARKUP", 4}, {123, L"NEWPAGE", 4}, {124, L"NULL", 4},
    {125, L"NUMFORMAT", 4}, {126, L"NUMWIDTH", 3}, {127, L"PAGESIZE", 5}, {76, L"PAUSE", 3},
    {128, L"RECSEP", 6}, {129, L"RECSEPCHAR", 10}, {130, L"SERVEROUTPUT", 9},
    {131, L"SHIFTINOUT", 5}, {132, L"SHOWMODE", 4}, {133, L"SQLBLANKLINES", 5},
    {134, L"SQLCASE", 4}, {135, L"SQLCONTINUE", 5}, {136, L"SQLNUMBER", 4},
    {137, L"SQLPLUSCOMPATIBILITY", 13}, {138, L"SQLPREFIX", 6}, {139, L"SQLPROMPT", 4},
    {140, L"SQLTERMINATOR", 4}, {141, L"SUFFIX", 3}, {142, L"TAB", 3}, {143, L"TERMOUT", 4},
    {144, L"TIME", 2}, {89, L"TIMING", 4}, {145, L"TRIMOUT", 4}, {146, L"TRIMSPOOL", 5},
    {147, L"UNDERLINE", 3}, {148, L"VERIFY", 3}, {149, L"WRAP", 3},

    {50, L"=", 1}, {18, L":", 1},
};

// These words have no short forms. Signs and words that appear in both tables have the same kind
// in each, such as 19 for the semicolon and 39 for SET, so the parser can test kinds without
// knowing which map it was given.
struct PlsqlEntry
{
    int kind;
    const wchar_t* text;
};

const PlsqlEntry g_plsqlTokens[] = {
    {1, L"PROCEDURE"}, {2, L"FUNCTION"}, {3, L"PACKAGE"}, {4, L"BODY"}, {5, L"DECLARE"},
    {6, L"BEGIN"}, {7, L"EXCEPTION"}, {8, L"END"}, {9, L"IF"}, {10, L"THEN"},
    {11, L"ELSE"}, {12, L"ELSIF"}, {13, L"FOR"}, {14, L"WHILE"}, {15, L"LOOP"},
    {16, L"EXIT"}, {17, L"."}, {18, L":"}, {19, L";"}, {20, L"'"},
    {21, L"\""}, {22, L"("}, {23, L")"}, {24, L"-"}, {25, L"/"},
    {26, L"*"}, {27, L"IS"}, {28, L"AS"}, {29, L"SELECT"}, {30, L"INSERT"},
    {31, L"UPDATE"}, {32, L"DELETE"}, {33, L"ALTER"}, {34, L"ANALYZE"}, {35, L"CREATE"},
    {36, L"DROP"}, {37, L"FROM"}, {38, L"WHERE"}, {39, L"SET"}, {40, L"OPEN"},
    {41, L"LANGUAGE"}, {42, L"<"}, {43, L">"}, {44, L"TRIGGER"}, {45, L"TYPE"},
    {46, L"OR"}, {47, L"REPLACE"}, {48, L"EDITIONABLE"}, {49, L"NONEDITIONABLE"}, {50, L"="},
};

// Each value must equal the number given to the same word in g_plsqlTokens, or the recognition
// rows stop matching.
enum PlsqlKinds
{
    kwProcedure = 1,
    kwFunction = 2,
    kwPackage = 3,
    kwBody = 4,
    kwDeclare = 5,
    kwBegin = 6,
    kwCreate = 35,
    kwTrigger = 44,
    kwType = 45,
    kwOr = 46,
    kwReplace = 47,
    kwEditionable = 48,
    kwNoneditionable = 49,
};

// One opening sequence of token kinds and the type it stands for. Unused places hold -1.
struct RecognitionRow
{
    PlSqlAnalyser::ESQLType type;
    int kinds[6];
};

// No row fills its sixth place, so six collected tokens cannot match and recognition always comes
// to a decision. Rows with EDITIONABLE are not needed because PutToken drops that word.
const RecognitionRow g_recognitionSeq[] = {
    {PlSqlAnalyser::kBlock, {tokLess, tokLess, -1, -1, -1, -1}},
    {PlSqlAnalyser::kBlock, {kwDeclare, -1, -1, -1, -1, -1}},
    {PlSqlAnalyser::kBlock, {kwBegin, -1, -1, -1, -1, -1}},
    {PlSqlAnalyser::kFunction, {kwCreate, kwFunction, -1, -1, -1, -1}},
    {PlSqlAnalyser::kPackageBody, {kwCreate, kwPackage, kwBody, -1, -1, -1}},
    {PlSqlAnalyser::kPackage, {kwCreate, kwPackage, -1, -1, -1, -1}},
    {PlSqlAnalyser::kProcedure, {kwCreate, kwProcedure, -1, -1, -1, -1}},
    {PlSqlAnalyser::kTrigger, {kwCreate, kwTrigger, -1, -1, -1, -1}},
    {PlSqlAnalyser::kTypeBody, {kwCreate, kwType, kwBody, -1, -1, -1}},
    {PlSqlAnalyser::kType, {kwCreate, kwType, -1, -1, -1, -1}},
    {PlSqlAnalyser::kFunction, {kwCreate, kwOr, kwReplace, kwFunction, -1, -1}},
    {PlSqlAnalyser::kPackageBody, {kwCreate, kwOr, kwReplace, kwPackage, kwBody, -1}},
    {PlSqlAnalyser::kPackage, {kwCreate, kwOr, kwReplace, kwPackage, -1, -1}},
    {PlSqlAnalyser::kProcedure, {kwCreate, kwOr, kwReplace, kwProcedure, -1, -1}},
    {PlSqlAnalyser::kTrigger, {kwCreate, kwOr, kwReplace, kwTrigger, -1, -1}},
    {PlSqlAnalyser::kTypeBody, {kwCreate, kwOr, kwReplace, kwType, kwBody, -1}},
    {PlSqlAnalyser::kType, {kwCreate, kwOr, kwReplace, kwType, -1, -1}},
};

// Kind -1 marks a name not yet read or a missing previous token. ReadName tests for it.
const Token kNoToken{-1, 0, 0, 0};

// Longest key of either map; longer words are never looked up.
constexpr int kMaxKeyword = 24;

}  // namespace

// ---------------------------------------------------------------------------

void KeywordMap::Add(const std::wstring& text, int kind)
{
    // The first entry to claim a text keeps it. APPEND is added before APPINFO and takes APP and
    // AP, so APPINFO is left with APPI and longer forms.
    if (m_kinds.count(text))
        return;
    m_keys.push_back(text);
    const std::wstring& stored = m_keys.back();
    // The view points into the string held by m_keys, so that string must stay in place for as
    // long as the map is used.
    m_kinds.emplace(std::wstring_view(stored), kind);
    // Only the low byte of the first character is recorded. Different characters can share it, so
    // a set flag means that a lookup is worthwhile, not that the word is known.
    if (!stored.empty())
        m_first.set(static_cast<unsigned>(stored[0]) & 0xFF);
}

// Letter case counts, so the caller passes upper case. An unknown word gives -1.
int KeywordMap::Find(std::wstring_view text) const
{
    auto it = m_kinds.find(text);
    return it == m_kinds.end() ? -1 : it->second;
}

void DelimitersMap::Set(const wchar_t* chars)
{
    m_flags.reset();
    for (const wchar_t* c = chars; *c; ++c)
        m_flags.set(static_cast<unsigned>(*c) & 0xFF);
    // Added after the reset, so blanks and line ends separate words whatever chars contains.
    for (wchar_t c : {L' ', L'\t', L'\n', L'\r'})
        m_flags.set(static_cast<unsigned>(c));
}

// Underscore, dollar and hash are left out, so V$SESSION stays one token. The colon is included,
// so :x arrives as a colon and a name, which the bind detection depends on.
const DelimitersMap PlsSqlParser::m_Delimiters(L" \t'\"\\()[]{}+-*/.,!?;:=><%|@&^");

// ---------------------------------------------------------------------------

PlsSqlParser::PlsSqlParser(SyntaxAnalyser* analyser, KeywordMapPtr map)
    : m_analyser(analyser), m_map(std::move(map))
{
}

// Lines must come in order, because m_state and m_pending carry an open string, quoted name or
// block comment into the next call. The length is clamped to the text, and the result is true in
// every case.
bool PlsSqlParser::PutLine(int line, const wxString& text, int length)
{
    const wchar_t* s = text.wc_str();
    if (length > static_cast<int>(text.length()))
        length = static_cast<int>(text.length());
    if (length < 0)
        length = 0;

    int p = 0;
    for (;;)
    {
        if (p >= length)
        {
            // A "--" at the very end of a line leaves this state with nothing more to read.
            // Closing it here keeps the next line from being read as a comment.
            if (m_state == stLineComment)
                m_state = stNone;
            // No end-of-line token is sent while a string or block comment is open, so
            // ScriptAnalyser does not finish a command in the middle of one.
            if (m_state == stNone)
                Emit(Token{tokEndOfLine, line, length, 0});
            return true;
        }

        switch (m_state)
        {
        case stNone:
        {
            while (p < length && std::iswspace(static_cast<wint_t>(s[p])))
                ++p;
            if (p >= length)
                continue;
            const int start = p;
            // A delimiter is a token by itself. Other text runs up to the next delimiter.
            if (m_Delimiters.IsDelimiter(s[p]))
                ++p;
            else
                while (p < length && !m_Delimiters.IsDelimiter(s[p]))
                    ++p;
            Token t{tokUnknown, line, start, p - start};

            wchar_t first = s[start];
            if (first >= L'a' && first <= L'z')
                first = wchar_t(first - 32);
            // The length test also protects the buffer upper, which has room for just kMaxKeyword
            // characters.
            if (m_map && m_map->FirstCharFlagged(first) && t.length <= kMaxKeyword)
            {
                wchar_t upper[kMaxKeyword];
                bool ascii = true;
                for (int i = 0; i < t.length; ++i)
                {
                    const wchar_t c = s[start + i];
                    // The keywords in both tables are ASCII, so a word with other letters cannot
                    // be one and stays tokUnknown.
                    if (static_cast<unsigned>(c) >= 128)
                    {
                        ascii = false;
                        break;
                    }
                    upper[i] = (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c;
                }
                const int kind = ascii ? m_map->Find(std::wstring_view(upper, t.length)) : -1;
                if (kind >= 0)
                    t.kind = kind;
            }

            // Quotes and comment openers are recognised by kind, so the map must contain their
            // signs, as both tables here do. The pending token starts with length 1 for the quote
            // already read and reaches 4 for 'ab'.
            if (t.kind == tokApostrophe || t.kind == tokDoubleQuote)
            {
                m_state = t.kind == tokApostrophe ? stString : stQuotedName;
                m_pending = Token{t.kind == tokApostrophe ? tokString : tokQuotedName, line, start, 1};
                continue;
            }
            if (t.kind == tokMinus && p < length && s[p] == L'-')
            {
                m_state = stLineComment;
                m_pending = Token{tokComment, line, start, 2};
                ++p;
                continue;
            }
            if (t.kind == tokSlash && p < length && s[p] == L'*')
            {
                m_state = stBlockComment;
                m_pending = Token{tokComment, line, start, 2};
                ++p;
                continue;
            }
            Emit(t);
            break;
        }
        case stString:
        case stQuotedName:
        {
            const wchar_t quote = m_state == stString ? L'\'' : L'"';
            while (p < length)
            {
                const wchar_t c = s[p++];
                ++m_pending.length;
                // A doubled quote gets no special treatment: 'it''s' comes out as two strings side
                // by side.
                if (c == quote)
                {
                    m_state = stNone;
                    Emit(m_pending);
                    break;
                }
            }
            break;
        }
        case stLineComment:
            m_pending.length += length - p;
            p = length;
            m_state = stNone;
            Emit(m_pending);
            break;
        case stBlockComment:
            while (p < length)
            {
                const wchar_t c = s[p++];
                ++m_pending.length;
                // p is already past the slash, so the star would be at p - 2. The test on p
                // prevents a read before the line when a comment from an earlier line continues
                // with a slash in column 0.
                if (c == L'/' && p >= 2 && s[p - 2] == L'*')
                {
                    m_state = stNone;
                    Emit(m_pending);
                    break;
                }
            }
            break;
        }
    }
}

// Call this after the last line. PlSqlAnalyser needs this token to complete a block or stored unit
// that has no closing slash.
void PlsSqlParser::PutEOF(int line)
{
    Emit(Token{tokEndOfInput, line, 0, 0});
}

// ---------------------------------------------------------------------------

KeywordMapPtr ScriptAnalyser::getTokenMap()
{
    // The map is immutable once built, so one copy serves every parser; a
    // run restarts its parser after each statement and rebuilding some
    // four hundred entries each time would dominate the splitting time.
    static const KeywordMapPtr map = [] {
        auto m = std::make_shared<KeywordMap>();
        for (const ScriptEntry& e : g_scriptTokens)
        {
            std::wstring text(e.text);
            // Adds the full word, then each shorter form down to the limit: BREAK with 3 gives
            // BREAK, BREA and BRE.
            while (!text.empty() && static_cast<int>(text.size()) >= e.shortest)
            {
                m->Add(text, e.kind);
                text.pop_back();
            }
        }
        return KeywordMapPtr(m);
    }();
    return map;
}

// Needed before each new statement, because after stComplete or stNotCommand further tokens are
// ignored.
void ScriptAnalyser::Clear()
{
    m_state = stNothing;
    m_words.clear();
    m_executeBinds.clear();
    m_previous = kNoToken;
}

void ScriptAnalyser::PutToken(const Token& t)
{
    if (t.kind == tokComment)
        return;
    switch (m_state)
    {
    case stNothing:
        if (t.kind == tokEndOfLine || t.kind == tokEndOfInput)
            return;
        // The first token that is not a line end settles the question: either it opens a command
        // or the text is left to be read as something else.
        if (t.kind == tokExit || t.kind == tokSet ||
            (t.kind >= tokFirstCommand && t.kind <= tokLastCommand))
        {
            m_state = stCommand;
            m_words.push_back(t);
        }
        else
            m_state = stNotCommand;
        return;
    case stCommand:
        // A command ends with its line. The ending token is not stored in m_words.
        if (t.kind == tokEndOfLine || t.kind == tokEndOfInput)
        {
            m_state = stComplete;
            return;
        }
        if (m_words.size() == 1 && m_words[0].kind == tokSet)
        {
            // Tested on the word right after SET. These four are named separately from the range
            // because they share their kinds with commands of the same name.
            const bool option = t.kind == tokPause || t.kind == tokDefine ||
                                t.kind == tokDescribe || t.kind == tokTiming ||
                                (t.kind >= tokFirstSetOption && t.kind <= tokLastSetOption);
            if (!option)
            {
                // SET TRANSACTION, SET ROLE and the like are SQL.
                m_words.clear();
                m_state = stNotCommand;
                return;
            }
        }
        if (m_words[0].kind == tokExecute)
        {
            // A name behind a colon is a bind, while := is an assignment. EXECUTE :n := f(:a)
            // records n and a. The kind of the name does not matter, which is why a still counts
            // although it is also a short form of APPEND.
            if (m_previous.kind == tokColon && t.kind != tokEquals)
                m_executeBinds.push_back(t);
            m_previous = t;
        }
        m_words.push_back(t);
        return;
    default:
        return;
    }
}

// ---------------------------------------------------------------------------

KeywordMapPtr PlSqlAnalyser::getTokenMap()
{
    static const KeywordMapPtr map = [] {
        auto m = std::make_shared<KeywordMap>();
        for (const PlsqlEntry& e : g_plsqlTokens)
            m->Add(e.text, e.kind);
        return KeywordMapPtr(m);
    }();
    return map;
}

// kSql is assumed until a unit is recognised, so PutToken already collects binds while it is still
// reading the opening words.
void PlSqlAnalyser::Clear()
{
    m_state = stRecognising;
    m_type = kSql;
    m_leading.clear();
    m_binds.clear();
    m_firstName = kNoToken;
    m_secondName = kNoToken;
    m_endToken = kNoToken;
    m_afterFullStop = false;
    m_previous = kNoToken;
}

// Returns 1 and sets type on a full match, 0 when the tokens are so far only the start of some
// row, and 2 when no row fits. A full match is reported even if a longer row is possible: CREATE
// PACKAGE gives 1 although BODY may follow, so the caller reads on until it gets 2.
int PlSqlAnalyser::findMatch(const std::vector<Token>& leading, ESQLType& type)
{
    int kinds[6];
    for (size_t i = 0; i < 6; ++i)
        kinds[i] = i < leading.size() ? leading[i].kind : -1;
    bool partial = false;
    for (const RecognitionRow& row : g_recognitionSeq)
    {
        bool pass = true;
        bool rowPartial = false;
        for (int i = 0; i < 6 && pass; ++i)
        {
            if (kinds[i] == row.kinds[i])
                continue;
            // This token has not been read yet, so the row may still fit.
            if (kinds[i] == -1)
            {
                rowPartial = true;
                break;
            }
            pass = false;
        }
        if (pass && !rowPartial)
        {
            type = row.type;
            return 1;
        }
        if (pass && rowPartial)
            partial = true;
    }
    return partial ? 0 : 2;
}

// For scott.pkg the first name is scott, the full stop sets the flag, and pkg becomes the second
// name. An unqualified name is held in m_firstName alone. The next token that does not continue
// the name starts the body.
void PlSqlAnalyser::ReadName(const Token& t)
{
    if (m_firstName.kind == -1)
    {
        m_firstName = t;
        return;
    }
    if (t.kind == tokFullStop)
    {
        m_afterFullStop = true;
        return;
    }
    if (m_afterFullStop)
    {
        m_secondName = t;
        m_afterFullStop = false;
        return;
    }
    m_state = stBody;
}

void PlSqlAnalyser::PutToken(const Token& t)
{
    if (t.kind == tokComment)
        return;

    switch (m_state)
    {
    case stRecognising:
    {
        if (t.kind == tokEndOfLine)
            break;
        // CREATE [OR REPLACE] EDITIONABLE PROCEDURE ..., as exported units
        // begin, is the same unit as without the word.
        if ((t.kind == kwEditionable || t.kind == kwNoneditionable) && !m_leading.empty() &&
            (m_leading.back().kind == kwCreate || m_leading.back().kind == kwReplace))
            break;
        m_leading.push_back(t);
        ESQLType type = kSql;
        if (findMatch(m_leading, type) != 2)
            break;
        // The last token broke the match, so it is taken back and the rest is tried again, which
        // gives the longest opening. In CREATE PACKAGE BODY p the p breaks it, the three words
        // before it give kPackageBody, and p goes to ReadName as the name.
        m_leading.pop_back();
        if (findMatch(m_leading, type) == 1)
        {
            m_type = type;
            m_state = stName;
            ReadName(t);
        }
        else
        {
            // CREATE TABLE ends up here: TABLE fits no row, and CREATE alone is only the start of
            // one.
            m_type = kSql;
            m_state = stBody;
        }
        break;
    }
    case stName:
        ReadName(t);
        break;
    case stBody:
        // Plain SQL ends at its semicolon. In a block or stored unit semicolons belong to the
        // body, so the end of input ends it. A slash ends either kind, but only in column 0, so a
        // division further along a line does not.
        if ((m_type == kSql && t.kind == tokSemicolon) ||
            (m_type != kSql && t.kind == tokEndOfInput) || (t.kind == tokSlash && t.column == 0))
        {
            m_state = stComplete;
            m_endToken = t;
        }
        break;
    default:
        break;
    }

    // A stored unit takes no binds: a trigger's :NEW and :OLD name its rows.
    if ((m_type == kSql || m_type == kBlock) && m_previous.kind == tokColon && t.kind != tokEquals &&
        t.kind != tokEndOfLine && t.kind != tokEndOfInput)
        m_binds.push_back(t);
    // Reached on each path through the switch. Comments return earlier, so one between a colon and
    // its name does not hide the bind.
    m_previous = t;
}

// ---------------------------------------------------------------------------

void Tokenizer::InitFromBuffer(const wxString& text)
{
    m_text = text;
    m_pos = 0;
    m_line = 1;
    // Lets UngetToken work before the first GetToken: it then goes back to the start.
    m_savedPos = 0;
    m_savedLine = 1;
}

// Scanning moves forward through this method alone, which keeps m_line in step with m_pos. At the
// end it does nothing, so an extra call is harmless.
void Tokenizer::Advance()
{
    if (m_pos < m_text.length())
    {
        if (m_text[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }
}

void Tokenizer::SkipWhiteAndComments()
{
    // Blanks and comments can alternate, so the loop goes on until neither follows.
    for (;;)
    {
        while (!IsEOF() && std::iswspace(static_cast<wint_t>(At(m_pos))))
            Advance();
        if (At(m_pos) == '-' && At(m_pos + 1) == '-')
        {
            // A backslash before the line end carries the comment on.
            while (!IsEOF())
            {
                // The line end is left for the blank loop. The test for position 0 guards the look
                // back.
                if (At(m_pos) == '\n' && (m_pos == 0 || At(m_pos - 1) != '\\'))
                    break;
                Advance();
            }
            continue;
        }
        if (At(m_pos) == '/' && At(m_pos + 1) == '*')
        {
            Advance();
            Advance();
            while (!IsEOF() && !(At(m_pos) == '*' && At(m_pos + 1) == '/'))
                Advance();
            // Passes the closing star and slash. After an unclosed comment both calls have no
            // effect.
            Advance();
            Advance();
            continue;
        }
        return;
    }
}

// Returns the token as written, with its quotes, or an empty string at the end of the text. A
// quote that is never closed also gives an empty string and leaves the position at the end.
wxString Tokenizer::Read()
{
    SkipWhiteAndComments();
    if (IsEOF())
        return wxString();
    const size_t start = m_pos;
    const wxChar c = At(m_pos);
    if (std::iswalpha(static_cast<wint_t>(c)) || c == '_')
    {
        while (!IsEOF() && (std::iswalnum(static_cast<wint_t>(At(m_pos))) || At(m_pos) == '_'))
            Advance();
    }
    else if (c >= '0' && c <= '9')
    {
        // Hexadecimal digits, x and L are accepted as well, so 0x1FL is one token. Whether the
        // characters form a valid number is not checked.
        static const wxString numberChars = wxS("0123456789.abcdefABCDEFfXxLl");
        while (!IsEOF() && numberChars.Find(At(m_pos)) != wxNOT_FOUND)
            Advance();
    }
    else if (c == '\'' || c == '"')
    {
        Advance();
        while (!IsEOF() && At(m_pos) != c)
            Advance();
        if (IsEOF())
            return wxString();
        Advance();
    }
    else
        Advance();
    return m_text.Mid(start, m_pos - start);
}

wxString Tokenizer::GetToken()
{
    // The position is saved before blanks are skipped, and for one token only: a second UngetToken
    // returns to the same place.
    m_savedPos = m_pos;
    m_savedLine = m_line;
    return Read();
}

wxString Tokenizer::PeekToken()
{
    // The saved position is not touched, so UngetToken still refers to the last GetToken.
    const size_t pos = m_pos;
    const int line = m_line;
    wxString token = Read();
    m_pos = pos;
    m_line = line;
    return token;
}

void Tokenizer::UngetToken()
{
    m_pos = m_savedPos;
    m_line = m_savedLine;
}

// Stops just behind c, or returns false at the end of the text. Quotes and comments are not
// treated specially.
bool Tokenizer::SkipToChar(wxChar c)
{
    while (!IsEOF() && At(m_pos) != c)
        Advance();
    if (IsEOF())
        return false;
    Advance();
    return true;
}

void Tokenizer::SkipToEOL()
{
    while (!IsEOF() && At(m_pos) != '\n')
        Advance();
    Advance();
}

// Skips from an opening bracket past its partner: for "(a(b)c)" depth goes 1, 2, 1, 0. Returns
// false if open is no known bracket, if something else comes next, or if the text ends first.
bool Tokenizer::SkipBlock(wxChar open)
{
    wxChar close;
    switch (static_cast<wchar_t>(open))
    {
    case '(': close = ')'; break;
    case '<': close = '>'; break;
    case '[': close = ']'; break;
    case '{': close = '}'; break;
    default: return false;
    }
    while (!IsEOF() && std::iswspace(static_cast<wint_t>(At(m_pos))))
        Advance();
    if (At(m_pos) != open)
        return false;
    int depth = 0;
    while (!IsEOF())
    {
        const wxChar c = At(m_pos);
        // Brackets inside quotes must not be counted, so quoted text is passed over as a whole.
        if (c == '\'' || c == '"')
        {
            Advance();
            while (!IsEOF() && At(m_pos) != c)
                Advance();
            Advance();
            continue;
        }
        Advance();
        if (c == open)
            ++depth;
        else if (c == close && --depth == 0)
            return true;
    }
    return false;
}
