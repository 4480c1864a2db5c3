#pragma once
// What the opaque handles of ocilib.h hold. Internal to the library.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ocilib/datetime.h"
#include "ocilib/driver.h"
#include "ocilib/ocilib.h"
#include "ocilib/transaction_end.h"

struct OCI_Date {
    ocilib::DateTime dt;
    bool library_owned = false;
};

struct OCI_Timestamp {
    ocilib::DateTime dt;
    unsigned type = OCI_TIMESTAMP;
    bool library_owned = false;
};

struct OCI_Lob {
    unsigned type = OCI_CLOB;
    std::wstring chars;  // CLOB, NCLOB
    std::string bytes;   // BLOB
    size_t offset = 0;
    bool library_owned = false;
};

struct OCI_Long {
    unsigned type = OCI_CLONG;
    std::wstring chars;
    std::string bytes;
    OCI_Statement* stmt = nullptr;  // the statement it was created for
    unsigned bound_size = 0;        // the size given to OCI_BindLong
    bool library_owned = false;
    size_t Size() const { return type == OCI_CLONG ? chars.size() : bytes.size(); }
};

struct OCI_File {
    unsigned type = OCI_BFILE;
    OCI_Connection* con = nullptr;
    std::wstring directory, name;
    std::string content;
    bool opened = false;
    size_t offset = 0;
};

struct OCI_TypeInfo {
    std::shared_ptr<ocilib::TypeDesc> desc;
    std::wstring name;
    std::vector<std::unique_ptr<OCI_Column>> columns;
};

struct OCI_Column {
    ocilib::ColumnDesc desc;
    std::wstring name, sql_type;
    std::unique_ptr<OCI_TypeInfo> typeinfo;
};

// Values handed out for one cell (a column of the current row, an attribute,
// an element); they live until the cell changes.
struct CellCache {
    unsigned long long stamp = 0;  // the row it belongs to
    bool text_valid = false;
    bool date_valid = false;
    bool timestamp_valid = false;
    std::wstring text;
    std::unique_ptr<OCI_Date> date;
    std::unique_ptr<OCI_Timestamp> timestamp;
    std::unique_ptr<OCI_Lob> lob;
    std::unique_ptr<OCI_Long> lng;
    std::unique_ptr<OCI_File> file;
    std::unique_ptr<OCI_Object> object;
    std::unique_ptr<OCI_Coll> coll;
    std::unique_ptr<OCI_Ref> ref;
    std::unique_ptr<OCI_Statement> cursor;  // a REF CURSOR cell's rows
    void Reset();
};

struct OCI_Object {
    OCI_Connection* con = nullptr;
    std::shared_ptr<ocilib::TypeDesc> desc;
    ocilib::Value value;
    std::vector<CellCache> attrs;
};

struct OCI_Ref {
    OCI_Object object;
};

struct OCI_Elem {
    OCI_Connection* con = nullptr;
    const ocilib::ColumnDesc* desc = nullptr;
    const ocilib::Value* value = nullptr;
    CellCache cache;
};

struct OCI_Coll {
    OCI_Connection* con = nullptr;
    std::shared_ptr<ocilib::TypeDesc> desc;
    ocilib::Value value;
};

struct OCI_Iter {
    OCI_Coll* coll = nullptr;
    size_t next = 0;
    OCI_Elem elem;
};

struct OCI_Resultset {
    OCI_Statement* stmt = nullptr;
    std::unique_ptr<ocilib::Rows> rows;
    std::unique_ptr<ocilib::RowBatch> batch;
    size_t pos = 0;
    bool on_row = false;
    bool at_end = false;
    unsigned long long count = 0;
    std::vector<std::unique_ptr<OCI_Column>> columns;
    std::vector<CellCache> cells;
    size_t next = 0;  // the next row of `batch`
};

enum class BindKind { Int, BigInt, Double, String, Date, Timestamp, Lob, Long, Statement };

struct OCI_Bind {
    std::string name;  // upper case, no colon
    BindKind kind = BindKind::String;
    void* data = nullptr;
    unsigned len = 0;
    bool null = false;
    // Whether the last execution returned NULL into the variable (which
    // then holds a zero, an empty text or an untouched date).
    bool returned_null = false;
    bool returned = false;  // the last execution wrote back into it
    // A string's length when it was last sent: with no `len` given, the
    // buffer is known to hold that much and no more.
    size_t sent_chars = 0;
};

struct OCI_Statement {
    OCI_Connection* con = nullptr;
    bool record = false;  // an error's copy: only the SQL text and position
    std::wstring sql;
    unsigned error_pos = 0;
    std::unique_ptr<ocilib::Prepared> prepared;
    std::vector<std::unique_ptr<OCI_Bind>> binds;
    std::vector<std::pair<std::string, unsigned>> registered;
    unsigned fetch_size = 20;
    unsigned long_max = 32768;
    std::unique_ptr<OCI_Resultset> rs;
    unsigned long long affected = 0;
    bool waiting_for_long = false;  // executed, but a bound LONG is still being written
    std::vector<OCI_Long*> longs;   // created for this statement and not yet freed
};

struct OCI_Error {
    std::wstring message;
    int code = 0;
    bool warning = false;  // the call succeeded (OCI_ERR_WARNING)
    std::unique_ptr<OCI_Statement> statement;
};

struct OCI_Connection {
    std::recursive_mutex mu;
    std::unique_ptr<ocilib::Session> session;
    std::vector<OCI_Statement*> statements;
    std::wstring banner;
    unsigned major = 0, minor = 0;
    // The session's NLS formats for the text of dates. Rows may be read on
    // one thread while another runs ALTER SESSION: readers take a reference
    // to the current pair, writers swap in a new one.
    struct Formats {
        std::wstring date, timestamp;
    };
    std::shared_ptr<const Formats> formats = std::make_shared<Formats>();
    std::shared_ptr<const Formats> CurrentFormats() const { return std::atomic_load(&formats); }
    unsigned out_lines_per_call = 10, out_line_width = 255;
    std::deque<std::wstring> out_pending;
    std::wstring out_current;
    std::map<std::string, std::unique_ptr<OCI_TypeInfo>> typeinfos;
    POCI_TRANSACTION_END transaction_handler = nullptr;
    void* transaction_context = nullptr;
};
