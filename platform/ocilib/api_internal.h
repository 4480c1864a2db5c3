#pragma once
// Shared pieces of the OCI_* implementation files.
#include <string>
#include <string_view>

#include "ocilib/handles.h"

namespace ocilib {

// The formats of date and timestamp text when neither the caller nor the
// session names one.
inline constexpr wchar_t kDefaultDateFormat[] = L"DD-MON-RR";
inline constexpr wchar_t kDefaultTimestampFormat[] = L"DD-MON-RR HH.MI.SSXFF AM";

void ClearError();
void SetError(const DbError& e, OCI_Statement* stmt);
void SetError(int code, const std::string& text, OCI_Statement* stmt);
// A call that succeeded with information; reported only while warnings are
// enabled (OCI_EnableWarnings).
void SetWarning(const DbError& w, OCI_Statement* stmt);
bool ArgError(const char* what);

bool RunExecute(OCI_Statement* stmt);
bool FinishPending(OCI_Statement* stmt);

std::unique_ptr<OCI_Resultset> MakeResultset(OCI_Statement* stmt, std::unique_ptr<Rows> rows,
                                             std::unique_ptr<RowBatch> first);

// The text of one cell (null for a null cell); `structured` is the parsed
// value of an object or collection cell when the caller already has it.
const wchar_t* CellText(OCI_Connection* con, const ColumnDesc& desc, bool null, std::string_view text,
                        const Value* structured, CellCache& cache);

// Typed readers shared by result sets, object attributes and collection elements.
int CellInt(const ColumnDesc& desc, bool null, std::string_view text);
double CellDouble(const ColumnDesc& desc, bool null, std::string_view text);
OCI_Date* CellDate(OCI_Connection* con, const ColumnDesc& desc, bool null, std::string_view text,
                   CellCache& cache);
OCI_Timestamp* CellTimestamp(OCI_Connection* con, const ColumnDesc& desc, bool null,
                             std::string_view text, CellCache& cache);
OCI_Lob* CellLob(const ColumnDesc& desc, bool null, std::string_view text, CellCache& cache);
OCI_File* CellFile(OCI_Connection* con, const ColumnDesc& desc, bool null, std::string_view text,
                   CellCache& cache);
OCI_Object* CellObject(OCI_Connection* con, const ColumnDesc& desc, const Value& v, CellCache& cache);
OCI_Coll* CellColl(OCI_Connection* con, const ColumnDesc& desc, const Value& v, CellCache& cache);

}  // namespace ocilib
