#include "diff/compare_engine.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <unordered_map>

#include "core/encoding_detector.h"

CBitMatrix::CBitMatrix(uint32_t r, uint32_t c)
{
    wxASSERT_MSG(r > 0 && c > 0, "a bit matrix needs at least one row and one column");
    resizeTo(r, c);
}

bool CBitMatrix::resizeTo(uint32_t r, uint32_t c)
{
    rows = r;
    cols = c;
    words.assign((uint64_t(r) * c + 63) / 64, 0);
    return true;
}

bool CBitMatrix::get(uint32_t row, uint32_t col) const
{
    wxASSERT(row < rows && col < cols);
    uint64_t n = uint64_t(row) * cols + col;
    return (words[n / 64] >> (n % 64)) & 1;
}

void CBitMatrix::put(uint32_t row, uint32_t col, bool value)
{
    wxASSERT(row < rows && col < cols);
    uint64_t n = uint64_t(row) * cols + col;
    uint64_t mask = uint64_t(1) << (n % 64);
    if (value)
        words[n / 64] |= mask;
    else
        words[n / 64] &= ~mask;
}

CmpMgr::CmpMgr() : m_matrix(1, 1) {}

void CmpMgr::Initialize()
{
    m_matrix.resizeTo(1, 1);
    m_diff.m_left.clear();
    m_diff.m_right.clear();
    m_leftLines.clear();
    m_rightLines.clear();
    m_leftHashes.clear();
    m_rightHashes.clear();
    m_matches.clear();
    m_error.clear();
}

namespace {

// Decodes a whole input the way a text reader does: UTF-8 unless a byte-order
// mark names another Unicode encoding. Bytes that are not valid UTF-8 are
// taken as ISO-8859-1 rather than dropped, so no line goes missing.
wxString Decode(const std::vector<char>& bytes)
{
    const DetectedEncoding mark = EncodingDetector::GetEncoding(
        reinterpret_cast<const unsigned char*>(bytes.data()), std::min<size_t>(bytes.size(), 4));
    const size_t skip = EncodingDetector::MarkLength(mark);
    const char* text = bytes.data() + skip;
    const size_t n = bytes.size() - skip;
    switch (mark) {
    case ENCODING_UTF32LE:
        return wxString(text, wxMBConvUTF32LE(), n);
    case ENCODING_UTF32BE:
        return wxString(text, wxMBConvUTF32BE(), n);
    case ENCODING_UTF16LE:
        return wxString(text, wxMBConvUTF16LE(), n);
    case ENCODING_UTF16BE:
        return wxString(text, wxMBConvUTF16BE(), n);
    case ENCODING_UTF8:
        return wxString::FromUTF8(text, n);
    default:
        break;
    }
    wxString s = wxString::FromUTF8(text, n);
    if (s.empty() && n > 0)
        s = wxString(text, wxConvISO8859_1, n);
    return s;
}

}  // namespace

void CmpMgr::readInto(wxInputStream& input, LineList& lines)
{
    std::vector<char> bytes;
    char buf[65536];
    while (input.CanRead()) {
        input.Read(buf, sizeof buf);
        size_t got = input.LastRead();
        if (got == 0)
            break;
        bytes.insert(bytes.end(), buf, buf + got);
    }
    wxString text = Decode(bytes);

    lines.emplace_back(1, wxString());
    int32_t number = 2;
    // Every line break ends a line, and the text after the last one is one
    // more line: an empty input is one empty line, "a\n" is "a" and "".
    const std::wstring wide = text.ToStdWstring();
    const wchar_t* p = wide.c_str();
    const size_t len = wide.size();
    size_t start = 0;
    for (size_t i = 0; i <= len; ++i) {
        const wchar_t c = i < len ? p[i] : L'\0';
        if (i == len || c == L'\n' || c == L'\r') {
            wxString line(p + start, i - start);
            line += '\n';
            lines.emplace_back(number++, std::move(line));
            if (c == L'\r' && i + 1 < len && p[i + 1] == L'\n')
                ++i;
            start = i + 1;
        }
    }
}

void CmpMgr::readText(const wxString& text, LineList& lines)
{
    wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream in(utf8.data(), utf8.length());
    readInto(in, lines);
}

bool CmpMgr::readFile(const wxString& path, LineList& lines)
{
    if (!wxFileName::FileExists(path))
        return false;
    wxLogNull quiet;
    wxFileInputStream in(path);
    if (!in.IsOk())
        return false;
    readInto(in, lines);
    return true;
}

wxString CmpMgr::comparable(const wxString& text) const
{
    if (!m_ignoreBlanks)
        return text;
    wxString s = text;
    s.Replace("\t", "");
    s.Replace(" ", "");
    return s;
}

