/*
 * Holds the PL/SQL and SQL texts for a debugging dialogue between two database sessions, the
 * target that runs the code and the debugger that controls it. The target is prepared with
 * SQLDebugInit, whose result the debugger session passes to SQLAttach; after that the debugger
 * synchronises, sets breakpoints, continues and reads values between stops. Values enter and leave
 * through named binds, mostly by a closing SELECT from sys.DUAL, so a bind renamed here must be
 * renamed where it is bound. The DBMS_DEBUG result code usually travels as :ret beside the data
 * and decides whether that data means anything.
 */
#include "plsql/debugger_sql.h"

// The attach must come first, because the timeout is set for the target this session is attached
// to. The block gives nothing back, so a failed attach shows only as a database exception.
const wchar_t* const SQLAttach =
    L"DECLARE\n"
    L"    timeout BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"    SYS.DBMS_DEBUG.ATTACH_SESSION(:sess);\n"
    L"    timeout:=SYS.DBMS_DEBUG.SET_TIMEOUT(:timeout);\n"
    L"END;";

// Joins the two numbers with a dot, so major 2 and minor 5 arrive as the text 2.5. The result has
// room for ten characters.
const wchar_t* const SQLVersion =
    L"DECLARE\n"
    L"major binary_integer;\n"
    L"minor binary_integer;\n"
    L"ret varchar2(10);\n"
    L"BEGIN\n"
    L"\tdbms_debug.probe_version(major,minor);\n"
    L"\t ret := major || '.' || minor;\n"
    L"    SELECT ret INTO :ret FROM sys.DUAL;\n"
    L"END;";

// A PL/SQL BOOLEAN can't be selected in SQL, so it becomes 1 or 0 first. A NULL would take the
// ELSE branch and count as not running.
const wchar_t* const SQLTargetRunning =
    L"DECLARE\n"
    L"ret INTEGER;\n"
    L"b BOOLEAN;\n"
    L"BEGIN\n"
    L" b := SYS.DBMS_DEBUG.TARGET_PROGRAM_RUNNING;\n"
    L" IF b THEN ret := 1; ELSE ret :=0; END IF;\n"
    L"SELECT ret INTO :ret FROM sys.DUAL;\n"
    L"END;";

// Waits for the target's first event, so it belongs after the attach and before the first
// continue. The info_ constants are bit flags added into one mask; the zeros around them change
// nothing. Of the record, only the reason is handed back.
const wchar_t* const SQLSync =
    L"DECLARE\n"
    L"  ret binary_integer;\n"
    L"  runinf SYS.DBMS_DEBUG.Runtime_Info;\n"
    L"BEGIN\n"
    L"  ret:=SYS.DBMS_DEBUG.SYNCHRONIZE(runinf,\n"
    L"0 + dbms_debug.info_getlineinfo + dbms_debug.info_getbreakpoint +\n"
    L"dbms_debug.info_getstackdepth + dbms_debug.info_getoerinfo +  0);\n"
    L"  SELECT ret,\n"
    L"         runinf.Reason\n"
    L"    INTO :ret,\n"
    L"         :reason\n"
    L"    FROM sys.DUAL;\n"
    L"END;";

