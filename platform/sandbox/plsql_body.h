#pragma once
// The PL/SQL parser and its PL/pgSQL emitter: a recursive descent over the
// translator's tokens. Statement nodes are token ranges; SQL inside them goes
// through the same Translate as SQL sent on its own.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "sandbox/sql_tokens.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

struct Predefined;
struct CallArg;  // plsql_arg_conversions.h

struct SyntaxError {
    int line = 1, column = 1;  // in the unit, as ALL_ERRORS counts
    int number = 103;          // PLS- number
    std::string text;          // "PLS-00103: Encountered the symbol ..."
};

struct Param {
    std::string name;    // as the catalog keeps it
    std::string mode;    // IN, OUT, IN/OUT
    std::string oracle;  // the Oracle type, upper case ("NUMBER", "VARCHAR2")
    std::string server;  // the server's type
    bool defaulted = false;
};

struct RoutineInfo {
    std::string name;  // member or unit name
    bool function = false;
    std::vector<Param> params;
    std::string return_oracle;
    std::string return_server;  // the server's type of a function's result
    std::vector<std::string> captured;  // variables of enclosing blocks a local routine uses
    // By position, the hidden parameter that brings an IN nested table's
    // holes into a local routine ("" where there is none).
    std::vector<std::string> holes_params;
};

// A record field's collection type: element, key (index-by tables) and
// limit (VARRAYs).
struct FieldCollectionType {
    std::string elem, key, limit;
};

// What a package specification declares, for its body.
struct PackageSpec {
    std::map<std::string, std::string> variables;  // name -> server type
    std::map<std::string, std::string> types;      // name -> server type
    std::map<std::string, std::string> elements;   // collection type -> element type
    std::map<std::string, std::string> assoc_keys;  // index-by table type -> key type (integer, text)
    std::map<std::string, std::string> collection_vars;  // collection variable -> element type
    std::map<std::string, std::string> assoc_vars;       // index-by table variable -> key type
    // Package cursors: name -> the server's bound cursor declaration
    // ("(params) FOR query"; "" while only the specification declares it).
    std::map<std::string, std::string> cursors;
    std::map<std::string, std::vector<Param>> out_functions;  // functions with OUT parameters
    // An object type: its attributes, and its methods by name ("MEMBER",
    // "STATIC" or "CONSTRUCTOR").
    std::vector<std::string> attributes;
    std::map<std::string, std::string> methods;
    std::map<std::string, int> exception_codes;    // exceptions with EXCEPTION_INIT
    std::set<std::string> exceptions;
    std::set<std::string> functions;  // functions and procedures it declares
    std::map<std::string, std::string> limits;  // VARRAY type or variable -> its size limit
    // Record types whose fields have defaults -> the value a variable of the
    // type starts with (a ROW of the defaults cast to the qualified type).
    std::map<std::string, std::string> record_defaults;
    // Record types (their server names) -> their fields that hold a
    // collection -> what that collection is.
    std::map<std::string, std::map<std::string, FieldCollectionType>> field_collections;
    std::set<std::string> constants;  // variables declared CONSTANT
    // Variables of an integer subtype with a range -> the declaration that
    // keeps their values in it (its domain, NOT NULL for NATURALN and
    // POSITIVEN); the setters of this translation use it, nothing keeps it.
    std::map<std::string, std::string> ranges;
    // The subprograms a package specification declares, each with where
    // its name stands there: its body must define every one of them.
    struct Member {
        std::string name;
        std::string header;  // HeaderOf: what a definition must repeat
        int line = 0, column = 0;
    };
    std::vector<Member> members;
    // Every declared routine's parameters, one list per overload: calls
    // convert their arguments to the parameters' types.
    std::map<std::string, std::vector<std::vector<Param>>> signatures;
    // AUTHID CURRENT_USER: a package's or type's body takes it from here.
    bool invoker = false;
    // Reached through a synonym: the synonym's schema, which holds the
    // routines the synonym's name calls ("PUBLIC" for a public one).
    std::string synonym_owner;
};

// The server function that converts an argument to a parameter of this
// server type as PL/SQL converts it implicitly ("" when none does).
std::string ArgumentConversion(const std::string& server_type);

// True when a variable of server type `var_type` given to an OUT or IN OUT
// parameter of `param_type` must pass through a variable of the parameter's
// type: the server's call writes only a variable of the parameter's own
// type, and a domain (RAW(20) for RAW, INTEGER for NUMBER, INTERVAL DAY(3)
// TO SECOND(2)) or a %TYPE the server resolves may be another. (Values of
// another kind, which PL/SQL converts, are not meant.)
bool NeedsParameterTypedVariable(const std::string& var_type, const std::string& param_type);

// A function with OUT parameters: a call hands their values back beside the
// result.
bool HasOutParams(const RoutineInfo& r);

// A subprogram's heading as a definition must repeat it: kind, parameters
// (name, mode, type) and result, without blanks, case or NOCOPY.
std::string HeaderOf(const RoutineInfo& r);

// The specification of a stored package, object type or function with OUT
// parameters, as the server keeps it; false when none.
bool FindSpec(const std::string& owner, const std::string& package, PackageSpec& spec);

// Where a body is translated.
struct UnitContext {
    std::string owner;    // "SCOTT"
    std::string unit;     // unit name ("P", "PKG", "T"; "" for a block)
    std::string package;  // package name when translating a package
    std::string schema;   // how created routines are qualified: "pg_temp" or "\"SCOTT\""
    bool anonymous = false;
    // A block's own procedure ("ANON$1a2b3c4d"): its local routines are
    // named after it, so another block's routines of the same name and
    // parameter types (with other bodies or other captured variables) are
    // other routines.
    std::string block;
    bool trigger = false;
    bool row_trigger = false;
    // An AFTER row trigger's body is a routine of its row values, run once
    // its row is stored (trigger_after_rows.sql): it hands no row back.
    bool after_row = false;
    std::string trigger_when;  // a row trigger's WHEN condition, as the server reads it
    std::map<std::string, std::string> row_aliases;  // REFERENCING: alias -> NEW or OLD
    // A row trigger's table (owner, name), which its SQL statements may not
    // read or change while an UPDATE or DELETE of it runs (ORA-04091).
    std::string mutating_owner, mutating_table;
    int base_offset = 0;  // offset in the text of the start of unit line 1
    // AUTHID CURRENT_USER: SQL names are the caller's, but the units PL/SQL
    // calls stay those the owner's compile found.
    bool invoker = false;
};

// CREATE OR REPLACE kind qualified(params) [RETURNS returns] with a PL/pgSQL body.
std::string RoutineDdl(const std::string& kind, const std::string& qualified, const std::string& params,
                       const std::string& returns, const std::string& body);

// Oracle analyses only a unit that parsed: once a syntax error is among
// `errors`, the errors analysis found go.
void KeepSyntaxErrorsOnly(std::vector<SyntaxError>& errors);

// Whether `errors` are all of statements or declarations the translation
// left out (each "Statement ignored" or "Item ignored" row with the error
// right after it) or string lengths out of range: the rest of the
// unit is translated, and the server's check can still look at it.
bool StatementsIgnoredOnly(const std::vector<SyntaxError>& errors);

// How PLS-00103 names the token at i ("end-of-file" past the end).
std::string Symbol(const tok::Toks& t, int i);

// Thrown at the first syntax error; the translation of the unit stops there.
struct Abort {};
// Thrown at a syntax error at token `at`: the statement list around it goes
// on after the statement when that is a simple one, as Oracle's parser does.
struct SyntaxAbort : Abort {
    int at = -1;
};
// Thrown at an error that makes Oracle ignore the statement at `statement`:
// the statement list around it goes on with the next one.
struct Ignored : Abort {
    int statement = -1;
};
// Thrown at an error that makes Oracle ignore a declaration ("PL/SQL: Item
// ignored"): the unit is analysed on without the declaration's value.
struct ItemIgnored : Abort {};

class BodyTranslator {
public:
    BodyTranslator(const tok::Toks& t, const std::string& sql, SessionState& session, UnitContext ctx);

    // DECLARE ... BEGIN ... END; at token `at`: the body of the block's procedure.
    std::string AnonymousBody(int at);
    // A routine whose PROCEDURE/FUNCTION keyword is at `at`, created as
    // `qualified` (ddl gets its CREATE). Returns the token after its last ";".
    int Routine(int at, const std::string& qualified, RoutineInfo* info);
    // A trigger's block at `at`: the body of the trigger function.
    std::string TriggerBody(int at);
    // Package specification or body from the token after IS/AS up to END.
    int PackageSpecification(int at, PackageSpec& spec);
    int PackageBody(int at, const PackageSpec& spec, std::vector<RoutineInfo>& members);
    // An object type's specification from its "(" (attributes and method
    // declarations): the server's type; its body from the token after IS/AS.
    int ObjectTypeSpecification(int open, PackageSpec& spec, std::string& attributes);
    int ObjectTypeBody(int at, const PackageSpec& spec);
    // A compound trigger from the token after COMPOUND TRIGGER to its END:
    // its declarations become state that each triggering statement starts
    // afresh (ddl), its timing-point sections the body of one trigger
    // function returned here; `sections` lists those written ("BS", "BR",
    // "AR", "AS", "IR").
    std::string CompoundTriggerBody(int at, std::vector<std::string>& sections);

