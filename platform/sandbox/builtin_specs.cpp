/*
 * Keeps PL/SQL specifications of a few SYS packages as source text and turns them into PackageSpec
 * objects by running them through the ordinary translator. BuiltinSpec does this on the first
 * request for a package and keeps the result in a map shared by all threads, guarded by one mutex.
 * A flag per thread stops the recursion that arises because translating a specification asks for
 * that specification. NormalizeBuiltinNames is independent of that cache: it rewrites spellings of
 * DBMS_DEBUG names in SQL text, in place and without changing the text's length.
 */
#include "sandbox/builtin_specs.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "sandbox/plsql_body.h"
#include "sandbox/plsql_spec_registry.h"
#include "sandbox/sql_tokens.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace sandbox::plsql {

namespace {

// Oracle's declarations; constants are written as functions without
// arguments, which is how the server has them (and how SQL may name them).
const char* const kDbmsDebugSpec = R"(CREATE OR REPLACE PACKAGE SYS.DBMS_DEBUG AS
  TYPE program_info IS RECORD (namespace BINARY_INTEGER, name VARCHAR2(30), owner VARCHAR2(30),
    dblink VARCHAR2(30), line# BINARY_INTEGER, libunittype BINARY_INTEGER, entrypointname VARCHAR2(30));
  TYPE runtime_info IS RECORD (line# BINARY_INTEGER, terminated BINARY_INTEGER, breakpoint BINARY_INTEGER,
    stackdepth BINARY_INTEGER, interpreterdepth BINARY_INTEGER, reason BINARY_INTEGER,
    program program_info, oer PLS_INTEGER);
  TYPE breakpoint_info IS RECORD (name VARCHAR2(30), owner VARCHAR2(30), dblink VARCHAR2(30),
    line# BINARY_INTEGER, libunittype BINARY_INTEGER, status BINARY_INTEGER);
  TYPE index_table IS TABLE OF BINARY_INTEGER INDEX BY BINARY_INTEGER;
  TYPE backtrace_table IS TABLE OF program_info INDEX BY BINARY_INTEGER;
  TYPE breakpoint_table IS TABLE OF breakpoint_info INDEX BY BINARY_INTEGER;
  TYPE vc2_table IS TABLE OF VARCHAR2(90) INDEX BY BINARY_INTEGER;
  TYPE vc2coll IS TABLE OF VARCHAR2(1000);
  FUNCTION success RETURN BINARY_INTEGER;
  FUNCTION error_bogus_frame RETURN BINARY_INTEGER;
  FUNCTION error_no_debug_info RETURN BINARY_INTEGER;
  FUNCTION error_no_such_object RETURN BINARY_INTEGER;
  FUNCTION error_unknown_type RETURN BINARY_INTEGER;
  FUNCTION error_illegal_value RETURN BINARY_INTEGER;
  FUNCTION error_illegal_null RETURN BINARY_INTEGER;
  FUNCTION error_value_malformed RETURN BINARY_INTEGER;
  FUNCTION error_other RETURN BINARY_INTEGER;
  FUNCTION error_name_incomplete RETURN BINARY_INTEGER;
  FUNCTION error_illegal_line RETURN BINARY_INTEGER;
  FUNCTION error_no_such_breakpt RETURN BINARY_INTEGER;
  FUNCTION error_idle_breakpt RETURN BINARY_INTEGER;
  FUNCTION error_stale_breakpt RETURN BINARY_INTEGER;
  FUNCTION error_bad_handle RETURN BINARY_INTEGER;
  FUNCTION error_unimplemented RETURN BINARY_INTEGER;
  FUNCTION error_indexed_table RETURN BINARY_INTEGER;
  FUNCTION error_illegal_index RETURN BINARY_INTEGER;
  FUNCTION error_deferred RETURN BINARY_INTEGER;
  FUNCTION error_exception RETURN BINARY_INTEGER;
  FUNCTION error_communication RETURN BINARY_INTEGER;
  FUNCTION error_timeout RETURN BINARY_INTEGER;
  FUNCTION error_nullvalue RETURN BINARY_INTEGER;
  FUNCTION error_nullcollection RETURN BINARY_INTEGER;
  FUNCTION reason_none RETURN BINARY_INTEGER;
  FUNCTION reason_interpreter_starting RETURN BINARY_INTEGER;
  FUNCTION reason_breakpoint RETURN BINARY_INTEGER;
  FUNCTION reason_enter RETURN BINARY_INTEGER;
  FUNCTION reason_return RETURN BINARY_INTEGER;
  FUNCTION reason_finish RETURN BINARY_INTEGER;
  FUNCTION reason_line RETURN BINARY_INTEGER;
  FUNCTION reason_interrupt RETURN BINARY_INTEGER;
  FUNCTION reason_exception RETURN BINARY_INTEGER;
  FUNCTION reason_exit RETURN BINARY_INTEGER;
  FUNCTION reason_handler RETURN BINARY_INTEGER;
  FUNCTION reason_timeout RETURN BINARY_INTEGER;
  FUNCTION reason_instantiate RETURN BINARY_INTEGER;
  FUNCTION reason_abort RETURN BINARY_INTEGER;
  FUNCTION reason_knl_exit RETURN BINARY_INTEGER;
  FUNCTION break_exception RETURN BINARY_INTEGER;
  FUNCTION break_any_call RETURN BINARY_INTEGER;
  FUNCTION break_return RETURN BINARY_INTEGER;
  FUNCTION break_next_line RETURN BINARY_INTEGER;
  FUNCTION break_any_return RETURN BINARY_INTEGER;
  FUNCTION break_handler RETURN BINARY_INTEGER;
  FUNCTION abort_execution RETURN BINARY_INTEGER;
  FUNCTION info_getstackdepth RETURN BINARY_INTEGER;
  FUNCTION info_getbreakpoint RETURN BINARY_INTEGER;
  FUNCTION info_getlineinfo RETURN BINARY_INTEGER;
  FUNCTION info_getoerinfo RETURN BINARY_INTEGER;
  FUNCTION namespace_cursor RETURN BINARY_INTEGER;
  FUNCTION namespace_pkgspec_or_toplevel RETURN BINARY_INTEGER;
  FUNCTION namespace_pkg_body RETURN BINARY_INTEGER;
  FUNCTION namespace_trigger RETURN BINARY_INTEGER;
  FUNCTION namespace_none RETURN BINARY_INTEGER;
  FUNCTION libunittype_cursor RETURN BINARY_INTEGER;
  FUNCTION libunittype_procedure RETURN BINARY_INTEGER;
  FUNCTION libunittype_function RETURN BINARY_INTEGER;
  FUNCTION libunittype_package RETURN BINARY_INTEGER;
  FUNCTION libunittype_package_body RETURN BINARY_INTEGER;
  FUNCTION libunittype_trigger RETURN BINARY_INTEGER;
  FUNCTION libunittype_unknown RETURN BINARY_INTEGER;
  FUNCTION breakpoint_status_unused RETURN BINARY_INTEGER;
  FUNCTION breakpoint_status_active RETURN BINARY_INTEGER;
  FUNCTION breakpoint_status_disabled RETURN BINARY_INTEGER;
  FUNCTION breakpoint_status_remote RETURN BINARY_INTEGER;
  FUNCTION initialize(debug_session_id IN VARCHAR2 := NULL, diagnostics IN BINARY_INTEGER := 0) RETURN VARCHAR2;
  PROCEDURE debug_on(no_client_side_plsql_engine BOOLEAN := TRUE, immediate BOOLEAN := FALSE);
  PROCEDURE debug_off;
  PROCEDURE attach_session(debug_session_id IN VARCHAR2, diagnostics IN BINARY_INTEGER := 0);
  FUNCTION set_timeout(timeout BINARY_INTEGER) RETURN BINARY_INTEGER;
  FUNCTION synchronize(run_info OUT runtime_info, info_requested IN BINARY_INTEGER := NULL) RETURN BINARY_INTEGER;
  FUNCTION continue(run_info IN OUT runtime_info, breakflags IN BINARY_INTEGER,
                    info_requested IN BINARY_INTEGER := NULL) RETURN BINARY_INTEGER;
  FUNCTION set_breakpoint(program IN program_info, line# IN BINARY_INTEGER, breakpoint# OUT BINARY_INTEGER,
                          fuzzy IN BINARY_INTEGER := 0, iterations IN BINARY_INTEGER := 0) RETURN BINARY_INTEGER;
  FUNCTION delete_breakpoint(breakpoint IN BINARY_INTEGER) RETURN BINARY_INTEGER;
  FUNCTION disable_breakpoint(breakpoint IN BINARY_INTEGER) RETURN BINARY_INTEGER;
  FUNCTION enable_breakpoint(breakpoint IN BINARY_INTEGER) RETURN BINARY_INTEGER;
  PROCEDURE show_breakpoints(listing OUT breakpoint_table);
  FUNCTION get_value(variable_name IN VARCHAR2, frame# IN BINARY_INTEGER, scalar_value OUT VARCHAR2,
                     format IN VARCHAR2 := NULL) RETURN BINARY_INTEGER;
  FUNCTION set_value(frame# IN BINARY_INTEGER, assignment_statement IN VARCHAR2) RETURN BINARY_INTEGER;
  FUNCTION get_indexes(varname IN VARCHAR2, frame# IN BINARY_INTEGER, handle IN program_info,
                       entries OUT index_table) RETURN BINARY_INTEGER;
  PROCEDURE print_backtrace(backtrace OUT backtrace_table);
  FUNCTION get_runtime_info(info_requested IN BINARY_INTEGER, run_info OUT runtime_info) RETURN BINARY_INTEGER;
  PROCEDURE show_source(first_line IN BINARY_INTEGER, last_line IN BINARY_INTEGER, source OUT vc2_table);
  FUNCTION target_program_running RETURN BOOLEAN;
  PROCEDURE detach_session;
  PROCEDURE probe_version(major OUT BINARY_INTEGER, minor OUT BINARY_INTEGER);
  PROCEDURE execute(what IN VARCHAR2, frame# IN BINARY_INTEGER, bind_results IN BINARY_INTEGER,
                    results IN OUT vc2coll, errm IN OUT VARCHAR2);
END;)";

// Only the types: its routines are the personality's own ("SYS"."DBMS_SQL.X").
const char* const kDbmsSqlSpec = R"(CREATE OR REPLACE PACKAGE SYS.DBMS_SQL AS
  TYPE desc_rec IS RECORD (col_type BINARY_INTEGER, col_max_len BINARY_INTEGER, col_name VARCHAR2(32),
    col_name_len BINARY_INTEGER, col_schema_name VARCHAR2(32), col_schema_name_len BINARY_INTEGER,
    col_precision BINARY_INTEGER, col_scale BINARY_INTEGER, col_charsetid BINARY_INTEGER,
    col_charsetform BINARY_INTEGER, col_null_ok BOOLEAN);
  TYPE desc_tab IS TABLE OF desc_rec INDEX BY BINARY_INTEGER;
  TYPE varchar2s IS TABLE OF VARCHAR2(256) INDEX BY BINARY_INTEGER;
  TYPE varchar2a IS TABLE OF VARCHAR2(32767) INDEX BY BINARY_INTEGER;
  TYPE number_table IS TABLE OF NUMBER INDEX BY BINARY_INTEGER;
  TYPE varchar2_table IS TABLE OF VARCHAR2(2000) INDEX BY BINARY_INTEGER;
  TYPE date_table IS TABLE OF DATE INDEX BY BINARY_INTEGER;
END;)";

// Only the type GET_LINES fills: its routines are the server's own.
const char* const kDbmsOutputSpec = R"(CREATE OR REPLACE PACKAGE SYS.DBMS_OUTPUT AS
  TYPE chararr IS TABLE OF VARCHAR2(32767) INDEX BY BINARY_INTEGER;
END;)";

// The comparison is exact, so the name has to come in upper case. nullptr means that no text is
// kept for the package, which is also the test IsBuiltinSpecPackage makes.
const char* SpecText(const std::string& package)
{
    return package == "DBMS_DEBUG"    ? kDbmsDebugSpec
           : package == "DBMS_SQL"    ? kDbmsSqlSpec
           : package == "DBMS_OUTPUT" ? kDbmsOutputSpec
                                      : nullptr;
}

// One lock covers both the map and the translation that fills it. As a local static the mutex is
// constructed on first use, which C++ does exactly once even when several threads arrive together.
std::mutex& SeedLock()
{
    static std::mutex m;
    return m;
}

}  // namespace