uint32_t CmpMgr::hash_string(const wxString& text) const
{
    uint32_t h = 0;
    uint32_t i = 1;
    for (wxUniChar c : text)
        h += i++ * static_cast<uint32_t>(c.GetValue());
    return h;
}

void CmpMgr::hash(const LineList& lines, HashList& hashes)
{
    hashes.reserve(hashes.size() + lines.size());
    for (const auto& [number, text] : lines)
        hashes.emplace_back(number, hash_string(comparable(text)));
}

bool CmpMgr::hashAndMatch()
{
    hash(m_leftLines, m_leftHashes);
    hash(m_rightLines, m_rightHashes);
    return compare_hashed_files(m_leftHashes, m_rightHashes, m_matches, "LCS");
}

bool CmpMgr::compare(cmpMethod method, const wxString& left, const wxString& right)
{
    switch (method) {
    case cmpFiles:
        return compare();
    case cmpStrings:
        return compare(left, right);
    case cmpTextOrFile:
        Initialize();
        if (!left.empty())
            readText(left, m_leftLines);
        else if (!readFile(m_leftFile, m_leftLines))
            readText(wxString(), m_leftLines);
        if (!right.empty())
            readText(right, m_rightLines);
        else if (!readFile(m_rightFile, m_rightLines))
            readText(wxString(), m_rightLines);
        return hashAndMatch();
    }
    return true;
}

bool CmpMgr::compare()
{
    m_error.clear();
    if (!wxFileName::FileExists(m_leftFile) || !wxFileName::FileExists(m_rightFile))
        return true;
    if (!readFile(m_leftFile, m_leftLines) || !readFile(m_rightFile, m_rightLines))
        return true;
    return hashAndMatch();
}

bool CmpMgr::compare(const wxString& left, const wxString& right)
{
    Initialize();
    readText(left, m_leftLines);
    readText(right, m_rightLines);
    return hashAndMatch();
}

bool CmpMgr::compare_hashed_files(const HashList& left, const HashList& right,
                                  MatchList& matches, const wxString& method)
{
    if (method != "LCS")
        return true;
    return compare_hashed_files_LCS(left, right, matches);
}

bool CmpMgr::compare_hashed_files_LCS(const HashList& left, const HashList& right,
                                      MatchList& matches)
{
    const size_t n = left.size();
    const size_t m = right.size();
    if (n == 0 || m == 0)
        return true;
    const size_t W = (m + 63) / 64;
    if (CBitMatrix::BytesFor(n + 1, W * 64) > kMaxMatrixBytes) {
        m_error = wxString::Format(
            _("The texts are too large to compare: %zu and %zu lines would need %llu MB of memory, "
              "more than the %llu MB allowed."),
            n, m, static_cast<unsigned long long>(CBitMatrix::BytesFor(n + 1, W * 64) >> 20),
            static_cast<unsigned long long>(kMaxMatrixBytes >> 20));
        return false;
    }

    // Equal hashes are not enough: two different lines can share a hash. Each
    // distinct line (as compared) gets an id, and lines match when their ids
    // are equal, which implies equal hashes as well.
    std::vector<uint32_t> idL(n), idR(m);
    size_t distinct = 0;
    {
        std::unordered_map<std::wstring, uint32_t> ids;
        auto idOf = [&](const wxString& text) {
            return ids.emplace(comparable(text).ToStdWstring(), uint32_t(ids.size())).first->second;
        };
        // Hash lists are made from the line lists, entry for entry.
        auto textOf = [](const LineList& lines, size_t i) -> const wxString& {
            static const wxString none;
            return i < lines.size() ? lines[i].second : none;
        };
        for (size_t i = 0; i < n; ++i)
            idL[i] = idOf(textOf(m_leftLines, i));
        for (size_t j = 0; j < m; ++j)
            idR[j] = idOf(textOf(m_rightLines, j));
        distinct = ids.size();
    }

    // L(i, j), the longest common subsequence of left lines i.. and right
    // lines j.., is computed a row of 64 cells per machine word (bit-parallel
    // LCS over the reversed sequences). Row r of the matrix covers the last r
    // left lines; bit p is clear where L grows when one more right line (the
    // p-th from the end) is taken in, so L(i, j) is the number of clear bits
    // among the first m - j bits of row n - i. The result is the same table the
    // cell-by-cell recurrence gives, in n * m / 64 steps instead of n * m.
    m_matrix.resizeTo(uint32_t(n + 1), uint32_t(W * 64));
    std::vector<std::vector<uint32_t>> where(distinct);  // positions in the reversed right side
    for (size_t p = 0; p < m; ++p)
        where[idR[m - 1 - p]].push_back(uint32_t(p));
    std::fill(m_matrix.RowWords(0), m_matrix.RowWords(0) + W, ~uint64_t(0));
    std::vector<uint64_t> U(W, 0);
    for (size_t r = 1; r <= n; ++r) {
        const uint64_t* V = m_matrix.RowWords(uint32_t(r - 1));
        uint64_t* next = m_matrix.RowWords(uint32_t(r));
        const auto& pos = where[idL[n - r]];
        for (uint32_t p : pos)
            U[p / 64] |= V[p / 64] & (uint64_t(1) << (p % 64));
        uint64_t carry = 0;
        for (size_t w = 0; w < W; ++w) {
            const uint64_t t = V[w] + U[w];
            const uint64_t c1 = t < U[w];
            const uint64_t sum = t + carry;
            carry = c1 | (sum < t);
            next[w] = sum | (V[w] & ~U[w]);
        }
        for (uint32_t p : pos)
            U[p / 64] = 0;
    }

    auto lcs = [&](size_t i, size_t j) -> int64_t {
        const uint64_t* R = m_matrix.RowWords(uint32_t(n - i));
        const size_t len = m - j;
        int64_t ones = 0;
        for (size_t w = 0; w < len / 64; ++w)
            ones += __builtin_popcountll(R[w]);
        if (len % 64)
            ones += __builtin_popcountll(R[len / 64] & ((uint64_t(1) << (len % 64)) - 1));
        return int64_t(len) - ones;
    };

    // Back-trace: take a match where the lines are equal, else skip the left
    // line when that keeps a longer common subsequence, else the right one
    // (so on a tie the right line goes first).
    size_t k = 0, j = 0;
    while (k < n && j < m) {
        if (idL[k] == idR[j]) {
            matches.emplace_back(int32_t(k), int32_t(j));
            ++k;
            ++j;
        } else if (lcs(k + 1, j) > lcs(k, j + 1)) {
            ++k;
        } else {
            ++j;
        }
    }
    return true;
}