    std::vector<std::string> ddl;  // types and routines, in creation order
    std::vector<SyntaxError> errors;
    std::vector<std::string> binds;  // distinct binds of a block, upper case
    bool commits = false;
    bool autonomous_trigger = false;  // TriggerBody: the body is an autonomous procedure
    // A trigger that names or assigns what it may not: ORA-04082 (:NEW or
    // :OLD in a statement trigger), ORA-04084 (assigning :NEW in an AFTER
    // row trigger) or ORA-04085 (assigning :OLD), which refuse its CREATE.
    int trigger_refusal = 0;
    std::set<std::string> updating_columns;  // columns a trigger asks UPDATING('col') about
    // CompoundTriggerBody: the AFTER EACH ROW section as a routine of its
    // row's values (trigger_after_rows.sql runs it once the row is stored);
    // empty when the trigger has no such section.
    std::string compound_after_row;
    // The table's columns the body reads or sets through :NEW and :OLD
    // (ALL_TRIGGER_COLS): a sum of the bits below per column name.
    static constexpr int kNewIn = 1, kOldIn = 2, kNewOut = 4;
    std::map<std::string, int> row_columns;
    // A package's declarations hold state: a variable, a cursor or a
    // constant whose value is not known when it compiles.
    bool package_state = false;

    const PackageSpec& Declared() const { return own_; }
    int LineOf(int token) const;
    int ColumnOf(int token) const;
    [[noreturn]] void Fail(int at, const std::string& expecting);
    // A compile error at token `at`; Refuse also stops the compile there.
    void Note(int at, int number, const std::string& text);
    [[noreturn]] void Refuse(int at, int number, const std::string& text);
    // PLS-00999 at `at`: what the sandbox cannot do (yet).
    [[noreturn]] void Restriction(int at, const std::string& what);
    // An error the statement at `stmt` cannot compile with, Oracle's
    // "PL/SQL: Statement ignored" row first.
    [[noreturn]] void Semantic(int stmt, int at, int number, const std::string& text);
    int Next(int i) const { return tok::NextSig(t_, i); }
    bool W(int i, const char* word) const { return tok::Is(t_, i, word); }
    int Expect(int i, const char* word, const std::string& expecting);
    int SkipTo(int i, tok::K kind) const;  // first token of that kind at depth 0 from i

private:
    struct ExceptionRef {
        int code = 0;       // Oracle's code (predefined or EXCEPTION_INIT), 0 for a user exception
        std::string state;  // a user exception's SQLSTATE
        const Predefined* predefined = nullptr;
        bool undeclared = false;  // a bare name nothing in scope declares
    };
    struct Scope {
        std::map<std::string, std::string> vars;  // name -> server type ("" when unknown)
        std::map<std::string, std::string> collections;  // var -> element type
        std::set<std::string> cursors;
        std::set<std::string> tracked;  // cursors with %FOUND/%ROWCOUNT/%ISOPEN variables
        std::set<std::string> locking;  // cursors FOR UPDATE: a COMMIT or ROLLBACK ends their fetching
        std::set<std::string> in_params;  // parameters no statement may assign to
        // OUT and IN OUT parameters of an integer subtype with a range -> its
        // domain (" NOT NULL" after it for NATURALN and POSITIVEN), into
        // which every value assigned to them is put.
        std::map<std::string, std::string> ranges;
        std::map<std::string, std::string> types;  // type name -> server type
        std::map<std::string, std::string> elements;  // collection type -> element type
        std::map<std::string, std::string> assoc_types;  // index-by table type -> key type
        std::map<std::string, std::string> assocs;       // index-by table variable -> key type
        std::map<std::string, std::string> limits;       // VARRAY type or variable -> its size limit
        // Nested table variables that keep the indexes DELETE(n) left
        // behind in a companion "v$DEL" (integer[], NULL when none).
        std::set<std::string> sparse;
        std::set<std::string> declared;    // variables its declarations name
        std::set<std::string> duplicates;  // ... more than once
        // Variables whose declaration Oracle ignored: a use of them is PLS-00320.
        std::set<std::string> ignored;
        // Records of a query's rows (a cursor FOR loop's, c%ROWTYPE) and
        // cursors -> the token where the query starts, for their fields' types.
        std::map<std::string, int> row_queries;
        // The local routines its declarative section declares: one called
        // before its declaration is PLS-00313.
        std::set<std::string> section_routines;
        std::map<std::string, std::string> record_defaults;  // record type -> initial value of its fields' defaults
        // Cursors with defaulted parameters: each parameter's default ("" for none).
        std::map<std::string, std::vector<std::string>> cursor_defaults;
        // Their parameters' names as the server knows them, for named arguments.
        std::map<std::string, std::vector<std::string>> cursor_param_names;
        // cursor -> its query, and the declarations ("name type") of the
        // parameters and variables that query names
        std::map<std::string, std::pair<std::string, std::vector<std::string>>> cursor_queries;
        std::map<std::string, ExceptionRef> exceptions;
        std::map<std::string, std::string> routines;    // local routine -> qualified name
        std::set<std::string> functions;                // local routines that are functions
        // Local functions' declared results (Oracle's type; "" when overloads differ).
        std::map<std::string, std::string> returns;
        // Record types declared here (by their server name) -> field -> server type.
        std::map<std::string, std::map<std::string, std::string>> fields;
        // Record types declared here (by their server name) -> their fields
        // that hold a collection -> what that collection is.
        std::map<std::string, std::map<std::string, FieldCollectionType>> field_collections;
        std::map<std::string, std::vector<Param>> out_functions;  // local functions with OUT parameters
        // Parameter types of routines called here, for Oracle's implicit
        // conversion of arguments (absent for overloaded names).
        std::map<std::string, std::vector<Param>> params;
        // Enclosing variables a local routine reads and writes: passed along
        // as extra parameters of the same names.
        std::map<std::string, std::vector<std::string>> captures;
        std::map<std::string, std::vector<std::string>> holes_params;  // RoutineInfo::holes_params
        // Local routines declared here more than once with bodies; those of
        // them whose parameters the server cannot tell apart.
        std::set<std::string> overloaded, ambiguous;
        // The parameters of each body of such a name, for the NULLs a call
        // gives them (plsql_null_overloads.cpp).
        std::map<std::string, std::vector<std::vector<Param>>> overload_params;
        // Enclosing variables every routine of such a name takes.
        std::map<std::string, std::vector<std::string>> shared_captures;
        std::string extras;                              // declarations the emitter adds
        bool top = false;
        // The block's labels (label.name names its variables) -> the one the
        // server knows it by, which takes a single label.
        std::map<std::string, std::string> labels;
    };
    struct Out {
        std::string s;
        int line = 1;
        void To(int l)
        {
            while (line < l) {
                s += '\n';
                ++line;
            }
        }
        void Put(const std::string& text);
    };

    // Declarations up to BEGIN (or END for packages); returns that token.
    int Declarations(int i, Out& o, bool package_level);
    int DeclarationList(int i, Out& o, bool package_level);
    // The server names of a local routine or type declared here
    // (schema-qualified), each one of its own.
    std::string LocalRoutineName(const std::string& local);
    std::string LocalTypeName(const std::string& local, const std::string& tail);
    std::string LocalName(const std::string& base, const std::string& sep, const std::string& local,
                          const std::string& tail);
    // The routines of a name in the declarative section from `at` on
    // (first token, last ";", whether it has a body).
    struct SectionRoutine {
        int at, end;
        bool body;
    };
    std::vector<SectionRoutine> SectionRoutinesNamed(int at, const std::string& name) const;
    // The type a local routine takes an enclosing variable in ("" when it
    // is none the routine can take), looking at the first `scopes` scopes.
    std::string CapturableType(const std::string& name, size_t scopes) const;
    // The enclosing variables tokens [b, e) use, directly or through calls.
    std::vector<std::string> NamesCaptured(int b, int e, size_t scopes, const std::set<std::string>& own) const;
    std::set<std::string> ParameterNames(int at) const;
    std::vector<std::string> ParameterBaseTypes(int at);
    std::vector<Param> ParameterList(int at);
    void PrepareLocalRoutines(int at, const std::string& local);
    // type('text') of a schema collection type, the literal typed as its
    // element; `last` is the call's ")".
    bool ConstructorOfOneText(int i, int e, tok::Toks& x, int& last);
    // owner.type(...) of a collection type made by CREATE TYPE: its
    // constructor in the owner's schema (plsql_owner_constructors.cpp).
    bool OwnerCollectionConstructor(int i, int e, tok::Toks& x, int& last);
    int Declaration(int i, Out& o, bool package_level);
    // BEGIN stmts [EXCEPTION ...] END [name];: returns the token after ";".
    int BlockRest(int i, Out& o, const std::string& trailer);
    int Statements(int i, Out& o);
    int Statement(int i, Out& o);
    int StatementText(int i, Out& o);
    int Handlers(int i, Out& o, int handled = 0);
    int ThenOf(int from);
    // Recovery from slips in a frame or a declaration (plsql_syntax_recovery.cpp).
    // Whether token k, an operand right after an operand in the head that
    // starts at `from`, begins the next statement: a THEN or LOOP is missing.
    bool OperandsMeet(int from, int k) const;
    // What Oracle expects in place of the token at `at` after the head
    // [from, at) that `word` should end; `logical`: a condition.
    std::string MissingWordList(int from, int at, const char* word, bool logical) const;
    // PLS-00103 at `at` with `word` substituted (listed once); returns `at`.
    int SubstituteWord(int at, const char* word, const std::string& expecting);
    // Where the statements after the word at w start (w itself when the
    // word was substituted for it).
    int AfterWord(int w) const;
    std::set<int> substituted_;
    // Whether the token at i is a word PL/SQL reserves (no unquoted name).
    bool ReservedWord(int i) const;
    // A variable's declaration from its type at j to `semi` that runs into
    // the next declaration or has `=` for `:=`: the error is listed and the
    // token returned, else -1.
    int DeclarationSlip(int j, int semi);
    // Its default value from the `:=` or DEFAULT at `assign` that runs into
    // the next declaration: the missing ";" is listed and the token
    // returned, else -1.
    int DefaultRunsOn(int assign, int semi);
    // The last token of the called name that starts at i, before `semi`:
    // its parts, arguments, attributes and a link.
    int CalledNameEnd(int i, int semi) const;
    // The name that follows the called name of the statement at i on its
    // line (an ELSEIF taken for a call), else -1.
    int NameAfterCall(int i, int semi) const;
    // A statement where the declarations go on (BEGIN forgotten): PLS-00103
    // at its first word with BEGIN put before it, and true; then BlockRest
    // takes the statements from there.
    bool BeginMissing(int i);
    // END LOOP or END CASE's optional label at i and its ";": returns where
    // the next statement starts. A reserved word there starts it: ";" is
    // missing before it.
    int EndLabel(int i, std::string& label);
    // What Oracle expects where a declaration may start at i.
    std::string DeclarationStartList(int i) const;
public:
    // Text after a stored unit's end (the token at i after its ";", or
    // after END [name]; at `end`): PLS-00103 there, which only the end of
    // the text may follow.
    void TextAfterUnit(int i);
    void TextAfterEnd(int end);
private:
    // A call or assignment at i whose "(" its ";" comes before the ")" of:
    // PLS-00103 at that ";" with ")" substituted; returns the ";", else -1.
    int UnclosedCall(int i);
    int ElseEnd(int i, Out& o, const char* word);
    int IfStatement(int i, Out& o);
    int CaseStatement(int i, Out& o);
    int ForStatement(int i, Out& o);
    void PopLoopScope();
    int SqlStatement(int i, Out& o);
    int ExecuteImmediate(int i, Out& o);
    std::string DynamicBlock(const std::string& statement, bool maybe_sql, int using_, int semi,
                             bool repeatable);
    // Whether the dynamic statement's text (its tokens `ss`) starts with a
    // string literal that begins a PL/SQL block.
    bool BlockPrefix(const std::vector<int>& ss) const;
    int OpenFetchClose(int i, Out& o);
    int RaiseStatement(int i, Out& o);
    int AssignOrCall(int i, Out& o);

