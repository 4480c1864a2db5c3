#pragma once
// Lexer and the two small state machines under the script parser: the lexer
// cuts one line at a time into tokens, the script analyser decides whether a
// line is a command of the SQL*Plus kind, and the PL/SQL analyser classifies
// a statement and finds the token that ends it.

#include <wx/string.h>

#include <bitset>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A token keeps no text: callers cut it from their own copy of the line.
struct Token
{
    int kind;
    int line;
    int column;
    int length;
};

enum TokenKinds
{
    tokUnknown = 0,
    tokExit = 16,
    tokFullStop = 17,
    tokColon = 18,
    tokSemicolon = 19,
    tokApostrophe = 20,
    tokDoubleQuote = 21,
    tokOpenParen = 22,
    tokCloseParen = 23,
    tokMinus = 24,
    tokSlash = 25,
    tokAsterisk = 26,
    tokSet = 39,
    tokLess = 42,
    tokEquals = 50,
    tokEndOfLine = 51,
    tokEndOfInput = 52,
    tokString = 56,
    tokQuotedName = 57,
    tokComment = 58,
    tokFirstCommand = 59,
    tokConnect = 68,
    tokDefine = 70,
    tokDescribe = 71,
    tokDisconnect = 72,
    tokExecute = 73,
    tokPause = 76,
    tokPrompt = 78,
    tokRemark = 80,
    tokTiming = 89,
    tokUndefine = 91,
    tokVariable = 92,
    tokLastCommand = 93,
    tokFirstSetOption = 94,
    tokLastSetOption = 149,
};

// Upper-case text to token kind. Built once and never changed afterwards, so
// one instance is shared by every lexer of every thread.
class KeywordMap
{
public:
    // Enters text unless it is already present: the first entry wins.
    void Add(const std::wstring& text, int kind);
    // Kind of the upper-case text, or -1.
    int Find(std::wstring_view text) const;
    bool FirstCharFlagged(wchar_t c) const { return m_first[static_cast<unsigned>(c) & 0xFF]; }

private:
    std::deque<std::wstring> m_keys;  // stable storage behind the views
    std::unordered_map<std::wstring_view, int> m_kinds;
    std::bitset<256> m_first;
};

using KeywordMapPtr = std::shared_ptr<const KeywordMap>;

class DelimitersMap
{
public:
    explicit DelimitersMap(const wchar_t* chars) { Set(chars); }
    void Set(const wchar_t* chars);
    // Only characters of the first 256 codes are delimiters: a letter of a
    // non-Latin script stays inside its word whatever its low byte.
    bool IsDelimiter(wchar_t c) const
    {
        return static_cast<unsigned>(c) < 256 && m_flags[static_cast<unsigned>(c)];
    }

private:
    std::bitset<256> m_flags;
};

class SyntaxAnalyser
{
public:
    virtual ~SyntaxAnalyser() = default;
    virtual void Clear() = 0;
    virtual void PutToken(const Token& token) = 0;
};

class PlsSqlParser
{
public:
    PlsSqlParser(SyntaxAnalyser* analyser, KeywordMapPtr map);
    virtual ~PlsSqlParser() = default;

    void SetAnalyser(SyntaxAnalyser* analyser) { m_analyser = analyser; }
    SyntaxAnalyser* GetAnalyser() const { return m_analyser; }
    void SetTokenMap(KeywordMapPtr map) { m_map = std::move(map); }
    void Clear() { m_state = stNone; }
    // Lexes the first `length` characters of text as line number `line`.
    virtual bool PutLine(int line, const wxString& text, int length);
    void PutEOF(int line);

    enum ContinuationState
    {
        stNone = 0,
        stString = 1,
        stQuotedName = 2,
        stLineComment = 3,
        stBlockComment = 4,
    };
    int GetContinuationState() const { return m_state; }

    static const DelimitersMap m_Delimiters;

private:
    void Emit(const Token& token) { m_analyser->PutToken(token); }

    SyntaxAnalyser* m_analyser;
    KeywordMapPtr m_map;
    int m_state = stNone;
    Token m_pending{0, 0, 0, 0};
};

class ScriptAnalyser : public SyntaxAnalyser
{
public:
    enum State
    {
        stNothing = 0,
        stCommand = 1,
        stComplete = 2,
        stNotCommand = 3,
    };

    ScriptAnalyser() { Clear(); }
    void Clear() override;
    void PutToken(const Token& token) override;

    static KeywordMapPtr getTokenMap();

    int GetState() const { return m_state; }
    const std::vector<Token>& GetWords() const { return m_words; }
    const std::vector<Token>& GetExecuteBinds() const { return m_executeBinds; }

private:
    int m_state;
    std::vector<Token> m_words;
    std::vector<Token> m_executeBinds;
    Token m_previous;
};

class PlSqlAnalyser : public SyntaxAnalyser
{
public:
    enum State
    {
        stRecognising = 0,
        stName = 1,
        stBody = 2,
        stComplete = 3,
    };

    enum ESQLType
    {
        kSql = 0,
        kBlock = 1,
        kFunction = 2,
        kProcedure = 3,
        kPackage = 4,
        kPackageBody = 5,
        kTrigger = 6,
        kType = 7,
        kTypeBody = 8,
    };

    PlSqlAnalyser() { Clear(); }
    void Clear() override;
    void PutToken(const Token& token) override;

    static KeywordMapPtr getTokenMap();

    int GetState() const { return m_state; }
    ESQLType GetType() const { return m_type; }
    bool mustHaveClosingSemicolon() const { return m_type != kSql; }
    const std::vector<Token>& GetBindTokens() const { return m_binds; }
    const Token& GetFirstName() const { return m_firstName; }
    // The token that completed the unit (kind -1 before).
    const Token& GetEndToken() const { return m_endToken; }
    // Second part of a dotted name (kind -1 when the name has one part).
    const Token& GetSecondName() const { return m_secondName; }

    // 1 full match (type set), 0 partial match, 2 no match.
    static int findMatch(const std::vector<Token>& leading, ESQLType& type);

private:
    void ReadName(const Token& token);

    int m_state;
    ESQLType m_type;
    std::vector<Token> m_leading;
    std::vector<Token> m_binds;
    Token m_firstName;
    Token m_secondName;
    Token m_endToken;
    bool m_afterFullStop;
    Token m_previous;
};

// Stand-alone scanner over one text, yielding tokens as strings.
class Tokenizer
{
public:
    void InitFromBuffer(const wxString& text);
    wxString GetToken();
    wxString PeekToken();
    void UngetToken();

    // Moves past the next occurrence of c; false when there is none.
    bool SkipToChar(wxChar c);
    void SkipToEOL();
    // At an opening bracket: moves past its matching closing bracket.
    bool SkipBlock(wxChar open);

    int GetLine() const { return m_line; }
    size_t GetPosition() const { return m_pos; }
    bool IsEOF() const { return m_pos >= m_text.length(); }

private:
    wxChar At(size_t i) const { return i < m_text.length() ? wxChar(m_text[i]) : wxChar(0); }
    void Advance();
    void SkipWhiteAndComments();
    wxString Read();

    wxString m_text;
    size_t m_pos = 0;
    int m_line = 1;
    size_t m_savedPos = 0;
    int m_savedLine = 1;
};
