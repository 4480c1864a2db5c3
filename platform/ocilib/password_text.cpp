#include "ocilib/password_text.h"

#include <cctype>
#include <vector>

namespace ocilib {

namespace {

enum class Kind { Word, Literal, Comment, Other };

struct Token {
    Kind kind;
    std::string text;  // words in upper case; "(", "=>", ":=" and single characters as written
};

std::string Upper(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool IsWordChar(char ch)
{
    const unsigned char c = static_cast<unsigned char>(ch);
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

// The text's words (quoted names among them), literals, comments and
// other characters. A literal or comment left open runs to the end.
std::vector<Token> Tokens(const std::string& sql)
{
    std::vector<Token> out;
    const size_t n = sql.size();
    size_t i = 0;
    auto upTo = [&](size_t from, const std::string& end) {
        const size_t at = sql.find(end, from);
        return at == std::string::npos ? n : at;
    };
    while (i < n) {
        const char c = sql[i];
        const char next = i + 1 < n ? sql[i + 1] : '\0';
        // q'[...]' (also N or n before the q): the text up to the closing
        // delimiter and a quote, whatever quotes it holds.
        const size_t q = (c == 'n' || c == 'N') && (next == 'q' || next == 'Q') ? i + 1 : i;
        if ((sql[q] == 'q' || sql[q] == 'Q') && q + 2 < n && sql[q + 1] == '\'') {
            const char open = sql[q + 2];
            const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : open;
            const size_t end = upTo(q + 3, std::string{close, '\''});
            out.push_back({Kind::Literal, sql.substr(q + 3, end - (q + 3))});
            i = end == n ? n : end + 2;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '-' && next == '-') {
            const size_t end = upTo(i, "\n");
            out.push_back({Kind::Comment, sql.substr(i, end - i)});
            i = end;
        } else if (c == '/' && next == '*') {
            const size_t end = upTo(i + 2, "*/");
            out.push_back({Kind::Comment, sql.substr(i, end - i)});
            i = end == n ? n : end + 2;
        } else if (c == '\'') {
            std::string text;
            size_t j = i + 1;
            for (; j < n; ++j) {
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        text += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            out.push_back({Kind::Literal, text});
            i = j + 1;
        } else if (c == '"') {
            const size_t end = upTo(i + 1, "\"");
            out.push_back({Kind::Word, Upper(sql.substr(i + 1, end - (i + 1)))});
            i = end + 1;
        } else if (IsWordChar(c)) {
            size_t j = i;
            while (j < n && IsWordChar(sql[j]))
                ++j;
            out.push_back({Kind::Word, Upper(sql.substr(i, j - i))});
            i = j;
        } else if ((c == '=' && next == '>') || (c == ':' && next == '=')) {
            out.push_back({Kind::Other, sql.substr(i, 2)});
            i += 2;
        } else {
            out.push_back({Kind::Other, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

// IDENTIFIED BY anywhere: in the statement, in a literal that a block runs
// or stores, or in a comment, where a clause set aside keeps its password.
bool HasIdentifiedBy(const std::string& sql)
{
    const std::string upper = Upper(sql);
    const size_t n = upper.size();
    for (size_t at = upper.find("IDENTIFIED"); at != std::string::npos; at = upper.find("IDENTIFIED", at + 1)) {
        if (at > 0 && IsWordChar(upper[at - 1]))
            continue;
        size_t j = at + 10;
        for (;;) {
            if (j < n && std::isspace(static_cast<unsigned char>(upper[j])))
                ++j;
            else if (upper.compare(j, 2, "--") == 0)
                j = upper.find('\n', j) == std::string::npos ? n : upper.find('\n', j);
            else if (upper.compare(j, 2, "/*") == 0)
                j = upper.find("*/", j + 2) == std::string::npos ? n : upper.find("*/", j + 2) + 2;
            else
                break;
        }
        if (j > at + 10 && upper.compare(j, 2, "BY") == 0 && (j + 2 >= n || !IsWordChar(upper[j + 2])))
            return true;
    }
    return false;
}

}  // namespace

bool MayCarryPassword(const std::string& oracle_sql)
{
    if (HasIdentifiedBy(oracle_sql))
        return true;
    std::vector<Token> code;
    for (Token& t : Tokens(oracle_sql))
        if (t.kind != Kind::Comment)
            code.push_back(std::move(t));
    // A query or DML statement names a PASSWORD column as the user's own
    // data; a block, a call or DDL may name a variable, a parameter or a
    // setting that it sets.
    size_t first = 0;
    while (first < code.size() && code[first].kind == Kind::Other && code[first].text == "(")
        ++first;
    bool plain = false;
    if (first < code.size() && code[first].kind == Kind::Word) {
        const std::string& w = code[first].text;
        plain = w == "SELECT" || w == "WITH" || w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "MERGE";
    }
    for (size_t k = 0; k < code.size(); ++k) {
        if (code[k].kind != Kind::Word || code[k].text.find("PASSWORD") == std::string::npos)
            continue;
        if (!plain)
            return true;
        // Called, given as a named argument or assigned: a routine or
        // setting that takes a password.
        if (k + 1 < code.size() && code[k + 1].kind == Kind::Other &&
            (code[k + 1].text == "(" || code[k + 1].text == "=>" || code[k + 1].text == ":="))
            return true;
    }
    return false;
}

}  // namespace ocilib
