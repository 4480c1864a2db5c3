/*
 * Declares the statement texts by the session that runs them: the first group belongs to the
 * debugger's session, the second to the session being debugged. Running one in the wrong session
 * acts on the wrong debug state or output buffer.
 */
#pragma once
// The PL/SQL blocks the debugger runs over DBMS_DEBUG, one per call.
extern const wchar_t* const SQLAttach;
extern const wchar_t* const SQLVersion;
extern const wchar_t* const SQLTargetRunning;
extern const wchar_t* const SQLSync;
extern const wchar_t* const SQLContinue;
extern const wchar_t* const SQLBreakpoint;
extern const wchar_t* const SQLBreakpointDisable;
extern const wchar_t* const SQLBreakpointEnable;
extern const wchar_t* const SQLClearBreakpoint;
// Start with :after at 0 and pass the returned :num as the next :after, until :num comes back as
// 0.
extern const wchar_t* const SQLBreakpointNext;
extern const wchar_t* const SQLRuntimeInfo;
extern const wchar_t* const SQLStackTrace;
extern const wchar_t* const SQLAnonymous;
extern const wchar_t* const SQLLocalWatch;
extern const wchar_t* const SQLGlobalWatch;
extern const wchar_t* const SQLIndexVarNum;
extern const wchar_t* const SQLEvaluate;
extern const wchar_t* const SQLDebugOutputPoll;
extern const wchar_t* const SQLDetachSession;
extern const wchar_t* const SQLFrameSource;

// The target session's.
extern const wchar_t* const SQLServerOutputOn;
extern const wchar_t* const SQLDebugEnable;
extern const wchar_t* const SQLDebugInit;
extern const wchar_t* const SQLInvalidHint;
extern const wchar_t* const SQLDebugOff;
extern const wchar_t* const SQLOutputMarker;

// Longest server output line DBMS_OUTPUT keeps, in bytes.
constexpr unsigned kOutputLineCapacity = 32767;
