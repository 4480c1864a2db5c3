#pragma once
// What the DDL writer writes and how.
#include <wx/string.h>

namespace OraMetaDict {

struct WriteSettings {
    bool m_bComments = false;          // COMMENT ON statements after a table
    bool m_bOwnerPrefix = false;       // names as owner.name
    bool m_bHeaderOnOneLine = false;   // "CREATE TABLE x" rather than CREATE, line break, TABLE x
    bool m_bColumnComments = false;    // comments as "--" remarks inside CREATE TABLE
    int m_nCommentColumn = 0;          // least offset of a column remark after the indent
    bool m_bConstraints = false;       // a table brings its constraints
    bool m_bIndexes = false;           // a table brings its indexes
    bool m_bConstraintIndexes = false; // key indexes as CREATE INDEX instead of USING INDEX
    int m_nStorage = 0;                // 0 no storage, 1 values off their defaults, 2 every value
    bool m_bAlwaysTablespace = false;  // TABLESPACE even where it is the owner's default
    bool m_bTableDefinition = false;   // a table brings its CREATE TABLE
    bool m_bTriggers = false;          // a table brings its triggers
    bool m_bSequenceStart = false;     // CREATE SEQUENCE carries START WITH
    wxString m_strTerminator = wxS(";");  // end of COMMENT and GRANT statements
};

}  // namespace OraMetaDict
