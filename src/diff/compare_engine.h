#pragma once
// The line compare engine: matches two texts line by line and lays the result
// out as two aligned lists, one per side, each entry tagged unchanged ("N"),
// added ("A"), deleted ("D") or changed ("C"). No windows here; the compare
// viewer and its character strip show what the engine produces.
#include <wx/string.h>

#include <cstdint>
#include <utility>
#include <vector>

class wxInputStream;

// One entry of a side's result list.
struct diffLine {
    int32_t lineNo = 0;  // index of the shown line in its side's line list
    wxString text;       // the line as read, ending in a line feed
    wxChar kind = 'N';   // 'N' common, 'A' added, 'D' deleted, 'C' changed
};

// The result of one compare: two lists of equal length, entry i of one facing
// entry i of the other. Entry 0 of each is the leading (empty) entry.
class CDiff {
public:
    virtual ~CDiff() = default;
    std::vector<diffLine> m_right;
    std::vector<diffLine> m_left;
};

// A matrix of one-bit flags, row by row, least significant bit first.
class CBitMatrix {
public:
    CBitMatrix(uint32_t rows, uint32_t cols);
    bool resizeTo(uint32_t rows, uint32_t cols);
    bool get(uint32_t row, uint32_t col) const;
    void put(uint32_t row, uint32_t col, bool value);

    // Bytes the flags of a rows x cols matrix take.
    static uint64_t BytesFor(uint64_t rows, uint64_t cols) { return (rows * cols + 7) / 8; }
    uint64_t ByteSize() const { return BytesFor(rows, cols); }
    // The words of one row; rows start on a word only when cols is a multiple of 64.
    uint64_t* RowWords(uint32_t row) { return words.data() + (uint64_t(row) * cols) / 64; }
    const uint64_t* RowWords(uint32_t row) const { return words.data() + (uint64_t(row) * cols) / 64; }

    uint32_t rows = 0;
    uint32_t cols = 0;
    std::vector<uint64_t> words;  // bit n is bit n % 64 of word n / 64
};

enum cmpMethod { cmpFiles = 0, cmpTextOrFile = 1, cmpStrings = 2 };

class CmpMgr {
public:
    CmpMgr();
    virtual ~CmpMgr() = default;

    typedef std::vector<std::pair<int32_t, wxString>> LineList;
    typedef std::vector<std::pair<int32_t, uint32_t>> HashList;
    typedef std::vector<std::pair<int32_t, int32_t>> MatchList;

    // Each returns false only when the compare was refused (see LastError);
    // the results are then empty.
    bool compare(cmpMethod method, const wxString& left, const wxString& right);
    bool compare();
    bool compare(const wxString& left, const wxString& right);
    bool store_diff();
    void Initialize();

    void readInto(wxInputStream& input, LineList& lines);
    void hash(const LineList& lines, HashList& hashes);
    uint32_t hash_string(const wxString& text) const;
    bool compare_hashed_files(const HashList& left, const HashList& right, MatchList& matches,
                              const wxString& method);
    bool compare_hashed_files_LCS(const HashList& left, const HashList& right, MatchList& matches);

    // Why the last compare was refused; empty when it was not.
    const wxString& LastError() const { return m_error; }
    // Upper bound for the direction matrix; a larger compare is refused.
    static const uint64_t kMaxMatrixBytes = 256ull << 20;

    wxString m_rightFile;
    wxString m_leftFile;
    bool m_ignoreBlanks = true;
    int32_t m_added = 0;
    int32_t m_deleted = 0;
    int32_t m_changed = 0;
    CDiff m_diff;
    CBitMatrix m_matrix;  // row r: the longest-common-subsequence row of the last r left lines
    LineList m_rightLines;
    LineList m_leftLines;
    HashList m_leftHashes;
    HashList m_rightHashes;
    MatchList m_matches;

private:
    void readText(const wxString& text, LineList& lines);
    bool readFile(const wxString& path, LineList& lines);
    bool hashAndMatch();
    wxString comparable(const wxString& text) const;

    wxString m_error;
};