    // Translated expression text of [b, e); `sql` when it is part of SQL.
    std::string Expr(int b, int e, bool sql = false);
    // A bare name at token i of [b, e) that PL/SQL resolves to a call of a
    // function without arguments.
    bool BareFunctionCall(int i, int b, int e) const;
    // In an AUTHID CURRENT_USER unit, the quoted schema whose routine a
    // PL/SQL call of `unit` (a stand-alone routine, else a package) names:
    // the owner's (or the synonym's), "" where the caller's path does.
    std::string InvokerCallSchema(const std::string& unit, bool standalone) const;
    // Such a name inside SQL, where a column of that name comes first.
    bool BareSqlFunctionCall(int i, int b, int e) const;
    // Whether `name` is a stored function of the unit's schema (a call
    // statement cannot call it: PLS-00221).
    bool StoredFunctionNamed(const std::string& name) const;
    // A declaration of type table.column%TYPE (tokens `ts`) whose table has
    // no such column, or table%ROWTYPE of no table: PLS-00302 / PLS-00201
    // after "Item ignored" (plsql_type_refs.cpp).
    void CheckColumnTypeReference(int stmt, const std::vector<int>& ts);
    // "PL/SQL: Item ignored" at `stmt` and the error at `at`; throws
    // ItemIgnored (plsql_ignored_items.cpp).
    [[noreturn]] void IgnoreItem(int stmt, int at, int number, const std::string& text);
    // A string type's length out of 1 .. 32767 in the type tokens `ts`
    // (PLS-00215, listed; the analysis goes on): true when one was.
    bool CheckStringLength(const std::vector<int>& ts);
    // The names of the routines the declarative section from `at` declares.
    std::set<std::string> SectionRoutineNames(int at) const;
    // ... each with the token where it is first declared (a forward
    // declaration or its body).
    std::map<std::string, int> SectionRoutineStarts(int at) const;
    // A call in [b, e) of a local routine its section declares only after
    // the statement at `stmt`: PLS-00313.
    void CheckDeclaredLater(int stmt, int b, int e);
    // An INTO target [b, e) of the statement at `stmt` that names a variable
    // whose declaration was ignored: PLS-00320 after "PL/SQL: SQL Statement
    // ignored" (`sql`) or "PL/SQL: Statement ignored".
    void CheckIgnoredTarget(int stmt, int b, int e, bool sql);
    // A table named in the statement [sb, se) around token i has a column
    // of i's name.
    bool NamedTableHas(int i, int sb, int se) const;
    // The SQL statement around token i: from after the ";" before it to the next one.
    std::pair<int, int> SqlStatementBounds(int i) const;
    // The package variable named at token i, inside SQL, is hidden by a
    // column of that name: Oracle resolves a column first.
    bool ColumnHidesPackageVar(int i) const;
    // pkg.name inside SQL names a variable of another package of the schema.
    bool PackageVariableInSql(const std::string& package, const std::string& name) const;
    // SELECT one object INTO a variable of its type ([tb, te) the target).
    bool ObjectInto(int select, int into, int tb, int te) const;
    // SELECT ... INTO: stars written out as the tables' columns, without
    // their row identities (plsql_star_into.cpp); [select, cut) the select
    // list, [from, semi) the rest.
    void ExpandIntoStars(int select, int cut, int from, int semi, tok::Toks& x) const;
    // The same for a cursor's query [b, e) (`cut` = `from` above).
    void ExpandCursorStars(int b, int e, tok::Toks& x) const;
    // A variable of a collection type of the schema (a nested table or
    // VARRAY made by CREATE TYPE), whose element type is not known here.
    bool SchemaCollection(const std::string& var) const;
    // A method called bare inside a type body, or on a function's result
    // (f(x).m()), at token i of [.., e): its call put into x, `last` its
    // last token; false when it is neither.
    bool MethodCall(int i, int e, bool sql, tok::Toks& x, int& last);
    // What follows a method's call in x (from `start`, its last token
    // `last`): further methods and attributes of its result
    // (`.plus(a).plus(a)`, `.twice.n`). `methods` are the member functions
    // known for the result (a method named without arguments is one of them).
    void ChainedMembers(int e, bool sql, tok::Toks& x, size_t start, int& last, const PackageSpec* methods);
    bool UserFunction(const std::string& name) const;
    // A DBMS_SQL call that writes into a variable, with its other arguments typed; "" for others.
    std::string DbmsSqlCall(int member, int semi);
    // Whether a DBMS_LOB write's LOB is a variable the unit fetches from a table.
    bool LobWriteThroughFetchedLocator(int member, int semi) const;
    // CLOB variables fetched from a row to be written through
    // (plsql_lob_locators.cpp): the row's ROWID, a copy of the value, and
    // the UPDATE that stores the copy back into the row.
    struct LobRow {
        std::string rowid_var, copy_var, update;
        size_t scope = 0;
    };
    std::map<std::string, LobRow> lob_rows_;
    std::set<std::string> lob_unlocked_;  // ... fetched without FOR UPDATE
    bool LobRowInto(int i, int into, int into_end, int semi, std::string& var);
    std::string LobRowStore(int member, int semi) const;
    // DBMS_OUTPUT.GET_LINE / GET_LINES as a statement that sets the
    // caller's variables, NEW_LINE as one the line limit sees; "" for
    // other members.
    std::string OutputLinesCall(int member, int semi);
    bool UnitFunction(const std::string& unit, const std::string& name) const;
    bool no_bare_calls_ = false;  // translating assignment targets
    bool compound_ = false;       // a compound trigger's state: reset for every statement
    bool section_end_ = false;    // the block ends as a timing-point section (END AFTER EACH ROW;)
    bool after_row_section_ = false;  // translating a compound trigger's AFTER EACH ROW section
    void NoteRowColumn(int bind_at, int bit);  // :NEW.col or :OLD.col at bind_at, for row_columns
    int TimingPoint(int i, std::string& code) const;  // past the timing point at i, or -1
    // The routine declared at k (PROCEDURE or FUNCTION) is a member that the
    // others call before its body comes: its name.
    std::string KnowMember(int k);
    // A cursor's query [b, e) (or a package cursor's declaration) locks the
    // rows it reads: FOR UPDATE.
    bool LocksRows(int b, int e) const;
    static bool LocksRows(const std::string& declaration);
    // An INTO target: a package variable (or a compound trigger's) is
    // fetched into a local copy that `after` stores back.
    std::string StateTarget(int b, int e, std::string& after);
    // A cursor FOR loop over rows FOR UPDATE ([from, e) after IN): the
    // flag a COMMIT or ROLLBACK in its body sets, declared here; else "".
    std::string LockingLoop(int from, int e);
    std::vector<std::string> locking_loops_;
    std::string Target(int b, int e);
    // cursor_query: a cursor's query, whose stars ExpandCursorStars writes out.
    std::string Sql(int b, int e, bool cursor_query = false);
    tok::Toks Prepare(int b, int e, bool sql);
    // PL/SQL's integer arithmetic in a procedural expression: sums,
    // differences and products of PLS_INTEGER values (variables, integer
    // literals) overflow at 2^31, SIMPLE_INTEGER ones wrap, where the
    // server's operators would widen them (plsql_integers.cpp).
    struct IntegerPlan {
        std::map<int, std::string> before, op, after;  // by token index
        // Writes the operator at token i, or the parentheses an operand
        // starting at i opens, to x; whether token i is done with. The
        // closing ones (`after`) follow the operand ending at their index.
        bool Emit(int i, const tok::Tok& k, tok::Toks& x) const;
    };
    IntegerPlan PlanIntegerArithmetic(int b, int e) const;
    std::string TypeOf(int b, int e);
    // A cursor's query ("" for none known) with the declarations of what it
    // names (its parameters, variables), and the composite type of `c%ROWTYPE` spanning tokens [b, e) made
    // for the collection type `name` (plsql_cursor_rowtypes.cpp; "" when
    // those tokens are no such cursor's row).
    std::string CursorQuery(const std::string& cursor, std::vector<std::string>& names) const;
    std::string CursorRowType(int b, int e, const std::string& name, std::vector<std::string>& ddl);
    ExceptionRef ResolveException(int at, int& last);
    std::string Condition(int name_tok, int& last);
    std::string RaiseFor(int name_tok, int& last);
    std::string ExceptionState(const std::string& qualified) const;
    const Scope* FindVar(const std::string& name) const;
    std::string ElementOf(const std::string& var) const;
    // The element type of a schema's collection type named by the tokens
    // ts (T or owner.T) of the declaration of `var`, whose limit (a VARRAY's)
    // goes into `limits`; "" when they name none.
    std::string SchemaCollectionType(const std::vector<int>& ts, std::map<std::string, std::string>& limits,
                                     const std::string& var);
    using Names = std::map<std::string, std::string>;
    // What the innermost scope that has `name` in `info` says of it, unless
    // a scope nearer has it in `stop`; else the package's `package` entry
    // (for a package variable only, with `package_var`).
    std::string Innermost(const std::string& name, Names Scope::*info, Names Scope::*stop,
                          Names PackageSpec::*package, bool package_var) const;
    // Key type of an index-by table variable ("" for other variables).
    std::string AssocKeyOf(const std::string& var) const;
    // Size limit of a VARRAY variable ("" for other variables).
    std::string LimitOf(const std::string& var) const;
    // The arguments of an OPEN or FOR of local cursor `name`, written from
    // `b` to `e`, with the defaults of the parameters left out.
    std::string CursorArgs(const std::string& name, int b, int e);
    // INSERT ... VALUES record from `i` to `semi`: its server text; false
    // for other statements.
    bool RecordValues(int i, int semi, std::string& text);
    // The parameter defaults of local cursor `name`; null when it has none.
    const std::vector<std::string>* CursorDefaults(const std::string& name) const;
    // The collection's value: the variable, or its package getter's call.
    std::string CollectionRef(const std::string& var) const;
    bool IsPackageVar(const std::string& var) const;
    // A package cursor named here: its declaration, else null.
    const std::string* PackageCursor(const std::string& name) const;
    // Declares the package cursor in the current block; returns the
    // statement that names its session-wide portal before a use.
    std::string UsePackageCursor(const std::string& name);
    // A package cursor named at token `at` (plsql_cursors.cpp): c of the
    // package being translated, or pkg.c of another package of the schema
    // whose specification declares it with its query. `last` is its last
    // token, `var` the variable that holds its portal here.
    struct PackageCursorRef {
        std::string owner, package, name, decl, var;
        int last = -1;
        // Its query is in the package body only: the body's opener routine
        // opens it, this unit fetches from the portal by name.
        bool body_query = false;
    };
    // The body's routine that opens a cursor whose query only it knows.
    static std::string PackageCursorOpener(const std::string& owner, const std::string& package,
                                           const std::string& name);
    // Those routines, for the cursors the specification declares without a query.
    void PackageCursorOpeners(const PackageSpec& spec);
    bool PackageCursorAt(int at, int e, PackageCursorRef& ref) const;
    std::string UsePackageCursor(const PackageCursorRef& ref);
    // c%ISOPEN, %FOUND, %NOTFOUND, %ROWCOUNT of a package cursor.
    std::string PackageCursorAttribute(const PackageCursorRef& ref, const std::string& attr) const;
    // OPEN, FETCH or CLOSE (at i, up to `semi`) of a package cursor.
    void PackageCursorStatement(int i, int semi, const PackageCursorRef& ref, Out& o);
    // The head of FOR record IN cursor[(args)] LOOP ([from, range_end) the
    // cursor and its arguments); `after_loop` gets what follows END LOOP.
    std::string CursorLoopHead(const std::string& record, int from, int range_end, bool locked, Out& o,
                               std::string& after_loop);
    // A local explicit cursor (not a REF CURSOR variable) named `name`.
    bool DeclaredCursor(const std::string& name) const;
    // c%FOUND, c%NOTFOUND, c%ROWCOUNT or c%ISOPEN of a cursor or cursor
    // variable of the unit's own blocks.
    std::string LocalCursorAttribute(const std::string& name, const std::string& attr) const;
    // Element type and key type of a named collection type ("" when unknown).
    std::string TypeElement(const std::string& type) const;
    std::string TypeAssocKey(const std::string& type) const;
    std::string RecordDefaultOf(const std::vector<int>& ts, bool collection) const;
    // The parameters of the function a call names when it has OUT ones.
    // The overloads' parameters of the stored unit or package member whose
    // call opens at `open` (its name in [b, open)), or null when unknown.
    const std::vector<std::vector<Param>>* StoredSignatures(int open, int b) const;
    // The call's parenthesised arguments at `open`, each converted to its
    // parameter's type as PL/SQL converts it; false when nothing converts.
    bool ConvertedArguments(int open, int b, int e, bool sql, tok::Toks& x, int& last);
    // A local routine's OUT or IN OUT argument in [b, e) given to `param`:
    // whether it is a variable the call writes as it stands (no cast: the
    // server's call writes only a variable); `through` is set to a variable
    // of the parameter's type the value goes through when the variable is
    // of another type and `head` (the statement's own call).
    bool LocalOutArgument(const Param& param, int b, int e, bool head, std::string& through);
    // A variable or local record field given to an OUT or IN OUT parameter
    // of the same kind but another type (RAW(20) for RAW, INTEGER for NUMBER):
    // the call writes `through`, a variable of the parameter's type, copied
    // in before the call (IN OUT) and back after it. False when not needed.
    bool ParameterTypedArgument(const Param& param, int b, int e, std::string& through);
    // An element of a collection as such an argument, through a variable of its type.
    bool ElementArgument(const Param& param, int b, int e, std::string& through);
    // At the name of a call of a unit's function followed by .field: the
    // call's ")" (the server reads a field of a call's result only in
    // parentheses); else -1.
    int FieldOfCallResult(int i, int b, int e) const;
    const std::vector<Param>* OnlyTaker(const std::vector<const std::vector<Param>*>& fitting,
                                        const std::vector<CallArg>& args,
                                        const std::vector<const Param*>& agreed) const;
    // What the statement's call sets up before it and converts back after it
    // (OUT and IN OUT arguments of another type).
    std::string out_before_, out_after_;
    int out_counter_ = 0;
    const std::vector<Param>* OutParamsOf(const std::vector<std::string>& parts) const;
    // target := f(args) of a function with OUT parameters; false otherwise.
    bool OutFunctionCall(int i, int assign, int semi, Out& o);
    std::vector<std::string> OutTargets(const std::vector<Param>& params, int open, int close);
    const std::vector<Param>* OutCallAt(int at, int end, int& close) const;
    std::string HoistOutCall(int at, int close, const std::vector<Param>& params);
    // Such calls inside other expressions, run before the statement that
    // holds them (allowed while translating a statement).
    std::string hoisted_;
    std::map<int, std::string> hoisted_at_;  // call token -> its record
    bool hoisting_ = false;
    int hoist_skip_ = -1;  // the call being hoisted, translated as a plain call
    int hoist_counter_ = 0;
    // Element or method assignments to collections; false when not one.
    bool CollectionAssign(int i, int assign, int semi, Out& o);
    // Its text, with `value_text` (when given) as the value assigned.
    bool CollectionAssignText(int i, int assign, int semi, const std::string* value_text, std::string& out);
    // SELECT ... INTO v(i): the server takes no element as an INTO target, so
    // the row goes into a variable of the element's type (`target`) that
    // `after` then stores as an assignment would (plsql_into_elements.cpp).
    // `param_type`: the OUT parameter the element is given to, whose type the
    // variable takes when the element's is one of its own (RAW(20) for RAW).
    bool ElementInto(int b, int e, std::string& target, std::string& after, const std::string& param_type = "");
    // BULK COLLECT INTO [b, e) of a query's rows q(c1, ...): the select list
    // that gathers them (one array per target, `cols` their names; one
    // array of records, `cols` empty, for a lone collection of records),
    // and the targets as the server names them, index-by tables numbering
    // their keys in `after` (plsql_bulk_targets.cpp).
    std::string BulkAggregates(int b, int e, size_t targets, std::string& cols) const;
    std::string BulkTargets(int b, int e, std::string& after);
    // Fields of a package's record variable (plsql_package_records.cpp):
    // whether package.var names such a variable here (in SQL unless a
    // table of the package's name comes first), and var.field := value or
    // package.var.field := value, which reads, changes and stores it back.
    bool PackageRecordField(const std::string& package, const std::string& var, bool sql) const;
    bool PackageRecordAssign(int i, int assign, int semi, Out& o);
    // [b, e) names a field of such a variable: `load` fills the local copy
    // whose field `field` is, `setter` stores the copy back.
    struct PackageRecordRef {
        std::string copy, load, field, setter;
        std::string type, attr;  // the variable's server type and the first name after it
    };
    bool PackageRecordPath(int b, int e, PackageRecordRef& ref);
    // Collections of collections (plsql_nested_collections.cpp): a nested
    // table or VARRAY whose elements are collections has a domain over the
    // inner array as its element type, as the server's array of arrays is
    // one array of more dimensions. That domain -> the inner collection.
    std::map<std::string, FieldCollectionType> nested_elems_;
    // The element type of collection type `name` declared with element
    // `elem` (the tokens [b, e) name its type): the domain when `elem` is
    // itself a collection (its DDL goes into `ddl`), else `elem`.
    std::string NestedElementType(const std::string& name, const std::string& elem, int b, int e);
    // An element (`element`, of element type `elem`) followed at token `at`
    // by (j) or .method: their translation into `out`, `last` the last
    // token taken; false when neither follows.
    bool NestedElementChain(const std::string& element, const std::string& elem, int at, int e, bool sql,
                            std::string& out, int& last);
    // t(i)(j) := value and t(i).EXTEND / TRIM / DELETE of a local collection
    // of collections; false for other statements.
    bool NestedElementStatement(int i, int assign, int semi, Out& o);
    // tab(i).list(j) / tab(i).list.method of a collection of records with a
    // collection field (plsql_element_field_collections.cpp): `element` is
    // tab(i), `at` the "." after it.
    bool ElementFieldChain(const std::string& element, const std::string& elem, int at, int e, bool sql,
                           std::string& out, int& last);
    // tab(i).list(j) := value and tab(i).list.EXTEND / TRIM / DELETE.
    bool ElementFieldStatement(int i, int assign, int semi, Out& o);
    // Collections held in record fields (plsql_record_collections.cpp).
    // The collection type of field `field` of record type `record` (its
    // server name); null when that field holds none.
    // The field type written as the tokens ts names a collection type:
    // what that type is.
    bool FieldCollectionDeclared(const std::vector<int>& ts, FieldCollectionType& type);
    const FieldCollectionType* RecordFieldCollection(const std::string& record, const std::string& field) const;
    // At token i, rec.field where rec is a record variable (local, or the
    // package's own) whose field holds a collection: its value (`ref`), type
    // and the token after the field's name.
    struct FieldCollectionRef {
        std::string ref;
        FieldCollectionType type;
        int after = -1;
        bool package = false;  // a package variable's: changed in a copy
    };
    bool FieldCollectionAt(int i, int e, FieldCollectionRef& fc) const;
    // rec.field(i) := value, rec.field.EXTEND / TRIM / DELETE as a
    // statement; false for other statements.
    bool FieldCollectionStatement(int i, int assign, int semi, Out& o);
    std::string FieldIndexByChange(int i, const FieldCollectionRef& fc, const std::string& v, bool element, int assign,
                                   int semi);
    int into_elements_ = 0;
    // Nested tables and VARRAYs (plsql_collections.cpp).
    // The array an element is read from: the server reads no subscript of a
    // NULL array, so a NULL collection is refused here (ORA-06531).
    static std::string ElementSource(const std::string& ref);
    // The name at token i stands alone as an argument of a call.
    bool DirectArgument(int i) const;
    bool call_statement_ = false;  // translating a procedure call
    // a ** b in PL/SQL (plsql_exponent.cpp): when the primary at i is the
    // base of one, its POWER call goes into x and the last token it took is
    // returned; -1 otherwise.
    bool HasExponent(int b, int e) const;
    int PrimaryEnd(int i, int e) const;
    int PowerCall(int b, int i, int e, tok::Toks& x);
    // A nested table that keeps its deleted indexes: their array (a local
    // variable's companion, a package variable's getter call), else "".
    std::string HolesOf(const std::string& var) const;
    // A nested table variable of the package being translated keeps its
    // deleted indexes in a hidden package variable VAR$DEL: its getter call.
    std::string PackageHoles(const std::string& var) const;
    // The same for pkg.var, named with its package (this one or another).
    std::string PackageVarHoles(const std::string& pkg, const std::string& var) const;
    // The statement that sets the holes of `var` (local or package) to `holes`.
    std::string SetHoles(const std::string& var, const std::string& holes) const;
    // The holes a value [b, e) brings along: those of a single sparse
    // nested table named there, else "NULL".
    std::string HolesOfValue(int b, int e) const;
    // While a package collection is changed in a local copy: its holes' copy.
    std::string holes_copy_;
    // Another package's collection changed by EXTEND/TRIM/DELETE: its
    // element type and limit, which no scope of this unit knows.
    std::string elem_copy_, limit_copy_;
    // An OUT or IN OUT parameter `name` of a nested table type (its type
    // the tokens ts) keeps the holes DELETE(n) makes beside it: the check
    // that refuses them when the routine ends, else "" (their declaration
    // goes into `declare`).
    std::string SparseOutParameter(const std::string& name, const std::vector<int>& ts, std::string& declare);
    // Parameter `name` (its type the tokens ts) is a nested table, not a VARRAY.
    bool NestedTableParameter(const std::string& name, const std::vector<int>& ts) const;
    bool local_routine_ = false;  // translating a routine declared inside a block
    // The holes the argument [b, e) at position a hands to a local
    // routine's hidden parameter (`hidden`, by position): those of a nested
    // table named alone there that has them, else "".
    std::string HolesOfArgument(int b, int e, const std::vector<std::string>* hidden, size_t a) const;
    // The argument at token k goes to a local routine that takes its holes.
    bool TakesHolesAlong(int k) const;
    std::string holes_back_;  // those checks of the routine being translated
    // EXTEND, TRIM and DELETE of a local nested table or VARRAY `head` (v the
    // collection's value) from the method token `m`.
    std::string CollectionChange(const std::string& head, const std::string& v, int m, int semi);
    // `copy(k) := value` or `copy.EXTEND/TRIM/DELETE...` for a statement on
    // an element or field held in the local `copy` of its collection type
    // (element `elem`, bound `limit`); false when the statement has another
    // shape. `after` is the token after the element, `assign` the `:=` or -1.
    bool CopyChange(const std::string& copy, const std::string& elem, const std::string& limit, int after,
                    int assign, int semi, std::string& text);
    // The translated arguments of the method at token m.
    std::vector<std::string> MethodArgs(int m, int semi);
    // Methods read in an expression (COUNT, FIRST, LAST, EXISTS, NEXT,
    // PRIOR, LIMIT) of a nested table or VARRAY: "" when `meth` is none.
    // `holes`: those of another package's collection (var's own otherwise).
    std::string CollectionMethod(const std::string& var, const std::string& v, const std::string& meth,
                                 const std::string& arg, bool margs, const std::string& holes = "",
                                 const std::string& limit = "");
    // `target := value` from `i` to `semi` when the target is a nested table
    // that keeps its deleted indexes: the assignment with what it does to
    // them (reset, or copied from another such table); "" otherwise.
    std::string SparseAssign(int i, int assign, int semi);
    // FORALL i IN INDICES OF / VALUES OF from `from`: the loop's head (its
    // end is " END LOOP; END;"), "" for a range.
    std::string ForallSource(int var, int from, int range_end);
    // What a FORALL runs around its statement for SQL%ROWCOUNT,
    // SQL%BULK_ROWCOUNT and SAVE EXCEPTIONS: before the loop, before the
    // statement, after it (index: the loop's variable) and after the loop.
    enum class ForallPart { kStart, kBeforeStatement, kAfterStatement, kEnd };
    std::string ForallStep(ForallPart part, const std::string& index, bool save_exceptions);
    // UPDATE t SET ROW = record from `i` to `semi`: its server text; false
    // for other statements.
    bool RecordRow(int i, int semi, std::string& text);
    // SQL%BULK_ROWCOUNT(i), SQL%BULK_EXCEPTIONS.COUNT and
    // SQL%BULK_EXCEPTIONS(j).ERROR_INDEX | ERROR_CODE from the attribute's
    // token `a`; `last` its last token.
    std::string BulkAttribute(const std::string& attr, int a, int e, int& last);
    // Declares a variable of the routine once, where the current scope sees it.
    void DeclareOnce(const std::string& name, const std::string& type);
    std::string NewMark();
    std::string Finish(const std::string& body);
    std::string MutatingCheck(int b, int e) const;
    // A stored function's SQL statement: ORA-04091 when it reads or changes
    // the table of the UPDATE, DELETE or MERGE that called the function.
    std::string FunctionMutatingCheck(int b, int e) const;
    std::string SqlRowcount() const { return " GET DIAGNOSTICS \"SQL$ROWCOUNT\" = ROW_COUNT;"; }

