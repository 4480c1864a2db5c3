#pragma once
// Text sinks of the DDL writer: indentation, whole lines, names quoted only
// where they must be, SQL string literals and column lists. Wide text is
// converted to the C library's locale encoding on the way in.
#include <wx/string.h>

#include <cstdio>
#include <list>
#include <map>
#include <vector>

namespace OraMetaDict {

// Throws std::exception when a write to a stream failed.
void CHECK_WRITE_ERROR(bool ok);

class TextOutput {
public:
    explicit TextOutput(bool lowerNames);
    virtual ~TextOutput() = default;

    virtual int GetPosition() const = 0;
    virtual void PutIndent() = 0;
    virtual void NewLine() = 0;
    virtual void Put(const wxString& text) = 0;
    virtual void Put(const char* text) = 0;
    virtual void Put(const char* text, int length) = 0;

    // Takes over the other sink's name case and indent, so that a scratch
    // sink writes exactly like the sink its text will be copied into.
    void SetLike(const TextOutput& other);
    int SetIndent(int width);  // returns the previous width
    int MoveIndent(int delta); // returns the previous width
    int GetIndent() const { return static_cast<int>(m_strIndent.length()); }

    void PutLine(const wxString& text);
    void PutLine(const char* text);
    void PutLine(const char* text, int length);
    void Fill(char ch, int count);

    // Adds the line breaks of `text` (CR or LF; LF then CR counts once) to
    // the counter and returns the new total.
    int countLines(const char* text, int length);
    void SetCountLines(bool on) { m_bCountLines = on; }
    int GetLines() const { return m_nLines; }
    bool GetLowerNames() const { return m_bLowerNames; }

    // Writes a name plain (lower-cased when the sink asks for it) when it is
    // an upper-case identifier, else inside double quotes.
    void SafeWriteDBName(const char* name);
    void SafeWriteDBName(const wxString& name);
    void WriteSQLString(const wxString& text);
    void PutOwnerAndName(const char* owner, const char* name, bool withOwner);
    void PutOwnerAndName(const wxString& owner, const wxString& name, bool withOwner);
    // One name per line, indented `indent` more, separated by commas.
    void WriteColumns(const std::map<int, wxString>& columns, int indent, bool safeNames);
    void WriteColumns(const std::list<wxString>& columns, int indent, bool safeNames);
    void WriteColumns(const std::vector<wxString>& columns, int indent, bool safeNames);

protected:
    // Line counting for the writes of derived sinks.
    void Counted(const char* text, int length);
    void CountedNewLine();

    bool m_bLowerNames;
    wxString m_strIndent;
    int m_nLines = 0;
    bool m_bCountLines = false;

private:
    template <class Container>
    void WriteColumnList(const Container& columns, int indent, bool safeNames);
};

// Collects the text in a growing byte buffer, always NUL-terminated once written.
class TextOutputInMEM : public TextOutput {
public:
    TextOutputInMEM();
    TextOutputInMEM(bool lowerNames, int size);
    ~TextOutputInMEM() override;
    TextOutputInMEM(const TextOutputInMEM&) = delete;
    TextOutputInMEM& operator=(const TextOutputInMEM&) = delete;

    void Erase() { m_nPosition = 0; }
    TextOutputInMEM& operator+=(TextOutputInMEM& other);
    int CountLines() const;
    void Realloc(int needed);
    void write(const char* bytes, int length);

    // The text so far: GetPosition() bytes; null before the first write.
    const char* GetBuffer() const { return m_pBuffer; }
    int GetSize() const { return m_nSize; }

    int GetPosition() const override { return m_nPosition; }
    void PutIndent() override;
    void NewLine() override;
    void Put(const wxString& text) override;
    void Put(const char* text) override;
    void Put(const char* text, int length) override;

private:
    char* m_pBuffer = nullptr;
    int m_nPosition = 0;
    int m_nSize = 0;
};

// Writes to an open C stream that the caller owns. Every write is flushed
// and checked, so a refused write (a full disk) throws at that write.
class TextOutputInFILE : public TextOutput {
public:
    TextOutputInFILE(FILE* file, bool lowerNames);

    int GetPosition() const override;
    void PutIndent() override;
    void NewLine() override;
    void Put(const wxString& text) override;
    void Put(const char* text) override;
    void Put(const char* text, int length) override;

private:
    void Flushed(bool ok);

    FILE* m_pFile;
};

}  // namespace OraMetaDict