bool CmpMgr::store_diff()
{
    m_added = m_deleted = m_changed = 0;
    auto& L = m_diff.m_left;
    auto& R = m_diff.m_right;
    const wxString lf("\n");

    auto gap = [&](int32_t pk, int32_t k, int32_t pj, int32_t j) {
        int32_t gL = k - pk - 1;
        int32_t gR = j - pj - 1;
        if (gL == 0 && gR > 0) {
            for (int32_t r = pj + 1; r < j; ++r) {
                diffLine e{r, m_rightLines[r].second, 'A'};
                L.push_back(e);
                R.push_back(e);
            }
        } else if (gR == 0 && gL > 0) {
            for (int32_t l = pk + 1; l < k; ++l) {
                diffLine e{l, m_leftLines[l].second, 'D'};
                L.push_back(e);
                R.push_back(e);
            }
        } else if (gL > 0 && gR > 0) {
            for (int32_t t = 1; t <= std::max(gL, gR); ++t) {
                L.push_back(t <= gL ? diffLine{pk + t, m_leftLines[pk + t].second, 'C'}
                                    : diffLine{pk + t, lf, 'A'});
                R.push_back(t <= gR ? diffLine{pj + t, m_rightLines[pj + t].second, 'C'}
                                    : diffLine{pj + t, lf, 'D'});
            }
        }
    };

    if (m_matches.empty())
        return true;

    const int32_t nL = int32_t(m_leftLines.size());
    const int32_t nR = int32_t(m_rightLines.size());
    if (m_matches.size() == 1 && m_matches[0] == std::make_pair(0, 0)) {
        L.push_back({0, m_leftLines[0].second, 'N'});
        R.push_back({0, m_rightLines[0].second, 'N'});
        const int32_t b = std::min(nL, nR);
        for (int32_t i = 1; i < b; ++i) {
            L.push_back({i, m_leftLines[i].second, 'C'});
            R.push_back({i, m_rightLines[i].second, 'C'});
        }
        for (int32_t i = b; i < nR; ++i) {
            L.push_back({i, lf, 'A'});
            R.push_back({i, m_rightLines[i].second, 'A'});
        }
        for (int32_t i = b; i < nL; ++i) {
            L.push_back({i, m_leftLines[i].second, 'D'});
            R.push_back({i, lf, 'D'});
        }
        return true;
    }

    int32_t pk = 0, pj = 0;
    bool first = true;
    for (const auto& [k, j] : m_matches) {
        if (!first)
            gap(pk, k, pj, j);
        first = false;
        L.push_back({k, m_leftLines[k].second, 'N'});
        R.push_back({j, m_rightLines[j].second, 'N'});
        pk = k;
        pj = j;
    }
    gap(pk, nL, pj, nR);
    return true;
}
