#include "objects/trigger_sql.h"

#include <wx/tokenzr.h>

#include <vector>

namespace {

bool IsNameChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#';
}

// One piece of SQL text as the server reads it: a run of blanks, a comment,
// a literal, a quoted name, a word or any other single character. A comment
// or a literal never passes for a word, nor a word inside one.
struct Piece {
    enum Kind { Blank, LineComment, BlockComment, Literal, Quoted, Word, Other } kind;
    size_t start;
    size_t length;
};

std::vector<Piece> Pieces(const wxString& text)
{
    std::vector<Piece> pieces;
    const size_t n = text.length();
    size_t i = 0;
    while (i < n) {
        const size_t start = i;
        const wxUniChar c = text[i];
        Piece::Kind kind = Piece::Other;
        if (wxIsspace(c)) {
            kind = Piece::Blank;
            while (i < n && wxIsspace(text[i]))
                ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            kind = Piece::LineComment;
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            kind = Piece::BlockComment;
            const size_t close = text.find("*/", i + 2);
            i = close == wxString::npos ? n : close + 2;
        } else if (c == '\'') {
            kind = Piece::Literal;
            for (++i; i < n; ++i) {
                if (text[i] != '\'')
                    continue;
                if (i + 1 < n && text[i + 1] == '\'')
                    ++i;
                else
                    break;
            }
            i = i < n ? i + 1 : n;
        } else if (c == '"') {
            kind = Piece::Quoted;
            const size_t close = text.find('"', i + 1);
            i = close == wxString::npos ? n : close + 1;
        } else if (IsNameChar(c)) {
            kind = Piece::Word;
            while (i < n && IsNameChar(text[i]))
                ++i;
        } else {
            ++i;
        }
        pieces.push_back({kind, start, i - start});
    }
    return pieces;
}

bool Significant(const Piece& p)
{
    return p.kind != Piece::Blank && p.kind != Piece::LineComment && p.kind != Piece::BlockComment;
}

// The pieces that carry meaning, in order: no blanks, no comments.
std::vector<Piece> Tokens(const wxString& text)
{
    std::vector<Piece> tokens;
    for (const Piece& p : Pieces(text))
        if (Significant(p))
            tokens.push_back(p);
    return tokens;
}

wxString TextOf(const wxString& text, const Piece& p)
{
    return text.Mid(p.start, p.length);
}

bool IsWord(const wxString& text, const std::vector<Piece>& tokens, size_t i, const char* word)
{
    return i < tokens.size() && tokens[i].kind == Piece::Word &&
           TextOf(text, tokens[i]).Upper() == word;
}

bool IsChar(const wxString& text, const std::vector<Piece>& tokens, size_t i, char c)
{
    return i < tokens.size() && tokens[i].kind == Piece::Other && text[tokens[i].start] == c;
}

bool IsName(const std::vector<Piece>& tokens, size_t i)
{
    return i < tokens.size() && (tokens[i].kind == Piece::Word || tokens[i].kind == Piece::Quoted);
}

// A name as the catalog keeps it: a quoted one as written inside its
// quotes, any other in upper case.
wxString CatalogName(const wxString& text, const Piece& p)
{
    const wxString written = TextOf(text, p);
    return p.kind == Piece::Quoted ? written.Mid(1, written.length() - 2) : written.Upper();
}

// Text that ends inside a line comment ends its line, so that what is
// written after it is not part of the comment.
wxString EndLineComment(const wxString& text)
{
    const std::vector<Piece> pieces = Pieces(text);
    return !pieces.empty() && pieces.back().kind == Piece::LineComment ? text + "\n" : text;
}

}  // namespace

wxString WhenClause(const wxString& condition)
{
    wxString text = condition;
    text.Trim(true).Trim(false);
    if (text.empty())
        return text;
    // Enclosed only when the first bracket closes at the very end, so that
    // "(a) or (b)" still gets its own pair; brackets in literals, quoted
    // names and comments do not count.
    const std::vector<Piece> pieces = Pieces(text);
    if (pieces.front().kind == Piece::Other && text[0] == '(') {
        int depth = 0;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].kind != Piece::Other)
                continue;
            const wxUniChar c = text[pieces[i].start];
            if (c == '(')
                ++depth;
            else if (c == ')' && --depth == 0) {
                if (i + 1 == pieces.size())
                    return text;
                break;
            }
        }
    }
    return "(" + EndLineComment(text) + ")";
}

