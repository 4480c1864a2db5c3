#include "sandbox/translator.h"

#include <cctype>

namespace sandbox {

namespace {

bool IsIdentChar(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '$' || c == '#' || c >= 0x80;
}

std::string FirstWord(const std::string& sql)
{
    size_t i = 0;
    while (i < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[i]))) {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            while (i < sql.size() && sql[i] != '\n')
                ++i;
        } else if (sql.compare(i, 2, "/*") == 0) {
            size_t end = sql.find("*/", i + 2);
            i = end == std::string::npos ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    std::string word;
    while (i < sql.size() && IsIdentChar(static_cast<unsigned char>(sql[i])))
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i++])));
    return word;
}

StatementType TypeOf(const std::string& word)
{
    if (word == "SELECT" || word == "WITH")
        return StatementType::Select;
    if (word == "UPDATE")
        return StatementType::Update;
    if (word == "DELETE")
        return StatementType::Delete;
    if (word == "INSERT")
        return StatementType::Insert;
    if (word == "CREATE")
        return StatementType::Create;
    if (word == "DROP")
        return StatementType::Drop;
    if (word == "ALTER")
        return StatementType::Alter;
    if (word == "BEGIN")
        return StatementType::Begin;
    if (word == "DECLARE")
        return StatementType::Declare;
    if (word == "CALL")
        return StatementType::Call;
    return StatementType::Unknown;
}

}  // namespace

int Translation::OriginalOffset(int server_offset) const
{
    int result = server_offset;
    for (const auto& [server, original] : anchors) {
        if (server > server_offset)
            break;
        result = original + (server_offset - server);
    }
    return result;
}

Translation Translate(const std::string& sql, SessionState&)
{
    Translation t;
    t.type = TypeOf(FirstWord(sql));
    t.returns_rows = t.type == StatementType::Select;
    t.anchors.push_back({0, 0});
    // Placeholders become $n; literals, quoted names and comments are copied as they stand.
    std::string& out = t.text;
    out.reserve(sql.size());
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            size_t end = sql.find(c, i + 1);
            while (end != std::string::npos && end + 1 < sql.size() && sql[end + 1] == c)
                end = sql.find(c, end + 2);
            end = end == std::string::npos ? sql.size() : end + 1;
            out.append(sql, i, end - i);
            i = end;
        } else if (sql.compare(i, 2, "--") == 0) {
            size_t end = sql.find('\n', i);
            end = end == std::string::npos ? sql.size() : end;
            out.append(sql, i, end - i);
            i = end;
        } else if (sql.compare(i, 2, "/*") == 0) {
            size_t end = sql.find("*/", i + 2);
            end = end == std::string::npos ? sql.size() : end + 2;
            out.append(sql, i, end - i);
            i = end;
        } else if (c == ':' && i + 1 < sql.size() &&
                   (std::isalpha(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_') &&
                   !(i > 0 && sql[i - 1] == ':')) {
            size_t end = i + 1;
            while (end < sql.size() && IsIdentChar(static_cast<unsigned char>(sql[end])))
                ++end;
            t.binds.push_back(sql.substr(i + 1, end - i - 1));
            std::string ph = "$" + std::to_string(t.binds.size());
            out += ph;
            t.anchors.push_back({static_cast<int>(out.size()), static_cast<int>(end)});
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return t;
}

}  // namespace sandbox
