#include "translate_bridge.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "sandbox/plsql_spec_registry.h"
#include "sandbox/plsql_translator.h"
#include "sandbox/select_item_lengths.h"
#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace {

char* Copy(const std::string& s)
{
    char* out = static_cast<char*>(std::malloc(s.size() + 1));
    if (out)
        std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

sandbox::SessionState StateFor(const char* user)
{
    sandbox::SessionState state;
    state.user = user ? user : "";
    state.unit_spec = [](const std::string& owner, const std::string& name) -> std::optional<std::string> {
        char* spec = nullptr;
        int rc = vz_server_unit_spec(owner.c_str(), name.c_str(), &spec);
        std::string text = spec ? spec : "";
        std::free(spec);
        // A failed look-up fails the statement: translating it without the
        // unit would give it another meaning.
        if (rc != 0)
            throw std::runtime_error("specification of " + owner + "." + name + ": " + text);
        return text;
    };
    // Unit bodies compiled here resolve names in their SQL as the client does.
    state.table_columns = [](const std::string& name) {
        char* columns = nullptr;
        std::vector<std::string> names;
        if (vz_server_table_columns(name.c_str(), &columns) == 0 && columns) {
            std::string all = columns;
            for (size_t at = 0; at <= all.size();) {
                size_t end = all.find('\n', at);
                if (end == std::string::npos)
                    end = all.size();
                names.push_back(all.substr(at, end - at));
                at = end + 1;
            }
        }
        std::free(columns);
        return names;
    };
    state.column_type = [](const std::string& name, const std::string& column) {
        char* type = nullptr;
        std::string out;
        if (vz_server_column_type(name.c_str(), column.c_str(), &type) == 0 && type)
            out = type;
        std::free(type);
        return out;
    };
    state.partition_table = [](const std::string& table, const std::string& partition, bool sub) {
        char* relation = nullptr;
        std::string out;
        if (vz_server_partition_table(table.c_str(), partition.c_str(), sub ? 1 : 0, &relation) == 0 && relation)
            out = relation;
        std::free(relation);
        return out;
    };
    return state;
}

std::string Trimmed(const char* oracle_sql)
{
    std::string sql = oracle_sql;
    // Dynamic SQL is written without the statement terminator, but a
    // trailing one is forgiven as the client layer forgives it.
    while (!sql.empty() && (sql.back() == ' ' || sql.back() == '\n' || sql.back() == '\t' || sql.back() == '\r'))
        sql.pop_back();
    return sql;
}

sandbox::Translation TranslateFor(const char* oracle_sql, const char* user)
{
    sandbox::SessionState state = StateFor(user);
    return sandbox::Translate(Trimmed(oracle_sql), state);
}

// "line:NAME" a line after the line "OWNER.NAME" of the unit they are in,
// as the compile hands them over: another unit it compiles on the way
// takes none of them.
std::set<std::pair<int, std::string>> UntypedDeclarations(const std::string& text, const std::string& unit)
{
    std::set<std::pair<int, std::string>> out;
    size_t first = text.find('\n');
    if (first == std::string::npos || text.compare(0, first, unit) != 0)
        return out;
    for (size_t at = first + 1; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string item = text.substr(at, end - at);
        size_t colon = item.find(':');
        if (colon != std::string::npos && colon > 0 &&
            item.find_first_not_of("0123456789") == colon && colon < 9)
            out.emplace(std::stoi(item.substr(0, colon)), item.substr(colon + 1));
        at = end + 1;
    }
    return out;
}

// The statements as a malloc'd array of malloc'd texts; throws when out of memory.
char** CopyAll(const std::vector<std::string>& all)
{
    char** out = static_cast<char**>(std::calloc(all.size() + 1, sizeof(char*)));
    if (!out)
        throw std::bad_alloc();
    for (size_t i = 0; i < all.size(); ++i) {
        out[i] = Copy(all[i]);
        if (!out[i]) {
            for (size_t k = 0; k < i; ++k)
                std::free(out[k]);
            std::free(out);
            throw std::bad_alloc();
        }
    }
    return out;
}

}  // namespace

// No C++ exception may unwind into the server: it would skip its error
// handling and take the backend down.
extern "C" char* vz_translate_statement(const char* oracle_sql, const char* user, char** failure)
{
    *failure = nullptr;
    try {
        return Copy(TranslateFor(oracle_sql, user).text);
    } catch (const std::exception& e) {
        *failure = Copy(e.what());
    } catch (...) {
        *failure = Copy("unknown failure");
    }
    return nullptr;
}

extern "C" char* vz_translate_unit(const char* create_sql, const char* owner, const char* name, const char* untyped,
                                   char** failure)
{
    *failure = nullptr;
    try {
        sandbox::SessionState state = StateFor(owner);
        state.untyped_declarations =
            UntypedDeclarations(untyped ? untyped : "", std::string(owner ? owner : "") + "." + (name ? name : ""));
        return Copy(sandbox::plsql::RecompileUnit(create_sql, state, name ? name : ""));
    } catch (const std::exception& e) {
        *failure = Copy(e.what());
    } catch (...) {
        *failure = Copy("unknown failure");
    }
    return nullptr;
}

extern "C" int vz_translate_script(const char* oracle_sql, const char* user, char*** statements, char** failure)
{
    *failure = nullptr;
    *statements = nullptr;
    try {
        sandbox::Translation t = TranslateFor(oracle_sql, user);
        std::vector<std::string> all = t.before;
        all.insert(all.end(), t.setup.begin(), t.setup.end());
        if (!t.local_only)
            all.push_back(t.text);
        *statements = CopyAll(all);
        return static_cast<int>(all.size());
    } catch (const std::exception& e) {
        *failure = Copy(e.what());
    } catch (...) {
        *failure = Copy("unknown failure");
    }
    return -1;
}

extern "C" int vz_translate_block(const char* oracle_sql, const char* user, bool ending, char*** statements,
                                  int* binds, char** failure)
{
    *failure = nullptr;
    *statements = nullptr;
    *binds = 0;
    try {
        sandbox::SessionState state = StateFor(user);
        std::string sql = Trimmed(oracle_sql);
        sandbox::plsql::SpecSession specs(state);
        sandbox::Translation t;
        // Not Translate: its shortcuts for simple blocks bind every use of a
        // name apart, where a dynamic block binds each name once.
        if (!sandbox::plsql::TranslatePlsql(sandbox::tok::Tokenize(sql), sql, state, t))
            throw std::runtime_error("not a PL/SQL block");
        // Where the block may end the transaction its procedure is made in
        // (its caller may commit), its binds come back through the session.
        ending = ending && !t.ending_text.empty();
        std::vector<std::string> all = t.before;
        const std::vector<std::string>& setup = ending ? t.ending_setup : t.setup;
        all.insert(all.end(), setup.begin(), setup.end());
        all.push_back(ending ? t.ending_text : t.text);
        *statements = CopyAll(all);
        // A block that does not compile is one statement raising its error.
        *binds = t.setup.empty() ? -1 : static_cast<int>(t.binds.size());
        return static_cast<int>(all.size());
    } catch (const std::exception& e) {
        *failure = Copy(e.what());
    } catch (...) {
        *failure = Copy("unknown failure");
    }
    return -1;
}

extern "C" int vz_date_model_length(const char* model)
{
    try {
        return model ? sandbox::tok::DateModelLength(model) : 0;
    } catch (...) {
        return 0;
    }
}