void ParseReferencingNames(const wxString& text, wxString& newAs, wxString& oldAs)
{
    wxStringTokenizer words(text, " \t\r\n", wxTOKEN_STRTOK);
    wxArrayString w;
    while (words.HasMoreTokens())
        w.Add(words.GetNextToken());
    for (size_t i = 0; i + 1 < w.size(); ++i) {
        wxString which = w[i].Upper();
        if (which != "NEW" && which != "OLD")
            continue;
        size_t at = i + 1;
        if (w[at].Upper() == "AS" && at + 1 < w.size())
            ++at;
        (which == "NEW" ? newAs : oldAs) = w[at];
        i = at;
    }
}

wxArrayString UpdatedColumns(const wxString& description, const wxString& owner,
                             const wxString& table)
{
    wxArrayString columns;
    const std::vector<Piece> t = Tokens(description);
    size_t i = 0;
    while (i < t.size() &&
           !(IsWord(description, t, i, "UPDATE") && IsWord(description, t, i + 1, "OF")))
        ++i;
    if (i >= t.size())
        return columns;
    // The names as written, each one token: a comment beside a name is no
    // part of it.
    wxArrayString listed;
    for (i += 2;
         IsName(t, i) && !IsWord(description, t, i, "OR") && !IsWord(description, t, i, "ON");
         ++i) {
        listed.Add(TextOf(description, t[i]));
        if (!IsChar(description, t, i + 1, ','))
            break;
        ++i;
    }
    ++i;
    // Further events ("OR DELETE") may follow the list; then ON and the
    // trigger's table, bare or owner-qualified.
    while (IsWord(description, t, i, "OR") || IsWord(description, t, i, "INSERT") ||
           IsWord(description, t, i, "DELETE") || IsWord(description, t, i, "UPDATE"))
        ++i;
    if (!IsWord(description, t, i, "ON") || !IsName(t, i + 1))
        return columns;
    const wxString first = CatalogName(description, t[i + 1]);
    const bool qualified = IsChar(description, t, i + 2, '.') && IsName(t, i + 3);
    const bool onTable =
        qualified ? first == owner.Upper() && CatalogName(description, t[i + 3]) == table.Upper()
                  : first == table.Upper();
    return onTable ? listed : columns;
}

int TimingOfType(const wxString& triggerType)
{
    const wxString type = triggerType.Upper();
    if (type == "COMPOUND")
        return 3;
    if (type == "INSTEAD OF")
        return 2;
    return type.StartsWith("AFTER") ? 1 : 0;
}

wxString TriggerStatement(const TriggerDefinition& t)
{
    wxString sql = t.isNew ? "CREATE TRIGGER " : "CREATE OR REPLACE TRIGGER ";
    sql << t.name << "\n";
    static const char* const timings[] = {"BEFORE\n", "AFTER\n", "INSTEAD OF\n", "FOR\n"};
    sql << timings[t.timing >= 0 && t.timing <= 3 ? t.timing : 0];
    wxString events;
    if (t.onInsert)
        events << "INSERT ";
    if (t.onDelete)
        events << (events.empty() ? "DELETE " : "OR DELETE ");
    if (t.onUpdate) {
        events << (events.empty() ? "UPDATE " : "OR UPDATE ");
        wxString cols;
        for (const wxString& c : t.updateColumns)
            cols << EndLineComment(c) << ",";
        if (!cols.empty()) {
            cols.RemoveLast();
            events << "OF " << cols;
        }
    }
    sql << events;
    sql << wxString::Format("\nON %s.%s\n", t.tableOwner, t.tableName);
    sql << wxString::Format("REFERENCING OLD AS %s NEW AS %s\n",
                            t.oldAs.empty() ? wxString("OLD") : EndLineComment(t.oldAs),
                            t.newAs.empty() ? wxString("NEW") : t.newAs);
    // A compound trigger's sections say which of them run for each row.
    if (t.eachRow && t.timing != 2 && t.timing != 3)
        sql << "FOR EACH ROW\n";
    if (t.disabled)
        sql << "DISABLE\n";
    wxString when = WhenClause(t.when);
    if (!when.empty())
        sql << "WHEN " << when << "\n";
    sql << t.body;
    return sql;
}