    const tok::Toks& t_;
    const std::string& sql_;
    SessionState& session_;
    UnitContext ctx_;
    std::vector<int> line_starts_;
    int base_line_ = 1;
    std::vector<Scope> scopes_;
    // Server names given to local routines so far: a routine of the same
    // name in another declaration section gets a name of its own.
    std::set<std::string> local_names_;
    // The enclosing variables the next local routine takes whether its
    // body names them or not (another body of its name does).
    std::vector<std::string> pending_captures_;
    std::map<std::string, std::string> marks_;  // mark -> scope extras
    int handler_depth_ = 0;
    bool in_function_ = false;
    bool out_function_ = false;  // a function with OUT parameters: its result is the OUT "RETURN$"
    bool pipelined_ = false;     // a PIPELINED function: PIPE ROW gathers its result in "PIPE$"
    std::string pipe_type_;      // its collection type
    // The rows PIPE ROW gathered, as the function's collection.
    std::string PipedRows() const { return "\"PIPE$\"::text::" + pipe_type_; }
    bool autonomous_ = false;    // the routine being translated declared PRAGMA AUTONOMOUS_TRANSACTION
    // Emits an autonomous routine: its body as a procedure of its own, and
    // `qualified` as the routine that runs that procedure in a session of its own.
    void AutonomousRoutine(int at, const std::string& qualified, const RoutineInfo& ri, const std::string& params,
                           const std::string& returns, bool out_result, const std::string& body, int end_line);
    std::string prologue_;       // statements the next block starts with
    // A block's binds that a statement other than an assignment may write
    // (SELECT/FETCH ... INTO :s, an OUT argument :s) are written to a
    // variable of the bind's own size, which the client gives when it runs
    // the block (BindShadowType): a longer value then fails where Oracle's
    // does. While `shadow_binds_`, binds are read and written there.
    bool shadow_binds_ = false;
    std::set<std::string> shadowed_;      // binds the statement names
    std::set<std::string> shadow_decls_;  // binds the block declares a shadow of
    bool WritesBindsInPlace(int i) const;
    void ShadowBinds(size_t at, Out& o);
    std::string self_type_;      // a method's object type: the routine takes SELF first
    std::string self_mode_;      // "MEMBER", "STATIC" or "CONSTRUCTOR"
    bool constructor_ = false;   // a constructor being translated: RETURN hands SELF back
    // The object type (owner, name) of a variable's server type, when the
    // process knows its methods.
    bool ObjectTypeOf(const std::string& var, std::string& owner, std::string& type, PackageSpec& spec) const;
    // Objects that hold no object (plsql_object_nulls.cpp): whether a
    // variable is of an object type of the schema, whatever its methods;
    // the test put before `obj.attr := v` (ORA-06530) and before the call
    // statement `obj.proc(...)` (ORA-30625); a member function's object
    // as its SELF argument, tested where it is read.
    bool ObjectVariable(const std::string& var, std::string& owner, std::string& type, PackageSpec& spec) const;
    std::string NullObjectTarget(int i, int assign);
    // ORA-06530 raised when `element` (an element of a collection of `elem`)
    // holds no object and `attr` is an attribute of that object type; "" for
    // other element types.
    std::string NullElementGuard(const std::string& elem, const std::string& element, const std::string& attr) const;
    std::string NullSelfCall(int i, int semi);
    std::string SelfArgument(int at, const std::string& var);
    int self_in_place_ = -1;
    // `obj IS [NOT] NULL` of an object variable: whether it holds an object.
    bool ObjectNullTest(int i, int e, tok::Toks& x, int& last);
    // Whole records compared (plsql_record_compare.cpp): PLS-00306.
    bool RecordVariable(const std::string& var) const;
    void CheckRecordComparison(int i, int b, int e);
    // `=` / `<>` at i beside a VARRAY or an index-by table
    // (plsql_collection_compare.cpp): PLS-00306.
    void CheckCollectionComparison(int i, int b, int e);
    // A new element of a collection of `elem` (plsql_element_defaults.cpp):
    // a record type's defaults, or NULL of the type.
    std::string NewElement(const std::string& elem) const;
    // VARRAY constructors (plsql_varray_constructors.cpp): whether the
    // arguments between open and close are more than `limit`; a schema
    // VARRAY's constructor at i given more (its text in x, `last` its ")").
    bool OverLimit(const std::string& limit, int open, int close) const;
    bool SchemaVarrayOverLimit(int i, int e, tok::Toks& x, int& last);
    // The start of an expression that fails with ORA-06532, closed by " END)".
    static constexpr const char* kVarrayOverLimit =
        "(CASE WHEN \"SYS\".plsql$subscript_error(false, 0) IS NULL THEN ";
    // Whether the tokens [first, last] (a name, rec.field or pkg.var) name a
    // VARRAY or an index-by table whole.
    bool UncomparableCollection(int first, int last, int b, int e) const;
    mutable bool methods_optional_ = false;  // ObjectTypeOf answers for types without methods too  // the call statement's object: tested before the CALL
    std::string trigger_return_;
    const PackageSpec* spec_ = nullptr;
    // A package body's private subprograms declared only after the member
    // being translated (PLS-00313 when it calls them), and the scope that
    // holds the body's members.
    std::set<std::string> later_members_;
    // How many bodies the package body gives each of its subprograms' names.
    std::map<std::string, size_t> member_bodies_;
    std::set<int> stray_semicolons_;  // listed once, though a list is read again
    size_t package_scope_ = 0;
    PackageSpec own_;  // what the package being translated declares
    int mark_counter_ = 0;
    std::set<std::string> goto_targets_;  // labels some GOTO names