bool IsBuiltinSpecPackage(const std::string& package)
{
    return SpecText(package) != nullptr;
}

// Returns nullptr for a package without a text, for a call made while this thread is translating
// one of the texts, and when the translation leaves no specification behind. The pointer stays
// valid after the lock is released: std::map does not move its nodes, and an entry once stored
// here is neither changed nor erased.
const PackageSpec* BuiltinSpec(const std::string& package)
{
    if (!IsBuiltinSpecPackage(package))
        return nullptr;
    // The specification's own translation asks for it again: not yet.
    thread_local bool seeding = false;
    // Has to come before the lock: std::mutex is not recursive, and the nested call would wait for
    // a lock its own thread holds. The flag belongs to the thread, not to a package, so while
    // DBMS_DEBUG is being translated a request for DBMS_SQL gets nullptr as well. Other threads
    // have their own flag and wait at the lock instead.
    if (seeding)
        return nullptr;
    static std::map<std::string, PackageSpec> seeded;
    // Held until the return, translation included, so threads that ask for the same package at the
    // same time wait and then find the stored entry instead of translating it again.
    std::lock_guard<std::mutex> lock(SeedLock());
    auto it = seeded.find(package);
    if (it != seeded.end())
        return &it->second;
    seeding = true;
    // Receives a copy, so what is stored does not depend on how long the pointer from SpecOf stays
    // valid. It remains empty when SpecOf finds nothing.
    std::optional<PackageSpec> spec;
    try {
        WithoutSpecSession([&] {
            // The texts declare their packages under SYS, so the session's user is SYS and SpecOf
            // is asked for the same owner. The value Translate returns is dropped; what counts is
            // the specification that SpecOf finds afterwards.
            SessionState sys;
            sys.user = "SYS";
            Translate(SpecText(package), sys);
            if (const PackageSpec* p = SpecOf("SYS", package))
                spec = *p;
        });
    } catch (...) {
        // Without this reset the thread would get nullptr for every built-in package from then on.
        // Nothing has been stored yet, so a later call starts the translation afresh.
        seeding = false;
        throw;
    }
    seeding = false;
    // An empty result is not stored either, so the next request translates the text again.
    if (!spec)
        return nullptr;
    return &(seeded[package] = std::move(*spec));
}