// Lets the target run on and blocks until its next event or the timeout. The bind :break is the
// sum of the break flags that choose where to stop next. Reason 25 marks the end of the run, which
// is what ContinueUntilEnd waits for; at other stops the name, owner, line and namespace tell
// where the target stands.
const wchar_t* const SQLContinue =
    L"DECLARE\n"
    L"  runinf SYS.DBMS_DEBUG.runtime_info;\n"
    L"  ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"  ret:=SYS.DBMS_DEBUG.CONTINUE(runinf,:break,\n"
    L"0 + dbms_debug.info_getlineinfo + dbms_debug.info_getbreakpoint +\n"
    L"dbms_debug.info_getstackdepth + dbms_debug.info_getoerinfo +  0);\n"
    L"  SELECT ret,\n"
    L"         runinf.Reason,\n"
    L"         runinf.program.name,\n"
    L"         runinf.program.owner,\n"
    L"         runinf.line#,\n"
    L"\t\t  runinf.program.namespace,\n"
    L"\t\t  runinf.breakpoint\n"
    L"    INTO :ret,\n"
    L"         :reason,\n"
    L"         :name,\n"
    L"         :owner,\n"
    L"         :line,\n"
    L"         :namespace,\n"
    L"\t\t  :breakpoint\n"
    L"    FROM sys.DUAL;\n"
    L"END;";

// The bind :type is a namespace number, not a unit type: the unit type is fixed to procedure. The
// 0 after bnum turns off fuzzy placement, so a line without executable code is refused instead of
// moved to a neighbour. The number in :bnum is what the enable, disable and clear blocks take, and
// it is usable only when :ret reports success.
const wchar_t* const SQLBreakpoint =
    L"DECLARE\n"
    L"    proginf SYS.DBMS_DEBUG.PROGRAM_INFO;\n"
    L"    bnum BINARY_INTEGER;\n"
    L"    ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"    proginf.Namespace:=:type;\n"
    L"    proginf.Name:=:name;\n"
    L"    proginf.Owner:=:schema;\n"
    L"    proginf.DbLink:=NULL;\n"
    L"    proginf.LibUnitType:=SYS.DBMS_DEBUG.LibUnitType_Procedure;\n"
    L"    proginf.EntryPointName:=NULL;\n"
    L"    proginf.Line#:=:line;\n"
    L"    ret:=SYS.DBMS_DEBUG.SET_BREAKPOINT(proginf,proginf.Line#,bnum,0,1);\n"
    L"    SELECT ret,bnum INTO :ret,:bnum FROM sys.DUAL;\n"
    L"END;";

// The spellings bNum and bnum are one variable, since PL/SQL ignores case. A disabled breakpoint
// keeps its number and its place in the server's table, so SQLBreakpointEnable can bring it back.
const wchar_t* const SQLBreakpointDisable =
    L"DECLARE\n"
    L"    bNum BINARY_INTEGER;\n"
    L"    ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"\tbNum := :num;\n"
    L"  ret:=SYS.DBMS_DEBUG.DISABLE_BREAKPOINT(bnum);\n"
    L"  SELECT ret INTO :ret FROM sys.DUAL;\n"
    L"END;";

// Takes the number of a breakpoint that still exists; one removed by SQLClearBreakpoint must be
// set anew with SQLBreakpoint.
const wchar_t* const SQLBreakpointEnable =
    L"DECLARE\n"
    L"    bNum BINARY_INTEGER;\n"
    L"    ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"\tbNum := :num;\n"
    L"  ret:=SYS.DBMS_DEBUG.ENABLE_BREAKPOINT(bnum);\n"
    L"  SELECT ret INTO :ret FROM sys.DUAL;\n"
    L"END;";

// Removes the breakpoint for good and leaves its index unused in the server's table. The bind is
// :bnum here, while the enable and disable blocks call it :num.
const wchar_t* const SQLClearBreakpoint =
    L"DECLARE\n"
    L"    bnum BINARY_INTEGER;\n"
    L"    ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"    bnum:=:bnum;\n"
    L"    ret:=SYS.DBMS_DEBUG.DELETE_BREAKPOINT(bnum);\n"
    L"    SELECT ret INTO :ret FROM sys.DUAL;\n"
    L"END;";

// The server's breakpoint table has holes where breakpoints were deleted:
// walk it by its existing indexes, one entry after :after (0: the first).
const wchar_t* const SQLBreakpointNext =
    L"DECLARE\n"
    L"  brkpts dbms_debug.breakpoint_table;\n"
    L"  info dbms_debug.breakpoint_info;\n"
    L"  i BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"  SYS.DBMS_DEBUG.show_breakpoints(brkpts);\n"
    L"  i := :after;\n"
    L"  IF i = 0 THEN i := brkpts.FIRST; ELSE i := brkpts.NEXT(i); END IF;\n"
    L"  IF i IS NULL THEN\n"
    L"    :num := 0;\n"
    L"  ELSE\n"
    L"    info := brkpts(i);\n"
    L"    SELECT i,info.Name,info.Owner,info.line#,info.status\n"
    L"      INTO :num,:name,:owner,:line,:status FROM sys.DUAL;\n"
    L"  END IF;\n"
    L"END;";

// Only the stack depth is requested, so no other field of the record may be relied on. The depth
// tells the caller how many frames SQLStackTrace can be asked for.
const wchar_t* const SQLRuntimeInfo =
    L"DECLARE\n"
    L"  info SYS.DBMS_DEBUG.RUNTIME_INFO;\n"
    L"  ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"  ret:=SYS.DBMS_DEBUG.GET_RUNTIME_INFO(SYS.DBMS_DEBUG.info_getStackDepth,info);\n"
    L"  SELECT ret,info.stackDepth INTO :ret,:depth FROM sys.DUAL;\n"
    L"END;";

// Fetches one frame per run, with :num as its index in the backtrace. There is no handler, so an
// index outside the stack raises NO_DATA_FOUND to the caller. Unit types the DECODE doesn't list
// come back as UNKNOWN.
const wchar_t* const SQLStackTrace =
    L"DECLARE\n"
    L"  info SYS.DBMS_DEBUG.PROGRAM_INFO;\n"
    L"  stack SYS.DBMS_DEBUG.BACKTRACE_TABLE;\n"
    L"  i BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"  SYS.DBMS_DEBUG.PRINT_BACKTRACE(stack);\n"
    L"  i:=:num;\n"
    L"  info:=stack(i);\n"
    L"  SELECT info.Name,info.Owner,info.Line#,"
    L"DECODE(info.LibunitType,SYS.DBMS_DEBUG.LibunitType_cursor,'CURSOR',\n"
    L"       SYS.DBMS_DEBUG.LibunitType_function,'FUNCTION',\n"
    L"       SYS.DBMS_DEBUG.LibunitType_procedure,'PROCEDURE',\n"
    L"       SYS.DBMS_DEBUG.LibunitType_package,'PACKAGE',\n"
    L"       SYS.DBMS_DEBUG.LibunitType_package_body,'PACKAGE BODY',\n"
    L"       SYS.DBMS_DEBUG.LibunitType_trigger,'TRIGGER',\n"
    L"       'UNKNOWN')\n"
    L"    INTO :name,:owner,:line,:type FROM sys.DUAL;\n"
    L"END;";

// Reads source through the debugger, since an anonymous block has no row in all_source. Only
// element 1 of the fetched table is returned. A missing element or another error comes back as the
// placeholder text instead of an exception, and an empty table leaves :ret unassigned.
const wchar_t* const SQLAnonymous =
    L"DECLARE\n"
    L"source_lines dbms_debug.vc2_table;\n"
    L"first_line binary_integer;\n"
    L"last_line  binary_integer;\n"
    L"BEGIN\n"
    L"\tfirst_line:=:numF;\n"
    L"\tlast_line:=:numL;\n"
    L"\tSYS.dbms_debug.show_source(first_line, last_line, source_lines);\n"
    L"\tIF source_lines.COUNT() > 0 THEN\n"
    L"\t:ret := source_lines(1);\n"
    L"\tEND IF;\n"
    L"EXCEPTION\n"
    L"WHEN no_data_found THEN\n"
    L":ret := '<No source Avaibale>';\n"
    L"WHEN OTHERS THEN\n"
    L":ret := '<No source Avaibale>';\n"
    L"END;";

// The 0 selects the current frame. The code in :ret must be looked at before :val: LocalValueText
// turns the pair into display text, and 18 means an indexed table that has to be read by element.
const wchar_t* const SQLLocalWatch =
    L"DECLARE\n"
    L"  ret BINARY_INTEGER;\n"
    L"  data VARCHAR2(4000);\n"
    L"BEGIN\n"
    L"  ret:=SYS.DBMS_DEBUG.GET_VALUE(:name,0,data,NULL);\n"
    L"  SELECT ret,data INTO :ret,:val FROM sys.DUAL;\n"
    L"END;";

// Looks in the package body first and tries the specification only when the body lookup says there
// is no such object; another result, good or bad, is final. The bind :namespace tells which of the
// two gave the answer.
const wchar_t* const SQLGlobalWatch =
    L"DECLARE\n"
    L"  data VARCHAR2(4000);\n"
    L"  proginf SYS.DBMS_DEBUG.program_info;\n"
    L"  ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"  proginf.Namespace:=SYS.DBMS_DEBUG.Namespace_pkg_body;\n"
    L"  proginf.Name:=:object;\n"
    L"  proginf.Owner:=:owner;\n"
    L"  proginf.DBLink:=NULL;\n"
    L"  ret:=SYS.DBMS_DEBUG.GET_VALUE(:name,proginf,data,NULL);\n"
    L"  IF ret =SYS.DBMS_DEBUG.error_no_such_object THEN\n"
    L"    proginf.Namespace:=SYS.DBMS_DEBUG.namespace_pkgspec_or_toplevel;\n"
    L"    ret:=SYS.DBMS_DEBUG.GET_VALUE(:name,proginf,data,NULL);\n"
    L"  END IF;\n"
    L"  SELECT ret          ,data                ,proginf.Namespace\n"
    L"    INTO :ret,:val,:namespace\n"
    L"    FROM sys.DUAL;\n"
    L"END;";

// GET_INDEXES lists the indexes in a table numbered from 1, so Last() is how many there are, not
// the highest one: indexes 10, 20 and 30 give 3. An empty list gives NULL, so :ret is a count here
// and not a result code.
const wchar_t* const SQLIndexVarNum =
    L"DECLARE\n"
    L"entries dbms_debug.index_table;\n"
    L"  proginf SYS.DBMS_DEBUG.program_info;\n"
    L"ret      Number;\n"
    L"BEGIN\n"
    L"  proginf.Namespace:=SYS.DBMS_DEBUG.Namespace_pkg_body;\n"
    L"  proginf.Name:=:object;\n"
    L"  proginf.Owner:=:owner;\n"
    L"  proginf.DBLink:=NULL;\n"
    L"\tret := SYS.DBMS_DEBUG.GET_INDEXES(:name,0,proginf,entries);\n"
    L"\tret := entries.Last();\n"
    L"  SELECT ret\n"
    L"    INTO :ret\n"
    L"    FROM sys.DUAL;\n"
    L"END;";

// Assigns rather than computes: :value is a whole PL/SQL assignment, such as x := 3; with its
// semicolon, run in the current frame. Only the result code comes back; the new value has to be
// read again with a watch.
const wchar_t* const SQLEvaluate =
    L"DECLARE\n"
    L"frame      number;\n"
    L"handle dbms_debug.program_info;\n"
    L"ret BINARY_INTEGER;\n"
    L"BEGIN\n"
    L"frame := 0;\n"
    L"  ret := dbms_debug.set_value(frame,:value);\n"
    L"  SELECT ret INTO :ret FROM sys.DUAL;\n"
    L"END;\n";

// DBMS_OUTPUT keeps lines of up to 32767 bytes, while an element of
// DBMS_DEBUG_VC2COLL holds 1000 bytes and a value selected in SQL 4000: the
// line travels in pieces of 250 characters (at most 1000 bytes each) and
// reaches the binds by plain assignment. A smaller buffer made GET_LINE fail
// on a long line and reading stopped there.
const wchar_t* const SQLDebugOutputPoll =
    L"DECLARE\n"
    L"   coll sys.dbms_debug_vc2coll;\n"
    L"   ret INTEGER;\n"
    L"   i INTEGER;\n"
    L"   line VARCHAR2(32767);\n"
    L"   errm VARCHAR2(32767);\n"
    L"BEGIN\n"
    L"  SYS.DBMS_DEBUG.EXECUTE('DECLARE '||\n"
    L"                         '  pp SYS.dbms_debug_vc2coll := SYS.dbms_debug_vc2coll(); '||\n"
    L"                         '  line VARCHAR2(32767); '||\n"
    L"                         '  ret INTEGER; '||\n"
    L"                         '  k PLS_INTEGER := 1; '||\n"
    L"                         'BEGIN '||\n"
    L"                         '  SYS.DBMS_OUTPUT.GET_LINE(line,ret); '||\n"
    L"                         '  pp.EXTEND; '||\n"
    L"                         '  pp(1):=ret; '||\n"
    L"                         '  WHILE k <= NVL(LENGTH(line),0) LOOP '||\n"
    L"                         '    pp.EXTEND; '||\n"
    L"                         '    pp(pp.LAST):=SUBSTR(line,k,250); '||\n"
    L"                         '    k:=k+250; '||\n"
    L"                         '  END LOOP; '||\n"
    L"                         '  :1 := pp; '||\n"
    L"                         'END;',\n"
    L"                         -1,\n"
    L"                         1,\n"
    L"                         coll,\n"
    L"                         errm);\n"
    L"  ret:=1;\n"
    L"  line:=NULL;\n"
    L"  IF coll IS NOT NULL THEN\n"
    L"    i:=coll.FIRST;\n"
    L"  END IF;\n"
    L"  IF i IS NOT NULL THEN\n"
    L"    ret:=coll(i);\n"
    L"    IF ret = 0 THEN\n"
    L"      i:=coll.NEXT(i);\n"
    L"      WHILE i IS NOT NULL LOOP\n"
    L"        line:=line||coll(i);\n"
    L"        i:=coll.NEXT(i);\n"
    L"      END LOOP;\n"
    L"    END IF;\n"
    L"  END IF;\n"
    L"  :ret:=ret;\n"
    L"  :line:=line;\n"
    L"END;";

// Ends the debugger's side of what SQLAttach began. It doesn't end the program in the target
// session.
const wchar_t* const SQLDetachSession =
    L"BEGIN\n"
    L"\tSYS.DBMS_DEBUG.DETACH_SESSION();\n"
    L"END;";

const wchar_t* const SQLFrameSource =
    L"SELECT text  FROM all_source \n"
    L" WHERE owner = :own<CHAR[31],in> \n"
    L" AND name =\t:program<CHAR[31],in> \n"
    L" AND type != 'PACKAGE' \n"
    L" AND line = :line<int,in> ";

// Must run in the target session, because the output buffer belongs to a session. Until it has
// run, PUT_LINE drops its text and SQLDebugOutputPoll finds nothing.
const wchar_t* const SQLServerOutputOn =
    L"BEGIN\n"
    L"    SYS.DBMS_OUTPUT.ENABLE;\n"
    L"END;";

// Affects units compiled later in this session. Those compiled before without debug information
// stay without it, and their local variables can't be read.
const wchar_t* const SQLDebugEnable = L"ALTER SESSION SET PLSQL_DEBUG = TRUE";

// INITIALIZE has to precede DEBUG_ON. It returns the debug session's ID, which leaves as :f2 and
// is the value SQLAttach expects in :sess.
const wchar_t* const SQLDebugInit =
    L"DECLARE\n"
    L"  ret VARCHAR2(200);\n"
    L"BEGIN\n"
    L"  \n"
    L"  ret:=SYS.DBMS_DEBUG.INITIALIZE;\n"
    L"  SYS.DBMS_DEBUG.DEBUG_ON;\n"
    L"  SELECT ret INTO :f2 FROM sys.DUAL;\n"
    L"END;";

// Sends the hint through DBMS_OUTPUT, so it arrives by the same path as the program's own lines
// and needs SQLServerOutputOn first.
const wchar_t* const SQLInvalidHint =
    L"DECLARE \n"
    L" BEGIN \n"
    L" DBMS_OUTPUT.put_line('Info : PL/SQL code is invalid, correct it and run again.');\n"
    L" END;";

// Undoes the DEBUG_ON of SQLDebugInit, so later calls in the target session run normally without a
// debugger.
const wchar_t* const SQLDebugOff = L"BEGIN DBMS_DEBUG.DEBUG_OFF; END;";

// Puts one fixed line into the output buffer, which must already be enabled.
const wchar_t* const SQLOutputMarker =
    L"BEGIN\n  SYS.DBMS_OUTPUT.PUT_LINE('.. PL/SQL ..');\nEND;";