    // SAVEPOINT s opens a subtransaction block up to the end of its
    // statement list; ROLLBACK TO s raises the savepoint's state, which that
    // block catches. That is Oracle's meaning only when nothing of the list
    // runs after the ROLLBACK TO, so a ROLLBACK TO is a mark until that is
    // known: a statement after it, or a loop around it, makes it an error.
    struct ListFrame {
        bool loop = false;
        int if_arm = -1;  // the IF (in ifs_) whose arm this list is
        std::vector<std::pair<std::string, std::string>> regions;  // savepoint name, state
        std::vector<std::pair<std::string, std::string>> pending;  // ROLLBACK TO mark, state
        // Each region's opening mark and how many subtransaction blocks
        // open there: a ROLLBACK TO with statements of the list after it
        // ends one of them, and the list goes on in the next.
        std::vector<std::pair<std::string, int>> opens;
    };
    std::vector<ListFrame> frames_;
    bool next_list_is_loop_ = false;
    int open_regions_ = 0;
    std::string block_savepoint_;          // SAVEPOINT right before the next statement
    std::string pending_block_savepoint_;  // ... when that statement is a block
    std::vector<std::string> pending_labels_;  // labels before the block about to open
    std::string BlockLabel(const std::string& name) const;  // "" when no block has that label
    // Savepoints whose work the handler being translated finds undone
    // already: its block started right at the savepoint.
    std::vector<std::string> absorbed_savepoints_;
    void ResolveRollbacks(const std::vector<std::pair<std::string, std::string>>& marks, bool tail);
    // ROLLBACK TO in an arm of an IF (perhaps in IFs nested in each other)
    // with statements after it (plsql_rollback_arms.cpp): the IFs end there,
    // and so does a subtransaction block that began at the savepoint; they
    // open again for the arms they were in, which each arm marks in a
    // variable of its IF when it starts.
    struct IfFrame {
        std::string var;                     // "IF$n": the arm taken (0: none yet)
        std::string start_mark;              // before the IF: resets var
        std::vector<std::string> arm_marks;  // at each arm's start: sets var
        int arm = 0;                         // the arm being translated (1, 2, ...)
        int nested = 0;                      // ELSE IF forms open in the server's text
        bool split_in_arm = false;           // the arm went on in a new IF
        bool used = false;
    };
    std::vector<IfFrame> ifs_;
    int next_list_if_arm_ = -1;
    std::string SplitAtRollback(const std::string& state);
    std::string SplitAtCommit(int i);
    int IfArmChain(std::vector<int>& chain) const;
    std::string CloseIfArms(const std::vector<int>& chain) const;
    std::string ReopenIfArms(const std::vector<int>& chain);
    std::string IfArmStart(size_t at);
    std::string IfArmsAfterSplit(size_t at) const;