// Drops the SYS qualifier from DBMS_DEBUG and turns DBMS_DEBUG_VC2COLL into the package's own
// type. Each edit overwrites as many characters as it writes, so the token positions taken at the
// start stay right for later edits, and text behind an edit keeps its offset. Returns whether
// anything was rewritten; a DBMS_DEBUG without qualifier needs no edit and does not count.
bool NormalizeBuiltinNames(std::string& sql)
{
    tok::Toks all = tok::Tokenize(sql);
    // Points into `all`, which therefore must not change while `t` is in use.
    std::vector<const tok::Tok*> t;
    for (const tok::Tok& x : all)
        if (tok::Sig(x))
            t.push_back(&x);
    bool changed = false;
    // Ignores case, and is false past the end or on a token that is not a plain identifier.
    auto ident = [&](size_t k, const char* word) {
        return k < t.size() && t[k]->k == tok::K::Ident && Upper(t[k]->text) == word;
    };
    auto blank = [&](size_t from, size_t to) {
        for (size_t p = from; p < to && p < sql.size(); ++p)
            sql[p] = ' ';
    };
    for (size_t k = 0; k < t.size(); ++k) {
        // In SYS.DBMS_DEBUG the name is two tokens after SYS, behind the dot. Without a qualifier
        // `name` equals `k`, and the blank call in the second branch then covers an empty range.
        bool qualified = ident(k, "SYS") && k + 2 < t.size() && t[k + 1]->k == tok::K::Dot;
        size_t name = qualified ? k + 2 : k;
        if (qualified && ident(name, "DBMS_DEBUG")) {
            // Overwrites everything up to the name, the dot and any text between the tokens
            // included: SYS.DBMS_DEBUG becomes four blanks and DBMS_DEBUG.
            blank(t[k]->pos, t[name]->pos);
            changed = true;
            k = name;
        } else if (ident(name, "DBMS_DEBUG_VC2COLL")) {
            // As long as the name alone; a qualifier leaves blanks.
            blank(t[k]->pos, t[name]->pos);
            // Both spellings have 18 characters, 10 for DBMS_DEBUG, 1 for the separator and 7 for
            // VC2COLL, so the underscore in effect becomes a dot. A replacement of another length
            // would shift the positions of all later tokens.
            sql.replace(t[name]->pos, 18, "DBMS_DEBUG.VC2COLL");
            changed = true;
            // Continues behind the name, so the tokens of a qualified name are not looked at a
            // second time.
            k = name;
        }
    }
    return changed;
}

}  // namespace sandbox::plsql
