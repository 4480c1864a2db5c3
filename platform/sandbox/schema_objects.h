#pragma once
// Oracle DDL for what the server keeps differently (catalog_objects.sql):
// the recycle bin (DROP TABLE, FLASHBACK TABLE, PURGE), clusters, database
// links, directories and libraries, and the CREATE TABLE / CREATE INDEX
// clauses of index-organized, clustered, external and partitioned tables and
// bitmap indexes.
#include <string>
#include <vector>

#include "sandbox/json_text.h"
#include "sandbox/sql_tokens.h"
#include "sandbox/text_case.h"
#include "sandbox/translator.h"

namespace sandbox {

// A statement run by one of SYS's functions: fills `tr` and returns true.
// `s` are the significant tokens of `t`, without a trailing ";".
bool SchemaObjectStatement(const tok::Toks& t, const std::vector<int>& s, Translation& tr);

// CREATE TABLE / CREATE CLUSTER / CREATE BITMAP INDEX: the statement without
// the clauses the server does not know (CREATE CLUSTER becomes CREATE TABLE
// of its key columns). `marker` gets the comment that carries those clauses
// to the server, "" when there are none; `partitioned` tells whether the
// table gets server partitions.
tok::Toks OracleKindClauses(const tok::Toks& t, std::string& marker, bool& partitioned);

// The row identity of a partitioned table cannot be unique on its own (the
// server wants the partition key in every unique index): the same column
// without the constraint.
tok::Toks PartitionedRowid(const tok::Toks& t);

// One PARTITION or SUBPARTITION item of a partition list, tokens [b, e): its
// name, its bound (what VALUES [LESS THAN] holds) and its subpartitions
// (`default_subparts` when it lists none) as JSON.
std::string PartitionItem(const tok::Toks& t, int b, int e, const std::string& default_subparts);

// The value of a string literal token ('' read as '); a name's text otherwise.
std::string StringValue(const tok::Tok& t);
// The statement's text of tokens [b, e), blanks at either end left out.
std::string TokenText(const tok::Toks& t, int b, int e);

// Reads the significant tokens of one statement (positions `s` in `t`) by
// position.
struct Words {
    const tok::Toks& t;
    const std::vector<int>& s;
    std::string U(size_t k) const
    {
        return k < s.size() && t[s[k]].k == tok::K::Ident ? Upper(t[s[k]].text) : std::string();
    }
    std::string Name(size_t k) const { return k < s.size() ? tok::NameOf(t[s[k]]) : std::string(); }
    bool IsDot(size_t k) const { return k < s.size() && t[s[k]].k == tok::K::Dot; }
    bool IsNumber(size_t k) const { return k < s.size() && t[s[k]].k == tok::K::Number; }
    // [owner.]name at k: sets both (owner "" when not written) and returns
    // the position after it.
    size_t Qualified(size_t k, std::string& owner, std::string& name) const
    {
        if (IsDot(k + 1)) {
            owner = Name(k);
            name = Name(k + 2);
            return k + 3;
        }
        owner.clear();
        name = Name(k);
        return k + 1;
    }
};

}  // namespace sandbox