    // Blocks with handlers (plsql_guards.cpp). The server would run such a
    // block as one subtransaction: a handled error would undo all of the
    // block's work, and COMMIT or ROLLBACK could not run inside it. Instead
    // the block's statements run in a labelled block, each simple statement
    // in a guard of its own (a subtransaction: Oracle's statement-level
    // rollback); a guard that catches an error some enclosing block handles
    // leaves to that block's handlers with EXIT, else re-raises it as it was.
    struct Handled {
        int id = 0;
        std::string match;      // mark: the errors its handlers take ("-1476,U1A2B", "*" for OTHERS)
        bool handling = false;  // its handlers are being translated: errors go further out
    };
    std::vector<Handled> handled_;  // in the routine being translated, outermost first
    std::vector<int> handling_ids_;  // handlers being translated: their block (0: a subtransaction block)
    int handled_counter_ = 0;
    const char* state_expr_ = "sqlstate";  // what Condition compares user exceptions' states with
    // The EXCEPTION that starts the handlers of the block whose BEGIN is at
    // `begin`, or -1.
    int HandlersOf(int begin) const;
    // The statement at i runs in a guard: a simple statement inside a block
    // with handlers.
    bool Guarded(int i) const;
    bool InHandledBody() const;
    std::string GuardCatch() const;
    // The enclosing blocks whose handlers wait, innermost first, as
    // plsql$handler_of reads them; `target` is the innermost one's id.
    std::string HandledBlocks(int& target) const;
    // A condition that calls something may fail: inside a block with
    // handlers it is tested in a guard of its own. TestOf gives
    // before + condition + after, or the guard and the same on its result.
    bool GuardsCondition(const std::string& condition) const;
    std::string TestOf(const std::string& condition, const std::string& before, const std::string& after) const;
    // Opens the labelled body of a block with handlers; returns its id.
    int OpenHandled(Out& o);
    // Where the handlers of block `id` start and end, run when a guard left
    // its body with an error it handles.
    std::string HandledDispatch(int id) const;
    std::string HandledEnd(int id) const;
    // Bare RAISE in a handler: the error being handled, as it was caught.
    std::string Reraise() const;
    // Saves and clears what belongs to the routine being translated.
    struct GuardState {
        std::vector<Handled> handled;
        std::vector<int> handling;
    };
    GuardState LeaveGuards();
    void RestoreGuards(GuardState&& s);

