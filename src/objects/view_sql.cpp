/*
 * Recognises the restriction clause that closes a view's query and builds the statements that
 * create the view and its comments. The text is first split into words that remember their
 * offsets, and the clause is then read from the last three or five words. ViewStatements uses the
 * offset found to cut a clause typed in the query before it writes the one chosen in the options,
 * so the statement doesn't end with two.
 */
#include "objects/view_sql.h"

#include <vector>

namespace {

// `start` is an offset in the original text, which lets a clause found among the words be cut from
// that text.
struct Word {
    wxString upper;
    wxString text;
    size_t start;
};

bool IsNameChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '$' || c == '#';
}

// The words and quoted names of a text; strings, comments and other
// punctuation are marked by an empty word so that no clause spans them.
std::vector<Word> Words(const wxString& text)
{
    std::vector<Word> words;
    const size_t n = text.length();
    size_t i = 0;
    auto mark = [&](size_t at) { words.push_back(Word{wxString(), wxString(), at}); };
    while (i < n) {
        wxUniChar c = text[i];
        if (wxIsspace(c)) {
            ++i;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            i = end == wxString::npos ? n : end + 2;
        } else if (c == '\'') {
            mark(i);
            // A doubled quote stays inside the string, so 'it''s' leaves one mark. An unclosed
            // string runs to the end of the text.
            for (++i; i < n; ++i) {
                if (text[i] == '\'') {
                    if (i + 1 < n && text[i + 1] == '\'')
                        ++i;
                    else
                        break;
                }
            }
            ++i;
        } else if (c == '"') {
            size_t end = text.find('"', i + 1);
            end = end == wxString::npos ? n : end;
            // The quotes stay part of the word, so a column named "WITH" in quotes doesn't match
            // the keyword.
            wxString name = text.Mid(i, end + 1 - i);
            words.push_back(Word{name, name, i});
            i = end + 1;
        } else if (IsNameChar(c)) {
            size_t start = i;
            while (i < n && IsNameChar(text[i]))
                ++i;
            wxString word = text.Mid(start, i - start);
            words.push_back(Word{word.Upper(), word, start});
        } else {
            // A semicolon leaves no mark, so a query ending in WITH READ ONLY; still has the
            // clause as its last three words.
            if (c != ';')
                mark(i);
            ++i;
        }
    }
    return words;
}

}  // namespace

ViewRestriction FindViewRestriction(const wxString& text)
{
    ViewRestriction found;
    std::vector<Word> w = Words(text);
    const size_t n = w.size();
    auto is = [&](size_t k, const char* word) { return k < n && w[k].upper == word; };
    // The size test comes first because n is unsigned and n - 3 would wrap on a short list. For
    // "SELECT a FROM t WITH CHECK OPTION CONSTRAINT ck" n is 9, so WITH is word 4, start is 16 and
    // the constraint is ck.
    if (n >= 3 && is(n - 3, "WITH") && is(n - 2, "READ") && is(n - 1, "ONLY")) {
        found.kind = ViewRestriction::READ_ONLY;
        found.start = w[n - 3].start;
    } else if (n >= 3 && is(n - 3, "WITH") && is(n - 2, "CHECK") && is(n - 1, "OPTION")) {
        found.kind = ViewRestriction::CHECK_OPTION;
        found.start = w[n - 3].start;
    } else if (n >= 5 && is(n - 5, "WITH") && is(n - 4, "CHECK") && is(n - 3, "OPTION") &&
               is(n - 2, "CONSTRAINT") && !w[n - 1].upper.empty()) {
        found.kind = ViewRestriction::CHECK_OPTION;
        found.constraint = w[n - 1].text;
        found.start = w[n - 5].start;
    }
    // A WITH that ends a subquery is not the view's: "(... WITH READ ONLY)"
    // leaves a bracket after it, which the word list marks.
    return found;
}

wxArrayString ViewStatements(const ViewDefinition& v)
{
    wxArrayString out;
    wxString sql = wxString::Format(v.isNew ? "CREATE VIEW %s " : "CREATE OR REPLACE VIEW %s ", v.name);
    if (!v.columns.empty())
        sql << wxString::Format("(\n%s\n)", v.columns);
    sql << "\nAS\n";
    wxString query = v.query;
    ViewRestriction existing = FindViewRestriction(query);
    // The cut applies even when v.restricted is false, so the options decide and not the typed
    // text. Whatever follows the clause, such as a comment, goes with it.
    if (existing.kind != ViewRestriction::NONE) {
        query = query.Left(existing.start);
        query.Trim(true);
    }
    sql << query;
    // The clause starts on its own line, so a query that ends in a -- comment can't swallow it.
    if (v.restricted) {
        if (v.readOnly) {
            sql << "\nWITH READ ONLY";
        } else {
            sql << "\nWITH CHECK OPTION";
            // Trim changes the string it is called on, hence the copy; a name of blanks counts as
            // none.
            wxString constraint = v.constraint;
            if (!constraint.Trim(true).empty())
                sql << " CONSTRAINT " << v.constraint;
        }
    }
    // The view's own statement goes first, since the comments name an object that must exist by
    // then.
    out.Add(sql);
    auto quoted = [](wxString text) {
        text.Replace("'", "''");
        return text;
    };
    if (!v.comment.empty())
        out.Add(wxString::Format("COMMENT ON TABLE %s IS '%s'", v.name, quoted(v.comment)));
    for (const auto& column : v.columnComments)
        if (!column.second.empty())
            out.Add(wxString::Format("COMMENT ON COLUMN %s.%s IS '%s'", v.name, column.first, quoted(column.second)));
    return out;
}
