#pragma once
// The statements of the session detail. The session's identifiers come
// from the server (the browser's V$SESSION row) and the statement's address
// and hash value from V$SESSION or V$OPEN_CURSOR: all of them travel as
// bound values, so a value of any shape changes nothing of a statement.
#include <wx/string.h>

#include "db/query.h"

// The selected session as the browser fetched it; an empty SID is no session.
struct SessionKey {
    wxString sid, serial, paddr;
    bool IsEmpty() const { return sid.empty(); }
};

// A statement text with the values of its placeholders in order.
struct BoundSql {
    wxString sql;
    kxValueList values;
    bool IsEmpty() const { return sql.empty(); }
};

// The pages of the detail notebook, in order.
enum SessionDetailPage {
    kPageSession,
    kPageProcess,
    kPageIO,
    kPageWaits,
    kPageStatement,
    kPageOpenCursor,
    kPageLocks,
    kPageLockedBy,
    kPageAccess,
    kPageLongOps,
    kPageStatistics,
    kPageCount
};

// Which identifiers a page picks its session by.
enum class SessionCondition { Sid, SidSerial, Process };

// "<qualifier>SID = TO_NUMBER(:sid)" and its kin, with the values to bind;
// empty when the key is empty.
BoundSql SessionWhere(const SessionKey& key, SessionCondition kind, const wxString& qualifier = wxString());

// The queries of the list pages (all but "Waits", "Current Statement" and
// "Open Cursor"); empty when the key is empty or the page has none.
BoundSql SessionPageQuery(int page, const SessionKey& key);
// The two lists of the "Waits" page.
BoundSql CurrentWaitsQuery(const SessionKey& key);
BoundSql TotalWaitsQuery(const SessionKey& key);

// The hash value of the statement the session runs, or ran last.
BoundSql StatementHashQuery(const SessionKey& key);
// The text of a statement in pieces, by hash value.
BoundSql StatementTextQuery(const wxString& hash);
// The cursor figures of the session's statement, or of the cursor with
// this address and hash value when the key is empty.
BoundSql CursorFiguresQuery(const SessionKey& key, const wxString& address, const wxString& hash);
// The session's open cursors: text, SID, address, hash, user, schema.
BoundSql OpenCursorsQuery(const SessionKey& key);

// One row of the ratio list: total, per execution and per row processed,
// in whole numbers; "0" where the divisor is 0.
struct CursorRatio {
    wxString total, perExecution, perRow;
};
CursorRatio MakeCursorRatio(long value, long executions, long rowsProcessed);
// A figure read back as text: a text that is no whole number counts as 0.
long FigureValue(const wxString& text);
