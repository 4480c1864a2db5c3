#pragma once
// CREATE [OR REPLACE] TYPE ... AS OBJECT / AS TABLE OF / AS VARRAY(n) OF and
// DROP TYPE [FORCE], on the server's composite types and domains over arrays.
#include <string>

#include "sandbox/sql_tokens.h"

namespace sandbox::tok {

struct TypeDdl {
    bool create = false;
    bool not_instantiable = false;  // NOT INSTANTIABLE: no constructor may make one
    bool replace = false;      // OR REPLACE: the old type goes first
    std::string owner, name;   // as the catalog keeps them; owner "" = current schema
    std::string drop_call;     // DROP TYPE: the whole server statement
    int type_at = -1;          // CREATE: where its TYPE keyword stands in the statement
    std::string source;        // CREATE: the text from TYPE on, which the catalog keeps
};

// CREATE TYPE (a type's specification) becomes the server's CREATE TYPE
// ... AS (...) or CREATE DOMAIN ... AS elem[] in `t` (still to be emitted);
// DROP TYPE is answered in `ddl.drop_call`. False for anything else (type
// bodies and types with methods too).
bool RewriteTypeDdl(Toks& t, TypeDdl& ddl);

// The server statement of CREATE [OR REPLACE] TYPE: drops the old type of
// that name (which must have no dependents) when replacing, runs `create`,
// makes the type's constructor and keeps `ddl.source`, in one statement.
// `prefix_length` is where `create` starts in the result. `after` (a
// SELECT) runs last.
std::string CreateTypeStatement(const TypeDdl& ddl, const std::string& create, int& prefix_length,
                                const std::string& after = "");

// The type modifiers from `from` on ([NOT] FINAL, [NOT] INSTANTIABLE) say
// NOT INSTANTIABLE.
bool NotInstantiable(const Toks& t, int from);

// The statement that makes the constructor of owner.name (owner "": the
// current schema) refuse, with Oracle's error, to make a value.
std::string NotInstantiableStatement(const std::string& owner, const std::string& name);

}  // namespace sandbox::tok