    // Runs of statements that neither touch the database nor call a
    // user's routine (plsql_guard_runs.cpp) share one guard: there is no
    // statement-level rollback to keep apart, and a subtransaction per
    // statement made loops in such blocks several times slower.
    bool in_run_ = false;
    int guard_counter_ = 0;
    // +1 where token k opens a compound statement or block, -1 at its END.
    int Nesting(int k) const;
    int StatementEnd(int i) const;
    bool PureStatement(int i) const;
    bool LocalRoutine(const std::string& name) const;
    // The run of such statements starting at i in one guard; returns i
    // when none starts there.
    int GuardedRun(int i, Out& o);
    // A test that can fail (arithmetic, a call, a conversion): inside a
    // block with handlers it needs a guard.
    static bool MayFail(const std::string& translated);
    // A block whose declarations give initial values: their errors belong
    // to the enclosing blocks' handlers, so the block runs in a guard.
    bool GuardsDeclarations(int i, int end, const std::string& text) const;
    // CASE in a block with handlers: the selector and the WHEN tests run in
    // a guard that picks the branch (and raises CASE_NOT_FOUND there).
    int GuardedCase(int i, int when, Out& o, bool twin);
    // FOR bounds that may fail are computed in a guard first.
    std::string GuardedBounds(std::string& lo, std::string& hi);
    // FOR r IN (query) LOOP with the query opened and fetched in guards.
    std::string GuardedQueryLoop(const std::string& record, const std::string& query, Out& o, std::string& close);
    std::string TakeLoopLabel(Out& o);
    // Where the guard of a statement put at `at` opens: before its label.
    static size_t GuardStart(const std::string& s, size_t at);
    // A simple statement that a guard can hold.
    bool Guardable(int i) const;
    // The state of savepoint `name`'s region, "" when no region of the unit has it.
    std::string SavepointState(const std::string& name) const;

    // Errors leaving a called unit (plsql_call_errors.cpp). A guarded call
    // arms the unit it calls with the handlers that wait for its errors;
    // the unit then runs each statement in a guard of its own and hands an
    // error those handlers take back as a pending error instead of raising
    // it, so the work of its earlier statements stays, as in Oracle. Unarmed,
    // the unit runs as it always did.
    bool caller_handles_ = false;  // the routine being translated can be armed
    std::string unit_call_;        // the statement just translated calls this unit (its quoted name)
    // The call's own test of whether it may commit, when not its unit's (a
    // dynamic block's, made when it runs).
    std::string commit_test_;
    // The caller's variables that statement hands to the unit, with their
    // server types: a failed call must leave them as they were.
    std::vector<std::pair<std::string, std::string>> call_vars_;
    void NoteCallVariables(int open, int close);
    // "DECLARE <copies of call_vars_> " before the guard's BEGIN, or "".
    std::string SaveCallVariables() const;
    bool CallerHandles() const { return caller_handles_ && !autonomous_; }
    // The tokens from..to hold work that a caller's handler must keep.
    bool DoesWork(int from, int to) const;
    // The END of the routine whose IS or AS is at `is` (or the end of the text).
    int RoutineEnd(int is) const;
    // Declarations a routine named `qualified` starts with.
    std::string ArmedDeclarations(const std::string& qualified) const;
    // What a guard runs before and after a call of unit_call_.
    std::string ArmCall() const;
    std::string AfterCall() const;
    // The same for a call of `unit` (its translated name); `restore` puts
    // back the variables call_vars_ saved.
    std::string ArmFor(const std::string& unit) const;
    std::string AfterFor(const std::string& unit, bool restore) const;

    // Functions of other units called in the expressions of a guarded
    // statement (plsql_function_arms.cpp): each runs just before the
    // statement, into a record of its own, armed as a call statement is, so
    // an error it hands back reaches the handlers before anything after it
    // runs. Calls that only run on some paths (after AND, OR, in a CASE ...)
    // stay where they are, unarmed.
    static constexpr char kCallMark = '\x05';  // where a statement's own call of a unit starts
    static constexpr char kArmOpen = '\x03';   // arming parts: kept armed, dropped unarmed
    static constexpr char kArmClose = '\x04';
    bool arm_calls_ = false;      // hoist and arm such calls while translating
    int arm_from_ = -1;           // the token the armed statement starts at
    int arm_skip_ = -1;           // the call being hoisted, translated in place
    int arm_left_ = 0;            // such calls left in place in this statement
    std::map<int, std::string> armed_at_;  // call token -> its record
    // Whether token `at` (a name chain `b` or later starts) calls another
    // unit's function that can be hoisted; `close` its last token.
    bool ArmableCallAt(int at, int b, int e, int& close);
    enum class CallKind { kNone, kReadFurther, kCall };
    CallKind UnitFunctionAt(int at, int b, int e, int& close);
    std::string HoistArmedCall(int at, int close);
    // Calls that run only on some paths (plsql_conditional_arms.cpp): the
    // construct that chooses the path (an AND / OR chain, CASE, DECODE,
    // COALESCE, NVL2) runs before the statement as IFs in Oracle's order of
    // evaluation, each call armed where it runs.
    // Whether token `at` runs only on some paths of the expression from `from`.
    bool OnConditionalPath(int from, int at) const;
    // Whether [b, e) calls another unit's function that could be armed;
    // `conditional`: only such a call on some paths of the expression from b.
    bool HasUnitFunction(int b, int e, bool conditional);
    // Such a construct starting at token i of [b, e): its value's text goes
    // into x and its last token is returned; -1 when there is none.
    int ConditionalConstruct(int i, int b, int e, tok::Toks& x);
    // The translation of [b, e) with the hoists it makes moved to `hoists`.
    std::string ArmedPart(int b, int e, std::string& hoists);
    // [b, e) translated with its calls in place.
    std::string PlainPart(int b, int e);
    std::string BooleanChain(int s, int end, const std::vector<std::pair<int, bool>>& ops, int& number);
    std::string ChosenValue(int i, int last, const std::string& plain, int& number);
    // The tests of a CASE statement whose selector or conditions call such
    // functions, with their arming parts: `chosen` gets the branch taken
    // (0: ELSE); "" when none calls one.
    std::string ArmedCaseTests(int selector, int when, const std::vector<int>& branches, bool has_else,
                               const std::string& chosen);
    // A call of a unit in a handler, from `at`: the handled error is kept
    // for RAISE_APPLICATION_ERROR(n, text, TRUE) in the unit while it runs.
    void KeepForCall(Out& o, size_t at);
    // `run` (what runs the function `call`) with its arming parts.
    std::string ArmedHoist(const std::string& call, const std::string& run) const;
    // The test of the condition from b to e, put between `before` and
    // `after`, when it needs more than that (calls that run first, a guard);
    // else "" and `condition` holds the condition.
    std::string ArmedTest(int b, int e, const std::string& before, const std::string& after, std::string& condition);
    // That test in an armed unit outside its own handled blocks: armed when
    // the unit is, plain otherwise.
    std::string ArmedTwinTest(const std::string& calls, const std::string& condition, const std::string& before,
                              const std::string& after);
    // Text with its arming parts (between \x03 and \x04) kept (armed) or
    // dropped, the hoisted calls then back where they stood.
    std::string WithArms(const std::string& text, bool armed) const;
    std::map<int, std::pair<std::string, std::string>> hoisted_calls_;  // number -> its record, the call
    // The catch of a statement outside the routine's own handled blocks.
    std::string ArmedCatch() const;
    // What hands a caught error to the caller ('X': "X$..." hold it, 'Y': "Y$...").
    std::string Pend(char held) const;
    // A guard's catch for an error no block of the routine handles.
    std::string NotHandledHere() const;
    // The guarded copy of a statement for an armed run, before its plain form.
    void ArmedTwin(Out& o, size_t at) const;

    // Checks beyond the grammar (plsql_compile_checks.cpp).
public:
    // PLS-00323 for each subprogram `spec` declares that `defined` (the
    // body's subprograms) lacks or defines with another heading.
    void CheckMembersDefined(const PackageSpec& spec, const std::vector<RoutineInfo>& defined);
    // Whether a syntax error was found: analysis stops reporting then.
    bool SyntaxFailed() const;

private:
    // What kind of value a server type holds, or an expression gives
    // where its text alone tells (kUnknown otherwise).
    enum class ValueKind { kUnknown, kNumber, kDate, kText, kBoolean };
    static ValueKind KindOfType(const std::string& server_type);
    ValueKind KindOfExpr(int b, int e) const;
    // A call of a stored function or package member (significant tokens
    // `s`): what its declared result gives, when every overload agrees.
    ValueKind KindOfCall(const std::vector<int>& s) const;
    // What a value of an Oracle type name (blanks out, upper case) is.
    static ValueKind KindOfOracleType(const std::string& squeezed);
    // Beyond what KindOfExpr reads (plsql_value_kinds.cpp): numbers and
    // dates joined by + - * /, built-ins whose result follows an argument,
    // the field of a record of a query's rows.
    // `operand` tells an operand's kind (KindOfExpr when null).
    ValueKind KindOfArithmetic(const std::vector<int>& s,
                               const std::function<ValueKind(int, int)>& operand = nullptr) const;
    ValueKind KindOfBuiltin(const std::vector<int>& s) const;
    ValueKind KindOfRowField(const std::string& record, const std::string& field) const;
    // The kind of the item `field` of the query whose SELECT (or "(" before
    // it) is at q; of its one item when `field` is empty.
    ValueKind KindOfSelectItem(int q, const std::string& field) const;
    // The kind of a function's declared result as Squeezed writes it (a
    // column's t.c%TYPE by the column's type).
    ValueKind KindOfResult(const std::string& result) const;
    // The query a record of rows or a cursor of the unit stands on (its
    // first token), or -1.
    int RowQueryOf(const std::string& name) const;
    // A declared server type with a table column's %TYPE put as the
    // column's type, when the server tells it.
    std::string ResolvedType(const std::string& type) const;
    // The type of field `field` of a variable of server type `record` when
    // that is a table's %ROWTYPE; "" otherwise.
    std::string FieldType(const std::string& record, const std::string& field) const;
    // The server's answers to those, asked once per column.
    std::string ColumnType(const std::string& table, const std::string& column) const;
    mutable std::map<std::pair<std::string, std::string>, std::string> column_types_;
    // PLS-00382 when the value [b, e) cannot become one of server type
    // `target`: in the statement at `stmt`, or (`item`) the declaration.
    void CheckValueType(int stmt, int b, int e, const std::string& target, bool item);
    // PLS-00382 when the condition [b, e) is no BOOLEAN.
    void CheckCondition(int stmt, int b, int e);
    // A ";" missing before token `at`: Oracle substitutes it and goes on
    // parsing, so more errors can follow. `last` is the token before.
    void MissingSemicolon(int at, int last, bool call);

