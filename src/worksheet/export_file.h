#pragma once
// An export file written whole or not at all: the bytes go to a temporary
// file beside the target, which replaces the target only once complete.
#include <wx/file.h>

#include <memory>

#include "worksheet/export_writer.h"

class wxTempFile;

class AtomicFileSink : public ExportSink {
public:
    AtomicFileSink();
    // Leaves no temporary file behind unless committed.
    ~AtomicFileSink() override;

    // False when the temporary file cannot be made (no such folder, no right).
    bool Open(const wxString& path);
    bool Write(const char* data, size_t size) override;
    // Puts the file in place; false (and no file changed) after any failure.
    bool Commit();
    void Discard();

private:
    std::unique_ptr<wxTempFile> m_file;
    bool m_ok = false;
};