    // Where parsing goes on after a syntax error at `at` in the statement
    // starting at i: after its ";" when it is a simple statement that the
    // error lies in, else -1 (the parse stops there).
    int ResumeAfter(int i, int at) const;

public:
    // The unit's text ends right after its END (or END name) at `end`:
    // Oracle substitutes the ";" at the end of the file.
    void MissingFinalSemicolon(int end);

private:
    // The token where the simple statement at i (its ";" at semi) runs into
    // the next one, else -1. `value` is where its expression starts (after
    // := or RETURN; -1 for none); with `call_part` what comes before is a
    // call or target, where a name cannot follow a name or a ")".
    int RunsOn(int i, int semi, int value, bool call_part) const;
    // Names declared twice in one declarative part are usable nowhere:
    // PLS-00371 where a statement uses one.
    void CheckDuplicateUse(int b, int e);
    // Outside a package only what its header declares is seen: PLS-00302
    // (ORA-00904 in SQL) where [b, e) names another member of it.
    void CheckPackageMembers(int b, int e, bool sql);
    // NEW, OLD or PARENT, or what REFERENCING renames them to: in a trigger
    // a name of its row rather than of a package.
    bool TriggerRow(const std::string& name) const
    {
        return name == "NEW" || name == "OLD" || name == "PARENT" || ctx_.row_aliases.count(name);
    }
    // An operator with nothing after it in the PL/SQL expression [b, e):
    // PLS-00103 at what stands there instead.
    void CheckOperands(int b, int e);
    // `=` or `<>` at i between nested tables, which compare as multisets:
    // the word the SQL rewrite takes for it (multiset_operators.h), or "".
    // A VARRAY or an index-by table beside a MULTISET operator is refused
    // (PLS-00306), as Oracle has those operators for nested tables only.
    std::string MultisetComparison(int i, int b, int e) const;
    // Whether the call whose name starts at `first` and whose ")" is at
    // `close` gives a nested table of a local or package type: a function
    // declared to return one, or such a type's constructor.
    bool NestedTableCall(int first, int close) const;
    // Whether the collection type named `type` ("T" or "PKG.T", as a
    // declared result is written) is a nested table of a local or package
    // type; `package` resolves a bare name in another package's specification.
    bool LocalNestedTableType(const std::string& type, const PackageSpec* package) const;
    void CheckMultisetOperands(int i, int b, int e);
    // A word of a multiset condition at i (`A` and `SET` of IS [NOT] A SET),
    // never a name.
    bool MultisetWord(int i) const;
    // Whether the name at i is an operand of a multiset operator, condition,
    // CARDINALITY or SET, which read a nested table's elements left.
    bool MultisetOperand(int i) const;
    // A simple statement from i (its ";" at semi, no ":=") that is more than
    // a call: PLS-00103 where the call should have ended.
    void CheckCallStatement(int i, int semi);
    // Functions Oracle allows inside SQL only (DECODE, aggregates) called in
    // the PL/SQL expression [b, e): PLS-00204 in the statement at `stmt`,
    // or (`item`) the declaration.
    void CheckSqlOnlyFunctions(int stmt, int b, int e, bool item);
    // Built-in functions called in [b, e) with a number of arguments none
    // of their overloads takes: PLS-00306 (plsql_builtin_arity.cpp).
    void CheckBuiltinArguments(int stmt, int b, int e, bool item);
    // Calls in [b, e) of overloaded stored routines given a bare NULL: the
    // overload PL/SQL takes for it (kept in null_choices_), or PLS-00307
    // where none is chosen (plsql_null_overloads.cpp).
    void CheckNullArguments(int stmt, int b, int e, bool item);
    // A subquery in the PL/SQL expression [b, e): PLS-00405 in the statement
    // at `stmt`, or (`item`) the declaration (plsql_subquery_context.cpp).
    void CheckSubqueries(int stmt, int b, int e, bool item);
    bool BareNull(const CallArg& a) const;
    // The overload the NULLs of the call at `open` decide; null and
    // `undecided` set when they leave several alike.
    const std::vector<Param>* NullArgumentsChoice(int open, int b, int e, bool& undecided) const;
    std::map<int, const std::vector<Param>*> null_choices_;  // by the call's "("
    // PLS-00363 for a literal, expression, IN parameter or constant given to
    // an OUT or IN OUT parameter (plsql_out_targets.cpp).
    void CheckOutTargets(int stmt, int b, int e);
    bool NotAssignable(int b, int e) const;
    // ORA-00933 where a SQL statement without its ";" runs into the next
    // statement (plsql_sql_end.cpp).
    void CheckSqlEnd(int i, int semi);
    // Whether the subprogram whose PROCEDURE or FUNCTION is at i has its
    // body there (not a forward declaration).
    bool RoutineHasBody(int i) const;
    // An item declared at i after subprogram bodies of its declarative part,
    // which take only subprograms, cursors and pragmas after them: PLS-00103
    // (plsql_declaration_order.cpp). `package_body`: the part may end there.
    void ItemAfterBodies(int i, bool package_body);
    int statement_at_ = -1;    // the statement being translated
    std::string return_type_;  // the server type the function being translated returns
    // Calls of units that may commit (plsql_commit_calls.cpp): `guarded`, a
    // guarded call of unit_call_, preceded by its unguarded form `flat`
    // (the plain call on one line) for when the unit may commit.
    std::string UnlessCommits(const std::string& flat, const std::string& guarded) const;
    // The same for the guarded call put at `at`, whose plain form was `plain`.
    void CommitOutsideGuard(Out& o, size_t at, const std::string& plain) const;
    // DDL that EXECUTE IMMEDIATE runs (plsql_ddl_commits.cpp): the commits
    // before and after it, which Statement puts around its guard.
    std::string ddl_before_, ddl_after_;
    void DdlCommits(int b, int stmt_end, bool literal, const std::string& literal_text);
    std::string DdlCommit(bool marked) const;
    // Whether the statement at i calls a built-in procedure that commits as
    // DDL does: DBMS_MVIEW's or DBMS_SNAPSHOT's REFRESH, any of DBMS_AQADM.
    bool CommitsAsDdl(int i) const;
    // Statement-level rollback of a block that may commit
    // (plsql_statement_guard.cpp): the declaration with which a procedure
    // begins its savepoint, and the statement that ends it before a COMMIT.
    static std::string StatementBegins();
    static std::string StatementEnds();
    // Whether the statement at i commits or rolls back (DDL too), itself or
    // in its inner lists, and rolls back to no savepoint.
    bool EndsTransaction(int i) const;
    // Functions that may commit when PL/SQL calls them
    // (plsql_function_commits.cpp): a stored function that does work gets a
    // procedure form beside it, which `x := f(args);` calls when it may
    // commit (the server commits in no function).
    bool commit_twin_ = false;   // the next Routine makes the procedure form
    bool twin_returns_ = false;  // RETURN fills "RET$", then "RETURN$"
    // Whether the function `qualified` being translated gets a procedure form.
    bool WantsCommitTwin(const std::string& qualified, bool function) const;
    // Adds the procedure form of the function at `at`, translated by `maker`
    // (a copy of this translator as it was before the function).
    void AddCommitTwin(BodyTranslator& maker, int at, const std::string& qualified);
    // Whether `x := f(args);` (the target at i, := at assign) may call a
    // stored function through its procedure form: its value is translated
    // unhoisted then, and ThroughCommitTwin puts it.
    bool CommitTwinCall(int i, int assign, int semi) const;
    // Whether the value after := (to semi) is a call of a unit's function.
    bool FunctionCallValue(int assign, int semi) const;
    // Whether [from, to) assigns or returns what a stored function gives
    // (its procedure form then hands on a COMMIT of that function's).
    bool PassesOnFunctionResult(int from, int to) const;
    // `target := value` (`call` the translated call) as the procedure
    // form's CALL when that may commit, else as is, through a variable of
    // `type` (the target's type without its length; `target_type` its own);
    // "" for a call of another shape.
    std::string ThroughCommitTwin(const std::string& call, const std::string& target, const std::string& value,
                                  const std::string& type, const std::string& target_type, int assign, int semi);
    // RETURN f(args); (RETURN at i) in a function's procedure form: through
    // f's procedure form when that may commit; false when f is no such call.
    bool ReturnThroughCommitTwin(int i, int semi, const std::string& type, Out& o);
    int commit_results_ = 0;  // variables that took a function's result so
};

}  // namespace sandbox::plsql
